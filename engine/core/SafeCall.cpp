#include "engine/core/SafeCall.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The class name without its namespaces ("DoorOpener" for game::DoorOpener); template names
// are kept whole.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (name.find('<') != std::string::npos) return name;
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string Describe(const CallSite& site) {
    std::string text(site.callback);
    if (!site.detail.empty()) {
        text += ' ';
        text += site.detail;
    }
    if (site.object == nullptr) return text;
    text += " of ";
    if (const auto* component = dynamic_cast<const Component*>(site.object))
        text += TypeName(typeid(*component)) + " on '" + component->Name() + "'";
    else if (const auto* object = dynamic_cast<const GameObject*>(site.object))
        text += "'" + object->name + "'";
    else
        text += TypeName(typeid(*site.object));
    return text;
}

bool Same(const CallSite& a, const CallSite& b) {
    return a.object == b.object && a.callback == b.callback && a.detail == b.detail;
}

}  // namespace

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogCallbackException(const CallSite& site) noexcept {
    try {
        std::string line = "Exception in " + Describe(site);
        // The scope of the call that threw is the innermost one; what it ran inside follows.
        const CallSite* last = &site;
        for (const CallSiteScope* scope = detail::innermostCall; scope != nullptr;
             scope = scope->outer_) {
            if (Same(*scope->site_, *last)) continue;
            line += ", during " + Describe(*scope->site_);
            last = scope->site_;
        }
        line += ": " + CurrentExceptionText();
        Log::Error(line);
    } catch (...) {
        // Out of memory while describing the failure: nothing more can be said.
    }
}

}  // namespace engine

// Reading the menu links: every JSON error is caught and logged, and each wrong field keeps its
// default.
#include "content/menus/MenuLinks.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/screens/StorePages.h"

namespace content {
namespace {

using Json = nlohmann::json;

// An absolute http(s) address with a host and without spaces or control characters.
bool LooksLikeAddress(const std::string& text) {
    const size_t scheme = text.rfind("https://", 0) == 0 ? 8 : text.rfind("http://", 0) == 0 ? 7 : 0;
    if (scheme == 0 || text.size() <= scheme || text[scheme] == '/') return false;
    // As unsigned char, UTF-8 bytes from 0x80 up stay above the space and pass; as signed values
    // they would be refused.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// A bare host name: letters, digits, dots and dashes.
bool LooksLikeHost(const std::string& text) {
    // Without this an empty text would pass, as the loop would find nothing to refuse.
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    return true;
}

// `value` holds the default on entry and is written only once the text has passed the check chosen
// by `host`.
void ReadField(const Json& document, const char* key, bool host, std::string& value,
               const std::string& source) {
    const auto found = document.find(key);
    // An absent or null field keeps its default without an error.
    if (found == document.end() || found->is_null()) return;
    if (found->is_string()) {
        const std::string text = found->get<std::string>();
        if (host ? LooksLikeHost(text) : LooksLikeAddress(text)) {
            value = text;
            return;
        }
    }
    engine::Log::Error("Menu links " + source + ": \"" + key + "\" must be " +
                       (host ? "a host name such as \"play.google.com\""
                             : "an http:// or https:// address") +
                       "; the default " + value + " is used");
}

}  // namespace

MenuLinks MenuLinks::Parse(const std::string& text, const std::string& source) {
    MenuLinks links;
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& failure) {
        engine::Log::Error("Menu links " + source + " is damaged (" + failure.what() +
                           "); the default addresses are used");
        return links;
    }
    // Valid JSON such as [] gets past the parser. Without this check each lookup would find
    // nothing and the defaults would be used with no error logged.
    if (!document.is_object()) {
        engine::Log::Error("Menu links " + source +
                           " is damaged (not a JSON object); the default addresses are used");
        return links;
    }
    ReadField(document, "privacyPolicy", false, links.privacyPolicy, source);
    ReadField(document, "moreApps", false, links.moreApps, source);
    ReadField(document, "androidStoreHost", true, links.androidStoreHost, source);
    ReadField(document, "iosStoreHost", true, links.iosStoreHost, source);
    return links;
}

MenuLinks MenuLinks::Load(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing. A directory of
    // that name also ends here.
    if (!std::filesystem::is_regular_file(file, error)) {
        engine::Log::Error("Menu links " + file.string() +
                           " is missing; the default addresses are used");
        return {};
    }
    std::ifstream stream(file, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. An empty file
    // gives an empty text, which Parse reports as damaged.
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream && !stream.eof()) {
        engine::Log::Error("Menu links " + file.string() +
                           " could not be read; the default addresses are used");
        return {};
    }
    return Parse(text, file.string());
}

std::filesystem::path MenuLinks::DefaultPath() {
    // This file sits in <project>/content/menus/.
    const std::filesystem::path source(__FILE__);
    // Whether __FILE__ is absolute depends on how the compiler was called. The relative fallback
    // is resolved against the working directory.
    if (source.is_absolute()) return source.parent_path() / "links.json";
    return std::filesystem::path("content") / "menus" / "links.json";
}

const MenuLinks& MenuLinks::Current() {
    // Initialised once, even with several threads calling; later edits to the file are not seen
    // until the program restarts.
    static const MenuLinks links = Load(DefaultPath());
    return links;
}

// Load, Parse and Current do not call this, so reading the links alone leaves the store pages'
// hosts unchanged.
void MenuLinks::ApplyStoreHosts() const {
    game::StorePageHosts().androidHost = androidStoreHost;
    game::StorePageHosts().iosHost = iosStoreHost;
}

}  // namespace content

#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path& Current() {
    static std::filesystem::path current;
    return current;
}

std::filesystem::path DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "schoolday";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "schoolday";
    return std::filesystem::path("schoolday-data");
}

void Ensure(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("Cannot create the data folder " + folder.string() + ": " + ec.message());
}

}  // namespace

const std::filesystem::path& DataFolder::Path() {
    std::filesystem::path& current = Current();
    if (current.empty()) {
        current = DefaultFolder();
        Ensure(current);
    }
    return current;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    Current() = folder;
    if (!folder.empty()) Ensure(folder);
}

}  // namespace engine

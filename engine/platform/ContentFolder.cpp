/*
 * Decides which folder the game reads its shipped data from and keeps the answer in one
 * function-local static. An empty static means undecided: Path() then fills it by searching the
 * candidates, while SetOverride() writes it directly, or empties it so that the next Path()
 * searches again. An override is stored without a check that it exists.
 */
#include "engine/platform/ContentFolder.h"

#include <system_error>

// The build gives both places (engine/CMakeLists.txt); these are what they are without it.
#ifndef SCHOOLDAY_INSTALLED_CONTENT
#define SCHOOLDAY_INSTALLED_CONTENT "../share/schoolday"
#endif
#ifndef SCHOOLDAY_SOURCE_CONTENT
#define SCHOOLDAY_SOURCE_CONTENT ""
#endif

namespace engine {
namespace {

std::filesystem::path& Current() {
    static std::filesystem::path current;
    return current;
}

// With an error code passed in, a path that cannot be examined counts as no folder instead of
// throwing.
bool IsFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

std::filesystem::path Search() {
    for (const std::filesystem::path& candidate :
         {ContentFolder::InstalledPath(), ContentFolder::SourceTreePath()})
        if (IsFolder(candidate)) return candidate;
    return "content";
}

}  // namespace

const std::filesystem::path& ContentFolder::Path() {
    std::filesystem::path& current = Current();
    if (current.empty()) current = Search();
    return current;
}

void ContentFolder::SetOverride(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path chosen =
        folder.empty() ? folder : std::filesystem::absolute(folder, error);
    // absolute() returns an empty path on failure, which would mean "undecided", so the folder is
    // then kept as given.
    if (error) chosen = folder;
    chosen = chosen.lexically_normal();
    // "dir/" and "dir" are one folder; the name without the slash reads better in the log.
    if (!chosen.has_filename() && chosen.has_parent_path() && chosen != chosen.root_path())
        chosen = chosen.parent_path();
    Current() = chosen;
}

std::filesystem::path ContentFolder::InstalledPath() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute()) return {};
    // With the fallback value, /opt/game/bin/schoolday gives /opt/game/bin/../share/schoolday,
    // which normalises to /opt/game/share/schoolday.
    return (executable.parent_path() / SCHOOLDAY_INSTALLED_CONTENT).lexically_normal();
}

std::filesystem::path ContentFolder::SourceTreePath() {
    return SCHOOLDAY_SOURCE_CONTENT;
}

}  // namespace engine

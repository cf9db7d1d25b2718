// The application's persistent data folder: where the save file, the preference store,
// the log and analytics files live. "$XDG_DATA_HOME/schoolday" by default
// ("~/.local/share/schoolday" when XDG_DATA_HOME is unset), or the folder given with
// --data-dir. The folder is created on first use.
#pragma once

#include <filesystem>

namespace engine {

class DataFolder {
public:
    // The folder, created if missing. Never empty: falls back to "./schoolday-data" when
    // neither XDG_DATA_HOME nor HOME is set.
    static const std::filesystem::path& Path();
    // Overrides the folder (the --data-dir flag, tests). An empty path restores the default.
    static void SetOverride(const std::filesystem::path& folder);
};

}  // namespace engine

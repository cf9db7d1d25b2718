// The application's persistent data folder: where the save file, the preference store,
// the log and analytics files live. "$XDG_DATA_HOME/schoolday" by default
// ("~/.local/share/schoolday" when XDG_DATA_HOME is unset), or the folder given with
// --data-dir. The folder is created on first use. One copy of the game at a time holds a
// folder (DataFolderLock), so two copies never overwrite each other's progress.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
public:
    // The folder, created if missing. Never empty: falls back to "./schoolday-data" when
    // neither XDG_DATA_HOME nor HOME is set.
    static const std::filesystem::path& Path();
    // Overrides the folder (the --data-dir flag, tests). An empty path restores the default.
    static void SetOverride(const std::filesystem::path& folder);
};

// An exclusive lock on a data folder, held while the object lives: a lock on the file
// "schoolday.lock" in it, which also names the process holding it. Another process, or another
// lock object of this one, asking for the same folder meanwhile is refused. The system drops
// the lock when the process ends, however it ends, so a killed game never leaves a folder
// locked. Engines made by tests take no lock; the game's start-up does.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "schoolday.lock";

    enum class State {
        Held,         // this object holds the folder
        Busy,         // another copy of the game holds it
        Unavailable,  // the lock file cannot be made (a read-only folder): nothing is held
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State GetState() const { return state_; }
    // Busy: "The game is already running on the data folder <folder> (process <id>)";
    // Unavailable: why the lock could not be taken. Empty when held.
    const std::string& Message() const { return message_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string message_;
};

}  // namespace engine

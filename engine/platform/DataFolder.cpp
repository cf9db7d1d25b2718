// The data folder's location and its lock.
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path& Current() {
    static std::filesystem::path current;
    return current;
}

std::filesystem::path DefaultFolder() {
    // A relative value is passed over just like an unset one, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "schoolday";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "schoolday";
    return std::filesystem::path("schoolday-data");
}

// A folder that already exists is no error. A failure is only logged, so callers go on with a path
// that may not exist.
void Ensure(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("Cannot create the data folder " + folder.string() + ": " + ec.message());
}

}  // namespace

// An empty static means no folder is chosen yet. The environment is read only then, so later
// changes to it have no effect until an empty override clears the choice.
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

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // Without O_TRUNC, a refused copy leaves the holder's process id readable. O_CLOEXEC keeps a
    // program started by the game from inheriting the descriptor and with it the lock. O_NOFOLLOW
    // makes the open fail if the lock file's name is a symbolic link.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        message_ = "Cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
        return;
    }
    // flock belongs to the open file, not the process, so a second lock object of this process
    // is refused like another process would be.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because later calls may change errno.
        const int lockErrno = errno;
        if (lockErrno == EWOULDBLOCK) {
            state_ = State::Busy;
            message_ = "The game is already running on the data folder " + folder.string();
            char holder[32] = {};
            // Reading one byte less than the zeroed buffer holds keeps the text terminated for
            // sscanf. The file can be empty while its holder is between truncating and writing;
            // the message then names no process.
            const ssize_t got = ::pread(fd_, holder, sizeof holder - 1, 0);
            long pid = 0;
            if (got > 0 && std::sscanf(holder, "%ld", &pid) == 1 && pid > 0)
                message_ += " (process " + std::to_string(pid) + ")";
        } else {
            message_ =
                "Cannot lock the data folder " + folder.string() + ": " + std::strerror(lockErrno);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // The flock alone decides who holds the folder; the id is only information, so failing to
    // write it gives a warning and the lock stays held.
    state_ = State::Held;
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0)
        Log::Warning("Cannot write the process id into " + file.string());
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor gives up the lock. The file stays in the folder for the next start to
    // reuse.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine

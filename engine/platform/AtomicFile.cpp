// Write-to-temporary-then-rename file replacement on POSIX, and whole-file reads.
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ErrnoText(int code) {
    return std::strerror(code);
}

// Reports a failure to the caller's string, or to the log when the caller gave none.
void Report(std::string* error, const std::string& message) {
    if (error != nullptr)
        *error = message;
    else
        Log::Error(message);
}

// A name no other writer in this process or another one uses at the same time.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(static_cast<long>(::getpid())) + "-" +
            std::to_string(counter.fetch_add(1) + 1);
    return temp;
}

bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

void SyncOne(const std::filesystem::path& path, int flags, const char* what) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning(std::string("Cannot open ") + what + " " + path.string() +
                     " to flush it: " + ErrnoText(errno));
        return;
    }
    if (::fsync(fd) != 0)
        Log::Warning(std::string("Cannot flush ") + what + " " + path.string() + ": " +
                     ErrnoText(errno));
    ::close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view text,
                       std::string* error) {
    try {
        const std::filesystem::path temp = TemporaryPathFor(path);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            Report(error, "Cannot create " + temp.string() + ": " + ErrnoText(errno));
            return false;
        }
        bool written = WriteAll(fd, text);
        int writeErrno = errno;
        // close() can report a delayed write error (full disk on some file systems).
        if (::close(fd) != 0 && written) {
            written = false;
            writeErrno = errno;
        }
        if (!written) {
            ::unlink(temp.c_str());
            Report(error, "Cannot write " + temp.string() + ": " + ErrnoText(writeErrno));
            return false;
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            int renameErrno = errno;
            ::unlink(temp.c_str());
            Report(error, "Cannot replace " + path.string() + ": " + ErrnoText(renameErrno));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Report(error, "Cannot write " + path.string() + ": " + e.what());
        return false;
    }
}

void AtomicFile::SyncFileAndFolder(const std::filesystem::path& path) {
    try {
        SyncOne(path, O_RDONLY, "file");
        std::filesystem::path folder = path.parent_path();
        if (folder.empty()) folder = ".";
        SyncOne(folder, O_RDONLY | O_DIRECTORY, "folder");
    } catch (const std::exception& e) {
        Log::Warning("Cannot flush " + path.string() + ": " + e.what());
    }
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string* error) {
    try {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Report(error, "Cannot open " + path.string() + ": " + ErrnoText(errno));
            return std::nullopt;
        }
        std::string text;
        char buffer[16384];
        for (;;) {
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                int readErrno = errno;
                ::close(fd);
                Report(error, "Cannot read " + path.string() + ": " + ErrnoText(readErrno));
                return std::nullopt;
            }
            if (got == 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
        ::close(fd);
        return text;
    } catch (const std::exception& e) {
        Report(error, "Cannot read " + path.string() + ": " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine

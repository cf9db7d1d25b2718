// Write-to-temporary-then-rename file replacement on POSIX, and whole-file reads.
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Replaces and reads whole files with plain POSIX calls and turns each failure into a message that
// names the path. A write goes from a fresh temporary name, through an exclusive create and a full
// write, to a rename, and the temporary file is unlinked if writing or renaming fails. Leftovers
// of killed processes are recognised later by the same name pattern. Flushing to disk is a
// separate call, made after a write has succeeded. Reads check the opened descriptor rather than
// the path and count bytes as they arrive, so the size limit holds even while a file grows.
std::string ErrnoText(int code) {
    return std::strerror(code);
}

// Reports a failure to the caller's string, or to the log when the caller gave none.
void Report(std::string* error, const std::string& message) {
    // Called on failure paths only, so after a success the caller's string keeps whatever it held
    // before.
    if (error != nullptr)
        *error = message;
    else
        Log::Error(message);
}

// Shared by the code that makes temporary names and the code that recognises them. Changing it
// leaves older leftovers unrecognised.
constexpr std::string_view kTemporaryMark = ".tmp-";

// 64 random bits from the kernel; when it has none to give, the clock, the process id and a
// counter mixed together, which still differ between processes that share an id.
uint64_t RandomBits() {
    uint64_t bits = 0;
    // GRND_NONBLOCK makes the call fail instead of waiting when the kernel's pool is not ready
    // early in boot. A short result is discarded as well, since the fallback overwrites `bits`.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits;
    static std::atomic<uint64_t> counter{0};
    bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bits ^= static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())
            << 17;
    bits ^= static_cast<uint64_t>(::getpid()) << 40;
    // Separates calls made within the same clock tick. The multiplier is odd, so different counter
    // values give different products modulo 2^64.
    bits += counter.fetch_add(1) * 0x9E3779B97F4A7C15ull;
    return bits;
}

// "<path>.tmp-<16 hex digits>": a name no other writer uses, whatever its process id.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    // Sixteen digits and the terminator. The format pads with zeros, so the name always has the
    // same length.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(RandomBits()));
    std::filesystem::path temp = path;
    // Appending to the full path keeps the temporary file in the target's folder, hence normally
    // on the same file system, which rename requires.
    temp += std::string(kTemporaryMark) + hex;
    return temp;
}

// True for the names Write gives its temporary files, and for those of earlier versions
// ("<path>.tmp-<pid>-<counter>").
bool IsTemporaryName(std::string_view name) {
    // Searching from the end finds the last mark, so a target whose own name contains the mark is
    // still handled. "save.json.tmp-12ab" gives the suffix "12ab" and matches, "a.tmp-xyz" fails
    // on its letters, and ".tmp-12" fails because no target name precedes the mark.
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view suffix = name.substr(mark + kTemporaryMark.size());
    if (suffix.empty()) return false;
    for (char c : suffix)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

// write may accept only part of the data, so this loops until nothing is left. Empty text succeeds
// without a call. On false, errno still holds the reason.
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

// A descriptor opened for reading is enough for fsync, so the same helper serves files and
// folders. Failures are only logged, and the caller goes on to its next step.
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
        std::filesystem::path temp = TemporaryPathFor(path);
        // O_EXCL fails with EEXIST instead of opening a file that is already there. The mode is
        // 0644 less the umask, and after the rename the target has it whatever mode the old file
        // had.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // A taken name is as good as impossible with 64 random bits; a few more tries cover a
        // random source that fell back to the clock.
        for (int attempt = 0; fd < 0 && errno == EEXIST && attempt < 8; ++attempt) {
            // A new name is drawn for each retry, giving at most nine opens in all. Errors other
            // than EEXIST, such as a missing folder, end the loop at once.
            temp = TemporaryPathFor(path);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }
        if (fd < 0) {
            Report(error, "Cannot create " + temp.string() + ": " + ErrnoText(errno));
            return false;
        }
        bool written = WriteAll(fd, text);
        // Saved before close, which may change errno. The value matters only when the write
        // failed.
        int writeErrno = errno;
        // close() can report a delayed write error (full disk on some file systems).
        if (::close(fd) != 0 && written) {
            // An earlier write error keeps its own reason, because a failed close counts only when
            // the write itself went well.
            written = false;
            writeErrno = errno;
        }
        if (!written) {
            ::unlink(temp.c_str());
            Report(error, "Cannot write " + temp.string() + ": " + ErrnoText(writeErrno));
            return false;
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            // Saved because the unlink that follows may overwrite errno.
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

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    // The error_code overloads report a folder that cannot be listed without throwing. That case
    // returns 0 with a warning.
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        Log::Warning("Cannot look for stale temporary files in " + folder.string() + ": " +
                     ec.message());
        return 0;
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops there and the
    // check after it reports the error. Files removed up to then still count.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& entry = it->path();
        if (!IsTemporaryName(entry.filename().native())) continue;
        std::error_code kind;
        // symlink_status does not follow links, so a link with a matching name is left alone. If
        // the status cannot be read, the entry is not taken for a regular file and is skipped.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, kind)))
            continue;
        std::error_code gone;
        // remove returns false without an error when the file has already vanished, which is
        // neither counted nor logged.
        if (std::filesystem::remove(entry, gone))
            ++removed;
        else if (gone)
            Log::Warning("Cannot remove the stale temporary file " + entry.string() + ": " +
                         gone.message());
    }
    if (ec)
        Log::Warning("Cannot look for stale temporary files in " + folder.string() + ": " +
                     ec.message());
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " stale temporary file" +
                  (removed == 1 ? "" : "s") + " from " + folder.string());
    return removed;
}

void AtomicFile::SyncFileAndFolder(const std::filesystem::path& path) {
    try {
        // The contents are flushed first, then the folder, whose entry the rename changed.
        // Flushing the file alone would not guarantee that its new name survives.
        SyncOne(path, O_RDONLY, "file");
        std::filesystem::path folder = path.parent_path();
        // A bare name such as "save.json" has an empty parent path, which means the current
        // folder.
        if (folder.empty()) folder = ".";
        SyncOne(folder, O_RDONLY | O_DIRECTORY, "folder");
    } catch (const std::exception& e) {
        Log::Warning("Cannot flush " + path.string() + ": " + e.what());
    }
}

AtomicFile::ReadResult AtomicFile::ReadRegularFile(const std::filesystem::path& path,
                                                   size_t maxBytes) {
    ReadResult result;
    // Every failure goes through here, so text already read is dropped and a caller never mistakes
    // a partial file for a whole one.
    auto fail = [&](ReadStatus status, const std::string& why) {
        result.status = status;
        result.text.clear();
        result.error = why;
        return result;
    };
    try {
        // Non-blocking, so that opening a pipe does not wait for a writer; it has no effect on
        // the regular files read below.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            // Saved before the message strings are built, since allocation may change errno.
            // ENOENT also covers a missing parent folder.
            const int openErrno = errno;
            return fail(openErrno == ENOENT ? ReadStatus::Missing : ReadStatus::CannotRead,
                        "Cannot open " + path.string() + ": " + ErrnoText(openErrno));
        }
        struct stat info {};
        // Asking the descriptor rather than the path ensures that the checked file is the one
        // read, even if the path is replaced meanwhile.
        if (::fstat(fd, &info) != 0) {
            const int statErrno = errno;
            ::close(fd);
            return fail(ReadStatus::CannotRead,
                        "Cannot read " + path.string() + ": " + ErrnoText(statErrno));
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(fd);
            const char* kind = S_ISDIR(info.st_mode)    ? "a folder"
                               : S_ISFIFO(info.st_mode) ? "a pipe"
                               : S_ISSOCK(info.st_mode) ? "a socket"
                                                        : "a device";
            return fail(ReadStatus::NotRegularFile,
                        "Cannot read " + path.string() + ": it is " + kind + ", not a file");
        }
        const std::string tooLarge = "Cannot read " + path.string() + ": it is larger than " +
                                     std::to_string(maxBytes) + " bytes";
        // Turns away an oversized file before reading any of it. The reported size is not relied
        // on further, because some files, such as those under /proc, report 0 and still have
        // content.
        if (info.st_size > 0 && static_cast<uintmax_t>(info.st_size) > maxBytes) {
            ::close(fd);
            return fail(ReadStatus::TooLarge, tooLarge);
        }
        std::string& text = result.text;
        char buffer[16384];
        for (;;) {
            // One byte past the cap tells a file that grew beyond it.
            const size_t room = maxBytes + 1 - text.size();
            // With a cap of 10 and 10 bytes held, one more byte is requested. Getting none means
            // the file fits exactly, while getting one makes the size 11 and ends in TooLarge.
            const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, room));
            if (got < 0) {
                if (errno == EINTR) continue;
                const int readErrno = errno;
                ::close(fd);
                return fail(ReadStatus::CannotRead,
                            "Cannot read " + path.string() + ": " + ErrnoText(readErrno));
            }
            if (got == 0) break;
            text.append(buffer, static_cast<size_t>(got));
            if (text.size() > maxBytes) {
                ::close(fd);
                return fail(ReadStatus::TooLarge, tooLarge);
            }
        }
        ::close(fd);
        result.status = ReadStatus::Read;
        return result;
    } catch (const std::exception& e) {
        return fail(ReadStatus::CannotRead, "Cannot read " + path.string() + ": " + e.what());
    }
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string* error) {
    ReadResult read = ReadRegularFile(path);
    // Moves the text out of the local result, sparing a copy of the whole file.
    if (read.status == ReadStatus::Read) return std::move(read.text);
    Report(error, read.error);
    return std::nullopt;
}

}  // namespace engine

// Replaces whole files with new text, on the caller's thread (Write) or off it (Submit), and
// remembers what it wrote so that writing the same text again can be skipped (Holds).
//
// Submit hands a text to one writer thread, started on the first submission, and returns at
// once. The thread writes each path's newest text as AtomicFile::Write does (a temporary file
// renamed over the old one, so the file is whole at every moment) and then hands the path to
// FileSyncer::Shared() to be made durable. A text submitted while an older one for the same path
// still waits replaces it: a burst of saves costs one write, a crash loses at most that waiting
// text, and the texts of one path reach the disk in the order they were given, never an older
// one after a newer. Flush() writes what waits now, on the calling thread, once the text being
// written is done: the application calls it before it pauses or quits, and the stop signals'
// watchdog before it ends the process. A failed write logs an error (its reason, then the place
// the submitter named) and leaves the file as it was.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class FileWriter {
public:
    // Replaces the file at a path with a text; false with the reason in *error on failure.
    using WriteFunction =
        std::function<bool(const std::filesystem::path&, std::string_view, std::string* error)>;

    // A null write function means AtomicFile::Write.
    explicit FileWriter(WriteFunction write = nullptr);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // The process-wide writer the game's saves use; it lives until static destruction, which
    // writes whatever still waits.
    static FileWriter& Shared();

    // Writes now, on the calling thread, after any text of the same path handed over before;
    // on success the path goes to FileSyncer::Shared(). False (with the reason in *error) when
    // it failed.
    bool Write(const std::filesystem::path& path, std::string_view text, std::string* error);
    // Hands the text to the writer thread and returns at once; see the file comment.
    // `failurePlace` follows the reason in the error line of a failed write.
    void Submit(const std::filesystem::path& path, std::string text, std::string failurePlace = {});
    // True when the file will hold exactly `text` without another write: it is the newest text
    // handed over for the path and not written yet, or, with nothing waiting, the last text
    // written there and the file is still the one written then (same inode, size and
    // modification time), so a file someone else deleted or replaced is written again.
    bool Holds(const std::filesystem::path& path, std::string_view text) const;

    // Writes every text waiting now on the calling thread, after the one being written; when it
    // returns, every text submitted before the call is on the disk (or its failure logged).
    void Flush();
    // Stops the thread (it finishes what waits), then writes what is left. Safe to call more
    // than once; a later Submit starts a new thread.
    void Shutdown();

    // Replaces the function that writes one file (null: the default). Tests use it to hold a
    // write in progress.
    void SetWriteFunction(WriteFunction write);
    // Texts submitted and not yet taken for writing.
    size_t WaitingCount() const;

private:
    struct Job {
        std::filesystem::path path;
        std::string text;
        std::string failurePlace;
    };
    // What was last written to a path, and the file it made (device, inode, size and
    // modification time), to tell later whether the file is still that one.
    struct Written {
        std::filesystem::path path;
        std::string text;
        unsigned long long device = 0, inode = 0;
        long long size = 0, modifiedSec = 0, modifiedNsec = 0;
    };

    void ThreadMain();
    // Takes the oldest waiting job and writes it with the lock released; called with the lock
    // held and no write in progress.
    void WriteNext(std::unique_lock<std::mutex>& lock);
    // Writes one job (the lock released, `writing_` set) and notes what it wrote; false with
    // the reason in *error.
    bool Perform(const Job& job, const WriteFunction& write, std::string* error);
    WriteFunction CurrentWrite() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the thread waits on it for jobs and for stop
    std::condition_variable idle_;  // waiters for the write in progress to end
    std::vector<Job> waiting_;      // one per path, in the order their paths were first given
    bool writing_ = false;          // a write (the thread's, a Flush's or a Write's) is running
    std::vector<Written> written_;
    WriteFunction write_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine

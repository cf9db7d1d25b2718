// Makes finished file writes durable against power loss without stalling the caller. A writer
// replaces a file at once (AtomicFile::Write) and then calls RequestSync(path), which only marks
// the path dirty; one background thread, started on the first request, flushes the dirty paths
// (file and folder) in batches, at most one batch per interval (one second by default), so a
// burst of saves costs one flush per path. Flush() does the pending flushes now on the calling
// thread: the application calls it when it goes to the background and when it quits, since the
// thread may not get to run after that. Destruction flushes and joins the thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class FileSyncer {
public:
    // Called once per dirty path of a batch, on the background thread or in Flush.
    using SyncFunction = std::function<void(const std::filesystem::path&)>;

    // A null sync function means AtomicFile::SyncFileAndFolder.
    explicit FileSyncer(SyncFunction sync = nullptr,
                        std::chrono::milliseconds interval = std::chrono::seconds(1));
    ~FileSyncer();
    FileSyncer(const FileSyncer&) = delete;
    FileSyncer& operator=(const FileSyncer&) = delete;

    // The process-wide instance the game's saves use. It lives until static destruction, which
    // flushes whatever is still pending.
    static FileSyncer& Shared();

    // Marks the path as needing a flush and returns at once: it never waits for a flush in
    // progress. Requests for a path that is already pending are merged. A batch starts one
    // interval after the first request it holds, and never sooner than one interval after the
    // previous batch ended, so the requests arriving in between are flushed together.
    void RequestSync(const std::filesystem::path& path);

    // Flushes every pending path now, on the calling thread, after waiting for a batch the
    // thread may be in the middle of; when it returns, every request made before the call has
    // been flushed.
    void Flush();

    // Stops the thread (it finishes the batch it is flushing), then flushes the rest. Safe to
    // call more than once; a later RequestSync starts a new thread.
    void Shutdown();

    // Replaces the function that flushes one path (null: the default). Tests and benchmarks use
    // it to count flushes or to keep the disk quiet.
    void SetSyncFunction(SyncFunction sync);

    // Paths marked and not yet taken by a batch or a Flush.
    size_t PendingCount() const;
    // True while the background thread exists.
    bool ThreadRunning() const;

private:
    void ThreadMain();
    static void SyncAll(const std::vector<std::filesystem::path>& paths, const SyncFunction& sync);
    SyncFunction CurrentSync() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;              // the thread waits on it for requests and for stop
    std::condition_variable batchDone_;         // Flush waits on it for the thread's batch to end
    std::vector<std::filesystem::path> dirty_;  // in request order, no duplicates
    SyncFunction sync_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point firstRequest_{};  // when dirty_ last became non-empty
    std::chrono::steady_clock::time_point lastBatchEnd_{};
    int batchesInProgress_ = 0;  // the thread's batch and any Flush running on other threads
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine

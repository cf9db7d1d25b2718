// The batching flush thread behind FileSyncer. The mutex guards only the bookkeeping; no flush
// ever runs while it is held, so RequestSync stays cheap while the disk is busy.
#include "engine/platform/FileSyncer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/BackgroundThread.h"

namespace engine {

FileSyncer::FileSyncer(SyncFunction sync, std::chrono::milliseconds interval)
    : sync_(std::move(sync)), interval_(interval) {}

FileSyncer::~FileSyncer() {
    Shutdown();
}

FileSyncer& FileSyncer::Shared() {
    static FileSyncer& shared = []() -> FileSyncer& {
        // The final flush at static destruction may log. Statics end in the reverse order of
        // their construction, so the log's state is made to exist before this instance.
        Log::RemoveSink(0);
        static FileSyncer instance;
        return instance;
    }();
    return shared;
}

// The path is recorded under the mutex, while the wake-up and the warning come after it is
// released, so logging never holds up other callers.
void FileSyncer::RequestSync(const std::filesystem::path& path) {
    bool wake = false;
    std::string startFailure;
    {
        std::lock_guard lock(mutex_);
        // Paths are compared as raw text, so "a/b" and "a//b" are two entries and are flushed
        // separately.
        const bool already = std::any_of(dirty_.begin(), dirty_.end(), [&](const auto& p) {
            return p.native() == path.native();
        });
        if (!already) {
            // Only the first path of a batch sets the time and wakes the thread. Later ones join
            // while the thread waits for the batch to fall due.
            if (dirty_.empty()) {
                firstRequest_ = std::chrono::steady_clock::now();
                wake = true;
            }
            dirty_.push_back(path);
        }
        background::StartIfIdle(
            thread_, stopping_, [this] { ThreadMain(); }, &startFailure);
    }
    if (wake) wake_.notify_one();
    if (!startFailure.empty())
        Log::Warning("Cannot start the file flush thread (" + startFailure +
                     "); pending files are flushed at the next Flush");
}

void FileSyncer::Flush() {
    std::vector<std::filesystem::path> batch;
    SyncFunction sync;
    {
        std::unique_lock lock(mutex_);
        // Paths being flushed have already left dirty_, so an empty list alone does not prove that
        // earlier requests are done. The wait therefore comes before the list is looked at.
        batchDone_.wait(lock, [this] { return batchesInProgress_ == 0; });
        batch.swap(dirty_);
        if (batch.empty()) return;
        sync = CurrentSync();
        // A count and not a flag, because the thread can begin a batch while a Flush is still
        // running on another thread.
        ++batchesInProgress_;
    }
    SyncAll(batch, sync);
    {
        std::lock_guard lock(mutex_);
        --batchesInProgress_;
    }
    batchDone_.notify_all();
}

void FileSyncer::Shutdown() {
    background::Stop(mutex_, wake_, stopping_, thread_, [this] { Flush(); });
}

void FileSyncer::SetSyncFunction(SyncFunction sync) {
    std::lock_guard lock(mutex_);
    sync_ = std::move(sync);
}

size_t FileSyncer::PendingCount() const {
    std::lock_guard lock(mutex_);
    return dirty_.size();
}

bool FileSyncer::ThreadRunning() const {
    std::lock_guard lock(mutex_);
    return thread_.joinable();
}

// Called with mutex_ held. It returns a copy, so SetSyncFunction can replace the function while a
// batch goes on using the old one.
FileSyncer::SyncFunction FileSyncer::CurrentSync() const {
    if (sync_) return sync_;
    return [](const std::filesystem::path& path) { AtomicFile::SyncFileAndFolder(path); };
}

void FileSyncer::SyncAll(const std::vector<std::filesystem::path>& paths,
                         const SyncFunction& sync) {
    for (const auto& path : paths) {
        // A failure on one path must not stop the others. An exception escaping here would also
        // skip the lowering of batchesInProgress_, and on the background thread it would end the
        // process.
        try {
            sync(path);
        } catch (const std::exception& e) {
            Log::Warning("Cannot flush " + path.string() + ": " + e.what());
        } catch (...) {
            Log::Warning("Cannot flush " + path.string());
        }
    }
}

void FileSyncer::ThreadMain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !dirty_.empty(); });
        if (stopping_) return;
        // With an interval of 1000 ms, a first request at 5000 and a last batch that ended at
        // 5400, the batch is due at 6400. Before any batch has run, the first request decides.
        const auto due = std::max(firstRequest_, lastBatchEnd_) + interval_;
        // The lock is released during this wait, so more paths can join. The predicate looks at
        // stopping_ alone, so new requests do not cut the wait short; on a stop, the paths remain
        // in dirty_.
        if (wake_.wait_until(lock, due, [this] { return stopping_; })) return;
        // A Flush may have taken the paths meanwhile.
        if (dirty_.empty()) continue;
        std::vector<std::filesystem::path> batch;
        batch.swap(dirty_);
        const SyncFunction sync = CurrentSync();
        ++batchesInProgress_;
        lock.unlock();
        SyncAll(batch, sync);
        lock.lock();
        --batchesInProgress_;
        // Taken after the flush, so a slow disk still gets a full interval of rest between the
        // thread's batches.
        lastBatchEnd_ = std::chrono::steady_clock::now();
        batchDone_.notify_all();
    }
}

}  // namespace engine

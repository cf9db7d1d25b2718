// The writer thread behind FileWriter. The mutex guards only the bookkeeping: no file is written
// while it is held, so Submit stays cheap while the disk is busy. One write runs at a time
// (the thread's, a Flush's or a Write's), which keeps the texts of a path in order.
#include "engine/platform/FileWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/BackgroundThread.h"
#include "engine/platform/FileSyncer.h"

namespace engine {
namespace {

// The identity of the file at a path, as Written keeps it; false when there is none.
template <class Record>
bool Identify(const std::filesystem::path& path, Record& into) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    into.device = info.st_dev;
    into.inode = info.st_ino;
    into.size = info.st_size;
    into.modifiedSec = info.st_mtim.tv_sec;
    into.modifiedNsec = info.st_mtim.tv_nsec;
    return true;
}

}  // namespace

FileWriter::FileWriter(WriteFunction write) : write_(std::move(write)) {}

FileWriter::~FileWriter() {
    Shutdown();
}

FileWriter& FileWriter::Shared() {
    static FileWriter& shared = []() -> FileWriter& {
        // The last writes at static destruction log and hand their paths to the syncer; statics
        // end in the reverse order of their construction, so both are made to exist first.
        Log::RemoveSink(0);
        FileSyncer::Shared();
        static FileWriter instance;
        return instance;
    }();
    return shared;
}

FileWriter::WriteFunction FileWriter::CurrentWrite() const {
    if (write_) return write_;
    return [](const std::filesystem::path& path, std::string_view text, std::string* error) {
        return AtomicFile::Write(path, text, error);
    };
}

bool FileWriter::Write(const std::filesystem::path& path, std::string_view text,
                       std::string* error) {
    WriteFunction write;
    {
        std::unique_lock lock(mutex_);
        // A text of the path still waiting is older than this one: it is not written at all.
        std::erase_if(waiting_, [&](const Job& j) { return j.path.native() == path.native(); });
        idle_.wait(lock, [this] { return !writing_; });
        writing_ = true;
        write = CurrentWrite();
    }
    const bool ok = Perform({path, std::string(text), {}}, write, error);
    {
        std::lock_guard lock(mutex_);
        writing_ = false;
    }
    idle_.notify_all();
    wake_.notify_one();
    return ok;
}

void FileWriter::Submit(const std::filesystem::path& path, std::string text,
                        std::string failurePlace) {
    std::string startFailure;
    {
        std::lock_guard lock(mutex_);
        auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                 [&](const Job& j) { return j.path.native() == path.native(); });
        if (same != waiting_.end()) {
            same->text = std::move(text);
            same->failurePlace = std::move(failurePlace);
        } else {
            waiting_.push_back({path, std::move(text), std::move(failurePlace)});
        }
        background::StartIfIdle(
            thread_, stopping_, [this] { ThreadMain(); }, &startFailure);
    }
    wake_.notify_one();
    if (!startFailure.empty())
        Log::Warning("Cannot start the file writer thread (" + startFailure +
                     "); waiting files are written at the next Flush");
}

bool FileWriter::Holds(const std::filesystem::path& path, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Job& j : waiting_)
        if (j.path.native() == path.native()) return j.text == text;
    for (const Written& w : written_) {
        if (w.path.native() != path.native()) continue;
        if (w.text != text) return false;
        Written now;
        return Identify(path, now) && now.device == w.device && now.inode == w.inode &&
               now.size == w.size && now.modifiedSec == w.modifiedSec &&
               now.modifiedNsec == w.modifiedNsec;
    }
    return false;
}

void FileWriter::Flush() {
    std::unique_lock lock(mutex_);
    for (;;) {
        idle_.wait(lock, [this] { return !writing_; });
        if (waiting_.empty()) return;
        WriteNext(lock);
    }
}

void FileWriter::Shutdown() {
    background::Stop(mutex_, wake_, stopping_, thread_, [this] { Flush(); });
}

void FileWriter::SetWriteFunction(WriteFunction write) {
    std::lock_guard lock(mutex_);
    write_ = std::move(write);
}

size_t FileWriter::WaitingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void FileWriter::WriteNext(std::unique_lock<std::mutex>& lock) {
    Job job = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    writing_ = true;
    const WriteFunction write = CurrentWrite();
    lock.unlock();
    std::string error;
    if (!Perform(job, write, &error)) Log::Error(error + job.failurePlace);
    lock.lock();
    writing_ = false;
    idle_.notify_all();
}

bool FileWriter::Perform(const Job& job, const WriteFunction& write, std::string* error) {
    bool ok = false;
    try {
        ok = write(job.path, job.text, error);
    } catch (const std::exception& e) {
        if (error != nullptr) *error = "Cannot write " + job.path.string() + ": " + e.what();
    }
    Written record{job.path, ok ? job.text : std::string(), 0, 0, 0, 0, 0};
    const bool known = ok && Identify(job.path, record);
    {
        std::lock_guard lock(mutex_);
        std::erase_if(written_,
                      [&](const Written& w) { return w.path.native() == job.path.native(); });
        // A failed write leaves nothing known about the file: the next text is written.
        if (known) written_.push_back(std::move(record));
    }
    if (ok) FileSyncer::Shared().RequestSync(job.path);
    return ok;
}

void FileWriter::ThreadMain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!waiting_.empty() && !writing_); });
        if (waiting_.empty() || writing_) return;  // stopping, with nothing this thread can take
        WriteNext(lock);
    }
}

}  // namespace engine

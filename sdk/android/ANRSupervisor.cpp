// The watchdog thread of the ANRSupervisor stand-in. The heartbeat is one atomic time stamp so
// the main loop never waits on the watchdog; the watchdog wakes a few times per threshold to
// compare it with the steady clock.
#include "sdk/android/ANRSupervisor.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace sdk::android {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Steady time keeps moving evenly when the wall clock is changed, so the difference of two results
// is real elapsed time.
std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               SteadyClock::now().time_since_epoch())
        .count();
}

// Tick and the counters use the atomics without taking the mutex, so a heartbeat never waits for a
// watchdog that holds it.
struct Supervisor {
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool created = false;
    bool stopRequested = false;
    std::chrono::milliseconds threshold{5000};
    std::atomic<std::int64_t> lastTick{0};
    std::atomic<int> reports{0};
    std::atomic<int> starts{0};
    std::filesystem::path lastReport;
    // Read on the starting thread: the data folder is not safe to resolve from the watchdog.
    std::filesystem::path reportFolder;

    ~Supervisor() { StopThread(); }

    // Takes the thread handle out under the lock but joins after releasing it: the watchdog needs
    // the mutex to leave its wait or finish a report, so joining with it held would deadlock. With
    // no thread running, the swapped handle is empty and the join is skipped.
    void StopThread() {
        std::thread worker;
        {
            std::lock_guard lock(mutex);
            stopRequested = true;
            worker.swap(thread);
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }
};

Supervisor& State() {
    static Supervisor state;
    return state;
}

// "20261223T025300.123Z" for the file name, and the ISO form for the report's text.
void UtcStamps(std::string& compact, std::string& iso) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int millis = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 48> text{};
    // tm_year counts from 1900 and tm_mon from 0, so December 2026 arrives as 126 and 11.
    std::snprintf(text.data(), text.size(), "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    compact = text.data();
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                  utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, millis);
    iso = text.data();
}

// Runs on the watchdog thread with the mutex released, taking it only to copy the folder and store
// the path, so slow file work does not block callers.
void Report(Supervisor& s, double stalledSeconds) {
    std::string compact, iso;
    UtcStamps(compact, iso);
    std::array<char, 32> duration{};
    std::snprintf(duration.data(), duration.size(), "%.3f", stalledSeconds);
    engine::Log::Error(std::string("ANRSupervisor: the main thread has not responded for ") +
                       duration.data() + " s");
    std::filesystem::path folder;
    {
        std::lock_guard lock(s.mutex);
        folder = s.reportFolder;
    }
    auto path = folder / ("anr-" + compact + ".txt");
    // Two reports in one millisecond (only possible with tiny test thresholds) keep both files.
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / ("anr-" + compact + "-" + std::to_string(n) + ".txt");
    std::ofstream out(path, std::ios::binary);
    out << "time: " << iso << "\n"
        << "main thread stalled for: " << duration.data() << " s\n"
        << "threshold: " << s.threshold.count() / 1000.0 << " s\n";
    if (!out) engine::Log::Error("ANRSupervisor: cannot write " + path.string());
    {
        std::lock_guard lock(s.mutex);
        s.lastReport = path;
    }
    // Counted after the path is stored, so whoever sees the new count does not read the previous
    // report's path.
    s.reports.fetch_add(1);
}

void Watch(Supervisor& s, std::chrono::milliseconds threshold) {
    // An eighth of the threshold, kept within 1 to 250 ms: 5000 ms gives 625, cut to 250; 400
    // gives 50; 5 gives 0, raised to 1 so the loop does not spin.
    const auto interval = std::max(std::chrono::milliseconds(1),
                                   std::min(threshold / 8, std::chrono::milliseconds(250)));
    const std::int64_t limit = std::chrono::nanoseconds(threshold).count();
    std::int64_t reportedTick = -1;
    std::unique_lock lock(s.mutex);
    while (!s.stopRequested) {
        // The mutex is free during the wait. The predicate catches a stop requested before the
        // wait began and ignores spurious wake-ups.
        s.wake.wait_for(lock, interval, [&] { return s.stopRequested; });
        if (s.stopRequested) break;
        const std::int64_t tick = s.lastTick.load();
        const std::int64_t stalled = NowNanos() - tick;
        // An unchanged tick means the same stall, already reported. With a 5 s threshold and the
        // last tick at 10 s, the first check past 15 s reports, and later ones stay silent until a
        // new tick arrives.
        if (stalled > limit && tick != reportedTick) {
            reportedTick = tick;
            // Report locks this non-recursive mutex itself. The loop condition then sees a stop
            // requested meanwhile.
            lock.unlock();
            Report(s, static_cast<double>(stalled) / 1e9);
            lock.lock();
        }
    }
}

}  // namespace

void ANRSupervisor::Create() {
    Supervisor& s = State();
    std::lock_guard lock(s.mutex);
    s.created = true;
}

void ANRSupervisor::Start() {
    Supervisor& s = State();
    std::lock_guard lock(s.mutex);
    s.starts.fetch_add(1);
    if (!s.created) {
        engine::Log::Error("ANRSupervisor: start called before create");
        return;
    }
    // Must precede the new thread, which would otherwise measure from zero or from a tick before
    // the last Stop and report at once.
    s.lastTick.store(NowNanos());
    s.reportFolder = engine::DataFolder::Path();
    if (s.thread.joinable()) return;
    // StopThread leaves the flag set; a new watchdog would exit immediately.
    s.stopRequested = false;
    s.thread = std::thread(Watch, std::ref(s), s.threshold);
}

void ANRSupervisor::Stop() {
    State().StopThread();
}

bool ANRSupervisor::IsRunning() {
    Supervisor& s = State();
    std::lock_guard lock(s.mutex);
    // Turns false as soon as StopThread takes the handle, even if the watchdog is still finishing
    // a report.
    return s.thread.joinable();
}

void ANRSupervisor::Tick() {
    State().lastTick.store(NowNanos());
}

void ANRSupervisor::GenerateANROnMainThreadTEST() {
    const auto threshold = StallThreshold();
    // The margin covers the watchdog's wake-up interval and a loaded machine's scheduling.
    std::this_thread::sleep_for(threshold + threshold / 2 + std::chrono::milliseconds(100));
}

void ANRSupervisor::SetStallThreshold(std::chrono::milliseconds threshold) {
    Supervisor& s = State();
    std::lock_guard lock(s.mutex);
    s.threshold = std::max(threshold, std::chrono::milliseconds(1));
}

std::chrono::milliseconds ANRSupervisor::StallThreshold() {
    Supervisor& s = State();
    std::lock_guard lock(s.mutex);
    return s.threshold;
}

int ANRSupervisor::StartCalls() {
    return State().starts.load();
}

int ANRSupervisor::ReportCount() {
    return State().reports.load();
}

std::filesystem::path ANRSupervisor::LastReportPath() {
    Supervisor& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastReport;
}

void ANRSupervisor::ResetForTests() {
    Supervisor& s = State();
    // Comes before the lock because StopThread takes the same mutex. Once it has joined, that
    // watchdog cannot write into the fields cleared below.
    s.StopThread();
    std::lock_guard lock(s.mutex);
    s.created = false;
    s.threshold = std::chrono::milliseconds(5000);
    s.reports.store(0);
    s.starts.store(0);
    s.lastReport.clear();
}

}  // namespace sdk::android

// Tests for FileSyncer: requests return without flushing, Flush and Shutdown flush on the
// caller's thread, requests are merged per path, the thread flushes on its own and keeps its
// interval, and a flush in progress never holds up a request. Flushes are observed through an
// injected function that records them, never by timing the calls.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSyncer.h"
#include "support/HeldCalls.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Records every flush with its thread and time; lets a test wait for a number of flushes and
// optionally holds the flushing thread until released.
class SyncRecorder {
public:
    struct Call {
        std::string path;
        std::thread::id thread;
        std::chrono::steady_clock::time_point at;
    };

    FileSyncer::SyncFunction Function() {
        return [this](const std::filesystem::path& path) {
            calls_.Record(
                {path.string(), std::this_thread::get_id(), std::chrono::steady_clock::now()});
        };
    }

    std::vector<Call> Calls() const { return calls_.Calls(); }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const Call& c : Calls()) paths.push_back(c.path);
        return paths;
    }
    bool WaitFor(size_t count) { return calls_.WaitFor(count); }
    void Hold() { calls_.Hold(); }
    void Release() { calls_.Release(); }

private:
    testsupport::HeldCalls<Call> calls_;
};

// An interval no test outlasts: the thread never flushes on its own.
constexpr auto kNever = std::chrono::hours(1);

TEST(FileSyncerTest, RequestReturnsWithoutFlushingAndFlushDoesItOnTheCaller) {
    SyncRecorder recorder;
    FileSyncer syncer(recorder.Function(), kNever);

    syncer.RequestSync("/data/GameData.json");
    EXPECT_TRUE(recorder.Calls().empty());
    EXPECT_EQ(syncer.PendingCount(), 1u);
    EXPECT_TRUE(syncer.ThreadRunning()) << "the first request starts the thread";

    syncer.Flush();
    const auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "/data/GameData.json");
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(syncer.PendingCount(), 0u);

    syncer.Flush();
    EXPECT_EQ(recorder.Calls().size(), 1u) << "nothing pending, nothing flushed";
}

TEST(FileSyncerTest, ManyRequestsForOnePathAreOneFlush) {
    SyncRecorder recorder;
    FileSyncer syncer(recorder.Function(), kNever);

    for (int i = 0; i < 1000; ++i) {
        syncer.RequestSync("/data/a.json");
        syncer.RequestSync("/data/b.json");
    }
    syncer.RequestSync("/data/a.json");
    EXPECT_EQ(syncer.PendingCount(), 2u);
    syncer.Flush();
    EXPECT_EQ(recorder.Paths(), (std::vector<std::string>{"/data/a.json", "/data/b.json"}));

    // A request after the flush is a new one.
    syncer.RequestSync("/data/a.json");
    syncer.Flush();
    EXPECT_EQ(recorder.Paths().size(), 3u);
}

TEST(FileSyncerTest, ShutdownFlushesPendingAndJoinsAndTheSyncerStaysUsable) {
    SyncRecorder recorder;
    FileSyncer syncer(recorder.Function(), kNever);
    syncer.RequestSync("/data/a.json");

    syncer.Shutdown();
    EXPECT_FALSE(syncer.ThreadRunning());
    EXPECT_EQ(recorder.Paths(), std::vector<std::string>{"/data/a.json"});
    syncer.Shutdown();  // a second call has nothing to do
    EXPECT_EQ(recorder.Paths().size(), 1u);

    syncer.RequestSync("/data/b.json");
    EXPECT_TRUE(syncer.ThreadRunning());
    syncer.Flush();
    EXPECT_EQ(recorder.Paths().size(), 2u);
}

TEST(FileSyncerTest, DestructionFlushesWhatIsPending) {
    SyncRecorder recorder;
    {
        FileSyncer syncer(recorder.Function(), kNever);
        syncer.RequestSync("/data/a.json");
        syncer.RequestSync("/data/b.json");
    }
    EXPECT_EQ(recorder.Paths(), (std::vector<std::string>{"/data/a.json", "/data/b.json"}));
}

TEST(FileSyncerTest, TheThreadFlushesOnItsOwnAtMostOncePerInterval) {
    constexpr auto interval = 50ms;
    SyncRecorder recorder;
    FileSyncer syncer(recorder.Function(), interval);
    const auto requested = std::chrono::steady_clock::now();

    syncer.RequestSync("/data/a.json");
    ASSERT_TRUE(recorder.WaitFor(1));
    syncer.RequestSync("/data/a.json");
    ASSERT_TRUE(recorder.WaitFor(2));

    const auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[0].thread, calls[1].thread);
    // Lower bounds only: a batch waits one interval after its first request and after the
    // previous batch.
    EXPECT_GE(calls[0].at - requested, interval);
    EXPECT_GE(calls[1].at - calls[0].at, interval);
}

TEST(FileSyncerTest, RequestDoesNotWaitForAFlushInProgressAndFlushWaitsForIt) {
    SyncRecorder recorder;
    FileSyncer syncer(recorder.Function(), 1ms);
    // Declared after the syncer, so it lets a held flush go before the syncer joins its thread.
    struct ReleaseOnExit {
        SyncRecorder& r;
        ~ReleaseOnExit() { r.Release(); }
    } release{recorder};
    recorder.Hold();
    syncer.RequestSync("/data/a.json");
    ASSERT_TRUE(recorder.WaitFor(1)) << "the thread is now inside the flush and held there";

    // Nothing else is pending, so a Flush that did not wait for the thread's batch would
    // return at once.
    auto flush = std::async(std::launch::async, [&] { syncer.Flush(); });
    EXPECT_EQ(flush.wait_for(50ms), std::future_status::timeout);

    auto request = std::async(std::launch::async, [&] { syncer.RequestSync("/data/b.json"); });
    EXPECT_EQ(request.wait_for(10s), std::future_status::ready)
        << "RequestSync waited for the flush in progress";

    recorder.Release();
    flush.get();
    request.get();
    syncer.Flush();
    EXPECT_EQ(recorder.Paths(), (std::vector<std::string>{"/data/a.json", "/data/b.json"}));
}

TEST(FileSyncerTest, AThrowingSyncFunctionIsLoggedNotFatal) {
    int calls = 0;
    FileSyncer syncer(
        [&calls](const std::filesystem::path&) {
            ++calls;
            throw std::runtime_error("disk gone");
        },
        kNever);
    LogCapture log;
    syncer.RequestSync("/data/a.json");
    syncer.RequestSync("/data/b.json");
    syncer.Flush();
    EXPECT_EQ(calls, 2) << "one failing path does not stop the others";
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Cannot flush /data/a.json: disk gone"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Cannot flush /data/b.json: disk gone"));
}

TEST(FileSyncerTest, SharedInstanceTakesAReplacementSyncFunction) {
    SyncRecorder recorder;
    FileSyncer& shared = FileSyncer::Shared();
    EXPECT_EQ(&shared, &FileSyncer::Shared());
    shared.Flush();
    shared.SetSyncFunction(recorder.Function());
    shared.RequestSync("/data/shared.json");
    shared.Flush();
    shared.SetSyncFunction(nullptr);
    EXPECT_EQ(recorder.Paths(), std::vector<std::string>{"/data/shared.json"});
}

}  // namespace
}  // namespace engine

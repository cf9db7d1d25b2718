// Game time, real time and the clocks that drive them.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Events.h"
#include "engine/platform/MainThreadQueue.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A clock that reports whatever the test sets.
class ScriptedClock final : public Clock {
public:
    // Keeps a pointer to the test's variable, which is read anew on each Advance, so the test sets
    // the next step by assigning to it.
    explicit ScriptedClock(double* next) : next_(next) {}
    double Advance() override { return *next_; }

private:
    double* next_;
};

}  // namespace

class TimeTest : public testsupport::EngineTest {};

TEST_F(TimeTest, FixedStepFrameNStartsAtNTimesTheStep) {
    Run(60);
    // Sixty frames are numbered 0 to 59, and the clock has moved 60 steps of 1/60 by the last one.
    EXPECT_EQ(Time::FrameCount(), 59);
    EXPECT_NEAR(Time::GameTimeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(Time::RealTimeAsDouble(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
}

TEST_F(TimeTest, ScaleZeroFreezesGameTimeButNotRealTime) {
    Run(10);
    const double game = Time::GameTimeAsDouble();
    Time::SetTimeScale(0);
    Run(10);
    EXPECT_EQ(Time::GameTimeAsDouble(), game);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    // Real time has gone on through both runs of ten frames.
    EXPECT_NEAR(Time::RealTimeAsDouble(), 20.0 / 60.0, 1e-9);
    Time::SetTimeScale(2);
    Run();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 2.0f / 60.0f);
    // A negative scale is raised to 0, so game time cannot run backwards.
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST(TimeClockTest, RealDeltaIsCappedSoAStallDoesNotJump) {
    double next = 5.0;
    Engine engine(std::make_unique<ScriptedClock>(&next));
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime);
    // A clock that steps backwards gives a delta of 0, the lower bound that matches the cap above.
    next = -1.0;
    engine.RunFrame();
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f);
}

TEST(TimeClockTest, RealClockPacesToTheTargetFrameRate) {
    Time::SetTargetFrameRate(100);
    RealClock clock;
    // The first call has no earlier frame to be paced against, so its result is not checked.
    clock.Advance();
    // Paced at 100 frames a second, each later frame is at least 10 ms long.
    for (int i = 0; i < 3; ++i) EXPECT_GE(clock.Advance(), 0.0099);
    // The target rate is static and would otherwise carry over into later tests.
    Time::SetTargetFrameRate(60);
}

TEST_F(TimeTest, MainThreadQueueRunsOtherThreadsWorkAtTheStartOfAFrame) {
    std::vector<int> seen;
    std::thread worker([&seen] {
        // `i` is captured by value because the work runs long after the loop has moved on.
        for (int i = 0; i < 3; ++i) MainThreadQueue::Post([&seen, i] { seen.push_back(i); });
    });
    // After the join the three pieces of work are queued for certain, yet none has run: they wait
    // for a frame to drain them.
    worker.join();
    EXPECT_TRUE(seen.empty());
    // The outer work runs in the first frame and posts the inner one during that drain, so 99
    // appears only in the second frame.
    MainThreadQueue::Post([&seen] { MainThreadQueue::Post([&seen] { seen.push_back(99); }); });
    Run();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2})) << "work posted while draining waits a frame";
    Run();
    EXPECT_EQ(seen.back(), 99);
}

TEST(EventListTest, InvokesInOrderAndToleratesChangesDuringDispatch) {
    EventList<int> list;
    std::vector<int> calls;
    list.AddListener([&](int v) { calls.push_back(v); });
    list.AddListener([&](int v) {
        calls.push_back(v * 10);
        // Adds to the list while it is being walked. The new listener must not run in the same
        // Invoke, or 100 would follow the 10.
        list.AddListener([&](int w) { calls.push_back(w * 100); });
    });
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
    list.RemoveAllListeners();
    list.Invoke(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(EventListTest, PersistentListenersRunFirstAndSurviveRemoveAll) {
    EventList<> list;
    std::vector<std::string> calls;
    list.AddListener([&] { calls.push_back("runtime"); });
    list.AddPersistentListener([&] { calls.push_back("authored"); });
    list.Invoke();
    list.RemoveAllListeners();
    list.Invoke();
    // The persistent listener was added second but runs first, and after the removal it runs
    // alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"authored", "runtime", "authored"}));
    EXPECT_EQ(list.ListenerCount(), 1u);
}

TEST(CallbackListTest, RemoveTakesOutOnlyThatCallback) {
    CallbackList<> list;
    int a = 0, b = 0;
    // The token is what identifies a callback for removal, since lambdas cannot be compared.
    int tokenA = list.Add([&] { ++a; });
    list.Add([&] { ++b; });
    list.Invoke();
    list.Remove(tokenA);
    list.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(list.Count(), 1u);
}

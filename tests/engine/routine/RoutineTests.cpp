// Routines and delayed calls: their timing on game time and real time, nesting, and stopping.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Routines under test record the frame they resumed on.
class Runner : public Component {
public:
    // The frame number at each Mark call, so a test can check both how often and when a routine
    // resumed.
    std::vector<int64_t> marks;
    bool finished = false;

    void Mark() { marks.push_back(Time::FrameCount()); }

    // Marks once before the wait and once after it, so the difference between the two marks is the
    // length of the wait in frames.
    Routine WaitGame(float seconds) {
        Mark();
        co_await WaitForSeconds(seconds);
        Mark();
        finished = true;
    }
    Routine WaitReal(float seconds) {
        Mark();
        co_await WaitForSecondsRealtime(seconds);
        Mark();
        finished = true;
    }
    // Waits before each mark, so nothing is marked at the start and `n` marks come from `n`
    // frames.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Mark();
        }
        finished = true;
    }
    Routine Child() {
        co_await NextFrame();
        Mark();
    }
    // Does not wait by itself: its time passes inside the two children, and its own mark falls in
    // the frame where the second child ends.
    Routine Parent() {
        co_await Child();
        co_await Child();
        Mark();
        finished = true;
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine StopsItself() {
        co_await NextFrame();
        // Called from inside the running routine, so the scheduler cannot simply destroy it here.
        // The wait below is where it ends, and the second Mark is never reached.
        StopAllCoroutines();
        Mark();  // runs: a routine stops at its next wait
        co_await NextFrame();
        Mark();
    }
};

}  // namespace

class RoutineTest : public testsupport::EngineTest {
protected:
    // Set up after the EngineTest base is constructed and before the test body runs, so the object
    // is there from the first frame.
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, StartsRightAwayAndResumesAfterTheWait) {
    struct Case {
        const char* name;
        float scale;
        bool realTime;
        bool expectDone;
    };
    // 0.5 s at 60 frames a second: 30 frames.
    const Case cases[] = {
        {"game time at scale 1", 1.0f, false, true},
        {"game time at scale 0", 0.0f, false, false},
        {"real time at scale 1", 1.0f, true, true},
        {"real time at scale 0", 0.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Runner for each case, because `marks` and `finished` keep their values, and the
        // routine frozen at scale 0 is still waiting when its case ends.
        Runner* r = GameObject::Create("r")->AddComponent<Runner>();
        Time::SetTimeScale(c.scale);
        Run();  // frame 0 ... the routine starts during frame 1's setup
        r->StartCoroutine(c.realTime ? r->WaitReal(0.5f) : r->WaitGame(0.5f));
        // An ASSERT, because the next line reads `marks[0]`.
        ASSERT_EQ(r->marks.size(), 1u) << "ran up to its first wait at once";
        const int64_t startFrame = r->marks[0];
        // Started in frame s, the routine is due in frame s + 30. After 29 frames it must still be
        // waiting; the two that follow cover the due frame and one more.
        Run(29);
        EXPECT_FALSE(r->finished) << "not before 0.5 s";
        Run(2);
        EXPECT_EQ(r->finished, c.expectDone);
        // At scale 0 the game-time routine has no second mark, so `marks[1]` may be read only when
        // the wait is expected to end.
        if (c.expectDone) EXPECT_EQ(r->marks[1] - startFrame, 30);
        Time::SetTimeScale(1);
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    runner->StartCoroutine(runner->Frames(3));
    Run(3);
    // Started before any frame has run, so the first wait already ends in frame 0.
    EXPECT_EQ(runner->marks, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_TRUE(runner->finished);
}

TEST_F(RoutineTest, WaitUntilIsFirstCheckedOnTheNextFrame) {
    int checks = 0;
    bool flag = false;
    struct Waiter : Component {
        bool done = false;
        Routine Go(int* checks, bool* flag) {
            // Copies the two pointers, not the values, so the test can watch the count and flip
            // the flag while the routine waits.
            co_await WaitUntil([=] {
                ++*checks;
                return *flag;
            });
            done = true;
        }
    };
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Go(&checks, &flag));
    // StartCoroutine has run `Go` up to the wait, but the condition itself has not been asked yet.
    // From then on it is asked once a frame.
    EXPECT_EQ(checks, 0);
    Run(3);
    EXPECT_EQ(checks, 3);
    EXPECT_FALSE(w->done);
    flag = true;
    Run();
    EXPECT_TRUE(w->done);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndInsideTheCaller) {
    runner->StartCoroutine(runner->Parent());
    Run(3);
    // In frame 0 the first child marks and ends, and the parent goes straight on into the second
    // child, which waits for frame 1. There the child marks and then the parent does.
    EXPECT_EQ(runner->marks, (std::vector<int64_t>{0, 1, 1}));
    EXPECT_TRUE(runner->finished);
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopsOnDeactivationDestructionAndRequest) {
    struct Case {
        const char* name;
        std::function<void(Runner*)> stop;
    };
    const Case cases[] = {
        {"deactivated", [](Runner* r) { r->GetGameObject().SetActive(false); }},
        {"destroyed", [](Runner* r) { Destroy(&r->GetGameObject()); }},
        {"stop all", [](Runner* r) { r->StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner* r = GameObject::Create("r")->AddComponent<Runner>();
        // One of the cases destroys the component, so the raw pointer may be read after the frames
        // below only if this reference still holds.
        Ref<Runner> alive = r;
        // Ten frames are more than the five run here, so the routine cannot have ended by itself
        // and `finished` must stay false.
        r->StartCoroutine(r->Frames(10));
        Run(2);
        c.stop(r);
        const size_t marksAtStop = r->marks.size();
        Run(3);
        if (alive) {
            EXPECT_EQ(r->marks.size(), marksAtStop);
            EXPECT_FALSE(r->finished);
        }
    }
    // Also covers the destroyed case, whose marks can no longer be read.
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    runner->StartCoroutine(runner->Frames(2));
    // Disabling the component is weaker than deactivating its object, which does stop routines in
    // the test above.
    runner->SetEnabled(false);
    Run(2);
    EXPECT_TRUE(runner->finished);
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatOne) {
    Coroutine first = runner->StartCoroutine(runner->Frames(5));
    Runner* other = GameObject::Create("o")->AddComponent<Runner>();
    other->StartCoroutine(other->Frames(2));
    EXPECT_TRUE(RoutineScheduler::Get().IsRunning(first));
    runner->StopCoroutine(first);
    EXPECT_FALSE(RoutineScheduler::Get().IsRunning(first));
    Run(2);
    // The routine was stopped before its first frame, and `Frames` waits before it marks, so there
    // is nothing in the list.
    EXPECT_TRUE(runner->marks.empty());
    EXPECT_TRUE(other->finished);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    runner->StartCoroutine(runner->StopsItself());
    Run(3);
    // The mark made after stopping is there, in frame 0; the two later frames add none.
    EXPECT_EQ(runner->marks, (std::vector<int64_t>{0}));
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsTheRoutine) {
    LogCapture log;
    runner->StartCoroutine(runner->Throws());
    Run(2);
    // The message names the routine, the component's type, its object and the exception's text.
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Exception in routine Throws of Runner on '" + runner->Name() + "': boom"));
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAHiddenObject) {
    LogCapture log;
    runner->GetGameObject().SetActive(false);
    // A refused start gives a handle that tests as false.
    EXPECT_FALSE(runner->StartCoroutine(runner->Frames(1)));
    EXPECT_TRUE(
        log.Has(LogLevel::Error,
                "Coroutine couldn't be started because the game object 'runner' is inactive!"));
}

TEST_F(RoutineTest, DelayedCallsRunOnGameTimeAndRepeat) {
    std::vector<int64_t> once, repeated;
    runner->Invoke([&] { once.push_back(Time::FrameCount()); }, 0.1f);
    runner->InvokeRepeating([&] { repeated.push_back(Time::FrameCount()); }, 0.5f, 0.25f);
    Run(61);  // frames 0..60, one second
    // 0.1 s is frame 6, 0.5 s frame 30, then every 15 frames.
    EXPECT_EQ(once, (std::vector<int64_t>{5}));
    // Frame 0 already moves the clock by one step, so frame n has the time (n + 1) / 60. That puts
    // 0.1 s at frame 5 and 0.5 s at frame 29, and 0.25 s more is 15 frames on. The next call would
    // be in frame 74, past this run.
    EXPECT_EQ(repeated, (std::vector<int64_t>{29, 44, 59}));
    // The single call is done, so what is still pending is the repeating one.
    EXPECT_TRUE(runner->IsInvoking());
    runner->CancelInvoke();
    EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(RoutineTest, DelayedCallsStandStillAtScaleZeroAndSurviveDeactivation) {
    int calls = 0;
    runner->Invoke([&] { ++calls; }, 0.1f);
    Time::SetTimeScale(0);
    runner->GetGameObject().SetActive(false);
    Run(30);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    // 0.1 s is six frames, and the seventh is to spare. The object is still inactive here: unlike
    // a routine, a delayed call does not stop with it.
    Run(7);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, DelayedCallsEndWithTheirComponent) {
    int calls = 0;
    runner->Invoke([&] { ++calls; }, 0.1f);
    Destroy(runner);
    Run(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, DelayedDestroyRemovesTheObjectLater) {
    GameObject* go = GameObject::Create("temp");
    Ref<GameObject> ref = go;
    Destroy(go, 0.5f);
    // 29 frames come to about 0.483 s, just under the delay; two more pass it.
    Run(29);
    EXPECT_TRUE(ref);
    Run(2);
    EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, WaitConditionKeepsItsCapturesAliveWhileWaiting) {
    // Guards against compilers that destroy the temporaries of a co_await expression twice.
    struct Holder : Component {
        // A weak pointer does not add to the count, so it shows who else holds the value.
        std::weak_ptr<int> watch;
        bool done = false;
        Routine Go() {
            auto shared = std::make_shared<int>(1);
            watch = shared;
            // The condition holds its own copy of `shared`, and it has to live as long as the wait
            // does, not just as long as this expression.
            co_await WaitUntil([shared] { return *shared == 2; });
            done = true;
        }
    };
    auto* h = GameObject::Create("h")->AddComponent<Holder>();
    h->StartCoroutine(h->Go());
    Run();
    // A count of 1 would mean that the condition's copy was destroyed while it was still in use.
    EXPECT_EQ(h->watch.use_count(), 2) << "the routine's local and the condition's copy";
    *h->watch.lock() = 2;
    Run();
    EXPECT_TRUE(h->done);
    // Once the routine has ended, both its local and the condition must be gone; a copy left
    // behind would keep the value alive.
    EXPECT_TRUE(h->watch.expired());
}

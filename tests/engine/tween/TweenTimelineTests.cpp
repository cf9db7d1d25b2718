// One tween's timeline on the fixed-step clock: frame timing, default ease, delay and start
// value, loops, game and real time, callback order, and the control calls.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Journal;

// Drives tweens frame by frame and checks the value they write, the state their handle reports and
// the callbacks they fire. Tests advance with Run or RunTo, then compare the fixture's value and
// the journal, where Note callbacks leave their names in the order they fire. RunTo takes a time
// counted from the start of the test, so successive calls need growing times. Checking one kStep
// before a deadline and again on it pins an event to a single frame. Starter and Waiter tie tweens
// to the component update and routine phases.
class TweenTimelineTest : public tweentest::TweenTest {};

TEST_F(TweenTimelineTest, DefaultEaseIsOutQuadAndHalfASecondEndsOnFrame30) {
    Tween t = Value(1, 0.5f).OnComplete(Note("complete"));
    RunTo(0.25);
    // 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);  // OutQuad at half time
    RunTo(0.5 - kStep);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(journal.empty());
    Run();
    // Compared exactly: the last step has to land on the target itself, not merely close to it.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(journal, (Journal{"complete"}));
    // Completed and removed.
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// The value is changed twice during the delay, so each possible moment of reading the start would
// give a different result later on.
TEST_F(TweenTimelineTest, StartValueIsReadWhenTheDelayEnds) {
    Value(10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart(Note("start"));
    value = 4;
    RunTo(0.25);
    EXPECT_EQ(value, 4.0f);
    value = 5;
    RunTo(0.5);
    EXPECT_EQ(journal, (Journal{"start"}));
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    RunTo(1.0);
    // Halfway from 5 to 10. A start read at creation (0) would give 5 here, and one read at the
    // first change (4) would give 7.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    RunTo(1.5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(journal, (Journal{"start"}));
}

struct LoopCase {
    LoopType type;
    // Value at 1.25 s, a quarter into the second loop: Restart climbs again to 0.25, Yoyo has come
    // back from 1 to 0.75.
    float atQuarterOfSecondLoop;
    float atEnd;
};

class TweenLoopTest : public tweentest::TweenTest,
                      public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, TwoLoopsRestartOrPlayTheSecondOneBack) {
    const LoopCase& c = GetParam();
    int steps = 0;
    Tween t =
        Value(1, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    // Duration covers all the loops, 2 x 1 s, not a single pass.
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    RunTo(0.5);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    RunTo(1.25);
    EXPECT_NEAR(value, c.atQuarterOfSecondLoop, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    RunTo(2.0);
    EXPECT_EQ(value, c.atEnd);
    // The last loop counts as a step too, so two loops give two calls.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(LoopTypes, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 0.25f, 1.0f},
                                           LoopCase{LoopType::Yoyo, 0.75f, 0.0f}),
                         [](const auto& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // alphanumeric. Any type other than Restart is named Yoyo here; a
                             // third loop type needs its own name.
                             return info.param.type == LoopType::Restart ? "Restart" : "Yoyo";
                         });

TEST_F(TweenTimelineTest, LoopingForeverNeverCompletes) {
    Tween t =
        Value(1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    RunTo(10.25);
    EXPECT_TRUE(t.IsActive());
    // Ten whole loops fit in 10.25 s. The eleventh runs forward again, as the first did, so the
    // value is 0.25 and not 0.75.
    EXPECT_EQ(t.CompletedLoops(), 10);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTimelineTest, GameTimeTweensStandStillAtScaleZeroWhileRealTimeOnesRun) {
    // The lambdas hold these by reference, so they must outlive every frame the tweens run in.
    float game = 0, real = 0;
    TweenManager::To(
        nullptr, [&] { return game; }, [&](float v) { game = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    TweenManager::To(
        nullptr, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetRealTime();
    Time::SetTimeScale(0);
    // RunTo keeps advancing at time scale 0: it counts unscaled frames, not game time.
    RunTo(0.5);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    Time::SetTimeScale(1);
    RunTo(1.0);
    // Only the second half second counted for the game tween, while the real-time one has had its
    // full second.
    EXPECT_NEAR(game, 0.5f, 1e-4f);
    EXPECT_EQ(real, 1.0f);
}

// With two frames to a loop, frame 1 gives start and update, frame 2 update and step, frame 3
// update, and frame 4 update, step and complete. The fifth frame shows that nothing follows
// complete.
TEST_F(TweenTimelineTest, CallbacksRunInTimelineOrder) {
    Value(1, static_cast<float>(2 * kStep))
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"));
    Run(5);
    EXPECT_EQ(journal, (Journal{"start", "update", "update", "step", "update", "update", "step",
                                "complete"}));
}

TEST_F(TweenTimelineTest, PauseHoldsTheTweenAndPlayResumesIt) {
    Tween t = Value(1, 0.5f).SetEase(Ease::Linear);
    RunTo(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    RunTo(0.75);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    // The pause fell at half of 0.5 s, so 0.25 s is left after Play; the paused half second is not
    // caught up.
    RunTo(1.0);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTimelineTest, PlayedBackwardsFromItsEndATweenStopsAtItsStart) {
    Tween t = Value(1, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnComplete(Note("complete"))
                  .OnRewind(Note("rewind"));
    RunTo(0.5);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.PlayBackwards();
    RunTo(0.75);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    RunTo(1.0);
    EXPECT_EQ(value, 0.0f);
    // Runs on past the start to show that rewind is reported once and the tween stays stopped
    // there.
    RunTo(1.5);
    EXPECT_EQ(journal, (Journal{"complete", "rewind"}));
    EXPECT_FALSE(t.IsPlaying());
    t.PlayForward();
    RunTo(2.0);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(journal, (Journal{"complete", "rewind", "complete"}));
}

TEST_F(TweenTimelineTest, RestartAndRewindGoBackToTheFirstStartValue) {
    Tween t = Value(1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnStart(Note("start"));
    RunTo(0.5);
    value = 3;  // moved by someone else; the tween's start stays 0
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    RunTo(0.75);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // Unlike Restart, Rewind leaves the tween paused, so the value is still 0 at 1.5 s.
    t.Rewind();
    EXPECT_EQ(value, 0.0f);
    RunTo(1.5);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    // OnStart belongs to the first start only; Restart does not fire it again.
    EXPECT_EQ(journal, (Journal{"start"}));
}

TEST_F(TweenTimelineTest, CompleteJumpsToTheEndAndRunsOnlyOnComplete) {
    Tween once = Value(1, 1).OnUpdate(Note("update")).OnComplete(Note("complete"));
    // No frame has run yet, so Complete has to write the end value itself instead of leaving it to
    // the next step.
    once.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(journal, (Journal{"complete"}));
    EXPECT_FALSE(once.IsActive());

    // Looping forever, it completes at the end of the loop it is in: an odd yoyo loop ends at
    // the start value.
    float looped = 0;
    Tween forever = TweenManager::To(
                        nullptr, [&] { return looped; }, [&](float v) { looped = v; }, 1.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo);
    // 3.5 s is halfway through the fourth loop, which runs from 1 back to 0, so completing it
    // leaves 0.
    RunTo(3.5);
    EXPECT_NEAR(looped, 0.5f, 1e-3f);
    forever.Complete();
    EXPECT_EQ(looped, 0.0f);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTimelineTest, GotoJumpsSilentlyAndPauses) {
    Tween t = Value(1, 1).SetEase(Ease::Linear).OnUpdate(Note("update"));
    t.Goto(0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    EXPECT_FALSE(t.IsPlaying());
    RunTo(0.5);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    EXPECT_TRUE(journal.empty());
    // The second argument keeps the tween playing after the jump, so the next frame adds one kStep
    // to 0.5.
    t.Goto(0.5f, true);
    Run();
    EXPECT_NEAR(value, 0.5f + kStep, 1e-4f);
}

// Endless loops of no length could never use up any time, so the loop count is disregarded and the
// tween ends once, on the first frame rather than at creation.
TEST_F(TweenTimelineTest, ZeroDurationCompletesOnItsFirstFrameEvenWhenLooping) {
    Tween t = Value(5, 0).SetLoops(-1).OnComplete(Note("complete"));
    EXPECT_EQ(value, 0.0f);
    Run();
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(journal, (Journal{"complete"}));
    EXPECT_FALSE(t.IsActive());
}

// If the second tween also moved in the frame that created it, it would end at 1.0 - kStep, and
// every link of a chain would gain a frame.
TEST_F(TweenTimelineTest, TweenStartedFromACallbackMovesNextFrameSoChainsKeepTime) {
    Value(1, 0.5f).OnComplete([this] { Value(0, 0.5f).OnComplete(Note("second")); });
    RunTo(0.5);
    EXPECT_EQ(value, 1.0f);
    Run();
    EXPECT_LT(value, 1.0f);
    RunTo(1.0 - kStep);
    EXPECT_TRUE(journal.empty());
    Run();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(journal, (Journal{"second"}));
}

namespace {
// Starts a tween in its first Update and records the value the tween phase left.
class Starter : public Component {
public:
    explicit Starter(float* v) : value(v) {}
    void Update() override {
        if (started) return;
        started = true;
        TweenManager::To(
            this, [this] { return *value; }, [this](float x) { *value = x; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    }
    void LateUpdate() override {
        if (seenInLateUpdate < 0) seenInLateUpdate = *value;
    }
    // Not owned; it must outlive the component and the tween, whose lambdas read and write through
    // it.
    float* value;
    bool started = false;
    // Negative means nothing recorded yet. The tween runs from 0 to 1, so a real value cannot be
    // mistaken for it, and only the first LateUpdate is kept.
    float seenInLateUpdate = -1;
};
}  // namespace

// In contrast to a start from a tween callback, a start in Update comes before the tween phase, so
// the first frame already moves the value by 1 x kStep.
TEST_F(TweenTimelineTest, TweenStartedInUpdateMovesInThatFrame) {
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>(&value);
    Run();
    EXPECT_NEAR(starter->seenInLateUpdate, kStep, 1e-6f);
}

TEST_F(TweenTimelineTest, OfTwoTweensOnOnePropertyTheNewerOneSetsIt) {
    Value(10, 1).SetEase(Ease::Linear);
    Value(-10, 1).SetEase(Ease::Linear);
    // Both start on the first frame, the newer one after the older one's first step, so it
    // starts from 10 * step and is the one whose values show.
    const float newerStart = static_cast<float>(10 * kStep);
    Run();
    EXPECT_NEAR(value, newerStart + (-10 - newerStart) * static_cast<float>(kStep), 1e-4f);
    RunTo(0.5);
    // About -5, where the older tween alone would show 5.
    EXPECT_NEAR(value, newerStart + (-10 - newerStart) * 0.5f, 1e-4f);
}

namespace {
class Waiter : public Component {
public:
    // The tween is taken by value so that the coroutine frame keeps its own handle; a reference to
    // the temporary passed by the caller would dangle after the first suspension.
    Routine WaitFor(Tween tween, Journal* journal) {
        co_await tween.WaitForCompletion();
        journal->push_back("resumed");
    }
};
}  // namespace

TEST_F(TweenTimelineTest, RoutineAwaitingATweenResumesAfterItCompletesOrIsKilled) {
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->WaitFor(Value(1, 0.5f), &journal));
    RunTo(0.5);
    EXPECT_TRUE(journal.empty());
    Run();  // the routine phase of the next frame sees it
    EXPECT_EQ(journal, (Journal{"resumed"}));

    Tween doomed = Value(2, 10);
    waiter->StartCoroutine(waiter->WaitFor(doomed, &journal));
    // Killing also wakes the waiter, so a routine that resumes cannot take it as proof that the
    // tween reached its end.
    doomed.Kill();
    Run();
    EXPECT_EQ(journal, (Journal{"resumed", "resumed"}));
}

TEST_F(TweenTimelineTest, DelayedCallsRunOnGameTimeOrRealTime) {
    TweenManager::DelayedCall(nullptr, 0.5f, Note("game"));
    TweenManager::DelayedCall(nullptr, 0.5f, Note("real"), true);
    Time::SetTimeScale(0);
    RunTo(0.5 - kStep);
    EXPECT_TRUE(journal.empty());
    Run();
    EXPECT_EQ(journal, (Journal{"real"}));
    Time::SetTimeScale(1);
    // The game call used up none of its delay at scale 0, so its 0.5 s runs from here and ends at
    // 1.0.
    RunTo(1.0);
    EXPECT_EQ(journal, (Journal{"real", "game"}));
}

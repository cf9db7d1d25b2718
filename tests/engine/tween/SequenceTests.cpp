// Sequences: placing tweens, intervals and callbacks on one timeline, start values read when
// the playhead arrives, loops, playing backwards, nesting, and what a sequence refuses.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Journal;

// Builds sequences from plain float tweens and steps the clock to chosen times, comparing the
// floats, the journal and the handles with the timeline worked out by hand. RunTo takes a time
// since the engine started, not a span, so the times within a test must rise. Frames run only
// inside Run and RunTo; whatever is checked straight after a call such as Restart took effect
// without a frame.
class SequenceTest : public tweentest::TweenTest {
protected:
    // The tween reads and writes through the pointer, so the float must outlive it. The linear
    // ease replaces the default one so that a value halfway through the time is halfway to its
    // end.
    Tween Linear(float* target, float end, float duration) {
        return TweenManager::To(
                   nullptr, [target] { return *target; }, [target](float v) { *target = v; }, end,
                   duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    // On the timeline a runs from 0 to 1, b joins it from 0 to 0.5, the gap lasts until 1.5 and c
    // runs from 1.5 to 2.5. The insert puts d at 0.25 to 0.75, inside the existing length, so the
    // total stays 2.5.
    Sequence s = TweenManager::NewSequence(nullptr)
                     .Append(Linear(&a, 1, 1))
                     .Join(Linear(&b, 1, 0.5f))
                     .AppendInterval(0.5f)
                     .Append(Linear(&c, 1, 1))
                     .Insert(0.25f, Linear(&d, 1, 0.5f));
    s.OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    RunTo(0.5);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(d, 0.5f, 1e-4f);
    EXPECT_EQ(c, 0.0f);
    RunTo(1.75);
    EXPECT_NEAR(c, 0.25f, 1e-4f);
    RunTo(2.5);
    EXPECT_EQ(a + b + c + d, 4.0f);
    EXPECT_EQ(journal, (Journal{"complete"}));
    // A sequence is killed on completing unless SetAutoKill(false) was called, so its handle has
    // gone dead by now.
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ALaterTweenStartsWhereTheEarlierOneLeftTheValue) {
    Sequence s = TweenManager::NewSequence(nullptr)
                     .Append(Linear(&value, 10, 1))
                     .Append(Linear(&value, 4, 1));
    // Without this the sequence would be gone at 2.0 and Restart would have nothing to act on.
    s.SetAutoKill(false);
    RunTo(1.5);
    // The second tween read its start as 10 when the playhead reached it, so halfway to 4 is 7.
    // Had it read its start when it was created, it would run from 0 and stand at 2.
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    RunTo(2.0);
    EXPECT_EQ(value, 4.0f);
    // Rewound, the earlier tween has the last word: the value is back at its first start.
    s.Restart();
    EXPECT_EQ(value, 0.0f);
    // Restarted at 2.0, the sequence is half a second into its first tween again, on the way from
    // 0 to 10.
    RunTo(2.5);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
}

TEST_F(SequenceTest, EaseOfASequenceBendsItsWholeTimeline) {
    float a = 0, b = 0;
    Sequence s =
        TweenManager::NewSequence(nullptr).Append(Linear(&a, 1, 1)).Append(Linear(&b, 1, 1));
    s.SetEase(Ease::InQuad);
    RunTo(1.0);  // InQuad at half the time: a quarter of the timeline, half of the first tween
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_EQ(b, 0.0f);
    RunTo(1.5);  // 0.5625 of the timeline
    EXPECT_EQ(a, 1.0f);
    // 0.5625 of the 2 seconds is 1.125 s, an eighth of the way into the second tween.
    EXPECT_NEAR(b, 0.125f, 1e-3f);
}

TEST_F(SequenceTest, TimelineCallbacksRunOnceWhenThePlayheadReachesThem) {
    // The callbacks sit at 0, 0.5 and 0.75. "inside" is added last but falls in the middle of the
    // interval, so the journal follows the times and not the order of the calls.
    Sequence s = TweenManager::NewSequence(nullptr)
                     .AppendCallback(Note("start"))
                     .Append(Linear(&value, 1, 0.5f))
                     .AppendCallback(Note("middle"))
                     .AppendInterval(0.5f)
                     .InsertCallback(0.75f, Note("inside"));
    s.OnComplete(Note("complete"));
    // One frame is enough for the callback at time 0.
    Run();
    EXPECT_EQ(journal, (Journal{"start"}));
    RunTo(0.5);
    EXPECT_EQ(journal, (Journal{"start", "middle"}));
    RunTo(1.0);
    // The trailing interval counts towards the length, so completion waits until 1.0 although the
    // last tween ended at 0.5.
    EXPECT_EQ(journal, (Journal{"start", "middle", "inside", "complete"}));
}

// One row of expectations: the value at 1.25 s, the value after both loops, and how often the
// callback at the end of the timeline ran.
struct SequenceLoopCase {
    LoopType type;
    float atQuarterOfSecondLoop;
    float atEnd;
    int endCallbacks;
};

// Runs the TEST_P body once for each row given to INSTANTIATE_TEST_SUITE_P, with the helpers of
// SequenceTest at hand.
class SequenceLoopTest : public SequenceTest,
                         public ::testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoopTest, LoopsReplayTheTweensFromTheirStartOrPlayThemBack) {
    const SequenceLoopCase& c = GetParam();
    int ends = 0;
    TweenManager::NewSequence(nullptr)
        .Append(Linear(&value, 1, 1))
        .AppendCallback([&] { ++ends; })
        .SetLoops(2, c.type);
    RunTo(1.25);
    // A quarter into the second loop, Restart is at 0.25 again while Yoyo has come back from 1 to
    // 0.75.
    EXPECT_NEAR(value, c.atQuarterOfSecondLoop, 1e-3f);
    RunTo(2.0);
    EXPECT_EQ(value, c.atEnd);
    EXPECT_EQ(ends, c.endCallbacks);
}

INSTANTIATE_TEST_SUITE_P(LoopTypes, SequenceLoopTest,
                         ::testing::Values(SequenceLoopCase{LoopType::Restart, 0.25f, 1.0f, 2},
                                           // Played back, the end is never crossed again.
                                           SequenceLoopCase{LoopType::Yoyo, 0.75f, 0.0f, 1}),
                         [](const auto& info) {
                             // Test names must be unique within a suite. Whatever is not Restart
                             // is called Yoyo here, so a further loop type needs a name of its
                             // own.
                             return info.param.type == LoopType::Restart ? "Restart" : "Yoyo";
                         });

TEST_F(SequenceTest, PlayedBackwardsItRewindsItsTweensAndCrossesItsCallbacksAgain) {
    Sequence s = TweenManager::NewSequence(nullptr)
                     .Append(Linear(&value, 10, 0.5f))
                     .Append(Linear(&value, 20, 0.5f))
                     .InsertCallback(0.5f, Note("half"));
    // Keeps the sequence after it completes at 1.0; a killed one could not be played backwards.
    s.SetAutoKill(false).OnRewind(Note("rewind"));
    RunTo(1.0);
    EXPECT_EQ(value, 20.0f);
    s.PlayBackwards();
    // From 1.0 the playhead runs back: clock 1.25 is timeline 0.75, halfway between 10 and 20, and
    // clock 1.75 is timeline 0.25, halfway between 0 and 10.
    RunTo(1.25);
    EXPECT_NEAR(value, 15.0f, 1e-3f);
    RunTo(1.75);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    RunTo(2.5);
    EXPECT_EQ(value, 0.0f);
    // "half" is noted once on the way out and once on the way back; "rewind" follows when the
    // playhead is at 0 again.
    EXPECT_EQ(journal, (Journal{"half", "half", "rewind"}));
}

TEST_F(SequenceTest, NestedSequencePlaysAsOneStepOfItsParent) {
    float a = 0, b = 0, c = 0;
    Sequence inner =
        TweenManager::NewSequence(nullptr).Append(Linear(&a, 1, 0.5f)).Append(Linear(&b, 1, 0.5f));
    // The inner sequence takes up 0.5 to 1.5 of the outer one: a runs from 0.5 to 1.0 and b from
    // 1.0 to 1.5.
    Sequence outer = TweenManager::NewSequence(nullptr).Append(Linear(&c, 1, 0.5f)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    RunTo(0.75);
    EXPECT_EQ(c, 1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_EQ(b, 0.0f);
    RunTo(1.25);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    RunTo(1.5);
    EXPECT_EQ(b, 1.0f);
    // The inner sequence has no life of its own once nested and ends together with its parent.
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, KillingASequenceEndsTheTweensInIt) {
    Tween child = Linear(&value, 1, 1);
    Sequence s = TweenManager::NewSequence(nullptr).Append(child);
    RunTo(0.5);
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    // Killing does not complete: the value stays where the last frame left it, and a whole second
    // more must not move it.
    const float stopped = value;
    RunTo(1.5);
    EXPECT_EQ(value, stopped);
}

TEST_F(SequenceTest, SequenceOnRealTimeRunsWhileTheGameIsPaused) {
    float a = 1, b = 0;
    Sequence s =
        TweenManager::NewSequence(nullptr).Append(Linear(&a, 0, 0.8f)).Join(Linear(&b, 1, 0.8f));
    // Set on the sequence alone; the tweens inside follow its clock. RunTo also counts real time,
    // so it still advances with the time scale at 0.
    s.SetRealTime();
    Time::SetTimeScale(0);
    RunTo(0.8);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, JoinedTransformTweensFinishTogetherAndOnStartRunsFirst) {
    // Carrying an item: scale, a local jump and a turn, all joined, with the default ease.
    GameObject* item = GameObject::Create("item");
    Transform& t = item->GetTransform();
    Sequence s = TweenManager::NewSequence(item)
                     .Append(TweenManager::ScaleTo(&t, 0.5f, 1))
                     .Join(TweenManager::LocalJumpTo(&t, {0, 1, 2}, 0.5f, 1, 1))
                     .Join(TweenManager::LocalRotateTo(&t, Vector3(0, 90, 0), 1));
    s.OnStart(Note("start")).OnComplete(Note("complete"));
    // The object passed to NewSequence is the sequence's target, whatever its tweens act on.
    EXPECT_EQ(s.Target(), item);
    Run();
    EXPECT_EQ(journal, (Journal{"start"}));
    RunTo(0.5);
    // Halfway: OutQuad has covered 0.75 of the climb of 1, and the hop adds its full height.
    EXPECT_NEAR(t.LocalPosition().y, 0.75f + 0.5f, 1e-3f);
    RunTo(1.0);
    EXPECT_EQ(t.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 1, 2));
    // Compared by angle because q and -q stand for the same rotation.
    EXPECT_LT(Quaternion::Angle(t.LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(journal, (Journal{"start", "complete"}));
}

TEST_F(SequenceTest, RefusalsAreLoggedAndLeaveTheSequenceAsItWas) {
    LogCapture log;
    Tween running = Linear(&value, 1, 1);
    // This frame starts the tween, and that alone makes it unfit for a sequence.
    Run();
    Sequence s = TweenManager::NewSequence(nullptr).Append(running);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Only a tween that has not started and is in no sequence can join a "
                        "sequence"));
    EXPECT_EQ(s.Duration(), 0.0f);

    float x = 0;
    Tween placed = Linear(&x, 1, 1);
    // The handle of this sequence is dropped at once, but the sequence lives on in the manager and
    // still holds the tween.
    TweenManager::NewSequence(nullptr).Append(placed);
    log.Clear();
    s.Append(placed);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    s.Append(s);
    EXPECT_TRUE(log.Has(LogLevel::Error, "A sequence cannot contain itself"));
    Sequence outer = TweenManager::NewSequence(nullptr);
    Sequence inner = TweenManager::NewSequence(nullptr);
    outer.Append(inner);
    log.Clear();
    // The outer sequence already holds the inner one, so this would close a circle; the check has
    // to look deeper than a sequence being added to itself.
    inner.Append(outer);
    EXPECT_TRUE(log.Has(LogLevel::Error, "A sequence cannot contain itself"));

    s.Append(Tween());
    EXPECT_TRUE(log.Has(LogLevel::Error, "A sequence was given an empty or finished tween"));

    // A tween that loops forever plays once inside a sequence.
    float y = 0;
    // An endless child would give the sequence no end, so the loop count is cut to one and the
    // sequence finishes after 0.5 s.
    Sequence looping = TweenManager::NewSequence(nullptr).Append(Linear(&y, 1, 0.5f).SetLoops(-1));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "A tween inside a sequence cannot loop forever; it plays once"));
    RunTo(1.0);
    EXPECT_EQ(y, 1.0f);
    EXPECT_FALSE(looping.IsActive());

    Sequence started = TweenManager::NewSequence(nullptr).AppendInterval(5);
    Run();
    log.Clear();
    started.Append(Linear(&x, 2, 1)).AppendCallback(Note("late")).AppendInterval(1);
    // Each refused call logs its own error and still returns the sequence, so the chain goes on:
    // three calls, three errors.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Has(LogLevel::Error, "A sequence that has started takes no more tweens"));
    EXPECT_FLOAT_EQ(started.Duration(), 5.0f);
}

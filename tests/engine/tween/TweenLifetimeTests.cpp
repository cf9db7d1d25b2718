// Who owns a tween and when it ends: destroyed targets, killing by target and all at once
// (also from inside callbacks), stale handles, callbacks that throw or control their own tween,
// nested tweens, engine teardown, and missing targets.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Journal;

// Each test sets up tweens with different targets, takes away a target, a tween or the whole
// engine, then runs the clock past the time when a survivor would have finished. An empty journal
// is therefore evidence that nothing was called late. The two objects allow one target's tweens to
// be ended while the other's must go on.
class TweenLifetimeTest : public tweentest::TweenTest {
protected:
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
};

TEST_F(TweenLifetimeTest, DestroyedTargetOrOwnerDropsItsTweensWithoutCallingThem) {
    int updates = 0;
    Tween move = TweenManager::MoveTo(&a->GetTransform(), {10, 0, 0}, 1)
                     .OnUpdate([&] { ++updates; })
                     .OnComplete(Note("complete"));
    // Neither playing nor due to be killed on completing, so only the loss of its target can
    // remove this one.
    Tween paused = TweenManager::ScaleTo(&a->GetTransform(), 2.0f, 1).SetAutoKill(false);
    paused.Pause();
    auto* owner = b->AddComponent<Image>();
    // The owner is a component, not what the tween changes: it writes to the fixture's float, yet
    // must end with the owner.
    Tween owned = TweenManager::To(
                      owner, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
                      .OnComplete(Note("owned complete"));
    TweenManager::DelayedCall(owner, 0.5f, Note("delayed call"));
    Sequence sequence = TweenManager::NewSequence(owner).AppendInterval(1).AppendCallback(
        Note("sequence callback"));
    // Move, scale, owned tween, delayed call and sequence; the sequence counts once, whatever is
    // in it.
    EXPECT_EQ(TweenManager::ActiveCount(), 5);
    Run();
    Destroy(a);
    Destroy(owner);
    Run();  // destroyed at the end of this frame; their tweens still ran during it
    RunTo(2.0);
    // One update from the frame before Destroy and one from the frame in which the object was
    // destroyed.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, KillByTargetStopsThatTargetsTweensAndSequencesHoldingThem) {
    Transform& ta = a->GetTransform();
    auto* image = a->AddComponent<Image>();
    Tween moveA = TweenManager::MoveTo(&ta, {1, 0, 0}, 1);
    Tween fadeA = TweenManager::FadeTo(image, 0, 1);
    // The sequence itself has no target. It is found through its second tween, which scales the
    // transform, and it is killed whole, including the unrelated first tween.
    Sequence holding = TweenManager::NewSequence(nullptr)
                           .Append(Value(1, 1))
                           .Append(TweenManager::ScaleTo(&ta, 2.0f, 1));
    Tween moveB =
        TweenManager::MoveTo(&b->GetTransform(), {5, 0, 0}, 1).OnComplete(Note("b complete"));
    Tween loose = Value(1, 1);

    // Counts the move and the sequence; the tween nested in the sequence is not counted on its
    // own. The fade has the image as its target, not the transform, and survives.
    EXPECT_EQ(TweenManager::Kill(&ta), 2);
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(holding.IsActive());
    EXPECT_TRUE(fadeA.IsActive());
    EXPECT_TRUE(TweenManager::IsTweening(image));
    // A game object covers the tweens of its components.
    EXPECT_TRUE(TweenManager::IsTweening(a));
    EXPECT_EQ(TweenManager::Kill(a), 1);
    EXPECT_FALSE(fadeA.IsActive());
    EXPECT_FALSE(TweenManager::IsTweening(a));

    // Completing on the way out puts the value at its end and runs OnComplete.
    EXPECT_EQ(TweenManager::Kill(b, true), 1);
    EXPECT_FALSE(moveB.IsActive());
    // No frame has run since the kill, so completing must have written the end position itself.
    EXPECT_EQ(b->GetTransform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(journal, (Journal{"b complete"}));
    EXPECT_TRUE(loose.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
}

TEST_F(TweenLifetimeTest, KillAllFromACallbackIsSafeAndSparesTweensMadeAfterIt) {
    float other = 0;
    // Declared outside because the callback assigns to it long after the statement that creates
    // the tween has ended.
    Tween survivor;
    Tween victim = TweenManager::To(
                       nullptr, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 5.0f)
                       .OnComplete(Note("victim complete"));
    Value(1, 0.1f).OnComplete([&] {
        // Runs in the middle of the manager's update and also kills the tween whose callback this
        // is. The tween made next must not be swept up with the rest.
        TweenManager::KillAll();
        survivor = Value(-1, 0.5f).OnComplete(Note("survivor complete"));
    });
    RunTo(0.1);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(survivor.IsActive());
    RunTo(1.0);
    EXPECT_EQ(value, -1.0f);
    // The victim was killed without being completed, so its OnComplete is missing here.
    EXPECT_EQ(journal, (Journal{"survivor complete"}));

    // A tween may kill itself from its own callback.
    Tween self;
    // The lambda captures the handle by reference: the tween must exist before the handle is
    // assigned, and the first update comes only with a later frame. The kill then keeps a second
    // "update" out of the journal.
    self = Value(5, 1).OnUpdate([&] {
        journal.push_back("update");
        self.Kill();
    });
    RunTo(1.5);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(journal, (Journal{"survivor complete", "update"}));
}

TEST_F(TweenLifetimeTest, CallbackThatThrowsIsLoggedAndTheTweenGoesOn) {
    LogCapture log;
    // The exception is thrown in the frames the tween updates. It must not end the tween, whose
    // OnComplete still runs.
    Value(1, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete(Note("complete"));
    RunTo(0.2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in tween OnUpdate: boom"));
    EXPECT_EQ(journal, (Journal{"complete"}));
}

TEST_F(TweenLifetimeTest, StaleHandleDoesNothingEvenAfterItsSlotIsReused) {
    Tween old = Value(1, 0.1f);
    RunTo(0.2);
    EXPECT_FALSE(old.IsActive());
    // A new tween may take over the place the finished one had, so a handle has to tell the two
    // apart by more than its slot.
    Tween fresh = Value(2, 1);
    EXPECT_FALSE(old == fresh);
    // None of these calls may reach the new tween; if one did, it would be given "old" as its
    // callback, or be completed or killed.
    old.SetEase(Ease::Linear).OnComplete(Note("old"));
    old.Complete();
    old.Kill();
    old.Restart();
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    // A dead handle answers with neutral values, 0 and null, not with the one second of the new
    // tween.
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_EQ(old.Target(), nullptr);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenLifetimeTest, CallbacksMayRestartTheirTweenOrReplaceThemselves) {
    int completions = 0;
    Tween t;
    t = Value(1, 0.5f).OnComplete([&] {
        // The first two completions start the tween again, so it ends at 0.5, 1.0 and 1.5. The
        // third leaves it alone and it is killed as usual.
        if (++completions < 3) t.Restart();
    });
    RunTo(1.25);
    EXPECT_TRUE(t.IsActive());
    RunTo(1.5);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(t.IsActive());

    Tween stepper;
    stepper = Value(1, 0.1f).SetLoops(3).OnStepComplete([&] {
        journal.push_back("first");
        // Replaces the callback while it is still running. The new one is used from the next step
        // on, so three loops give "first" once and "later" twice.
        stepper.OnStepComplete(Note("later"));
    });
    RunTo(2.0);
    EXPECT_EQ(journal, (Journal{"first", "later", "later"}));
}

TEST_F(TweenLifetimeTest, NestedTweenIsControlledThroughItsSequence) {
    LogCapture log;
    Tween child = Value(1, 0.5f).SetEase(Ease::Linear);
    Sequence s = TweenManager::NewSequence(nullptr).Append(child);
    // Both calls are refused with a warning and change nothing: the value still arrives at 1 on
    // time.
    child.Pause();
    child.Kill();
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Pause was called on a tween inside a sequence; control the sequence "
                        "instead"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Kill was called on a tween inside a sequence; control the sequence "
                        "instead"));
    RunTo(0.5);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenLifetimeTest, EngineTeardownDropsEveryTweenSilently) {
    Value(1, 1).OnComplete(Note("complete"));
    TweenManager::MoveTo(&a->GetTransform(), {1, 0, 0}, 1).OnComplete(Note("move complete"));
    // Ends the engine with both tweens under way; neither may be completed or have its callback
    // run.
    engine_.reset();
    EXPECT_TRUE(journal.empty());
    engine_ = std::make_unique<Engine>();
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    // 90 frames of 1/60 s are 1.5 s, longer than either tween would have needed.
    Run(90);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenLifetimeTest, HidingTheTargetDoesNotPauseItsTween) {
    a->SetActive(false);
    TweenManager::LocalMoveTo(&a->GetTransform(), {3, 0, 0}, 0.5f);
    RunTo(0.5);
    EXPECT_EQ(a->GetTransform().LocalPosition(), Vector3(3, 0, 0));
}

TEST_F(TweenLifetimeTest, MissingTargetIsLoggedAndGivesAnEmptyHandle) {
    LogCapture log;
    EXPECT_FALSE(TweenManager::MoveTo(nullptr, {1, 0, 0}, 1).IsActive());
    // Chaining on the empty handle must be harmless, so callers need no check between creating a
    // tween and setting it up.
    EXPECT_FALSE(TweenManager::FadeTo(nullptr, 1, 1).OnComplete(Note("never")).IsActive());
    EXPECT_FALSE(TweenManager::TypeText(nullptr, "hi", 1).IsActive());
    EXPECT_TRUE(log.Has(LogLevel::Error, "MoveTo was given no target; no tween was created"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "FadeTo was given no target; no tween was created"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "TypeText was given no target; no tween was created"));
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    RunTo(1.5);
    EXPECT_TRUE(journal.empty());
}

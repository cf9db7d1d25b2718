// The Animator: states, Play and CrossFade, looping and holding, time and speed, warnings for
// unknown names and missing paths, exit transitions; and keyframe evaluation of clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimTest;
using animtest::HoldClip;
using animtest::RampClip;

namespace {

// Drives clips and an Animator by whole frames and reads the result back from a transform. The
// first tests evaluate tracks and clip times directly, with no engine running. The rest share a
// fixture with an object named Dancer, its child Arm and two constant states, so the arm's pose
// tells which state, or which blend of states, wrote it. Play and CrossFade change the current
// state at once, but the arm moves only when Run advances frames, so pose checks come after a Run.
// Expected values count 60 frames to the second.
TEST(AnimationTrackTest, KeysInterpolateLinearlyOrSmoothlyAndHoldOutsideTheirRange) {
    AnimationTrack linear;
    linear.AddKey(1, {10, 0, 0}).AddKey(0, {0, 0, 0}).AddKey(2, {30, 0, 0});  // out of order
    // Copied once the keys are in place, so the two tracks differ in their interpolation alone.
    AnimationTrack smooth = linear;
    smooth.interpolation = Interpolation::Smooth;
    struct Case {
        const AnimationTrack* track;
        float time;
        float expected;
    };
    // Times outside the keys give the nearest key's value: -1 gives 0 and 9 gives 30. At 1.5 the
    // linear track is halfway from 10 to 30, which is 20.
    const Case cases[] = {
        {&linear, -1, 0},
        {&linear, 0.5f, 5},
        {&linear, 1, 10},
        {&linear, 1.5f, 20},
        {&linear, 9, 30},
        {&smooth, 0, 0},
        {&smooth, 1, 10},
        {&smooth, 2, 30},
        // First segment: flat start (tangent 0), slope 15/s at the middle key, so at s = 0.5
        // the cubic gives 0.5 * 0 + 0.125 * 0 + 0.5 * 10 - 0.125 * 15 = 3.125.
        {&smooth, 0.5f, 3.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(c.track->Evaluate(c.time).x, c.expected, 1e-4f);
    }
    AnimationTrack procedural;
    // A track with a function and no keys takes its value from the function: 0.75 * 2 = 1.5.
    procedural.procedural = [](float t) { return Vector3(t * 2, 0, 0); };
    EXPECT_FLOAT_EQ(procedural.Evaluate(0.75f).x, 1.5f);
    // With neither keys nor a function the result is zero, so an empty track can be evaluated.
    EXPECT_EQ(AnimationTrack().Evaluate(1), Vector3::Zero());
}

TEST(AnimationClipTest, ClipTimeWrapsLoopsAndHoldsTheRest) {
    AnimationClip clip;
    clip.length = 2;
    clip.loop = true;
    // Two whole loops of 2 s are taken off: 5 - 4 = 1.
    EXPECT_FLOAT_EQ(clip.ClipTime(5), 1);
    // A negative time wraps up into the clip, 2 - 0.5 = 1.5, where a plain remainder would stay
    // negative.
    EXPECT_FLOAT_EQ(clip.ClipTime(-0.5f), 1.5f);
    clip.loop = false;
    // Without looping the time is clamped to the range from 0 to the length.
    EXPECT_FLOAT_EQ(clip.ClipTime(5), 2);
    EXPECT_FLOAT_EQ(clip.ClipTime(-1), 0);
    clip.length = 0;
    // A clip of length 0 gives time 0.
    EXPECT_FLOAT_EQ(clip.ClipTime(3), 0);
}

class AnimatorTest : public AnimTest {
protected:
    AnimatorTest() {
        GameObject* go = GameObject::Create("Dancer");
        // The clips address this child by the path "Arm", relative to the object that carries the
        // animator.
        arm = &GameObject::Create("Arm", &go->GetTransform())->GetTransform();
        animator = go->AddComponent<Animator>();
        animator->AddState("A", HoldClip("Arm", 0, 0));
        animator->AddState("B", HoldClip("Arm", 90, 1));
    }
    float ArmAngle() const { return arm->LocalEulerAngles().x; }

    Transform* arm = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlayAndCrossFadeSwitchStateAtOnce) {
    // Adding states does not start one, so the name is empty until the first Play.
    EXPECT_EQ(animator->CurrentStateName(), "");
    animator->Play("A");
    EXPECT_EQ(animator->CurrentStateName(), "A");
    Run();
    EXPECT_NEAR(ArmAngle(), 0, 0.01f);

    // A duration of 0 switches without a transition, so the next frame already shows B's full
    // pose.
    animator->CrossFade("B", 0);
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_FALSE(animator->IsInState("A"));
    EXPECT_FALSE(animator->IsInTransition());
    Run();
    EXPECT_NEAR(ArmAngle(), 90, 0.01f);
    EXPECT_NEAR(arm->LocalPosition().y, 1, 1e-5f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheCurrentPoseOverItsDuration) {
    animator->Play("B");
    Run();
    animator->CrossFade("A", 0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_TRUE(animator->IsInTransition());
    Run(7);
    // 7 of the fade's 15 frames: the rotation is slerped and the position lerped that far.
    const float w = 7.0f / 15.0f;
    // With w = 7/15 the angle is 90 * 8/15 = 48 degrees, and the height below is 8/15, about
    // 0.533.
    EXPECT_NEAR(ArmAngle(), 90 * (1 - w), 0.05f);
    EXPECT_NEAR(arm->LocalPosition().y, 1 - w, 1e-4f);
    EXPECT_TRUE(animator->IsInTransition());
    // 7 + 8 = 15 frames, which is the whole 0.25 s, so the fade ends on this frame.
    Run(8);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(ArmAngle(), 0, 0.01f);
    EXPECT_NEAR(arm->LocalPosition().y, 0, 1e-5f);
}

TEST_F(AnimatorTest, AFadeInterruptedByAnotherStartsFromTheBlendedPose) {
    animator->AddState("C", HoldClip("Arm", 0, 2));
    animator->Play("B");
    Run();
    animator->CrossFade("A", 0.5f);
    Run(15);  // halfway: 45 degrees, height 0.5
    animator->CrossFade("C", 0.5f);
    Run();
    // One frame of the second fade's 30. The height goes from 0.5 to 0.55 and the angle from 45 to
    // 43.5. Had the fade started from A's own pose, the height would be near 0.07.
    const float w = 1.0f / 30.0f;
    EXPECT_NEAR(arm->LocalPosition().y, 0.5f + (2 - 0.5f) * w, 1e-3f);
    EXPECT_NEAR(ArmAngle(), 45 * (1 - w), 0.1f);
}

TEST_F(AnimatorTest, UnknownStateNamesWarnAndChangeNothing) {
    animator->Play("A");
    Run();
    LogCapture log;
    animator->Play("Dance");
    animator->Play("Dance", 0.5f);
    animator->CrossFade("Dance", 0.2f);
    animator->CrossFade("Dance", 0);
    // Each call warns, even for a name that has been warned about before.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on 'Dancer' has no state named 'Dance'"));
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, LoopingClipsWrapAndOthersHoldTheirLastFrame) {
    struct Case {
        bool loop;
        int frames;
        float angle;
        float normalizedTime;
    };
    // The ramp turns 60 degrees in one second. After 90 frames, 1.5 s, the looping clip is at 0.5
    // s again and shows 30 degrees, while its normalized time keeps counting to 1.5. The other
    // clip holds 60 degrees and its normalized time stops at 1.
    const Case cases[] = {
        {true, 30, 30, 0.5f},  {true, 90, 30, 1.5f},  {true, 150, 30, 2.5f},
        {false, 30, 30, 0.5f}, {false, 90, 60, 1.0f}, {false, 600, 60, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", frames " << c.frames);
        // Adding a state under a name already in use replaces its clip; without that the
        // non-looping rows would still loop.
        animator->AddState("Ramp", RampClip("Arm", 60, 1, c.loop));
        // The explicit time 0 restarts the state, which may still be playing from the row before.
        animator->Play("Ramp", 0);
        Run(c.frames);
        EXPECT_NEAR(ArmAngle(), c.angle, 0.05f);
        EXPECT_NEAR(animator->NormalizedTime(), c.normalizedTime, 1e-3f);
    }
}

TEST_F(AnimatorTest, PlayingThePlayingStateContinuesItUnlessItHasFinished) {
    animator->AddState("Once", RampClip("Arm", 60, 0.5f, false));
    animator->Play("Once");
    // 15 frames are 0.25 s, half of the clip.
    Run(15);
    animator->Play("Once");
    // Neither call restarts the clip or begins a fade, so the next 15 frames bring it exactly to
    // its end.
    animator->CrossFade("Once", 0.3f);
    EXPECT_FALSE(animator->IsInTransition());
    Run(15);
    EXPECT_NEAR(animator->NormalizedTime(), 1, 1e-4f);
    EXPECT_NEAR(ArmAngle(), 60, 0.05f);
    animator->Play("Once");  // finished: starts again
    Run(6);
    // 6 frames are 0.1 s of a 0.5 s clip, hence 0.2.
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-3f);
    animator->Play("Once", 0.9f);  // an explicit time always jumps
    EXPECT_NEAR(animator->NormalizedTime(), 0.9f, 1e-4f);
}

TEST_F(AnimatorTest, StateTimeFollowsSpeedAndTheChosenClock) {
    struct Case {
        float speed;
        float timeScale;
        bool unscaled;
        float normalizedAfterTenthOfASecond;
    };
    // Six frames are 0.1 s and the clip lasts 1 s, so the expected value is 0.1 * speed *
    // timeScale. The unscaled row leaves the time scale out and advances even at a scale of 0.
    const Case cases[] = {
        {1, 1, false, 0.1f}, {2, 1, false, 0.2f}, {0, 1, false, 0},
        {1, 0, false, 0},    {1, 0, true, 0.1f},  {1, 0.5f, false, 0.05f},
    };
    animator->AddState("Long", RampClip("Arm", 60, 1, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", scale " << c.timeScale
                                        << ", unscaled " << c.unscaled);
        animator->speed = c.speed;
        animator->unscaledTime = c.unscaled;
        Time::SetTimeScale(c.timeScale);
        animator->Play("Long", 0);
        Run(6);
        EXPECT_NEAR(animator->NormalizedTime(), c.normalizedAfterTenthOfASecond, 1e-4f);
    }
}

TEST_F(AnimatorTest, OnlyAnEnabledAnimatorOnAnActiveObjectWritesItsPose) {
    animator->Play("B");
    // Disabled before any frame has run, so the arm still has its starting angle of 0 and not B's
    // 90.
    animator->SetEnabled(false);
    Run(3);
    EXPECT_NEAR(ArmAngle(), 0, 0.01f);
    animator->SetEnabled(true);
    animator->GetGameObject().SetActive(false);
    Run(3);
    EXPECT_NEAR(ArmAngle(), 0, 0.01f);
    animator->GetGameObject().SetActive(true);
    // One frame is enough, because B holds a constant pose and the state survived both the
    // disabling and the deactivation.
    Run();
    EXPECT_NEAR(ArmAngle(), 90, 0.01f);
}

TEST_F(AnimatorTest, AFinishedStateWithAnExitTransitionFadesIntoItsNextState) {
    animator->AddState("Once", RampClip("Arm", 60, 0.5f, false));
    animator->SetExitTransition("Once", "A", 0.25f);
    animator->Play("Once");
    // The clip lasts 30 frames, so after 29 it is still unfinished.
    Run(29);
    EXPECT_TRUE(animator->IsInState("Once"));
    // The 30th frame finishes the clip and starts the fade within the same update, so no frame
    // passes between the two states.
    Run();
    EXPECT_TRUE(animator->IsInState("A"));
    EXPECT_TRUE(animator->IsInTransition());
    // 0.25 s of fade are 15 frames, after which A's 0 degrees have fully replaced the held 60.
    Run(15);
    EXPECT_NEAR(ArmAngle(), 0, 0.01f);

    LogCapture log;
    animator->SetExitTransition("Once", "Nowhere", 0.1f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on 'Dancer' has no state named 'Nowhere'"));
}

TEST_F(AnimatorTest, ATrackOnAMissingPathWarnsOnceAndTheOtherTracksStillPlay) {
    AnimationClip clip = HoldClip("Arm", 45, 0);
    clip.AddTrack("Leg/Foot", AnimProperty::LocalScale).AddKey(0, {2, 2, 2});
    animator->AddState("Partial", std::move(clip));
    // Opened after AddState, so the warning counted below comes from playing the state and not
    // from adding it.
    LogCapture log;
    animator->Play("Partial");
    animator->Play("A");
    // Played a second time with another state in between, to show that the missing path is not
    // reported again.
    animator->Play("Partial");
    Run();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Animator on 'Dancer': state 'Partial' animates 'Leg/Foot', which does "
                        "not exist"));
    EXPECT_NEAR(ArmAngle(), 45, 0.01f);
}

TEST_F(AnimatorTest, AnEmptyPathAnimatesTheObjectItselfAndANullClipIsRefused) {
    AnimationClip grow;
    grow.length = 1;
    grow.AddTrack("", AnimProperty::LocalScale).AddKey(0, {3, 3, 3});
    animator->AddState("Grow", std::move(grow));
    animator->Play("Grow");
    Run();
    EXPECT_EQ(animator->GetTransform().LocalScale(), Vector3(3, 3, 3));

    LogCapture log;
    // The other states get a clip by value; this one gets a shared pointer that holds nothing, and
    // no state is made from it.
    animator->AddState("Nothing", std::shared_ptr<const AnimationClip>());
    EXPECT_FALSE(animator->HasState("Nothing"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on 'Dancer': state 'Nothing' has no clip"));
    // The refused state leaves no entry behind, and the names come in the order they were added.
    EXPECT_EQ(animator->StateNames(), (std::vector<std::string>{"A", "B", "Grow"}));
}

}  // namespace

// The IK pass on the built girl: goals reached within a centimetre, stretching towards goals out
// of reach, partial weights, goal rotations, and the receivers' place in the frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/character/Humanoid.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimTest;

namespace {

// Stands in for the game's IK controller: each pass it sets the goals it was given.
class GoalSetter : public Component, public AnimatorIKReceiver {
public:
    // Goals are written as brace lists, and trailing values may be left out: three values give
    // position weight 1 and rotation weight 0, so such a goal moves the limb's end without turning
    // it.
    struct Goal {
        AvatarIKGoal goal;
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 1;
        float rotationWeight = 0;
    };
    std::vector<Goal> goals;
    int calls = 0;
    // Gains one entry per call, in frame order, so its index is the frame number counted from the
    // setter's first call.
    std::vector<float> seenUpperArmX;  // the left upper arm's local X when called

    // The arm is read before any goal is set, so the recorded angle is the pose as this frame left
    // it before the limb is solved. With an empty list nothing is sent, and the animator keeps the
    // goals and weights it already had.
    void OnAnimatorIK(Animator& animator) override {
        ++calls;
        const Transform* arm =
            animator.GetComponent<HumanoidRig>()->GetBone(HumanBone::LeftUpperArm);
        seenUpperArmX.push_back(arm->LocalRotation().EulerAngles().x);
        for (const Goal& g : goals) {
            animator.SetIKPosition(g.goal, g.position);
            animator.SetIKRotation(g.goal, g.rotation);
            animator.SetIKPositionWeight(g.goal, g.positionWeight);
            animator.SetIKRotationWeight(g.goal, g.rotationWeight);
        }
    }
};

// Builds one girl with a GoalSetter that starts without goals. Tests fill `setter->goals` and then
// call Run(), because a goal takes effect during a frame and bone positions have to be read after
// it.
class IKTest : public AnimTest {
protected:
    IKTest() {
        girl = Humanoid::Build(nullptr);
        rig = girl->GetComponent<HumanoidRig>();
        animator = girl->GetComponent<Animator>();
        setter = girl->AddComponent<GoalSetter>();
    }
    Transform* BoneOf(HumanBone b) const { return rig->GetBone(b); }
    // LimbOf lists a limb's bones from the root outwards: index 0 is the shoulder or hip end,
    // index 2 the hand or foot that is to land on the goal.
    Transform* End(AvatarIKGoal goal) const { return BoneOf(HumanoidRig::LimbOf(goal)[2]); }
    Transform* Root(AvatarIKGoal goal) const { return BoneOf(HumanoidRig::LimbOf(goal)[0]); }

    GameObject* girl = nullptr;
    HumanoidRig* rig = nullptr;
    Animator* animator = nullptr;
    GoalSetter* setter = nullptr;
};

// Every case takes two frames: one without a new goal, to pose the limb and find its root, and one
// with a goal placed relative to that root. The offsets are in world axes and shorter than the
// limb; the left foot's (0, -0.6, 0.25) is 0.65 long.
TEST_F(IKTest, ReachableGoalsAreReachedWithinACentimetreInTheFrameTheyAreSet) {
    struct Case {
        AvatarIKGoal goal;
        Vector3 offsetFromLimbRoot;
        const char* state;
    };
    const Case cases[] = {
        {AvatarIKGoal::LeftHand, {-0.1f, -0.25f, 0.25f}, "Idle"},
        {AvatarIKGoal::RightHand, {0.05f, -0.1f, 0.4f}, "Idle"},
        {AvatarIKGoal::RightHand, {-0.2f, 0.15f, 0.2f}, "Walk"},
        {AvatarIKGoal::LeftFoot, {0, -0.6f, 0.25f}, "Idle"},
        {AvatarIKGoal::RightFoot, {0.05f, -0.45f, 0.35f}, "Sit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        animator->Play(c.state);
        // Without this the setter would send the previous case's goal again, with weight 1, during
        // the frame that is meant to show the plain animation.
        setter->goals.clear();
        Run();
        const Vector3 target = Root(c.goal)->Position() + c.offsetFromLimbRoot;
        setter->goals = {{c.goal, target, Quaternion::Identity()}};
        Run();
        EXPECT_LT(Vector3::Distance(End(c.goal)->Position(), target), 0.01f);
        // Clearing the setter's list does not withdraw a goal, since the animator remembers its
        // weights. Setting the weight to zero here frees the limb before the next case.
        animator->SetIKPositionWeight(c.goal, 0);
    }
}

TEST_F(IKTest, AMovingGoalIsFollowedEveryFrameWhileTheBodyWalks) {
    animator->Play("Walk");
    Run();
    for (int frame = 0; frame < 60; ++frame) {
        const Vector3 shoulder = Root(AvatarIKGoal::LeftHand)->Position();
        // The forward offset grows by a centimetre a frame and jumps back every ten: frame 7 gives
        // 0.2 + 0.1 * 7 / 10 = 0.27, frame 9 gives 0.29 and frame 10 gives 0.2 again. Both the
        // slow drift and the jump must be followed within one frame.
        const Vector3 target =
            shoulder + Vector3(-0.05f, -0.2f, 0.2f + 0.1f * (frame % 10) / 10.0f);
        setter->goals = {{AvatarIKGoal::LeftHand, target, Quaternion::Identity()}};
        Run();
        // The goal is a world point taken before this frame's pose moved the shoulder a
        // little; the hand lands on it all the same.
        const Vector3 hand = End(AvatarIKGoal::LeftHand)->Position();
        // An assertion, so the first bad frame ends the test instead of repeating the failure for
        // the rest of the 60.
        ASSERT_LT(Vector3::Distance(hand, target), 0.01f) << "frame " << frame;
    }
}

// The target lies about 2.06 from the shoulder (the root of 0.16 + 0.09 + 4), well beyond the arm.
// A straight arm is shown by both the elbow and the hand lying on the line from shoulder to
// target.
TEST_F(IKTest, AGoalOutOfReachStretchesTheLimbStraightTowardsIt) {
    Run();
    const Vector3 shoulder = Root(AvatarIKGoal::RightHand)->Position();
    const Vector3 target = shoulder + Vector3(0.4f, 0.3f, 2.0f);
    setter->goals = {{AvatarIKGoal::RightHand, target, Quaternion::Identity()}};
    Run();
    // The shoulder is read again after the pass, because the new frame's pose may have moved it
    // since the target was chosen.
    const Vector3 a = Root(AvatarIKGoal::RightHand)->Position();
    const Vector3 b = BoneOf(HumanBone::RightLowerArm)->Position();
    const Vector3 c = End(AvatarIKGoal::RightHand)->Position();
    const Vector3 towards = (target - a).Normalized();
    // Reach is measured from the posed bones, so the check holds for any arm length and needs no
    // constants from the rig.
    const float reach = Vector3::Distance(a, b) + Vector3::Distance(b, c);
    EXPECT_LT(Vector3::Distance(c, a + towards * reach), 0.01f);
    EXPECT_LT(Vector3::Distance(b, a + towards * Vector3::Distance(a, b)), 0.01f);
}

// The twin has no GoalSetter and plays the same animation, so her bones show what the girl's pose
// would be without IK. She is built before the first Run so that both stay at the same point of
// the animation.
TEST_F(IKTest, ZeroWeightsLeaveTheAnimatedPoseAndPartialWeightsGoPartWay) {
    GameObject* twin = Humanoid::Build(nullptr);
    auto* twinRig = twin->GetComponent<HumanoidRig>();
    Run(10);
    const Vector3 target = Root(AvatarIKGoal::LeftHand)->Position() + Vector3(0, -0.1f, 0.35f);

    // The goal is well away from the pose in both position and rotation, so a zero weight that
    // still let something through would show up in a bone's angle.
    setter->goals = {{AvatarIKGoal::LeftHand, target, Quaternion::Euler(0, 90, 0), 0, 0}};
    Run();
    for (int i = 0; i < HumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        SCOPED_TRACE(HumanoidRig::BoneName(bone));
        EXPECT_LT(Quaternion::Angle(BoneOf(bone)->LocalRotation(),
                                    twinRig->GetBone(bone)->LocalRotation()),
                  0.01f);
    }

    // At half weight the hand should be midway between where the animation puts it and the target.
    // The twin's hand is read after the same frame, so both ends of that line belong to one pose.
    setter->goals = {{AvatarIKGoal::LeftHand, target, Quaternion::Identity(), 0.5f, 0}};
    Run();
    const Vector3 twinHand = twinRig->GetBone(HumanBone::LeftHand)->Position();
    EXPECT_LT(Vector3::Distance(End(AvatarIKGoal::LeftHand)->Position(),
                                Vector3::Lerp(twinHand, target, 0.5f)),
              0.01f);
    // Far enough apart that the halfway point is told from either end.
    EXPECT_GT(Vector3::Distance(twinHand, target), 0.1f);
}

// The position weight is 0, which makes the empty position irrelevant and leaves rotation alone
// under test. The check is on the angle still left to the goal: if the animated hand were 80
// degrees away, a weight of 0.25 should leave 60.
TEST_F(IKTest, RotationWeightTurnsTheEndBoneTowardsTheGoalRotation) {
    GameObject* twin = Humanoid::Build(nullptr);
    const Transform* twinHand = twin->GetComponent<HumanoidRig>()->GetBone(HumanBone::RightHand);
    Run();
    const Quaternion goal = Quaternion::Euler(-60, 30, 10);
    struct Case {
        float weight;
        float fractionOfTheWay;
    };
    for (const Case c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{0.25f, 0.25f}}) {
        SCOPED_TRACE(c.weight);
        setter->goals = {{AvatarIKGoal::RightHand, {}, goal, 0, c.weight}};
        Run();
        const Quaternion animated = twinHand->Rotation();
        const float whole = Quaternion::Angle(animated, goal);
        EXPECT_NEAR(Quaternion::Angle(End(AvatarIKGoal::RightHand)->Rotation(), goal),
                    whole * (1 - c.fractionOfTheWay), 0.5f);
    }
}

// The clip turns the arm 60 degrees in 10 seconds, or 0.1 degrees a frame. The first call should
// see 0.1 and the twelfth 1.2; a receiver called before sampling would be one step behind, ten
// times the tolerance.
TEST_F(IKTest, ReceiversAreCalledOncePerFrameAfterSampling) {
    AnimationClip raise;
    raise.length = 10;
    raise.AddTrack(HumanoidRig::BonePath(HumanBone::LeftUpperArm), AnimProperty::LocalRotation)
        .AddKey(0, {0, 0, 0})
        .AddKey(10, {60, 0, 0});
    animator->AddState("Raise", std::move(raise));
    animator->Play("Raise");
    // Installing again keeps one pass per frame.
    Animation::Install(Frames());
    Run(12);
    EXPECT_EQ(setter->calls, 12);
    // Stops here on a wrong count, as the loop below indexes twelve entries.
    ASSERT_EQ(setter->seenUpperArmX.size(), 12u);
    for (int frame = 0; frame < 12; ++frame)
        EXPECT_NEAR(setter->seenUpperArmX[frame], 6.0f * (frame + 1) / 60.0f, 0.01f);

    // A disabled receiver is skipped, so three more frames leave the count at 12.
    setter->SetEnabled(false);
    Run(3);
    EXPECT_EQ(setter->calls, 12);
}

TEST_F(IKTest, GoalsPersistUntilChangedBecauseTheAnimatorClearsNothing) {
    // With the setter disabled nothing sends the goal again, so the five frames below rely on what
    // the animator itself remembers.
    setter->SetEnabled(false);
    Run();
    const Vector3 target = Root(AvatarIKGoal::LeftFoot)->Position() + Vector3(0, -0.55f, 0.3f);
    animator->SetIKPosition(AvatarIKGoal::LeftFoot, target);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 3);  // clamped to 1
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1);
    for (int frame = 0; frame < 5; ++frame) {
        Run();
        EXPECT_LT(Vector3::Distance(End(AvatarIKGoal::LeftFoot)->Position(), target), 0.01f);
    }
    // Reads back the goal as it was set, not the place the foot reached.
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftFoot), target);
}

// A position weight alone is enough to cause the warning; no position is set. The capture spans
// three frames and counts warnings from any source, so the girl, who has a rig, must add none.
TEST_F(IKTest, GoalsOnAnObjectWithoutARigWarnOnce) {
    GameObject* box = GameObject::Create("Box");
    auto* plain = box->AddComponent<Animator>();
    plain->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    LogCapture log;
    Run(3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on 'Box' has IK goals but no HumanoidRig"));
}

TEST(TwoBoneIKTest, AStraightLimbBendsTowardsItsHint) {
    Engine engine;
    Transform* upper = &GameObject::Create("Upper")->GetTransform();
    Transform* lower = &GameObject::Create("Lower", upper)->GetTransform();
    Transform* end = &GameObject::Create("End", lower)->GetTransform();
    lower->SetLocalPosition({0, -1, 0});
    end->SetLocalPosition({0, -1, 0});
    for (const Vector3 hint : {Vector3::Forward(), -Vector3::Forward(), Vector3::Right()}) {
        // The solver leaves the limb bent, so both rotations are reset to give each hint a
        // straight limb, which by itself favours no direction to bend.
        upper->SetLocalRotation(Quaternion::Identity());
        lower->SetLocalRotation(Quaternion::Identity());
        SolveTwoBoneIK(*upper, *lower, *end, {0, -1.2f, 0}, hint);
        EXPECT_LT(Vector3::Distance(end->Position(), {0, -1.2f, 0}), 1e-3f);
        EXPECT_GT(Vector3::Dot(lower->Position(), hint), 0.5f);
    }
    EXPECT_LT(Quaternion::Angle(FromToRotation({1, 0, 0}, {0, 1, 0}),
                                Quaternion::AngleAxis(90, {0, 0, 1})),
              0.01f);
    // Opposite directions have no single axis to turn about, so this checks where the vector ends
    // up and not which axis was picked.
    EXPECT_LT(
        Vector3::Distance(FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3(1, 0, 0), {-1, 0, 0}),
        1e-4f);
}

}  // namespace

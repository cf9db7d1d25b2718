// The built-in clips: door swings, the label blink, and the humanoid states' poses on the built
// girl (on the floor, and each recognisably what its name says).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/character/Humanoid.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using animtest::AnimTest;

namespace {

// Plays the built-in clips on real objects and measures where leaves, bones and meshes end up,
// without looking at keys. Yaw gives a signed angle, so a turn of 270 degrees reads as -90 and the
// two door leaves can be compared by sign. The humanoid tests share a fixture that builds the girl
// and takes the animator and rig from her; At and Sweep then read bone positions and mesh heights
// in the world after frames have run. The bounds are loose where a pose just has to look right.
float Yaw(const Transform& t) {
    return Mathf::DeltaAngle(0, t.LocalEulerAngles().y);
}

TEST_F(AnimTest, DoorStatesSwingBothLeavesOpenAndShut) {
    GameObject* door = GameObject::Create("Door");
    // The clips reach the leaves through these child names, so the names have to match the paths
    // in the library.
    Transform* left = &GameObject::Create("LeftLeaf", &door->GetTransform())->GetTransform();
    Transform* right = &GameObject::Create("RightLeaf", &door->GetTransform())->GetTransform();
    auto* animator = door->AddComponent<Animator>();
    ClipLibrary::AddDoorStates(*animator);

    animator->Play("DoorDouble_Open");
    Run(18);  // half the swing: the smooth curve is at its middle
    EXPECT_NEAR(Yaw(*left), 45, 0.1f);
    EXPECT_NEAR(Yaw(*right), -45, 0.1f);
    Run(18);
    EXPECT_NEAR(Yaw(*left), 90, 0.05f);
    EXPECT_NEAR(Yaw(*right), -90, 0.05f);
    // The swing takes 36 frames, 0.6 s. Running on shows that the door stays open and the clip
    // does not loop.
    Run(30);
    EXPECT_NEAR(Yaw(*left), 90, 0.05f);

    animator->Play("DoorDouble_Close");
    Run(36);
    EXPECT_NEAR(Yaw(*left), 0, 0.05f);
    EXPECT_NEAR(Yaw(*right), 0, 0.05f);
}

TEST_F(AnimTest, BlinkPulsesTheObjectsScaleAndRepeatsWhenPlayedAgain) {
    GameObject* label = GameObject::Create("Coins");
    auto* animator = label->AddComponent<Animator>();
    ClipLibrary::AddBlink(*animator);
    animator->Play("BLINK");
    Run(6);
    EXPECT_NEAR(label->GetTransform().LocalScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(label->GetTransform().LocalScale().y, 1.2f, 1e-4f);
    Run(3);
    // Frame 9 lies between the peak at frame 6 and the end at frame 12, so the value is bounded
    // and not pinned to the shape of the curve.
    const float falling = label->GetTransform().LocalScale().x;
    EXPECT_GT(falling, 1.0f);
    EXPECT_LT(falling, 1.2f);
    Run(3);
    EXPECT_NEAR(label->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // The counter plays it at every step: each play after the end pulses again.
    animator->Play("BLINK");
    // Six frames into the second play the scale is at its peak again, as it was the first time.
    Run(6);
    EXPECT_NEAR(label->GetTransform().LocalScale().x, 1.2f, 1e-4f);
}

class HumanoidStatesTest : public AnimTest {
protected:
    HumanoidStatesTest() {
        girl = Humanoid::Build(nullptr);
        // Both components come with the built figure, so the tests exercise the states she is
        // given and add none.
        animator = girl->GetComponent<Animator>();
        rig = girl->GetComponent<HumanoidRig>();
    }
    Vector3 At(HumanBone b) const { return rig->GetBone(b)->Position(); }
    // Plays the state and samples it at frames spread over two seconds; returns the lowest and
    // highest mesh points seen.
    animtest::Extent Sweep(const std::string& state) {
        // The explicit time 0 starts the state from its beginning even if it is already playing,
        // as Idle is at first.
        animator->Play(state, 0);
        // Starts with low above high, so the first sample replaces both.
        animtest::Extent all;
        for (int i = 0; i < 12; ++i) {
            Run(10);
            const animtest::Extent e = animtest::VerticalExtent(*girl);
            all.low = std::min(all.low, e.low);
            all.high = std::max(all.high, e.high);
        }
        return all;
    }

    GameObject* girl = nullptr;
    Animator* animator = nullptr;
    HumanoidRig* rig = nullptr;
};

TEST_F(HumanoidStatesTest, EveryStateTheGamePlaysExistsAndStartsInIdle) {
    for (const char* name :
         {"idle 1", "Idle", "Walk", "Run", "Jump", "Fall", "Sit", "Sitting", "Talking", "Talkingg",
          "Talkingg 0", "Talkingg_H", "Singing", "Explaining 0", "SadTalking", "Place"})
        EXPECT_TRUE(animator->HasState(name)) << name;
    // Compares the whole list, so a state added to the library but not to the girl fails here, as
    // does a change of order.
    EXPECT_EQ(animator->StateNames(), ClipLibrary::HumanoidStateNames());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // An unknown name gives a null clip.
    EXPECT_EQ(ClipLibrary::MakeHumanoidClip("Moonwalk", {}), nullptr);
}

TEST_F(HumanoidStatesTest, NoStateSinksThroughTheFloorAndGroundedOnesStandOnIt) {
    struct Case {
        const char* state;
        bool grounded;
    };
    // A state marked false just has to stay above the floor; the others must also touch it in at
    // least one sample.
    const Case cases[] = {
        {"Idle", true},         {"idle 1", true},     {"Walk", true},       {"Run", false},
        {"Jump", false},        {"Fall", false},      {"Sit", true},        {"Sitting", true},
        {"Talking", true},      {"Talkingg", true},   {"Talkingg 0", true}, {"Talkingg_H", true},
        {"Explaining 0", true}, {"SadTalking", true}, {"Singing", true},    {"Place", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const animtest::Extent e = Sweep(c.state);
        EXPECT_GT(e.low, -0.02f);
        if (c.grounded) EXPECT_LT(e.low, 0.03f);
        // Also catches a figure with no meshes: its low would be the largest float and pass the
        // first check, but its high would fail here.
        EXPECT_GT(e.high, 1.0f);
    }
}

TEST_F(HumanoidStatesTest, PosesLookLikeTheirNames) {
    // She starts in Idle, so these frames give the standing pose that Sit and SadTalking are
    // compared with.
    Run(3);
    const float standingHips = At(HumanBone::Hips).y;
    const Vector3 standingHead = At(HumanBone::Head);

    animator->Play("Sit");
    Run(3);
    EXPECT_LT(At(HumanBone::Hips).y, standingHips - 0.3f);
    for (HumanBone knee : {HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg})
        EXPECT_GT(rig->GetBone(knee)->Position().z, 0.3f);  // thighs reach forward

    animator->Play("Singing");
    Run(3);
    // A point given in the head's own space, so it follows the head wherever the pose turns it.
    const Vector3 mouth = rig->GetBone(HumanBone::Head)->TransformPoint({0, 0.066f, 0.104f});
    EXPECT_LT(Vector3::Distance(At(HumanBone::RightHand), mouth), 0.25f);
    EXPECT_GT(At(HumanBone::RightHand).y, At(HumanBone::LeftHand).y + 0.3f);

    animator->Play("SadTalking");
    Run(3);
    // An upright head has an up vector with z near 0; a z above 0.35 means it leans forward by
    // more than 20 degrees.
    const Vector3 headUp = rig->GetBone(HumanBone::Head)->Up();
    EXPECT_GT(headUp.z, 0.35f);  // bowed forwards
    EXPECT_LT(At(HumanBone::Head).y, standingHead.y);

    animator->Play("Place");
    Run(30);  // fully reached at 0.5 s
    EXPECT_GT(At(HumanBone::LeftHand).z, 0.3f);
    EXPECT_LT(At(HumanBone::LeftHand).y, 0.9f);
    // 30 + 72 frames are 1.7 s, which leaves 0.3 s after the clip's end for the return to Idle.
    Run(72);  // done at 1.4 s, then back to Idle
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->Play("Walk");
    // The starting values lie beyond the expected stride on the opposite side, so real samples
    // have to replace them for the checks to pass.
    float leftAhead = -1, leftBehind = 1;
    for (int i = 0; i < 60; ++i) {
        Run();
        const float dz = At(HumanBone::LeftFoot).z - At(HumanBone::RightFoot).z;
        leftAhead = std::max(leftAhead, dz);
        leftBehind = std::min(leftBehind, dz);
    }
    EXPECT_GT(leftAhead, 0.3f);  // strides both ways within one cycle
    EXPECT_LT(leftBehind, -0.3f);
}

}  // namespace

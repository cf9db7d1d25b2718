// Prop motion and hand IK: Pick sends a tray to the tray point with the arm IK on and any other
// prop into the hand, once however often it is called, with one pick sound; Place and
// PlaceOnTarget put it down and release the IK; the IK controller sets the authored goals or,
// switched off, zero weights for all four.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/CharacterCustomizer.h"
#include "game/world/HumanoidIKController.h"
#include "game/world/Item.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using game::CharacterCustomizer;
using game::HumanoidIKController;
using game::Item;
using game::ItemType;

constexpr float Near = 1e-3f;

// The player with a tray point, a hand point (on a customizer kept on a hidden child, so the
// outfit code stays out of these tests) and an IK controller switched off; a prop standing away
// from it, turned and hidden.
class ItemTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        trayPos = &GameObject::Create("TrayPos", &player->GetTransform())->GetTransform();
        trayPos->SetLocalPosition({0, 1, 0.5f});
        detector->trayPos = trayPos;
        GameObject* outfit = GameObject::Create("Outfit", &player->GetTransform());
        outfit->SetActive(false);
        customizer = outfit->AddComponent<CharacterCustomizer>();
        bookPos = &GameObject::Create("BookPos", &player->GetTransform())->GetTransform();
        bookPos->SetLocalPosition({0.3f, 1.2f, 0.2f});
        customizer->bookPos = bookPos;
        ik = player->AddComponent<HumanoidIKController>();
        ik->enableIK = false;

        prop = GameObject::Create("Prop");
        prop->GetTransform().SetPosition({4, 0, 2});
        prop->GetTransform().SetLocalEulerAngles({10, 70, 0});
        prop->GetTransform().SetLocalScale({2, 2, 2});
        item = prop->AddComponent<Item>();
        prop->SetActive(false);

        sound = game::SoundController::CreateDefault();
        Run(2);
        AudioDevice::Current().ClearJournal();
    }
    bool AtRest(Transform* parent) const {
        const Transform& t = prop->GetTransform();
        return t.Parent() == parent && t.LocalPosition().Magnitude() < Near &&
               Quaternion::Angle(t.LocalRotation(), Quaternion::Identity()) < 0.01f;
    }
    int PickSounds() const { return Plays(sound->bookGrabSound); }

    Transform* trayPos = nullptr;
    Transform* bookPos = nullptr;
    CharacterCustomizer* customizer = nullptr;
    HumanoidIKController* ik = nullptr;
    GameObject* prop = nullptr;
    Item* item = nullptr;
    game::SoundController* sound = nullptr;
};

struct PickCase {
    const char* name;
    ItemType type;
    bool onTray;
};
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class PickTest : public ItemTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, PickMovesThePropToItsCarryPointAndSoundsOnArrival) {
    const PickCase& c = GetParam();
    Transform* carryPoint = c.onTray ? trayPos : bookPos;
    item->typeOfItem = c.type;
    const Vector3 before = prop->GetTransform().Position();

    item->Pick();
    EXPECT_TRUE(item->isPicked);
    EXPECT_TRUE(prop->ActiveSelf());
    EXPECT_EQ(prop->GetTransform().Parent(), carryPoint);
    EXPECT_LT(Vector3::Distance(prop->GetTransform().Position(), before), Near);
    EXPECT_EQ(ik->enableIK, c.onTray);

    Run(20);  // moving, not there yet, silent
    EXPECT_FALSE(AtRest(carryPoint));
    EXPECT_EQ(PickSounds(), 0);
    Run(12);  // past the half-second move
    EXPECT_TRUE(AtRest(carryPoint));
    EXPECT_EQ(PickSounds(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickTest,
                         ::testing::Values(PickCase{"Tray", ItemType::Tray, true},
                                           PickCase{"Book", ItemType::Book, false},
                                           PickCase{"Cup", ItemType::Cup, false}),
                         [](const ::testing::TestParamInfo<PickCase>& info) {
                             return info.param.name;
                         });

TEST_F(ItemTest, PickingTwiceStartsOneMotionAndOneSound) {
    item->Pick();
    Run(15);
    const Vector3 midway = prop->GetTransform().LocalPosition();
    item->Pick();  // ignored: the motion runs on from where it is
    Run();
    EXPECT_LT(prop->GetTransform().LocalPosition().Magnitude(), midway.Magnitude());
    Run(30);
    EXPECT_TRUE(AtRest(bookPos));
    EXPECT_EQ(PickSounds(), 1);
}

TEST_F(ItemTest, PlaceGoesToTheLevelDropPointAndReleasesTheArms) {
    Transform* drop = &GameObject::Create("Drop")->GetTransform();
    drop->SetPosition({-3, 0, 1});
    controller->currentLevelRef.itemPlacementPos = drop;
    item->typeOfItem = ItemType::Tray;
    item->Pick();
    Run(31);
    ASSERT_TRUE(ik->enableIK);

    item->Place();
    EXPECT_FALSE(item->isPicked);
    EXPECT_FALSE(ik->enableIK);
    EXPECT_EQ(prop->GetTransform().Parent(), drop);
    Run(31);
    EXPECT_TRUE(AtRest(drop));
}

TEST_F(ItemTest, PlaceWithoutADropPointResetsThePropWhereItIs) {
    item->Pick();
    Run(10);  // still on its way: Place stops the pick motion and its sound
    item->Place();
    EXPECT_EQ(prop->GetTransform().Parent(), bookPos);
    Run(31);
    EXPECT_TRUE(AtRest(bookPos));
    EXPECT_EQ(PickSounds(), 0);
    // Free again, so it can be picked once more.
    item->Pick();
    EXPECT_TRUE(item->isPicked);
}

TEST_F(ItemTest, PlaceOnTargetResetsScalePositionAndRotationUnderTheTarget) {
    Transform* shelf = &GameObject::Create("Shelf")->GetTransform();
    shelf->SetPosition({1, 1.5f, -2});
    item->typeOfItem = ItemType::Tray;
    item->Pick();
    Run(31);

    item->PlaceOnTarget(shelf);
    EXPECT_FALSE(item->isPicked);
    EXPECT_FALSE(ik->enableIK);
    EXPECT_EQ(prop->GetTransform().Parent(), shelf);
    Run(31);
    EXPECT_TRUE(AtRest(shelf));
    EXPECT_LT(Vector3::Distance(prop->GetTransform().LocalScale(), Vector3::One()), Near);
}

TEST_F(ItemTest, WithoutACarrierTheItemDoesNotMove) {
    controller->spawnedPlayer.Reset();
    item->Pick();
    EXPECT_EQ(prop->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(prop->ActiveSelf());
    Run(40);
    EXPECT_EQ(prop->GetTransform().Position(), (Vector3{4, 0, 2}));
    EXPECT_EQ(PickSounds(), 0);
}

// One row: whether IK is on and which targets are authored; the weights every goal ends with.
struct IKCase {
    const char* name;
    bool enableIK;
    bool handTargets;
    bool footTargets;
    std::vector<float> weights;  // left hand, right hand, left foot, right foot
};
void PrintTo(const IKCase& c, std::ostream* os) {
    *os << c.name;
}

class IKTest : public ItemTest, public ::testing::WithParamInterface<IKCase> {};

TEST_P(IKTest, SetsTheAuthoredGoalsOrZeroWeightsWhenOff) {
    const IKCase& c = GetParam();
    const AvatarIKGoal goals[] = {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand,
                                  AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot};
    std::vector<Transform*> targets;
    for (int i = 0; i < 4; ++i) {
        Transform* t = &GameObject::Create("Target" + std::to_string(i))->GetTransform();
        t->SetPosition({static_cast<float>(i), 1, 2});
        t->SetEulerAngles({0, 20.0f * i, 0});
        targets.push_back(t);
        // What the animation system holds before the pass.
        playerAnim->SetIKPositionWeight(goals[i], 0.5f);
        playerAnim->SetIKRotationWeight(goals[i], 0.5f);
    }
    if (c.handTargets) {
        ik->leftHandTarget = targets[0];
        ik->rightHandTarget = targets[1];
    }
    if (c.footTargets) {
        ik->leftFootTarget = targets[2];
        ik->rightFootTarget = targets[3];
    }
    ik->handIKWeight = 0.8f;
    ik->footIKWeight = 0.3f;
    ik->enableIK = c.enableIK;
    Run();

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(playerAnim->GetIKPositionWeight(goals[i]), c.weights[i]);
        EXPECT_FLOAT_EQ(playerAnim->GetIKRotationWeight(goals[i]), c.weights[i]);
        const bool targeted = c.enableIK && (i < 2 ? c.handTargets : c.footTargets);
        if (targeted) {
            EXPECT_EQ(playerAnim->GetIKPosition(goals[i]), targets[i]->Position());
            EXPECT_LT(
                Quaternion::Angle(playerAnim->GetIKRotation(goals[i]), targets[i]->Rotation()),
                0.01f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IKTest,
    ::testing::Values(IKCase{"AllTargets", true, true, true, {0.8f, 0.8f, 0.3f, 0.3f}},
                      IKCase{"HandsOnlyLeaveTheFeet", true, true, false, {0.8f, 0.8f, 0.5f, 0.5f}},
                      IKCase{"OffWithTargets", false, true, true, {0, 0, 0, 0}},
                      IKCase{"OffWithoutTargets", false, false, false, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<IKCase>& info) { return info.param.name; });

}  // namespace
}  // namespace worldtest

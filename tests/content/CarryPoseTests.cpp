// Carrying as the levels author it: each kind of item the levels hand her, once picked up
// through the detector, ends in front of her chest between her two hands, and her hands (bent
// there by the IK pass) hold its sides. Putting it down lets her arms go.
#include <gtest/gtest.h>

#include <string>

#include "content/GameplaySliceFixture.h"
#include "content/prefabs/Primitives.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "game/level/GameplayController.h"
#include "game/world/CarryGrip.h"
#include "game/world/DetectionManager.h"
#include "game/world/HumanoidIKController.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"

using namespace engine;
using game::GameMode;
using game::ItemType;

namespace {

struct CarriedItem {
    GameMode mode;
    int level;
    std::string pickable;
    ItemType kind;
};

std::ostream& operator<<(std::ostream& out, const CarriedItem& c) {
    return out << c.pickable;
}

class CarryPoseTest : public testsupport::GameplaySliceTest,
                      public ::testing::WithParamInterface<CarriedItem> {
protected:
    // Her hand bone, in her own space.
    Vector3 Hand(HumanBone bone) const {
        const HumanoidRig* rig = player->GetComponentInChildren<HumanoidRig>();
        return player->GetTransform().InverseTransformPoint(rig->GetBone(bone)->Position());
    }
    Vector3 InHerSpace(const Transform& t) const {
        return player->GetTransform().InverseTransformPoint(t.Position());
    }
    GameObject* player = nullptr;
};

TEST_P(CarryPoseTest, TheCarriedItemRestsInFrontOfHerChestBetweenHerHands) {
    const CarriedItem& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGameplay(c.mode, c.level));
    game::GameplayController* level = game::GameplayController::Instance.Get();
    // Past the start cutscene (where there is one): she is out and in control.
    for (int i = 0;
         i < 60 * 8 && !(level->spawnedPlayer && level->spawnedPlayer->ActiveInHierarchy()); ++i)
        Run();
    player = level->spawnedPlayer.Get();
    ASSERT_NE(player, nullptr);
    GameObject* found =
        content::FindDeep(level->currentLevelRef.levelObject->GetTransform(), c.pickable);
    ASSERT_NE(found, nullptr) << c.pickable;
    found->SetActive(true);  // some wait for a story step first
    auto* pickable = found->GetComponent<game::Pickable>();
    ASSERT_EQ(pickable->Item(), c.kind);
    GameObject* carried = pickable->ActualObject();

    auto* detector = player->GetComponent<game::DetectionManager>();
    detector->detectedObject = found;
    detector->PickItem();
    Run(75);  // the one-second flight, and a little more

    const Vector3 item = InHerSpace(carried->GetTransform());
    EXPECT_NEAR(item.x, 0.0f, 0.05f);
    EXPECT_GT(item.y, 1.03f);  // at her chest, not at her skirt
    EXPECT_LT(item.y, 1.25f);  // nor over her head
    EXPECT_GT(item.z, 0.12f);  // in front of her, not inside her
    EXPECT_LT(item.z, 0.5f);

    auto* ik = player->GetComponentInChildren<game::HumanoidIKController>();
    ASSERT_TRUE(ik->enableIK);
    const Vector3 left = Hand(HumanBone::LeftHand);
    const Vector3 right = Hand(HumanBone::RightHand);
    // The IK goals are reached, on either side of the item.
    EXPECT_LT(Vector3::Distance(left, InHerSpace(*ik->leftHandTarget)), 0.02f);
    EXPECT_LT(Vector3::Distance(right, InHerSpace(*ik->rightHandTarget)), 0.02f);
    EXPECT_LT(left.x, item.x);
    EXPECT_GT(right.x, item.x);
    const Vector3 between = (left + right) * 0.5f;
    EXPECT_LT(Vector3::Distance(between, item), 0.08f)
        << "hands at " << left.x << "," << left.y << "," << left.z << " and " << right.x << ","
        << right.y << "," << right.z << "; item at " << item.x << "," << item.y << "," << item.z;

    // Put down, her arms are her own again.
    GameObject* spot = pickable->placement.Get();
    ASSERT_NE(spot, nullptr);
    detector->detectedObject = spot;
    detector->PlaceItem();
    Run(2);
    EXPECT_FALSE(ik->enableIK);
    EXPECT_FALSE(player->GetComponent<game::CarryGrip>()->Holding());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindInTheLevels, CarryPoseTest,
    ::testing::Values(CarriedItem{GameMode::CAREER, 0, "ReturnedBook", ItemType::Book},
                      CarriedItem{GameMode::CAREER, 1, "AttendanceSheet", ItemType::Receipt},
                      CarriedItem{GameMode::CAREER, 2, "CupboardKey", ItemType::Key},
                      CarriedItem{GameMode::CAREER, 2, "SheetMusic", ItemType::Book},
                      CarriedItem{GameMode::HIGHSCHOOL, 0, "LunchTray", ItemType::Tray},
                      CarriedItem{GameMode::HIGHSCHOOL, 1, "PocketMoney", ItemType::Cash},
                      CarriedItem{GameMode::HIGHSCHOOL, 2, "TeaCup", ItemType::Cup}),
    [](const auto& info) { return info.param.pickable; });

}  // namespace

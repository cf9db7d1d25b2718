// The trigger door: the player character's body (a DetectionManager in its parent chain) opens
// it on entry and closes it on exit; other bodies, entries while open and a door without an
// animator change nothing; the outline highlights show for a while on request.
#include <gtest/gtest.h>

#include "engine/anim/ClipLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/Door.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using game::Door;

// A door with a 2 m trigger at x = 0 and two bodies waiting left of it: the player's capsule on
// a child of the detector's object, and a wandering character with no detector.
class TriggerDoorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject* doorObject = GameObject::Create("DoubleDoor");
        doorObject->AddComponent<BoxCollider>(Vector3{2, 2, 2})->isTrigger = true;
        doorAnimator = doorObject->AddComponent<Animator>();
        ClipLibrary::AddDoorStates(*doorAnimator);
        door = doorObject->AddComponent<Door>();
        door->doorAnimator = doorAnimator;

        player->GetTransform().SetPosition({-5, 0, 0});
        player->AddComponent<Rigidbody>();
        GameObject* body = GameObject::Create("PlayerBody", &player->GetTransform());
        body->AddComponent<CapsuleCollider>(0.3f, 1.8f);

        stranger = GameObject::Create("Stranger");
        stranger->GetTransform().SetPosition({-5, 0, 3});
        stranger->AddComponent<Rigidbody>();
        stranger->AddComponent<CapsuleCollider>(0.3f, 1.8f);
        Run(2);
    }
    static void MoveTo(GameObject* go, Vector3 p) { go->GetTransform().SetPosition(p); }

    Animator* doorAnimator = nullptr;
    Door* door = nullptr;
    GameObject* stranger = nullptr;
};

TEST_F(TriggerDoorTest, OpensWhenThePlayerWalksInAndClosesWhenItWalksOut) {
    MoveTo(player, {0, 0, 0});
    Run();
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(doorAnimator->CurrentStateName(), "DoorDouble_Open");

    MoveTo(player, {5, 0, 0});
    Run();
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(doorAnimator->CurrentStateName(), "DoorDouble_Close");
}

TEST_F(TriggerDoorTest, AnEntryWhileOpenChangesNothing) {
    door->OpenCloseDoor();  // already open, say from a scene event
    Run(10);
    const float openedFor = doorAnimator->NormalizedTime();
    MoveTo(player, {0, 0, 0});
    Run();
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(doorAnimator->CurrentStateName(), "DoorDouble_Open");
    EXPECT_GT(doorAnimator->NormalizedTime(), openedFor);  // not restarted
}

TEST_F(TriggerDoorTest, BodiesWithoutADetectorAreIgnored) {
    MoveTo(stranger, {0, 0, 0});
    Run();
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(doorAnimator->CurrentStateName(), "");

    // Open for the player; the stranger leaving does not close it.
    MoveTo(player, {0, 0, 0});
    Run();
    ASSERT_TRUE(door->isOpen);
    MoveTo(stranger, {-5, 0, 3});
    Run();
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(doorAnimator->CurrentStateName(), "DoorDouble_Open");
}

TEST_F(TriggerDoorTest, WithoutAnAnimatorTheDoorNeverToggles) {
    door->doorAnimator.Reset();
    MoveTo(player, {0, 0, 0});
    Run();
    EXPECT_FALSE(door->isOpen);
    door->OpenCloseDoor();
    EXPECT_FALSE(door->isOpen);
}

TEST_F(TriggerDoorTest, ShowOutLineShowsEveryHighlightForAWhile) {
    GameObject* outlined = GameObject::Create("OutlinedDoor");
    GameObject* leaves = GameObject::Create("Leaves", &outlined->GetTransform());
    Outline* left = OutlinedMesh(leaves);
    GameObject* hidden = GameObject::Create("HiddenLeaf", &leaves->GetTransform());
    Outline* right = OutlinedMesh(hidden);
    hidden->SetActive(false);
    auto* withOutlines = outlined->AddComponent<Door>();
    Run();
    ASSERT_EQ(withOutlines->outlines.size(), 2u);

    withOutlines->ShowOutLine();
    EXPECT_TRUE(left->IsShown());
    EXPECT_GT(left->TemporaryTimeLeft(), 0.0f);
    EXPECT_GT(right->TemporaryTimeLeft(), 0.0f);
    Run(static_cast<int>(Door::OutlineShowSeconds * 60) + 2);
    EXPECT_FALSE(left->IsShown());
}

}  // namespace
}  // namespace worldtest

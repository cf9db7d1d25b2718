// Carrying and placing: the pick-up flow from the pick-up button (the stand-in leaves
// detection, the indicator look gives way to the real one, the real object flies to the carry
// marker and the placement spot appears), the placing flow from the place button (the jump onto
// the finished look, the swap, the level's completion when asked for), and the indicator pulse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Math.h"
#include "game/state/GameManager.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using game::ItemType;
using game::Pickable;
using game::Placement;
using Interaction = DetectionManager::InteractionType;

constexpr float Near = 1e-3f;

// A book standing in front of the player (a separate indicator until taken, its real object
// wearing an indicator material), and its placement spot on the far side of the room, hidden
// until the book is picked up.
class CarryTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        book = Tagged("Book", "Pickable", {0, 0, 0.6f});
        pickable = book->AddComponent<Pickable>();
        pickable->item = ItemType::Book;
        pickable->targetRotation = {0, 90, 0};
        pickable->targetScale = {0.5f, 0.5f, 0.5f};

        actual = GameObject::Create("BookModel");
        actual->GetTransform().SetPosition({0, 0.8f, 0.6f});
        actualRenderer = actual->AddComponent<MeshRenderer>(PrimitiveType::Box, Color::Red());
        actual->SetActive(false);
        GameObject* ghost = GameObject::Create("BookGhost", &book->GetTransform());
        ghost->AddComponent<MeshRenderer>(PrimitiveType::Box);
        pickable->actualObject = actual;
        pickable->isIndicator = true;
        pickable->actualMaterial.color = Color::Green();
        pickable->isIndicatorAndSeparate = true;
        pickable->indicatorObj = ghost;

        spot = Tagged("BookSpot", "Placement", {6, 0, 0});
        placement = spot->AddComponent<Placement>();
        placement->requiredItem = ItemType::Book;
        indicator = GameObject::Create("SpotGhost", &spot->GetTransform());
        indicator->AddComponent<MeshRenderer>(PrimitiveType::Box);
        finished = GameObject::Create("PlacedBook", &spot->GetTransform());
        finished->GetTransform().SetLocalPosition({0, 0.9f, 0});
        finished->GetTransform().SetLocalEulerAngles({0, 30, 0});
        finished->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
        finished->SetActive(false);
        placement->actualObject = finished;
        placement->indicator = indicator;
        spot->SetActive(false);
        pickable->placement = spot;
        Run(2);
    }

    // Presses the pick-up button on the offered book and lets the flight finish.
    void PickUpTheBook() {
        ASSERT_EQ(detector->currentInteraction, Interaction::Pickup);
        controller->pickupBtn->onClick.Invoke();
        Run(61);
    }
    // Walks to the spot and presses the place button.
    void PressPlaceAtTheSpot() {
        player->GetTransform().SetPosition({6, 0, -0.7f});
        Run();
        ASSERT_EQ(detector->currentInteraction, Interaction::Place);
        controller->placementBtn->onClick.Invoke();
    }

    GameObject* book = nullptr;
    Pickable* pickable = nullptr;
    GameObject* actual = nullptr;
    MeshRenderer* actualRenderer = nullptr;
    GameObject* spot = nullptr;
    Placement* placement = nullptr;
    GameObject* indicator = nullptr;
    GameObject* finished = nullptr;
};

TEST_F(CarryTest, PickingUpFliesTheRealObjectToTheCarryMarkerAndRevealsTheSpot) {
    ASSERT_EQ(detector->currentInteraction, Interaction::Pickup);
    Transform* marker = detector->placementTransform.Get();
    const Vector3 before = actual->GetTransform().Position();

    controller->pickupBtn->onClick.Invoke();
    EXPECT_TRUE(detector->isCarrying);
    EXPECT_EQ(detector->pickedItem, pickable);
    EXPECT_EQ(detector->carriedObject, actual);
    EXPECT_FALSE(book->ActiveSelf());
    EXPECT_FALSE(book->GetComponent<BoxCollider>()->Enabled());
    EXPECT_FALSE(pickable->indicatorObj->ActiveSelf());
    EXPECT_TRUE(actual->ActiveSelf());
    EXPECT_EQ(actualRenderer->material.color, Color::Green());
    // Re-parented under the marker's parent with its world placement kept.
    EXPECT_EQ(actual->GetTransform().Parent(), marker->Parent());
    EXPECT_LT(Vector3::Distance(actual->GetTransform().Position(), before), Near);

    Run();  // the flight starts: the spot appears and the character plays "Place"
    EXPECT_TRUE(spot->ActiveSelf());
    EXPECT_EQ(playerAnim->CurrentStateName(), "Place");

    Run(29);  // half way the object is in the air above the straight line
    const Vector3 middle = actual->GetTransform().LocalPosition();
    EXPECT_GT(Vector3::Distance(middle, marker->LocalPosition()), 0.05f);
    EXPECT_GT(Quaternion::Angle(actual->GetTransform().LocalRotation(),
                                Quaternion::Euler(pickable->targetRotation)),
              1.0f);

    Run(31);
    EXPECT_LT(Vector3::Distance(actual->GetTransform().LocalPosition(), marker->LocalPosition()),
              Near);
    EXPECT_LT(Vector3::Distance(actual->GetTransform().LocalScale(), pickable->targetScale), Near);
    EXPECT_LT(Quaternion::Angle(actual->GetTransform().LocalRotation(),
                                Quaternion::Euler(pickable->targetRotation)),
              0.01f);
    // The taken stand-in is never offered again.
    EXPECT_NE(detector->detectedObject, book);
}

TEST_F(CarryTest, APickableWithoutAPlacementRevealsNothing) {
    pickable->havePlacement = false;
    controller->pickupBtn->onClick.Invoke();
    Run(2);
    EXPECT_FALSE(spot->ActiveSelf());
    EXPECT_EQ(playerAnim->CurrentStateName(), "Idle");
    EXPECT_TRUE(detector->isCarrying);
}

TEST_F(CarryTest, PickAndPlaceClickOnlyWhenTheSoundControllerExists) {
    // No sound controller: picking up plays nothing and fails nothing.
    controller->pickupBtn->onClick.Invoke();
    EXPECT_TRUE(AudioDevice::Current().Journal().empty());
    Run(61);

    game::SoundController* sound = game::SoundController::CreateDefault();
    Run();
    AudioDevice::Current().ClearJournal();
    PressPlaceAtTheSpot();
    EXPECT_EQ(Plays(sound->buttonClickSound), 1);
}

// One row: the placement's two switches and what placing then shows.
struct PlaceCase {
    const char* name;
    bool canUpdateObjective;
    bool canDisableIndicatorEarly;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaceTest : public CarryTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, TheItemJumpsOntoTheFinishedLookWhichThenReplacesIt) {
    const PlaceCase& c = GetParam();
    placement->canUpdateObjective = c.canUpdateObjective;
    placement->canDisableIndicatorEarly = c.canDisableIndicatorEarly;
    game::GameManager::Instance().currentGameState = game::GameState::Paused;
    PickUpTheBook();
    PressPlaceAtTheSpot();

    EXPECT_FALSE(detector->isCarrying);
    EXPECT_FALSE(detector->carriedObject);
    EXPECT_FALSE(detector->pickedItem);
    EXPECT_FALSE(spot->GetComponent<BoxCollider>()->Enabled());
    EXPECT_EQ(actual->GetTransform().Parent(), &spot->GetTransform());

    Run(30);  // in the air: the indicator stays only when not hidden early
    EXPECT_EQ(indicator->ActiveSelf(), !c.canDisableIndicatorEarly);
    EXPECT_TRUE(actual->ActiveSelf());
    EXPECT_FALSE(finished->ActiveSelf());
    EXPECT_EQ(game::GameManager::Instance().currentGameState, game::GameState::Paused);
    Run();
    EXPECT_EQ(detector->currentInteraction, Interaction::None);  // the spot left detection

    Run(31);
    const Transform& goal = finished->GetTransform();
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_FALSE(actual->ActiveSelf());
    EXPECT_TRUE(finished->ActiveSelf());
    EXPECT_LT(Vector3::Distance(actual->GetTransform().Position(), goal.Position()), Near);
    EXPECT_LT(Vector3::Distance(actual->GetTransform().LocalScale(), goal.LocalScale()), Near);
    EXPECT_LT(Quaternion::Angle(actual->GetTransform().LocalRotation(), goal.LocalRotation()),
              0.01f);
    EXPECT_EQ(game::GameManager::Instance().currentGameState == game::GameState::Won,
              c.canUpdateObjective);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceTest,
                         ::testing::Values(PlaceCase{"CompletesTheLevel", true, true},
                                           PlaceCase{"WithoutObjective", false, true},
                                           PlaceCase{"IndicatorKeptDuringTheJump", false, false}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             return info.param.name;
                         });

TEST_F(CarryTest, TheIndicatorPulsesItsAlphaThereAndBackForever) {
    GameObject* pulsing = GameObject::Create("Pulsing");
    GameObject* ghost = GameObject::Create("Ghost", &pulsing->GetTransform());
    auto* renderer = ghost->AddComponent<MeshRenderer>(PrimitiveType::Box);
    auto* pulse = pulsing->AddComponent<Placement>();
    pulse->indicator = ghost;
    pulse->canFadeInScript = true;
    pulse->targetAlpha = 0.2f;
    pulse->fadeDuration = 0.5f;
    Run(15);  // the pulse starts with the component, on the first frame
    EXPECT_GT(renderer->material.color.a, 0.25f);
    EXPECT_LT(renderer->material.color.a, 0.95f);
    Run(15);
    EXPECT_NEAR(renderer->material.color.a, 0.2f, 0.01f);
    Run(30);  // and back
    EXPECT_GT(renderer->material.color.a, 0.9f);
    Run(30);  // and there again
    EXPECT_NEAR(renderer->material.color.a, 0.2f, 0.01f);

    // The book spot was authored without the pulse: its ghost keeps its alpha.
    EXPECT_FLOAT_EQ(indicator->GetComponent<MeshRenderer>()->material.color.a, 1.0f);
}

}  // namespace
}  // namespace worldtest

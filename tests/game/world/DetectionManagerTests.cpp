// Crosshair detection: what is offered for the objects in reach, free or carrying, which of
// several objects wins, the outline highlight following the offered item, the buttons' wiring,
// and tagged doors turning away from the player and never being offered again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using game::ItemType;
using game::Pickable;
using game::Placement;
using Interaction = DetectionManager::InteractionType;

// The builders in this fixture give each object just what one kind of offer depends on: a tag, a
// component with an item type, or for pickables an outlined mesh as well.
class DetectionTest : public WorldTest {
protected:
    // Makes the detector carry an item of `type`, picked elsewhere (out of reach, hidden).
    void Carry(ItemType type) {
        // Sets the carrying state directly instead of going through PickItem, so a row can start
        // with an item in hand without a button press or a pick motion.
        GameObject* taken = GameObject::Create("Taken");
        taken->GetTransform().SetPosition({50, 0, 0});
        auto* pickable = taken->AddComponent<Pickable>();
        pickable->item = type;
        taken->SetActive(false);
        // Both fields belong together: the flag switches the detector from pickables to
        // placements, and the item gives the type that a placement's requiredItem is compared
        // with.
        detector->isCarrying = true;
        detector->pickedItem = pickable;
    }
    // The Outline sits on a child of the pickable, so tests fetch it with GetComponentInChildren
    // and find its owner through the parent transform.
    GameObject* PickableAt(const std::string& name, Vector3 position, ItemType type) {
        GameObject* go = Tagged(name, "Pickable", position);
        go->AddComponent<Pickable>()->item = type;
        OutlinedMesh(go);
        return go;
    }
    // No outline is built here, so an offered placement has nothing to highlight.
    GameObject* PlacementAt(const std::string& name, Vector3 position, ItemType required) {
        GameObject* go = Tagged(name, "Placement", position);
        go->AddComponent<Placement>()->requiredItem = required;
        return go;
    }
    GameObject* DoorAt(const std::string& name, Vector3 position) {
        return Tagged(name, "Door", position);
    }
};

TEST_F(DetectionTest, NothingInReachShowsTheDefaultCrosshairAndNoButtons) {
    // The book is offered first, so the checks after the move prove that an earlier offer is
    // cleared and not merely that none was made.
    GameObject* book = PickableAt("Book", {0, 0, 0.5f}, ItemType::Book);
    Outline* outline = book->GetComponentInChildren<Outline>();
    Run(2);
    ASSERT_EQ(detector->currentInteraction, Interaction::Pickup);
    ASSERT_TRUE(outline->IsShown());

    player->GetTransform().SetPosition({10, 0, 0});
    Run();
    EXPECT_EQ(detector->currentInteraction, Interaction::None);
    EXPECT_FALSE(detector->detectedObject);
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_EQ(controller->crossHair->sprite, defaultSprite);
    EXPECT_EQ(CrosshairSize(), (Vector2{20, 20}));
    EXPECT_FALSE(outline->IsShown());
}

// One row: what stands in reach (made in this order, so the overlap query returns it in this
// order), what the detector carries, and what it offers.
struct OfferCase {
    // Also used as the test's name suffix, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> inReach;  // "Book", "Cup" pickables; "BookSpot" placement for a
                                       // Book; "Door"; "BareSpot" tagged without a Placement
    bool carrying;
    // Read only when `carrying` is true; rows with free hands still have to fill it in.
    ItemType carried;
    Interaction expected;
    const char* detected;  // "" for none
};
// GoogleTest finds this overload through the argument's namespace and prints a failing row by its
// name instead of as raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class DetectionOfferTest : public DetectionTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(DetectionOfferTest, OffersTheFirstQualifyingObjectOnly) {
    const OfferCase& c = GetParam();
    // Objects stand in a row from x = -0.6 in steps of 0.4. Measured from the origin, the first is
    // about 0.67 away and the second about 0.36, so a row in which the first one wins cannot be
    // explained by the nearest object being chosen.
    float x = -0.6f;
    for (const std::string& what : c.inReach) {
        const Vector3 at{x, 0, 0.3f};
        x += 0.4f;
        if (what == "Book") PickableAt(what, at, ItemType::Book);
        if (what == "Cup") PickableAt(what, at, ItemType::Cup);
        if (what == "BookSpot") PlacementAt(what, at, ItemType::Book);
        if (what == "BareSpot") Tagged(what, "Placement", at);
        if (what == "Door") DoorAt(what, at);
    }
    // Done before the first frame runs, so the detector never sees these objects with free hands
    // and no outline is left over from an earlier offer.
    if (c.carrying) Carry(c.carried);
    Run(2);

    EXPECT_EQ(detector->currentInteraction, c.expected);
    const std::string detected = detector->detectedObject ? detector->detectedObject->name : "";
    EXPECT_EQ(detected, c.detected);

    struct Look {
        std::vector<std::string> buttons;
        std::shared_ptr<Texture> sprite;
        float size;
    };
    // The last branch is the look for no offer: no button and the small default crosshair. The
    // button list is compared whole, so a second button left on from another offer fails the row
    // too.
    const Look look = c.expected == Interaction::Pickup  ? Look{{"PickupBtn"}, pickSprite, 40}
                      : c.expected == Interaction::Place ? Look{{"PlaceBtn"}, placeSprite, 40}
                      : c.expected == Interaction::Door  ? Look{{"DoorBtn"}, doorSprite, 50}
                                                         : Look{{}, defaultSprite, 20};
    EXPECT_EQ(ShownButtons(), look.buttons);
    EXPECT_EQ(controller->crossHair->sprite, look.sprite);
    EXPECT_EQ(CrosshairSize(), (Vector2{look.size, look.size}));

    // Only the offered pickable wears its outline.
    for (Outline* outline : FindObjectsOfType<Outline>()) {
        // Names are unique within a row, so they can stand for identity. With Cup and Book in
        // reach and Cup detected, Cup's outline must be on and Book's off; with a door or nothing
        // detected, no owner matches and every outline must be off.
        const std::string owner = outline->GetTransform().Parent()->GetGameObject().name;
        EXPECT_EQ(outline->IsShown(), owner == detected) << owner;
    }
}

// The rows with two objects test the order of the search. In WrongItemFallsToDoor the spot wants a
// Book but a Cup is carried, so the spot is passed over and the search goes on to the door.
// DoorBeforePickable and PickableBeforeDoor swap the same two objects to show that neither kind
// has priority over the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectionOfferTest,
    ::testing::Values(
        OfferCase{"FreePickable", {"Book"}, false, ItemType::Book, Interaction::Pickup, "Book"},
        OfferCase{
            "FreePlacementIgnored", {"BookSpot"}, false, ItemType::Book, Interaction::None, ""},
        OfferCase{"MatchingPlacement",
                  {"BookSpot"},
                  true,
                  ItemType::Book,
                  Interaction::Place,
                  "BookSpot"},
        OfferCase{"WrongItemFallsToDoor",
                  {"BookSpot", "Door"},
                  true,
                  ItemType::Cup,
                  Interaction::Door,
                  "Door"},
        OfferCase{"WrongItemAlone", {"BookSpot"}, true, ItemType::Cup, Interaction::None, ""},
        OfferCase{"CarryingIgnoresPickables", {"Cup"}, true, ItemType::Book, Interaction::None, ""},
        OfferCase{"SpotWithoutPlacementSkipped",
                  {"BareSpot", "Door"},
                  true,
                  ItemType::Book,
                  Interaction::Door,
                  "Door"},
        OfferCase{"DoorBeforePickable",
                  {"Door", "Book"},
                  false,
                  ItemType::Book,
                  Interaction::Door,
                  "Door"},
        OfferCase{"PickableBeforeDoor",
                  {"Book", "Door"},
                  false,
                  ItemType::Book,
                  Interaction::Pickup,
                  "Book"},
        OfferCase{"FirstOfTwoPickables",
                  {"Cup", "Book"},
                  false,
                  ItemType::Book,
                  Interaction::Pickup,
                  "Cup"}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

TEST_F(DetectionTest, TheOutlineFollowsThePlayerFromOnePickableToTheNext) {
    // The two pickables stand 6 units apart, so next to one of them the player is out of reach of
    // the other.
    Outline* left =
        PickableAt("Left", {-3, 0, 0}, ItemType::Book)->GetComponentInChildren<Outline>();
    Outline* right =
        PickableAt("Right", {3, 0, 0}, ItemType::Cup)->GetComponentInChildren<Outline>();
    player->GetTransform().SetPosition({-3, 0, 0.5f});
    Run(2);
    EXPECT_TRUE(left->IsShown());
    EXPECT_FALSE(right->IsShown());
    EXPECT_EQ(detector->itemOutline, left);

    // The player jumps straight from one item to the other with no empty frame between, so the old
    // outline has to be switched off in the same step that offers the new item.
    player->GetTransform().SetPosition({3, 0, 0.5f});
    Run();
    EXPECT_FALSE(left->IsShown());
    EXPECT_TRUE(right->IsShown());
    EXPECT_EQ(detector->itemOutline, right);
    EXPECT_EQ(detector->detectedObject->name, "Right");
}

TEST_F(DetectionTest, AnOfferedDoorSwitchesOffTheLastItemOutline) {
    Outline* outline =
        PickableAt("Book", {-3, 0, 0}, ItemType::Book)->GetComponentInChildren<Outline>();
    // A door brings no outline to replace the book's, so the highlight must be cleared on the door
    // path as well.
    DoorAt("Door", {3, 0, 0});
    player->GetTransform().SetPosition({-3, 0, 0.5f});
    Run(2);
    ASSERT_TRUE(outline->IsShown());
    player->GetTransform().SetPosition({3, 0, 0.5f});
    Run();
    EXPECT_EQ(detector->currentInteraction, Interaction::Door);
    EXPECT_FALSE(outline->IsShown());
}

TEST_F(DetectionTest, PerformInteractionAndTheButtonsRunTheHandlers) {
    GameObject* door = DoorAt("Door", {0, 0, 0.6f});
    Run(2);
    ASSERT_EQ(detector->currentInteraction, Interaction::Door);
    // Invoking onClick stands for a tap and goes through the listener wired to the button, not
    // straight to OpenDoor.
    controller->doorOpenBtn->onClick.Invoke();
    EXPECT_EQ(door->tag, "Untagged");

    // The first door still stands in reach, but it has lost its tag, so the new one on the other
    // side is detected.
    GameObject* second = DoorAt("Second", {0, 0, -0.6f});
    Run();
    ASSERT_EQ(detector->detectedObject, second);
    // PerformInteraction takes no argument; the current interaction decides which handler runs,
    // here the door's.
    detector->PerformInteraction();
    EXPECT_EQ(second->tag, "Untagged");

    // With nothing detected every handler does nothing.
    Run();
    // Both doors are untagged by now, so nothing in reach qualifies although neither door has
    // moved away.
    ASSERT_EQ(detector->currentInteraction, Interaction::None);
    detector->PerformInteraction();
    detector->OpenDoor();
    detector->PickItem();
    detector->PlaceItem();
    EXPECT_FALSE(detector->isCarrying);
}

// One row: where the door stands and which way it faces, and the turn it makes.
struct DoorCase {
    const char* name;
    Vector3 position;
    // Degrees about the vertical axis; `turn` is signed and added to it, so yaw 180 with turn 90
    // ends at 270.
    float yaw;
    float turn;
};
void PrintTo(const DoorCase& c, std::ostream* os) {
    *os << c.name;
}

class DoorTurnTest : public DetectionTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorTurnTest, TurnsAwayFromThePlayerOverOneAndAQuarterSecondsAndIsNeverOfferedAgain) {
    const DoorCase& c = GetParam();
    // The doors stand 2 units from the origin, so the reach is set to 3 to take them in.
    detector->maxDistance = 3;
    GameObject* door = GameObject::Create("Door");
    door->tag = "Door";
    door->GetTransform().SetPosition(c.position);
    door->GetTransform().SetLocalEulerAngles({0, c.yaw, 0});
    door->AddComponent<BoxCollider>(Vector3{1, 2, 0.1f});
    Run(2);
    ASSERT_EQ(detector->currentInteraction, Interaction::Door);
    const Quaternion start = door->GetTransform().LocalRotation();
    const Quaternion goal = Quaternion::Euler(0, c.yaw + c.turn, 0);

    controller->doorOpenBtn->onClick.Invoke();
    EXPECT_EQ(door->tag, "Untagged");
    // At 60 frames a second, 37 frames are about 0.62 of the 1.25 seconds. The two angle limits
    // below only ask that the door has left its start and not reached its goal, so they don't
    // depend on the easing curve.
    Run(37);  // about half way: turning, not there yet
    EXPECT_GT(Quaternion::Angle(door->GetTransform().LocalRotation(), start), 10.0f);
    EXPECT_GT(Quaternion::Angle(door->GetTransform().LocalRotation(), goal), 1.0f);
    EXPECT_EQ(detector->currentInteraction, Interaction::None);
    EXPECT_TRUE(ShownButtons().empty());

    // Makes 77 frames in all, just past the 75 that the turn takes.
    Run(40);
    EXPECT_LT(Quaternion::Angle(door->GetTransform().LocalRotation(), goal), 0.01f);
    EXPECT_EQ(detector->currentInteraction, Interaction::None);
}

// The sign follows from whether the door's forward axis points away from the player. At z = 2 with
// yaw 0 it points away, giving -90; with yaw 180 it points back at the player, giving 90. Behind
// the player at z = -2, yaw 0 points towards the player, so the same yaw now gives 90.
INSTANTIATE_TEST_SUITE_P(Cases, DoorTurnTest,
                         ::testing::Values(DoorCase{"FacingAwayTurnsBack", {0, 0, 2}, 0, -90},
                                           DoorCase{"FacingThePlayerTurnsOn", {0, 0, 2}, 180, 90},
                                           DoorCase{"BehindThePlayer", {0, 0, -2}, 0, 90},
                                           DoorCase{"SideOnFacingAway", {2, 0, 0}, 90, -90}),
                         [](const ::testing::TestParamInfo<DoorCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace worldtest

// The detector's frame pass and its three button handlers. Detection walks the overlap query's
// colliders in creation order and stops at the first qualifying one, so a scene's authoring
// order decides which of two objects in reach is offered.
#include "game/world/DetectionManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/level/GameplayController.h"
#include "game/services/SoundController.h"
#include "game/world/CarryGrip.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"

namespace game {

namespace {

constexpr float DoorTurnDegrees = 90.0f;
constexpr float DoorTurnSeconds = 1.25f;
constexpr float DoorTurnOvershoot = 1.5f;

}  // namespace

// Takes the crosshair and buttons from the level controller once, so the controller must have them
// set before this runs. Without a controller the fields keep what they held, and listeners go on
// whichever buttons are set.
void DetectionManager::Start() {
    GameplayController* controller = GameplayController::Instance.Get();
    if (controller == nullptr) {
        Log::Error("DetectionManager on '" + GetGameObject().name +
                   "' found no level controller: no crosshair and no action buttons");
    } else {
        crosshairImg = controller->crossHair;
        doorBtn = controller->doorOpenBtn;
        pickupBtn = controller->pickupBtn;
        placeBtn = controller->placementBtn;
    }
    // The listeners hold a weak reference, so a button that outlives this character calls
    // nothing.
    Ref<DetectionManager> self = this;
    if (Button* button = doorBtn.Get())
        button->onClick.AddListener([self] {
            if (DetectionManager* d = self.Get()) d->OpenDoor();
        });
    if (Button* button = pickupBtn.Get())
        button->onClick.AddListener([self] {
            if (DetectionManager* d = self.Get()) d->PickItem();
        });
    if (Button* button = placeBtn.Get())
        button->onClick.AddListener([self] {
            if (DetectionManager* d = self.Get()) d->PlaceItem();
        });
}

// The offer is rebuilt every frame, so a button press acts on what the latest scan found.
void DetectionManager::Update() {
    CheckForPickables();
}

void DetectionManager::CheckForPickables() {
    // The detector lives on the spawned character; its own position stands in until the level
    // controller has registered the character.
    Vector3 center = GetTransform().Position();
    if (GameplayController* controller = GameplayController::Instance.Get())
        if (GameObject* player = controller->spawnedPlayer.Get())
            center = player->GetTransform().Position();

    // Emptied before the scan, so once nothing is in reach the button handlers find null and
    // return without acting.
    detectedObject.Reset();
    for (Collider* collider : Physics::OverlapSphere(center, maxDistance)) {
        GameObject& candidate = collider->GetGameObject();
        // Items qualify only with free hands and placement spots only while carrying, so one
        // detector serves both halves of the job. Doors qualify either way.
        if (candidate.CompareTag(itemTag) && !isCarrying) {
            currentInteraction = InteractionType::Pickup;
            detectedObject = &candidate;
            Outline* outline = candidate.GetComponentInChildren<Outline>();
            // Keeps one item lit at a time: when the offer moves from one item to another, the old
            // outline goes off before the new one goes on. The same item found again is not
            // switched off in between.
            if (Outline* previous = itemOutline.Get(); previous != nullptr && previous != outline)
                previous->OutlineOff();
            itemOutline = outline;
            if (outline != nullptr) outline->OutlineOn();
            SetCrosshair(pickableCrosshairSprite, itemCrosshairSize);
            ShowOnly(pickupBtn.Get());
            return;
        }
        if (candidate.CompareTag(placementTag) && isCarrying) {
            Placement* placement = candidate.GetComponent<Placement>();
            Pickable* carried = pickedItem.Get();
            // A spot that refuses the carried item is passed over without ending the scan, so a
            // later collider, such as a fitting spot or a door, can still be offered.
            if (placement == nullptr || carried == nullptr ||
                !placement->CanPlaceItem(carried->Item()))
                continue;
            currentInteraction = InteractionType::Place;
            detectedObject = &candidate;
            SwitchOffItemOutline();
            SetCrosshair(placementCrosshairSprite, itemCrosshairSize);
            ShowOnly(placeBtn.Get());
            return;
        }
        if (candidate.CompareTag(doorTag)) {
            currentInteraction = InteractionType::Door;
            detectedObject = &candidate;
            SwitchOffItemOutline();
            SetCrosshair(doorCrosshairSprite, doorCrosshairSize);
            ShowOnly(doorBtn.Get());
            return;
        }
    }

    // Reached only when no collider qualified; the interaction kind is cleared to match the empty
    // detectedObject.
    SwitchOffItemOutline();
    currentInteraction = InteractionType::None;
    ShowOnly(nullptr);
    SetCrosshair(defaultCrosshairSprite, defaultCrosshairSize);
}

void DetectionManager::OpenDoor() {
    GameObject* door = detectedObject.Get();
    if (door == nullptr) return;
    Transform& doorTransform = door->GetTransform();
    const Vector3 toDoor = (doorTransform.Position() - GetTransform().Position()).Normalized();
    // Picks the turn from the side she stands on. With the door 2 units ahead of her and its
    // forward pointing away from her, the dot product is 1 and a local yaw of 0 goes to -90; from
    // the opposite side it is -1 and the yaw goes to +90. A dot product of exactly 0 also turns it
    // by +90.
    const float sign = Vector3::Dot(toDoor, doorTransform.Forward()) > 0 ? -1.0f : 1.0f;
    const Vector3 target = doorTransform.LocalEulerAngles() + Vector3{0, sign * DoorTurnDegrees, 0};
    // The OutBack ease swings the door a little past its target angle before it settles there.
    TweenManager::LocalRotateTo(&doorTransform, target, DoorTurnSeconds, RotateMode::Fast)
        .SetEase(Ease::OutBack, DoorTurnOvershoot);
    // Untagged at once, so the door is never offered again while it turns or after.
    door->tag = defaultTag;
}

void DetectionManager::PickItem() {
    GameObject* detected = detectedObject.Get();
    if (detected == nullptr) return;
    Pickable* pickable = detected->GetComponent<Pickable>();
    if (pickable == nullptr) return;
    // From the next scan on, this flag stops items being offered and lets placement spots through.
    // pickedItem is kept to ask a spot whether it accepts the item, carriedObject to hand over
    // when it is placed.
    isCarrying = true;
    pickedItem = pickable;
    carriedObject = pickable->ActualObject();
    // Her hands take it in front of her chest: the marker it flies to is readied for its size.
    CarryGrip* grip = GetComponent<CarryGrip>();
    // The grip is optional: without it, the marker or the object, the pickup still goes ahead and
    // only the hand posing is left out. Hold must come before Pickup, because it moves the marker
    // that Pickup is given.
    if (grip != nullptr && placementTransform && carriedObject)
        grip->Hold(*placementTransform, *carriedObject, pickable->targetRotation,
                   pickable->targetScale);
    pickable->Pickup(placementTransform.Get());
    PlayClickSound();
}

// Both checks come before any state changes, so a press with no spot in reach leaves her still
// carrying the item.
void DetectionManager::PlaceItem() {
    GameObject* detected = detectedObject.Get();
    if (detected == nullptr) return;
    Placement* placement = detected->GetComponent<Placement>();
    if (placement == nullptr) return;
    isCarrying = false;
    if (CarryGrip* grip = GetComponent<CarryGrip>()) grip->Release();
    // The carried references are dropped only after this call, which needs carriedObject; clearing
    // them earlier would hand the spot nothing.
    placement->PlaceItem(carriedObject.Get());
    carriedObject.Reset();
    pickedItem.Reset();
    PlayClickSound();
}

// Runs the same handlers as the three buttons, chosen by the kind the last scan stored. Each
// handler checks detectedObject again for itself.
void DetectionManager::PerformInteraction() {
    switch (currentInteraction) {
        case InteractionType::Door:
            OpenDoor();
            break;
        case InteractionType::Pickup:
            PickItem();
            break;
        case InteractionType::Place:
            PlaceItem();
            break;
        case InteractionType::None:
            break;
    }
}

void DetectionManager::ShowOnly(Button* shown) {
    // Null hides all three buttons, because an unset button is skipped before the comparison and
    // no live one equals null.
    for (const Ref<Button>& button : {doorBtn, pickupBtn, placeBtn})
        if (Button* b = button.Get()) b->GetGameObject().SetActive(b == shown);
}

void DetectionManager::SetCrosshair(const std::shared_ptr<Texture>& sprite, float size) {
    Image* image = crosshairImg.Get();
    if (image == nullptr) return;
    image->sprite = sprite;
    UiFactory::RectOf(*image).sizeDelta = {size, size};
}

// The reference is kept after switching off, so this repeats on each scan that offers no item;
// OutlineOff has to bear being called on an outline that is already off.
void DetectionManager::SwitchOffItemOutline() {
    if (Outline* outline = itemOutline.Get()) outline->OutlineOff();
}

void DetectionManager::PlayClickSound() {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}

}  // namespace game

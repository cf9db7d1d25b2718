// Taking a pickable item: the detectable stand-in goes away at once and the real object flies
// to the carry marker, revealing the matching placement spot as the flight begins.
#include "game/world/Pickable.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/level/GameplayController.h"

namespace game {

namespace {

constexpr float PickupSeconds = 1.0f;
constexpr float PickupJumpHeight = 0.5f;

}  // namespace

void Pickable::Pickup(Transform* targetTransform) {
    // Covers the colliders on this object itself, not those of its children. They stay off even if
    // the object is activated again later.
    for (Collider* collider : GetGameObject().GetComponents<Collider>())
        collider->SetEnabled(false);

    GameObject* actual = actualObject.Get();
    // The two indicator modes are independent: this one swaps whole objects, the next swaps only
    // the material on the first mesh found in the actual object.
    if (isIndicatorAndSeparate) {
        if (GameObject* indicator = indicatorObj.Get()) indicator->SetActive(false);
        if (actual != nullptr) actual->SetActive(true);
    }
    if (isIndicator && actual != nullptr)
        if (auto* renderer = actual->GetComponentInChildren<MeshRenderer>(true))
            renderer->material = actualMaterial;

    if (actual == nullptr || targetTransform == nullptr) {
        Log::Error("Pickable '" + GetGameObject().name + "' has " +
                   (actual == nullptr ? "no actual object" : "no carry marker") +
                   " to move; it is taken where it stands");
        // The spot is revealed even though nothing flies, so the player can still go on to the
        // placing step.
        EnablePlacement();
    } else {
        Transform& moved = actual->GetTransform();
        TweenManager::Kill(actual);
        // The object becomes a sibling of the marker, so the marker's local position is a valid
        // goal in the same space: a marker at local (0, 1, 0.5) brings the object to local (0, 1,
        // 0.5).
        moved.SetParent(targetTransform->Parent(), true);
        Ref<Pickable> self = this;
        // The joined tweens run side by side, so the flight takes one second, not three. The
        // sequence belongs to the carried object, which lets Placement::PlaceItem stop it by
        // killing that object's tweens.
        TweenManager::NewSequence(actual)
            .Append(TweenManager::ScaleTo(&moved, targetScale, PickupSeconds))
            .Join(TweenManager::LocalJumpTo(&moved, targetTransform->LocalPosition(),
                                            PickupJumpHeight, 1, PickupSeconds))
            .Join(TweenManager::LocalRotateTo(&moved, targetRotation, PickupSeconds,
                                              RotateMode::Fast))
            .OnStart([self] {
                if (Pickable* pickable = self.Get()) pickable->EnablePlacement();
            });
    }

    // Must stay after the reparenting: an actual object that began as a child of this one would
    // otherwise be hidden with it.
    GetGameObject().SetActive(false);
}

void Pickable::EnablePlacement() {
    if (!havePlacement) return;
    if (GameObject* spot = placement.Get()) spot->SetActive(true);
    if (GameplayController* controller = GameplayController::Instance.Get())
        if (Animator* animator = controller->playerAnim.Get()) animator->Play("Place");
}

}  // namespace game

// Prop motion into and out of the player character's hands. Every operation first stops the
// prop's running motion, so a prop handed on mid-flight goes straight to its new place.
#include "game/world/Item.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/world/DetectionManager.h"
#include "game/world/HumanoidIKController.h"

namespace game {

namespace {

// The spawned player when it carries a DetectionManager (the carrier); null otherwise, with an
// error naming the prop.
GameObject* Carrier(const Item& item) {
    // A missing level controller and a character not yet spawned both end up as a null player, so
    // the callers need only one check before they touch it.
    GameplayController* controller = GameplayController::Instance.Get();
    GameObject* player = controller != nullptr ? controller->spawnedPlayer.Get() : nullptr;
    if (player != nullptr && player->GetComponentInChildren<DetectionManager>(true) != nullptr)
        return player;
    Log::Error("Item '" + item.GetGameObject().name +
               "' found no spawned player with a DetectionManager to carry it");
    return nullptr;
}

// Only flips the flag. HumanoidIKController reads it on its next IK pass and writes zero weights
// itself when it is off. A player without that component is left alone.
void SetIK(GameObject& player, bool on) {
    if (auto* ik = player.GetComponentInChildren<HumanoidIKController>(true)) ik->enableIK = on;
}

}  // namespace

void Item::Pick() {
    if (isPicked) return;
    isPicked = true;
    Transform& prop = GetTransform();
    TweenManager::Kill(&prop);
    GameObject* player = Carrier(*this);
    if (player == nullptr) return;

    Transform* carryPoint = nullptr;
    // The DetectionManager is used without a null check because Carrier returns only a player that
    // has one. Arm IK is switched on for trays alone; other kinds leave it as it was.
    if (typeOfItem == ItemType::Tray) {
        carryPoint = player->GetComponentInChildren<DetectionManager>(true)->trayPos.Get();
        SetIK(*player, true);
    } else if (auto* customizer = player->GetComponentInChildren<CharacterCustomizer>(true)) {
        carryPoint = customizer->bookPos.Get();
    }
    if (carryPoint != nullptr)
        prop.SetParent(carryPoint, true);
    else
        Log::Error("Item '" + GetGameObject().name + "' has no carry point on the player");

    // Zero position and identity rotation are relative to the parent, so the prop ends exactly in
    // the carry point's pose. With the default durations the rotation settles after 0.4 s and the
    // move after 0.5 s. The controller is looked up again on landing, as the level may have gone
    // by then.
    TweenManager::LocalMoveTo(&prop, Vector3::Zero(), moveDuration)
        .SetEase(moveEase)
        .OnComplete([] {
            if (GameplayController* controller = GameplayController::Instance.Get())
                controller->PLayPickSound();
        });
    TweenManager::LocalRotateTo(&prop, Quaternion::Identity(), rotateDuration).SetEase(rotateEase);
    GetGameObject().SetActive(true);
}

void Item::Place() {
    isPicked = false;
    Transform& prop = GetTransform();
    TweenManager::Kill(&prop);
    GameObject* player = Carrier(*this);
    if (player == nullptr) return;

    // Instance needs no check here: Carrier has just reached the player through it. Without a drop
    // point the prop keeps its parent and settles at that parent's origin.
    if (Transform* drop = GameplayController::Instance->currentLevelRef.itemPlacementPos.Get())
        prop.SetParent(drop, true);
    SetIK(*player, false);
    TweenManager::LocalMoveTo(&prop, Vector3::Zero(), moveDuration).SetEase(moveEase);
    TweenManager::LocalRotateTo(&prop, Quaternion::Identity(), rotateDuration).SetEase(rotateEase);
}

void Item::PlaceOnTarget(Transform* parent) {
    isPicked = false;
    Transform& prop = GetTransform();
    TweenManager::Kill(&prop);
    GameObject* player = Carrier(*this);
    if (player == nullptr) return;

    if (parent != nullptr)
        prop.SetParent(parent, true);
    else
        Log::Error("Item '" + GetGameObject().name + "' was given no target; it stays put");
    SetIK(*player, false);
    // Pick and Place leave the scale alone; only this path brings it back to one, relative to the
    // new parent. Under a target scaled by 2, the prop ends at twice its authored size.
    TweenManager::ScaleTo(&prop, Vector3::One(), scaleDuration).SetEase(scaleEase);
    TweenManager::LocalMoveTo(&prop, Vector3::Zero(), moveDuration).SetEase(moveEase);
    TweenManager::LocalRotateTo(&prop, Quaternion::Identity(), rotateDuration).SetEase(rotateEase);
}

}  // namespace game

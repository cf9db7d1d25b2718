// Receiving a carried item: a one-second jump onto the finished look, then the swap and, by
// default, the level's completion.
#include "game/world/Placement.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/level/GameplayController.h"

namespace game {

namespace {

constexpr float PlaceSeconds = 1.0f;
constexpr float PlaceJumpHeight = 0.5f;
constexpr float CompletionDelay = 0.1f;

}  // namespace

void Placement::Start() {
    if (!canFadeInScript) return;
    GameObject* marker = indicator.Get();
    MeshRenderer* renderer =
        marker != nullptr ? marker->GetComponentInChildren<MeshRenderer>(true) : nullptr;
    if (renderer == nullptr) {
        Log::Error("Placement '" + GetGameObject().name + "' has no indicator mesh to pulse");
        return;
    }
    // The pulse never ends by itself, so both callbacks go through a Ref and cope with a renderer
    // that has been destroyed meanwhile.
    Ref<MeshRenderer> target = renderer;
    // Starts from the material's current alpha and swings to targetAlpha and back. From alpha 1
    // with a target of 0.3 and a fadeDuration of 2, it reaches 0.3 after 2 s and is back at 1
    // after 4 s.
    TweenManager::To<float>(
        renderer, [target] { return target ? target->material.color.a : 0.0f; },
        [target](float alpha) {
            if (MeshRenderer* r = target.Get()) r->material.color.a = alpha;
        },
        targetAlpha, fadeDuration)
        .SetLoops(-1, LoopType::Yoyo);
}

void Placement::PlaceItem(GameObject* item) {
    if (canDisableIndicatorEarly)
        if (GameObject* marker = indicator.Get()) marker->SetActive(false);
    // Switched off before the flight starts, so the spot's own colliders cannot offer it for a
    // second item while the first is still in the air.
    for (Collider* collider : GetGameObject().GetComponents<Collider>())
        collider->SetEnabled(false);

    GameObject* finished = actualObject.Get();
    if (item == nullptr || finished == nullptr) {
        Log::Error("Placement '" + GetGameObject().name + "' has " +
                   (item == nullptr ? "no carried object to receive"
                                    : "no finished object to place onto") +
                   "; it is placed at once");
        // Null is allowed here: OnItemPlaced skips hiding the item but still shows the finished
        // object, if there is one, and completes the objective.
        OnItemPlaced(item);
        return;
    }

    Transform& moved = item->GetTransform();
    // A pick-up flight still running would fight the placing motion.
    TweenManager::Kill(item);
    moved.SetParent(&GetTransform(), true);
    // The goal's scale and angles are read as local values while its position is a world one. They
    // line up with the finished look when that object is a direct child of this spot, since the
    // item has just been moved under the same parent.
    const Transform& goal = finished->GetTransform();
    Ref<Placement> self = this;
    Ref<GameObject> placed = item;
    TweenManager::NewSequence(item)
        .Append(TweenManager::ScaleTo(&moved, goal.LocalScale(), PlaceSeconds))
        .Join(TweenManager::LocalRotateTo(&moved, goal.LocalEulerAngles(), PlaceSeconds,
                                          RotateMode::Fast))
        .Join(TweenManager::JumpTo(&moved, goal.Position(), PlaceJumpHeight, 1, PlaceSeconds))
        .OnComplete([self, placed] {
            if (Placement* placement = self.Get()) placement->OnItemPlaced(placed.Get());
        });
}

void Placement::OnItemPlaced(GameObject* item) {
    // Repeats the early hiding harmlessly; when canDisableIndicatorEarly is off, this is where the
    // marker disappears. The item and the finished object then swap in the same call, so there is
    // no gap between them.
    if (GameObject* marker = indicator.Get()) marker->SetActive(false);
    if (item != nullptr) item->SetActive(false);
    if (GameObject* finished = actualObject.Get()) finished->SetActive(true);
    // With canUpdateObjective off the swap above still happens, but the level carries on.
    if (!canUpdateObjective) return;
    if (GameplayController* controller = GameplayController::Instance.Get())
        controller->LevelComplete(CompletionDelay);
    else
        Log::Error("Placement '" + GetGameObject().name +
                   "' found no level controller to complete the level");
}

}  // namespace game

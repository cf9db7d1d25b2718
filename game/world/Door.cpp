// The trigger door: only the player character (a body with a DetectionManager in its parent
// chain) swings it open on entry and shut on exit.
#include "game/world/Door.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/DetectionManager.h"

namespace game {

namespace {

bool IsPlayer(const Collider& other) {
    return other.GetGameObject().GetComponentInParent<DetectionManager>() != nullptr;
}

}  // namespace

void Door::Start() {
    outlines.clear();
    for (Outline* outline : GetComponentsInChildren<Outline>(true)) outlines.emplace_back(outline);
}

void Door::OnTriggerEnter(Collider& other) {
    if (!isOpen && IsPlayer(other)) OpenCloseDoor();
}

void Door::OnTriggerExit(Collider& other) {
    if (isOpen && IsPlayer(other)) OpenCloseDoor();
}

void Door::OpenCloseDoor() {
    Animator* animator = doorAnimator.Get();
    if (animator == nullptr) return;
    animator->Play(isOpen ? "DoorDouble_Close" : "DoorDouble_Open");
    isOpen = !isOpen;
}

void Door::ShowOutLine() {
    for (const Ref<Outline>& outline : outlines)
        if (Outline* o = outline.Get()) o->ShowTemporarily(OutlineShowSeconds);
}

}  // namespace game

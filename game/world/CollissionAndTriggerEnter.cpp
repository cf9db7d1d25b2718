// The zone and contact relays. A relay disarms itself for a few seconds after it fires, so the
// several overlap events one walk through a zone produces raise its event list once.
#include "game/world/CollissionAndTriggerEnter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/level/GameplayController.h"

namespace game {

void CollissionAndTriggerEnter::OnTriggerEnter(Collider& other) {
    if (!isTriggerToBeCalled || !other.GetGameObject().CompareTag(comparingTag)) return;
    TriggerCallBack.Invoke();
    if (GameplayController* controller = GameplayController::Instance.Get())
        controller->PLayEnterBlueZoneSound();
    if (isDestroyAfterTrigger) {
        Destroy(&GetGameObject());
        return;
    }
    isTriggerToBeCalled = false;
    Invoke([this] { isTriggerToBeCalled = true; }, RearmDelaySeconds);
}

void CollissionAndTriggerEnter::OnTriggerExit(Collider& /*other*/) {
    TriggerExitBack.Invoke();
}

void CollissionAndTriggerEnter::OnCollisionEnter(const Collision& collision) {
    if (!isCollisionToBeCalled || collision.gameObject == nullptr ||
        !collision.gameObject->CompareTag(comparingTag))
        return;
    // Disarmed before the listeners run, so a listener that causes another contact cannot
    // re-enter the relay.
    isCollisionToBeCalled = false;
    Invoke([this] { isCollisionToBeCalled = true; }, RearmDelaySeconds);
    CollisionCallBack.Invoke();
    if (isDestroyAfterCollision) Destroy(this);
}

void CollissionAndTriggerEnter::OnCollisionExit(const Collision& /*collision*/) {
    CollisionExitBack.Invoke();
}

}  // namespace game

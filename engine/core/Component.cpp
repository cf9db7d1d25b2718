/*
 * Passes a component's requests on: to its game object for the transform and name, to World for
 * the enabled flag, and to the RoutineScheduler for routines and delayed calls, which are filed
 * under the component as owner. gameObject_ is null until GameObject::Attach sets it, so a
 * component's constructor must not use the transform, the name or StartCoroutine.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

const std::string& Component::Name() const {
    return gameObject_->name;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Told only on a real change, and after the flag already holds its new value.
    World::Get().EnabledChanged(this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!gameObject_->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name +
                   "' is inactive!");
        // The caller gets a default Coroutine, and the routine passed in is dropped without being
        // started.
        return {};
    }
    return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine coroutine) {
    RoutineScheduler::Get().Stop(coroutine);
}

void Component::StopAllCoroutines() {
    RoutineScheduler::Get().StopAllOf(this);
}

void Component::Invoke(std::function<void()> call, float delay) {
    RoutineScheduler::Get().Invoke(this, std::move(call), delay);
}

void Component::InvokeRepeating(std::function<void()> call, float delay, float repeatRate) {
    RoutineScheduler::Get().Invoke(this, std::move(call), delay, repeatRate);
}

void Component::CancelInvoke() {
    RoutineScheduler::Get().CancelInvokesOf(this);
}

bool Component::IsInvoking() const {
    return RoutineScheduler::Get().IsInvoking(this);
}

}  // namespace engine

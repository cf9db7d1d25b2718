// The base of every behaviour attached to a game object, with the entry points the engine calls:
//
//   Awake        once, when the component first exists on an active object (or when a scene or
//                template under construction is complete, so authored fields are already set)
//   OnEnable     whenever it becomes enabled on an active object
//   Start        once, before its first Update (on the next frame when added during a frame)
//   Update       every frame while enabled and active
//   LateUpdate   every frame after all Updates, routines and tweens
//   OnDisable    whenever it stops being enabled and active, and before OnDestroy
//   OnDestroy    once, at the end of the frame in which it (or its object) was destroyed,
//                if it was ever awake
//   OnApplicationPause(paused)  when the application goes to or comes back from the background
//   OnTriggerEnter/Exit, OnCollisionEnter/Exit   raised by physics after its step
//
// A component also starts routines and delayed calls; they belong to it and end with it.
// What an entry point throws is logged, naming the component and the entry point, and goes no
// further (SafeCall.h): the engine carries on as if it had returned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // Bits a subsystem sets in the constructors of its component types (MarkKind), so that a
    // walk over many components tells those types apart without a dynamic_cast each; the UI
    // uses them (engine/ui/UiKind.h).
    uint16_t KindBits() const { return kindBits_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return enabledState_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a routine on this component. On an inactive object nothing starts: the error
    // "Coroutine couldn't be started because the game object '<name>' is inactive!" is logged.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // Calls `call` after `delay` seconds of game time; with a repeat rate above 0, again every
    // `repeatRate` seconds. Delayed calls survive deactivation and end when the component is
    // destroyed or CancelInvoke is called.
    void Invoke(std::function<void()> call, float delay);
    void InvokeRepeating(std::function<void()> call, float delay, float repeatRate);
    void CancelInvoke();
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

protected:
    void MarkKind(uint16_t bits) { kindBits_ = static_cast<uint16_t>(kindBits_ | bits); }

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    uint16_t kindBits_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    bool hasUpdate_ = false;
    bool hasLateUpdate_ = false;
    bool sweeping_ = false;  // in the batch of components World is destroying
    int updateIndex_ = -1;
    int lateUpdateIndex_ = -1;
};

}  // namespace engine

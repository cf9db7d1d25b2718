// The base of components that exist once for the whole run and survive scene loads (the ad
// services and similar). The first instance wins: it is kept in a static slot and moved to the
// surviving scene; a copy that a later scene brings destroys its own object when it wakes.
// Instance() finds or creates the instance on demand. The slot is a weak reference, so once the
// instance is destroyed (the Engine's teardown included) the slot reads empty and the next
// Instance() starts over. Main thread only, with an Engine running.
#pragma once

#include "engine/core/GameObject.h"
#include "game/Common.h"

namespace game {

// Use: class AdService : public PersistentSingleton<AdService> { ... };
// A derived Awake must call PersistentSingleton<AdService>::Awake() first and return when
// IsInstance() is false, since that copy is about to be destroyed.
template <class T>
class PersistentSingleton : public Component {
public:
    // The live instance: the stored one; otherwise the first active T in the loaded scenes;
    // otherwise a T on a new object. Whichever it is, it is marked to survive scene loads.
    static T& Instance() {
        if (_instance.IsGone()) {
            _instance.Reset();
            for (T* found : FindObjectsOfType<T>()) {
                if (found->IsDestroyPending()) continue;
                Adopt(found);
                break;
            }
        }
        if (_instance.IsGone()) {
            GameObject* object = GameObject::Create();
            T* created = object->AddComponent<T>();
            // Inside a scene or template build Awake runs later, so the slot may still be empty.
            if (_instance.IsGone()) Adopt(created);
        }
        return *_instance.Get();
    }

    // Stores the first instance and marks its object to survive loads; a later copy destroys
    // its whole object.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (_instance.IsGone() || _instance.Get() == self)
            Adopt(self);
        else
            Destroy(&GetGameObject());
    }

protected:
    bool IsInstance() const { return _instance.Get() == static_cast<const T*>(this); }

    static inline Ref<T> _instance;

private:
    static void Adopt(T* instance) {
        _instance = instance;
        DontDestroyOnLoad(&instance->GetGameObject());
    }
};

}  // namespace game

// A game object: a name, a tag, a layer, an own active flag, one Transform and a list of
// components. Objects are created with GameObject::Create (or built from a Prefab) and
// removed with Destroy, which takes effect at the end of the frame.
//
// Activation: an object is active in the hierarchy when it and all its parents are active.
// Deactivating disables its components and those of its active descendants and stops their
// routines; activating enables them again (and wakes those never woken).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an object under `parent`, or at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& GetTransform() const { return *transform_; }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // The scene this object's root belongs to.
    Scene* GetScene() const;

    // Adds a component constructed from `args`. On an active object it is woken and enabled
    // at once (unless a scene or template is under construction), and started before its
    // first Update.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents upwards.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The first object of that name that is active in the hierarchy, in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string objectName);
    Component* Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasLateUpdate);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // meaningful for roots; children take their root's scene
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool underConstruction_ = false;  // built inside a scene or template build
    uint8_t sweep_ = 0;               // World's marks while it destroys a batch of objects
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys the object (with its children and components) or the component at the end of the
// frame. Null and already destroyed targets are ignored.
void Destroy(GameObject* gameObject);
void Destroy(Component* component);
// Destroys after `delay` seconds of game time.
void Destroy(GameObject* gameObject, float delay);
// Moves the object's root to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* gameObject);

// Visits the objects of the loaded scenes in hierarchy order (survivors first, then the active
// scene); return false from `visit` to stop.
void ForEachLoadedObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);

// The first component of type T on an object active in the hierarchy, in the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachLoadedObject(
        [&found](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> all;
    ForEachLoadedObject(
        [&all](GameObject& go) {
            for (T* c : go.GetComponents<T>()) all.push_back(c);
            return true;
        },
        includeInactive);
    return all;
}

namespace detail {
template <class T>
constexpr bool OverridesUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), detail::OverridesUpdate<T>(), detail::OverridesLateUpdate<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->Children())
        for (T* t : child->GetGameObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t != nullptr; t = t->Parent()) {
        GameObject& go = t->GetGameObject();
        if (!includeInactive && !go.activeInHierarchy_) continue;
        if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

/*
 * Creates, links, finds and removes game objects. An object owns its components, the Transform
 * always first, and through the Transform's child list its children; a root is listed in its scene
 * instead. Create and Attach finish the links before telling World, which runs the callbacks.
 * Destroy only queues the target there, and the destructor does the actual freeing.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->gameObject_ = this;
    // Stored directly, not through Attach, so World gets no ComponentAttached call for the
    // Transform.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // The hierarchy owns its children: they go with their parent, without callbacks (the
    // world has already run them).
    std::vector<Transform*> children = transform_->children_;
    // Emptied before the deletes, so the list never holds a pointer to a freed child. Each child's
    // destructor does the same for its own children.
    transform_->children_.clear();
    for (Transform* child : children) delete child->gameObject_;
    // Components after the children, the Transform last, in reverse order of addition.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    if (parent != nullptr) {
        go->transform_->parent_ = parent;
        go->transform_->Touch();
        parent->children_.push_back(go->transform_);
        // A new object's own flag is true, so the parent's state alone decides. scene_ stays null
        // here, since GetScene reads it from the root.
        go->activeInHierarchy_ = parent->GetGameObject().activeInHierarchy_;
    } else {
        Scene& scene = SceneManager::GetActiveScene();
        go->scene_ = &scene;
        scene.roots_.push_back(go);
        go->activeInHierarchy_ = true;
    }
    // Comes last, so World sees the object with its parent or scene and its active state in place.
    World::Get().ObjectCreated(go);
    return go;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Get().ActiveChanged(this);
}

Scene* GameObject::GetScene() const {
    const Transform* t = transform_;
    while (t->Parent() != nullptr) t = t->Parent();
    return t->GetGameObject().scene_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, bool hasUpdate,
                              bool hasLateUpdate) {
    // Kept because the move below empties the unique_ptr.
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hasUpdate_ = hasUpdate;
    raw->hasLateUpdate_ = hasLateUpdate;
    components_.push_back(std::move(component));
    // On an active object this can run Awake at once, so the owner, the update flags and the entry
    // in components_ must be set before it; otherwise Awake couldn't reach its object or find
    // itself with GetComponent.
    World::Get().ComponentAttached(raw);
    return raw;
}

GameObject* GameObject::Find(std::string_view objectName) {
    GameObject* found = nullptr;
    // Survivors are walked before the active scene, so with duplicate names a surviving object
    // wins. Returning false from the visitor ends the search at the first match.
    ForEachLoadedObject(
        [&](GameObject& go) {
            if (go.name == objectName) found = &go;
            return found == nullptr;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view objectTag) {
    GameObject* found = nullptr;
    ForEachLoadedObject(
        [&](GameObject& go) {
            if (go.tag == objectTag) found = &go;
            return found == nullptr;
        },
        false);
    return found;
}

namespace {
// Returns false only when the visitor asked to stop. A skipped object returns true, which leaves
// out its whole subtree but lets its siblings be visited.
bool Visit(GameObject& go, const std::function<bool(GameObject&)>& visit, bool includeInactive) {
    if (go.IsDestroyPending()) return true;
    if (!includeInactive && !go.ActiveInHierarchy()) return true;
    if (!visit(go)) return false;
    // Children may be added by the visitor; walk by index.
    const auto& children = go.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (!Visit(children[i]->GetGameObject(), visit, includeInactive)) return false;
    return true;
}
}  // namespace

void ForEachLoadedObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
    for (Scene* scene : {&SceneManager::SurvivorScene(), &SceneManager::GetActiveScene()}) {
        // A copy, so the visitor may create root objects; those are not visited in this walk.
        const std::vector<GameObject*> roots = scene->RootObjects();
        for (GameObject* root : roots)
            if (!Visit(*root, visit, includeInactive)) return;
    }
}

void Destroy(GameObject* gameObject) {
    if (gameObject != nullptr) World::Get().QueueDestroy(gameObject);
}

void Destroy(Component* component) {
    if (component != nullptr) World::Get().QueueDestroy(component);
}

void Destroy(GameObject* gameObject, float delay) {
    if (gameObject == nullptr) return;
    // No component owns this call, so it doesn't end with the one that asked for it. The Ref is
    // resolved when the delay is over, so an object destroyed in the meantime is skipped.
    RoutineScheduler::Get().Invoke(
        nullptr,
        [target = Ref<GameObject>(gameObject)] {
            if (GameObject* go = target.Get()) Destroy(go);
        },
        delay);
}

void DontDestroyOnLoad(GameObject* gameObject) {
    if (gameObject == nullptr) return;
    // Survival applies to whole hierarchies: the object's root moves, with everything under it.
    GameObject* root = &gameObject->GetTransform().Root()->GetGameObject();
    Scene& survivors = SceneManager::SurvivorScene();
    Scene* from = root->scene_;
    if (from == &survivors) return;
    // A root must be in one scene's list at a time, or ForEachLoadedObject would visit it twice.
    if (from != nullptr) std::erase(from->roots_, root);
    survivors.roots_.push_back(root);
    root->scene_ = &survivors;
}

}  // namespace engine

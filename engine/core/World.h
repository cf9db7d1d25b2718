// The engine's bookkeeping of live objects: the lists the frame phases walk (components to
// start, to update, to late-update), the queue of pending destructions, activation changes and
// the construction scope. Game code does not use this header; the object model and the frame
// loop do.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class World {
public:
    static World& Get();

    // Object model hooks.
    void ObjectCreated(GameObject* go);
    void ComponentAttached(Component* c);
    void ActiveChanged(GameObject* go);
    void EnabledChanged(Component* c);
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    void BeginConstruction();
    void EndConstruction();

    // Frame phases.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunApplicationPause(bool paused);
    // Destroys everything queued, including what OnDestroy calls queue in turn.
    void SweepDestroyed();
    // Destroys every object of the scene at once (scene unload, engine teardown).
    void DestroySceneObjects(Scene& scene);

    size_t UpdateListSize() const { return updaters_.size(); }

private:
    void Wake(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void SetHierarchyActive(GameObject* go, bool parentActive);
    // Destroys the objects (with their subtrees) or the components now, as one batch: every
    // callback first, then one pass over the routines, the start list and each child or root
    // list concerned, so that a batch costs time in proportion to its size however large the
    // scene is.
    void DestroyObjects(const std::vector<GameObject*>& tops);
    void DestroyComponents(const std::vector<Component*>& components);
    // Stops the routines and delayed calls of the components marked `sweeping_`, and takes
    // them off the start list.
    void ForgetSweptComponents();
    void Compact();

    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<GameObject>> constructed_;
    int constructionDepth_ = 0;
    bool listsDirty_ = false;
};

}  // namespace engine

#include "engine/core/World.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/routine/Routine.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

void World::ObjectCreated(GameObject* go) {
    if (constructionDepth_ > 0) {
        go->underConstruction_ = true;
        constructed_.emplace_back(go);
    }
}

void World::ComponentAttached(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->underConstruction_ || !go->activeInHierarchy_) return;
    c->awoken_ = true;
    SafeCall({c, "Awake"}, [c] { c->Awake(); });
    if (c->enabled_ && !c->enabledState_ && go->activeInHierarchy_ && !c->IsDestroyPending())
        EnableComponent(c);
}

void World::EnabledChanged(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->underConstruction_ || !go->activeInHierarchy_) return;
    if (c->enabled_) {
        if (!c->awoken_) {
            c->awoken_ = true;
            SafeCall({c, "Awake"}, [c] { c->Awake(); });
        }
        if (c->enabled_ && !c->enabledState_ && go->activeInHierarchy_) EnableComponent(c);
    } else if (c->enabledState_) {
        DisableComponent(c);
    }
}

void World::EnableComponent(Component* c) {
    c->enabledState_ = true;
    if (c->hasUpdate_) {
        c->updateIndex_ = static_cast<int>(updaters_.size());
        updaters_.push_back(c);
    }
    if (c->hasLateUpdate_) {
        c->lateUpdateIndex_ = static_cast<int>(lateUpdaters_.size());
        lateUpdaters_.push_back(c);
    }
    if (!c->started_) pendingStart_.push_back(c);
    SafeCall({c, "OnEnable"}, [c] { c->OnEnable(); });
}

void World::DisableComponent(Component* c) {
    c->enabledState_ = false;
    if (c->updateIndex_ >= 0) {
        updaters_[static_cast<size_t>(c->updateIndex_)] = nullptr;
        c->updateIndex_ = -1;
        listsDirty_ = true;
    }
    if (c->lateUpdateIndex_ >= 0) {
        lateUpdaters_[static_cast<size_t>(c->lateUpdateIndex_)] = nullptr;
        c->lateUpdateIndex_ = -1;
        listsDirty_ = true;
    }
    SafeCall({c, "OnDisable"}, [c] { c->OnDisable(); });
}

void World::Wake(GameObject* go) {
    // Callbacks may add components (handled by ComponentAttached) or deactivate the object.
    for (size_t i = 1; i < go->components_.size(); ++i) {
        if (!go->activeInHierarchy_) return;
        Component* c = go->components_[i].get();
        if (c->IsDestroyPending()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            SafeCall({c, "Awake"}, [c] { c->Awake(); });
        }
        if (c->enabled_ && !c->enabledState_ && go->activeInHierarchy_) EnableComponent(c);
    }
}

void World::ActiveChanged(GameObject* go) {
    Transform* parent = go->transform_->Parent();
    SetHierarchyActive(go, parent == nullptr || parent->GetGameObject().activeInHierarchy_);
}

void World::SetHierarchyActive(GameObject* go, bool parentActive) {
    const bool active = parentActive && go->activeSelf_;
    if (active == go->activeInHierarchy_) return;

    // Every object whose state flips: the object and its descendants that are active by
    // themselves. All flags change first, so a callback sees the hierarchy in its final state.
    std::vector<Ref<GameObject>> changed;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->activeInHierarchy_ = active;
        changed.emplace_back(g);
        const auto& children = g->transform_->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->gameObject_->activeSelf_) stack.push_back((*it)->gameObject_);
    }

    for (const Ref<GameObject>& ref : changed) {
        GameObject* g = ref.Get();
        if (g == nullptr || g->underConstruction_) continue;
        if (active) {
            Wake(g);
        } else {
            for (size_t i = 1; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->enabledState_) DisableComponent(c);
                RoutineScheduler::Get().StopAllOf(c);
            }
        }
    }
}

void World::QueueDestroy(GameObject* go) {
    if (go->IsDestroyPending()) return;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        for (auto& c : g->components_) c->destroyPending_ = true;
        for (Transform* child : g->transform_->children_) stack.push_back(child->gameObject_);
    }
    destroyObjects_.emplace_back(go);
}

void World::QueueDestroy(Component* c) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
        Log::Error("Destroying the Transform of '" + c->Name() +
                   "' is not allowed; destroy the game object instead");
        return;
    }
    if (c->IsDestroyPending()) return;
    c->destroyPending_ = true;
    destroyComponents_.emplace_back(c);
}

void World::BeginConstruction() {
    ++constructionDepth_;
}

void World::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    std::vector<Ref<GameObject>> built;
    built.swap(constructed_);
    for (const Ref<GameObject>& ref : built)
        if (GameObject* go = ref.Get()) go->underConstruction_ = false;
    for (const Ref<GameObject>& ref : built)
        if (GameObject* go = ref.Get(); go != nullptr && go->activeInHierarchy_) Wake(go);
}

void World::RunStart() {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        // Disabled before it started: it comes back to this list when it is enabled again.
        if (c->started_ || !c->enabledState_) continue;
        c->started_ = true;
        SafeCall({c, "Start"}, [c] { c->Start(); });
    }
}

void World::RunUpdate() {
    // Components enabled during the walk are appended past `count` and update next frame.
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c != nullptr && c->started_) SafeCall({c, "Update"}, [c] { c->Update(); });
    }
}

void World::RunLateUpdate() {
    const size_t count = lateUpdaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = lateUpdaters_[i];
        if (c != nullptr && c->started_) SafeCall({c, "LateUpdate"}, [c] { c->LateUpdate(); });
    }
}

void World::RunApplicationPause(bool paused) {
    std::vector<Ref<Component>> targets;
    ForEachLoadedObject(
        [&targets](GameObject& go) {
            for (size_t i = 1; i < go.components_.size(); ++i)
                if (go.components_[i]->enabledState_) targets.emplace_back(go.components_[i].get());
            return true;
        },
        false);
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.Get())
            SafeCall({c, "OnApplicationPause"}, [c, paused] { c->OnApplicationPause(paused); });
}

void World::DestroyComponentNow(Component* c) {
    if (c->enabledState_) DisableComponent(c);
    if (c->awoken_) SafeCall({c, "OnDestroy"}, [c] { c->OnDestroy(); });
    RoutineScheduler::Get().StopAllOf(c);
    RoutineScheduler::Get().CancelInvokesOf(c);
    if (!c->started_) std::erase(pendingStart_, c);
    GameObject* go = c->gameObject_;
    for (auto it = go->components_.begin(); it != go->components_.end(); ++it)
        if (it->get() == c) {
            go->components_.erase(it);
            break;
        }
}

void World::DestroyNow(GameObject* go) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        subtree.push_back(g);
        const auto& children = g->transform_->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->gameObject_);
    }
    // Every component is disabled before any is destroyed, as when a scene goes away.
    for (GameObject* g : subtree)
        for (size_t i = 1; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroyPending_ = true;
            if (c->enabledState_) DisableComponent(c);
        }
    std::unordered_set<Component*> dying;
    for (GameObject* g : subtree)
        for (size_t i = 1; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_) SafeCall({c, "OnDestroy"}, [c] { c->OnDestroy(); });
            RoutineScheduler::Get().StopAllOf(c);
            RoutineScheduler::Get().CancelInvokesOf(c);
            dying.insert(c);
        }
    std::erase_if(pendingStart_, [&dying](Component* c) { return dying.count(c) != 0; });

    if (Transform* parent = go->transform_->parent_) {
        std::erase(parent->children_, go->transform_);
    } else if (go->scene_ != nullptr) {
        std::erase(go->scene_->roots_, go);
    }
    delete go;
}

void World::SweepDestroyed() {
    // OnDestroy may destroy more; a bounded number of rounds guards against a destroy loop.
    for (int round = 0; round < 64 && !(destroyObjects_.empty() && destroyComponents_.empty());
         ++round) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (const Ref<Component>& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* go = ref.Get()) DestroyNow(go);
    }
    Compact();
}

void World::DestroySceneObjects(Scene& scene) {
    for (int round = 0; round < 64 && !scene.roots_.empty(); ++round) {
        std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
        for (const Ref<GameObject>& root : roots)
            if (GameObject* go = root.Get()) DestroyNow(go);
        SweepDestroyed();
    }
    Compact();
}

void World::Compact() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    std::erase(updaters_, nullptr);
    for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateIndex_ = static_cast<int>(i);
    std::erase(lateUpdaters_, nullptr);
    for (size_t i = 0; i < lateUpdaters_.size(); ++i)
        lateUpdaters_[i]->lateUpdateIndex_ = static_cast<int>(i);
}

}  // namespace engine

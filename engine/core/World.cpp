/*
 * Decides when components get Awake, OnEnable, Start, their per-frame calls, OnDisable and
 * OnDestroy, and makes those calls through SafeCall. Creation, activation and enabling lead to
 * EnableComponent or DisableComponent, which maintain the update lists and the queue for Start.
 * Destruction is queued and carried out in batches by SweepDestroyed, or directly for a whole
 * scene. Callbacks may change all of this while it is being walked, so walks go by index or over a
 * detached list, removed update entries turn null until Compact, and state is tested again after a
 * callback.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/routine/Routine.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

void World::ObjectCreated(GameObject* go) {
    // Outside a construction scope nothing is noted, and ComponentAttached wakes each component as
    // it is added.
    if (constructionDepth_ > 0) {
        go->underConstruction_ = true;
        constructed_.emplace_back(go);
    }
}

void World::ComponentAttached(Component* c) {
    GameObject* go = c->gameObject_;
    // Stays asleep for now: Wake reaches it when construction ends or the object becomes active.
    if (go->underConstruction_ || !go->activeInHierarchy_) return;
    // Set before the call, so a change of state made inside Awake cannot run Awake a second time.
    // It stays set if Awake throws.
    c->awoken_ = true;
    SafeCall({c, "Awake"}, [c] { c->Awake(); });
    // Awake may have disabled, enabled or destroyed the component or deactivated its object, so
    // each condition is read afresh.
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
        // The slot number lets DisableComponent clear the entry without a search.
        c->updateIndex_ = static_cast<int>(updaters_.size());
        updaters_.push_back(c);
    }
    if (c->hasLateUpdate_) {
        c->lateUpdateIndex_ = static_cast<int>(lateUpdaters_.size());
        lateUpdaters_.push_back(c);
    }
    // Disabling does not take it off this list, so a component switched off and on before its
    // first Start is listed twice; RunStart skips the second entry through started_.
    if (!c->started_) pendingStart_.push_back(c);
    // Called after the lists are joined, so an OnEnable that disables its own component finds
    // slots to clear.
    SafeCall({c, "OnEnable"}, [c] { c->OnEnable(); });
}

void World::DisableComponent(Component* c) {
    c->enabledState_ = false;
    if (c->updateIndex_ >= 0) {
        // Nulled rather than erased: erasing would shift the entries behind it under a running
        // RunUpdate, which would then skip one.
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
        // Tested before each component, since the previous one's callback may have switched the
        // object off.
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
    // A root has no parent to hold it back, so its own flag alone decides.
    SetHierarchyActive(go, parent == nullptr || parent->GetGameObject().activeInHierarchy_);
}

void World::SetHierarchyActive(GameObject* go, bool parentActive) {
    const bool active = parentActive && go->activeSelf_;
    // With the object's state unchanged, nothing below it changes either; switching on a child of
    // an inactive parent ends here.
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
        // Pushed in reverse so that they are taken in child order. A child inactive by itself is
        // left out with its subtree, as it is inactive before and after.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->gameObject_->activeSelf_) stack.push_back((*it)->gameObject_);
    }

    for (const Ref<GameObject>& ref : changed) {
        GameObject* g = ref.Get();
        // An earlier callback may have removed the object. One still under construction only gets
        // its flag; EndConstruction wakes it.
        if (g == nullptr || g->underConstruction_) continue;
        if (active) {
            Wake(g);
        } else {
            for (size_t i = 1; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->enabledState_) DisableComponent(c);
                // Done for disabled components too: DisableComponent leaves routines running, and
                // deactivating the object is what stops them.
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
        // The whole subtree is marked at once, so it reads as pending before the sweep, but only
        // the top is queued because DestroyObjects gathers the subtree itself.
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
    // Taken out first, because the callbacks below may open scopes of their own and fill the list
    // again.
    built.swap(constructed_);
    for (const Ref<GameObject>& ref : built)
        if (GameObject* go = ref.Get()) go->underConstruction_ = false;
    for (const Ref<GameObject>& ref : built)
        if (GameObject* go = ref.Get(); go != nullptr && go->activeInHierarchy_) Wake(go);
}

void World::RunStart() {
    std::vector<Component*> batch;
    // Components enabled by a Start land in the fresh list and wait for the next RunStart.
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
        // One enabled after this frame's RunStart is skipped until its Start has run.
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
    // Collected before any call, since a callback may create or destroy objects; the references
    // are checked again before use.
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

namespace {
// World's marks on the objects of a batch being destroyed (GameObject::sweep_).
constexpr uint8_t kGathered = 1;   // in the batch, through a top above it
constexpr uint8_t kTop = 2;        // in the batch and leaves its parent's (or scene's) list
constexpr uint8_t kListDirty = 4;  // a top of the batch leaves this object's child list
}  // namespace

// Runs after a batch's callbacks and before its memory goes, so neither the scheduler nor the
// Start queue keeps a dangling pointer. The update lists need no pass, as disabling has already
// nulled their slots.
void World::ForgetSweptComponents() {
    RoutineScheduler::Get().StopAllWhere([](const Component& c) { return c.sweeping_; });
    std::erase_if(pendingStart_, [](const Component* c) { return c->sweeping_; });
}

void World::DestroyComponents(const std::vector<Component*>& components) {
    for (Component* c : components) {
        c->sweeping_ = true;
        if (c->enabledState_) DisableComponent(c);
        // A component that never woke gets no OnDestroy.
        if (c->awoken_) SafeCall({c, "OnDestroy"}, [c] { c->OnDestroy(); });
    }
    ForgetSweptComponents();
    for (Component* c : components) {
        auto& list = c->gameObject_->components_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == c) {
                list.erase(it);
                break;
            }
    }
}

void World::DestroyObjects(const std::vector<GameObject*>& tops) {
    // The batch: each top's subtree, every object once. A top found inside an earlier top's
    // subtree goes with that one; a top gathered before an ancestor of it leaves its own
    // parent's list, and the ancestor's walk stops at it.
    std::vector<GameObject*> all;
    std::vector<GameObject*> detached;
    std::vector<GameObject*> stack;
    for (GameObject* top : tops) {
        // Zero means not yet in the batch. For a parent P and its child C, the order P, C skips C
        // here; the order C, P makes both tops, and P's walk passes over C.
        if (top->sweep_ != 0) continue;
        top->sweep_ = kTop;
        detached.push_back(top);
        stack.push_back(top);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroyPending_ = true;
            all.push_back(g);
            const auto& children = g->transform_->children_;
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                GameObject* child = (*it)->gameObject_;
                if (child->sweep_ != 0) continue;
                child->sweep_ = kGathered;
                stack.push_back(child);
            }
        }
    }
    // Every component is disabled before any is destroyed, as when a scene goes away. The
    // walks go by index: a callback may add a component to an object of the batch.
    for (GameObject* g : all)
        for (size_t i = 1; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // Objects of an unloading scene arrive here without having been queued, so the mark is
            // set now.
            c->destroyPending_ = true;
            c->sweeping_ = true;
            if (c->enabledState_) DisableComponent(c);
        }
    for (GameObject* g : all)
        for (size_t i = 1; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // Marked again for components that a callback added after the first walk had passed
            // their object.
            c->sweeping_ = true;
            if (c->awoken_) SafeCall({c, "OnDestroy"}, [c] { c->OnDestroy(); });
        }
    ForgetSweptComponents();

    // Each top leaves its parent's child list or its scene's root list, one pass per list.
    std::vector<Transform*> parents;
    std::vector<Scene*> scenes;
    for (GameObject* top : detached) {
        if (Transform* parent = top->transform_->parent_) {
            GameObject& owner = *parent->gameObject_;
            if ((owner.sweep_ & kListDirty) == 0) {
                owner.sweep_ |= kListDirty;
                parents.push_back(parent);
            }
        } else if (top->scene_ != nullptr &&
                   std::find(scenes.begin(), scenes.end(), top->scene_) == scenes.end()) {
            scenes.push_back(top->scene_);
        }
    }
    const auto leaves = [](const GameObject* g) { return (g->sweep_ & kTop) != 0; };
    for (Transform* parent : parents) {
        std::erase_if(parent->children_,
                      [&](const Transform* t) { return leaves(t->gameObject_); });
        // A parent outside the batch lives on and must return to zero, or a later batch would take
        // it for already gathered and skip it.
        parent->gameObject_->sweep_ &= static_cast<uint8_t>(~kListDirty);
    }
    for (Scene* scene : scenes) std::erase_if(scene->roots_, leaves);
    // Deleted last, because a parent in the list above may itself belong to the batch.
    for (GameObject* top : detached) delete top;
}

void World::SweepDestroyed() {
    // OnDestroy may destroy more; a bounded number of rounds guards against a destroy loop.
    std::vector<Component*> components;
    std::vector<GameObject*> objects;
    for (int round = 0; round < 64 && !(destroyObjects_.empty() && destroyComponents_.empty());
         ++round) {
        std::vector<Ref<Component>> queuedComponents;
        // Destroys requested by the callbacks go into the emptied queue and are handled in the
        // next round. Whatever is left after 64 rounds stays queued for the next sweep.
        queuedComponents.swap(destroyComponents_);
        components.clear();
        for (const Ref<Component>& ref : queuedComponents)
            if (Component* c = ref.Get()) components.push_back(c);
        if (!components.empty()) DestroyComponents(components);
        std::vector<Ref<GameObject>> queuedObjects;
        queuedObjects.swap(destroyObjects_);
        objects.clear();
        // Resolved after the components have gone, since their OnDestroy calls ran in between.
        for (const Ref<GameObject>& ref : queuedObjects)
            if (GameObject* go = ref.Get()) objects.push_back(go);
        if (!objects.empty()) DestroyObjects(objects);
    }
    Compact();
}

void World::DestroySceneObjects(Scene& scene) {
    // Repeated because an OnDestroy may add new roots to the scene.
    for (int round = 0; round < 64 && !scene.roots_.empty(); ++round) {
        // A copy, as DestroyObjects removes entries from the scene's own list.
        const std::vector<GameObject*> roots = scene.roots_;
        DestroyObjects(roots);
        SweepDestroyed();
    }
    Compact();
}

void World::Compact() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    std::erase(updaters_, nullptr);
    // Closing the gaps moves entries, so stored slots are rewritten: in A, null, B the slot of B
    // goes from 2 to 1. This must not happen during a walk of the lists.
    for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateIndex_ = static_cast<int>(i);
    std::erase(lateUpdaters_, nullptr);
    for (size_t i = 0; i < lateUpdaters_.size(); ++i)
        lateUpdaters_[i]->lateUpdateIndex_ = static_cast<int>(i);
}

}  // namespace engine

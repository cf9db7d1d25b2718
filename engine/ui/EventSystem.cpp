// The one current UI selection.
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Keeps one object reference for the whole program; replacing it notifies the Selectables on the
// previous object.
Ref<GameObject>& Selected() {
    static Ref<GameObject> selected;
    return selected;
}

}  // namespace

GameObject* EventSystem::CurrentSelected() {
    GameObject* go = Selected().Get();
    // A hidden object is reported as null but stays stored, so it counts as selected again once
    // shown.
    return go != nullptr && go->ActiveInHierarchy() ? go : nullptr;
}

GameObject* EventSystem::SelectedEvenIfHidden() {
    return Selected().Get();
}

void EventSystem::SetSelected(GameObject* selected) {
    GameObject* previous = Selected().Get();
    if (previous == selected) return;
    // Replaced before the OnDeselect calls, so a handler that asks for the selection sees the new
    // one.
    Selected() = selected;
    if (previous == nullptr) return;
    for (Selectable* s : previous->GetComponents<Selectable>()) s->OnDeselect();
}

}  // namespace engine

/*
 * Stores the choice template and container that the dialogue manager hands over in its Awake, and
 * hides the container at once; a container that is gone is skipped.
 */
#include "game/dialogue/ChoiceSystem.h"

#include "game/dialogue/SingleInstance.h"

namespace game {

void ChoiceSystem::Awake() {
    TakeInstanceSlot(Instance, this);
}

void ChoiceSystem::OnDestroy() {
    LeaveInstanceSlot(Instance, this);
}

void ChoiceSystem::SetChoiceSystem(Prefab choiceTemplate, Ref<GameObject> container) {
    choicePrefab = std::move(choiceTemplate);
    choicesContainer = container;
    DisplayChoices();
}

void ChoiceSystem::DisplayChoices() {
    if (GameObject* container = choicesContainer.Get()) container->SetActive(false);
}

}  // namespace game

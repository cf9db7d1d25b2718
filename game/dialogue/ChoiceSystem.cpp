#include "game/dialogue/ChoiceSystem.h"

namespace game {

void ChoiceSystem::Awake() {
    if (ChoiceSystem* previous = Instance.Get(); previous != nullptr && previous != this)
        Destroy(previous);
    Instance = this;
}

void ChoiceSystem::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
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

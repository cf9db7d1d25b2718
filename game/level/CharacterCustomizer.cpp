// Applies the wardrobe's choices and the level's school outfit to the player character, and
// shows the mystery-gift props.
#include "game/level/CharacterCustomizer.h"

#include "game/level/GameplayController.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

// Shows entry `selected` of `options` and hides every other entry that is set.
void ShowOnly(const std::vector<Ref<GameObject>>& options, int selected) {
    for (size_t j = 0; j < options.size(); ++j)
        if (GameObject* option = options[j].Get())
            option->SetActive(static_cast<int>(j) == selected);
}

}  // namespace

void CharacterCustomizer::Start() {
    ApplyInStart();
}

void CharacterCustomizer::ApplyInStart() {
    const GameManager& session = GameManager::Instance();
    selectedGlassesIndex = session.selectedGlassesIndex;
    selectedHairIndex = session.selectedHairIndex;
    selectedschoolDressIndex = session.selectedPlayerIndex;
    ApplyCustomize();
}

void CharacterCustomizer::ApplyCustomize() {
    ShowOnly(hairOptions, selectedHairIndex);
    ShowOnly(glassesOptions, selectedGlassesIndex);
    if (selectedschoolDressIndex >= 0 &&
        selectedschoolDressIndex < static_cast<int>(dressTexture.size())) {
        const std::shared_ptr<Texture>& pattern = dressTexture[selectedschoolDressIndex];
        // The renderer holds its own material, so other characters keep their pattern.
        if (pattern != nullptr)
            if (MeshRenderer* dress = schoolDressRenderer.Get()) dress->material.texture = pattern;
    }
    const GameplayController* level = GameplayController::Instance.Get();
    if (level != nullptr && level->currentLevelRef.isHighSchoolLevel)
        ApplyDress(level->currentLevelRef.startingDress);
}

void CharacterCustomizer::ApplyDress(int current) {
    ShowOnly(currentDress, current);
}

void CharacterCustomizer::ActivateMystryGift(int index) {
    if (index < 0 || index >= static_cast<int>(mystryGiftOptions.size())) return;
    if (GameObject* gift = mystryGiftOptions[index].Get()) gift->SetActive(true);
}

}  // namespace game

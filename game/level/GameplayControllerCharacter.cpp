// What world components, class activities and cutscene signals ask of the level's character
// through the level controller: animation states, the switches for a class activity, putting
// down a held prop, the game-effect sounds, and the outfit and props.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"
#include "game/services/SoundController.h"
#include "game/world/Item.h"

namespace game {
namespace {

void GameSound(std::shared_ptr<AudioClip> SoundController::*clip) {
    if (SoundController* sound = SoundController::instance.Get()) sound->VFXGameSound(sound->*clip);
}

// The character's controller goes into its cutscene state and her first two children (the
// model and its rig, as the template is built) are hidden.
void SwitchOffCharacter(GameObject* player) {
    if (player == nullptr) return;
    if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
        controller->IsInCutscene = true;
    Transform& root = player->GetTransform();
    for (int i = 0; i < std::min(2, root.ChildCount()); ++i)
        root.GetChild(i)->GetGameObject().SetActive(false);
}

CharacterCustomizer* CustomizerOf(const Ref<GameObject>& player) {
    GameObject* go = player.Get();
    return go != nullptr ? go->GetComponentInChildren<CharacterCustomizer>(true) : nullptr;
}

// Shows one prop of the spawned character's customizer, looked up when it is shown.
void ShowProp(const Ref<GameObject>& player, Ref<GameObject> CharacterCustomizer::*prop) {
    if (CharacterCustomizer* customizer = CustomizerOf(player))
        level::SetShown(customizer->*prop, true);
}

}  // namespace

// ---- Animation and character switches ----

void GameplayController::PlayAnimation(std::string_view animation) {
    if (Animator* anim = playerAnim.Get())
        anim->Play(animation);
    else
        Log::Error("PlayAnimation(\"" + std::string(animation) + "\"): no player animator");
}

void GameplayController::OffPlayer() {
    SwitchOffCharacter(spawnedPlayer.Get());
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(false);
}

void GameplayController::OffMonvement() {
    SwitchOffCharacter(spawnedPlayer.Get());
    level::SetShown(movementPanel, false);
}

void GameplayController::PlaceItem() {
    if (GameObject* player = spawnedPlayer.Get()) {
        // The character itself is not a prop; only her descendants are searched.
        Transform& root = player->GetTransform();
        for (Transform* child : std::vector<Transform*>(root.Children())) {
            if (Item* item = child->GetGameObject().GetComponentInChildren<Item>(true)) {
                item->Place();
                break;
            }
        }
    }
    PlayBtnClickSound();
}

// ---- Game-effect sounds ----

void GameplayController::PLayEnterBlueZoneSound() {
    GameSound(&SoundController::blueCircleEnterSound);
}

void GameplayController::PLayAddingChemicalSound() {
    GameSound(&SoundController::addingChemicalSound);
}

void GameplayController::PLayDropSound() {
    GameSound(&SoundController::bookDropSound);
}

void GameplayController::PLayPickSound() {
    GameSound(&SoundController::bookGrabSound);
}

void GameplayController::PLayRightAnsSound() {
    GameSound(&SoundController::mathQuizRightSound);
}

void GameplayController::PLayWrongAnsSound() {
    GameSound(&SoundController::mathQuizWrongSound);
}

// ---- Outfit and props ----

void GameplayController::ChangeDress(int dress) {
    CharacterCustomizer* found = nullptr;
    if (Animator* anim = playerAnim.Get())
        found = anim->GetGameObject().GetComponentInChildren<CharacterCustomizer>(true);
    // The Animator may sit on the model below the character's root, which carries the
    // customizer.
    if (found == nullptr) found = CustomizerOf(spawnedPlayer);
    Ref<CharacterCustomizer> customizer = found;
    level::InsideScreenFade([customizer, dress] {
        if (CharacterCustomizer* c = customizer.Get()) c->ApplyDress(dress);
    });
}

void GameplayController::OnBook() {
    ShowProp(spawnedPlayer, &CharacterCustomizer::book);
}

void GameplayController::OnSchoolCard() {
    Ref<GameObject> player = spawnedPlayer;
    level::InsideScreenFade([player] { ShowProp(player, &CharacterCustomizer::card); });
}

void GameplayController::OnSchoolBag() {
    Ref<GameObject> player = spawnedPlayer;
    level::InsideScreenFade([player] { ShowProp(player, &CharacterCustomizer::schoolBag); });
}

void GameplayController::OnGraduationCap() {
    ShowProp(spawnedPlayer, &CharacterCustomizer::graduationCap);
}

void GameplayController::OnRoseboke() {
    ShowProp(spawnedPlayer, &CharacterCustomizer::roseboke);
}
}  // namespace game

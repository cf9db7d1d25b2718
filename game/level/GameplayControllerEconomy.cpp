// The level controller's economy and small operations: gameplay energy and its bar, the saved
// super-speed energy and its controls, footsteps and their exchange for coins, rewarded-video
// offers, pause, the in-level wardrobe, panels, the store page, the sound shortcuts, the
// character switches for class activities, and the outfit and prop operations that
// scene-authored events and cutscene signals call.
#include <algorithm>
#include <string>

#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"
#include "game/level/CharacterAnimator.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"
#include "game/screens/StorePages.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"
#include "game/world/Item.h"

namespace game {
namespace {

constexpr int kStepsPerExchange = 50;
constexpr int kCoinsPerExchange = 100;
// At or below this saved super-speed energy the refill control replaces the super-speed one.
constexpr float kSpeedEnergySwitch = 0.02f;
constexpr float kFullEnergy = 100;
// Level energy spent per second in each state.
constexpr float kRunDrain = 3.5f;
constexpr float kSuperSpeedDrain = 5;
constexpr float kWalkDrain = 1.5f;
constexpr float kEnergyBarFollow = 0.1f;
constexpr float kEnergyBarRefill = 0.5f;
constexpr float kToastSeconds = 1.5f;

GameDataManager& Data() {
    return GameDataManager::Instance();
}

void ShowIf(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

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

}  // namespace

// ---- Energy, super-speed energy and footsteps (every frame) ----

void GameplayController::UpdateEnergyBar() {
    CharacterAnimator* animator = characterAnimator.Get();
    if (animator == nullptr) return;
    const float dt = Time::DeltaTime();
    if (animator->fastRun) energy -= kRunDrain * dt;
    if (animator->superFastRun)
        energy -= kSuperSpeedDrain * dt;
    else if (animator->isWalking)
        energy -= kWalkDrain * dt;
    // The character stops in the very frame her energy runs out, whichever updates first.
    animator->ApplyEnergyFreeze();
    // Frozen with the energy panel closed she could never move again: the refill button
    // stands in for the panel until she has energy.
    const GameObject* panel = energyFillPanel.Get();
    ShowIf(energyRefillBtn, animator->IsFrozen() && (panel == nullptr || !panel->ActiveSelf()));
    Image* bar = energyBar.Get();
    if (bar == nullptr || energyRefillTween.IsActive()) return;
    energyBarTween.Kill();
    energyBarTween =
        TweenManager::FillTo(bar, energy / kFullEnergy, kEnergyBarFollow).SetEase(Ease::Linear);
}

void GameplayController::CheckEnergy() {
    const float speedEnergy = Data().gameData.fastSpeedEnergy;
    if (Image* bar = speedEnergyBar.Get())
        bar->fillAmount = std::clamp(speedEnergy / kFullEnergy, 0.0f, 1.0f);
    const bool empty = speedEnergy <= kSpeedEnergySwitch;
    ShowIf(fillSpeedEnergyBtn, empty);
    ShowIf(superSpeedBtn, !empty);
}

void GameplayController::UpdateCountStepUI() {
    const int steps = Data().gameData.footStepsCount;
    if (Text* label = stepsCountText.Get()) label->text = std::to_string(steps);
    const bool ready = steps >= kStepsPerExchange;
    if (Button* button = convertCountStep.Get()) button->interactable = ready;
    if (Button* button = convertBtn.Get()) {
        button->interactable = ready;
        if (auto* pulse = button->GetComponent<TweenAnimation>()) {
            if (ready)
                pulse->Play();
            else
                pulse->Pause();
        }
    }
    if (Image* fill = stepsCountFillBar.Get())
        fill->fillAmount = std::clamp(static_cast<float>(steps) / kStepsPerExchange, 0.0f, 1.0f);
}

// ---- Energy offers ----

void GameplayController::ShowEnergyFillPanel() {
    ShowIf(energyFillPanel, true);
}

void GameplayController::WatchAdToFillEnergy() {
    Ref<GameplayController> self = this;
    level::OfferRewardedVideo([self] {
        if (GameplayController* level = self.Get()) level->FillEnergy();
    });
    PlayBtnClickSound();
}

void GameplayController::FillEnergy() {
    energy = kFullEnergy;
    if (Image* bar = energyBar.Get()) {
        energyBarTween.Kill();
        energyRefillTween.Kill();
        energyRefillTween = TweenManager::FillTo(bar, 1, kEnergyBarRefill).SetEase(Ease::Linear);
    }
    shownEnergyFillPanel = false;
    if (CharacterAnimator* animator = characterAnimator.Get()) animator->ApplyEnergyFreeze();
}

void GameplayController::FillSpeedEnergyWithAd() {
    level::OfferRewardedVideo([] {
        Data().gameData.fastSpeedEnergy = kFullEnergy;
        Data().SaveProgress();
    });
}

// ---- Footstep exchange ----

void GameplayController::OpenConvertStepPanel() {
    ShowIf(convertionPanel, true);
}

void GameplayController::CloseConvertStepPanel() {
    ShowIf(convertionPanel, false);
}

void GameplayController::ConvertStepsToCoinsBtn() {
    Ref<GameplayController> self = this;
    level::OfferRewardedVideo([self] {
        GameData& saved = Data().gameData;
        // The steps may have been spent while the video played.
        if (saved.footStepsCount < kStepsPerExchange) return;
        saved.footStepsCount -= kStepsPerExchange;
        AddToCounter(saved.coins, kCoinsPerExchange);
        Data().SaveProgress();
        GameplayController* level = self.Get();
        if (level == nullptr) return;
        // The coins earned are on the counters the moment the video pays them.
        level->ShowCoins();
        if (Button* button = level->convertCountStep.Get())
            button->interactable = saved.footStepsCount >= kStepsPerExchange;
        ShowIf(level->convertionPanel, false);
    });
}

void GameplayController::WatchVideoGetCoins(int coins) {
    // The button the player pressed is taken now: the video's own screen may move the
    // selection before the reward arrives.
    Ref<GameObject> pressed = EventSystem::CurrentSelected();
    Ref<GameplayController> self = this;
    level::OfferRewardedVideo([self, pressed, coins] {
        AddToCounter(Data().gameData.coins, coins);
        Data().SaveProgress();
        if (GameObject* go = pressed.Get())
            if (auto* button = go->GetComponent<Button>()) button->interactable = false;
        if (GameplayController* level = self.Get()) level->ShowCoins();
    });
    PlayBtnClickSound();
}

// ---- Pause and the in-level wardrobe ----

void GameplayController::PauseGame() {
    Time::SetTimeScale(0);
    ShowIf(pauseScreen, true);
    PlayBtnClickSound();
    if (auto* ads = level::ExistingService<ZentariStudio::ZentariAds>())
        ads->ShowMREC(ZentariStudio::PlacementName::MainMenu);
    if (auto* notifier = level::ExistingService<AdLoadingNotifier>())
        notifier->ShowAdLoadingPanelWithAd(1.5f, true);
}

void GameplayController::ResumeGame() {
    Time::SetTimeScale(1);
    ShowIf(pauseScreen, false);
    PlayBtnClickSound();
}

void GameplayController::OpenSelection() {
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(false);
    ShowIf(gameplayCanvas, false);
    ShowIf(selectionTheme, true);
    PlayBtnClickSound();
}

void GameplayController::CloseSelection() {
    if (GameObject* player = spawnedPlayer.Get())
        if (auto* customizer = player->GetComponentInChildren<CharacterCustomizer>(true))
            customizer->ApplyInStart();
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(true);
    ShowIf(selectionTheme, false);
    ShowIf(gameplayCanvas, true);
    PlayBtnClickSound();
}

// ---- Panels and buttons ----

void GameplayController::ShowChangeDressPanel() {
    ShowIf(changeDressPanel, true);
}

void GameplayController::MysteryGiftPanel() {
    ShowIf(mysteryGiftPanel, true);
    PlayBtnClickSound();
}

void GameplayController::RateUs() {
    Application::OpenURL(AndroidDetailsPageUrl());
    PlayBtnClickSound();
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
    ShowIf(movementPanel, false);
}

void GameplayController::ShowToaster(std::string message) {
    if (Toaster* toaster = Toaster::Instance.Get())
        toaster->ShowToast(Toaster::ToastType::INFO, std::move(message), kToastSeconds);
}

// ---- Sound shortcuts ----

void GameplayController::PlayBtnClickSound() {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}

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

namespace {

CharacterCustomizer* CustomizerOf(const Ref<GameObject>& player) {
    GameObject* go = player.Get();
    return go != nullptr ? go->GetComponentInChildren<CharacterCustomizer>(true) : nullptr;
}

// Shows one prop of the spawned character's customizer, looked up when it is shown.
void ShowProp(const Ref<GameObject>& player, Ref<GameObject> CharacterCustomizer::*prop) {
    if (CharacterCustomizer* customizer = CustomizerOf(player)) ShowIf(customizer->*prop, true);
}

}  // namespace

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

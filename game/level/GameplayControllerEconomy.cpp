// The level controller's economy: gameplay energy and its bar, the saved super-speed energy and
// its controls, footsteps and their exchange for coins, and the rewarded-video offers of energy
// and coins.
#include <algorithm>

#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "game/level/CharacterAnimator.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"
#include "game/state/GameDataManager.h"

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

GameDataManager& Data() {
    return GameDataManager::Instance();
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
    level::SetShown(energyRefillBtn,
                    animator->IsFrozen() && (panel == nullptr || !panel->ActiveSelf()));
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
    level::SetShown(fillSpeedEnergyBtn, empty);
    level::SetShown(superSpeedBtn, !empty);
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

// ---- Coin offers ----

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
        level::SetShown(level->convertionPanel, false);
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
}  // namespace game

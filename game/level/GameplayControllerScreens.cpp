// The level controller's screens: the currency counters, the end screens' ways on (next level,
// next mode, replay, skip, menus) through the scene-loading routine behind the loading screen,
// pause, the in-level wardrobe, the panels, the store page, the toast and the button click.
#include <string>

#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"
#include "game/screens/RateUsManager.h"
#include "game/screens/StorePages.h"
#include "game/services/SoundController.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

constexpr float kToastSeconds = 1.5f;

}  // namespace

// ---- Counters ----

void GameplayController::ShowCoins() {
    // Reads the saved balances and never changes them, so callers must update the data first.
    // Empty entries in either label list are skipped.
    const GameData& data = GameDataManager::Instance().gameData;
    for (const Ref<Text>& label : coinsTxt)
        if (Text* text = label.Get()) text->text = std::to_string(data.coins);
    for (const Ref<Text>& label : gemsTxt)
        if (Text* text = label.Get()) text->text = std::to_string(data.gems);
}

// ---- End screens and scene loading ----

void GameplayController::Next() {
    // Moves both indexes on together: currentLvl for this controller and selectedLevelIndex for
    // the session. SkipLevel comes here too, without passing through ShowLevelCompleteScreen, so a
    // skipped level pays no reward and raises no unlock count.
    GameManager& session = GameManager::Instance();
    // With six levels, index 5 is the last and takes this branch. An empty list gives -1, so it
    // ends up here as well.
    if (currentLvl >= static_cast<int>(levels.size()) - 1) {
        // No further level in this mode: the indexes stay, the player goes back to the level
        // list, and the rate-us count is left alone since no level changed.
        LoadScene(level::kLevelSelectionScene);
        PlayBtnClickSound();
        return;
    }
    currentLvl += 1;
    session.selectedLevelIndex += 1;
    GameDataManager::Instance().SaveProgress();
    // Starting from 0, three advances raise the count to 3 and load directly; the fourth resets it
    // and asks for the dialog.
    if (rateUsCount == 3) {
        rateUsCount = 0;
        // The dialog's own buttons load the next level through LoadScene.
        if (RateUsManager* rateUs = RateUsManager::Instance.Get())
            rateUs->ShowRateUsDialog();
        else
            LoadScene(nextSceneName);  // without a dialog the player would be stuck here
    } else {
        rateUsCount += 1;
        LoadScene(nextSceneName);
    }
    PlayBtnClickSound();
}

// Switches the session to high-school mode at the furthest open level and reloads the active
// scene, so that the scene starts again with the new mode and index.
void GameplayController::NextMod() {
    GameManager& session = GameManager::Instance();
    // The unlocked count becomes a zero-based index and is then kept inside the list: 4 open
    // levels give index 3, but with only 3 levels in the list it becomes 2.
    int index = GameDataManager::Instance().gameData.unlockedHighSchoolLevels - 1;
    const int last = static_cast<int>(highSchoolModeLevels.size()) - 1;
    if (index > last) index = last;
    // This check must come after the upper one, because an empty list makes last equal to -1 and
    // would leave a negative index.
    if (index < 0) index = 0;
    session.selectedLevelIndex = index;
    session.currentGameMode = GameMode::HIGHSCHOOL;
    LoadScene(SceneManager::GetActiveScene().Name());
    PlayBtnClickSound();
}

void GameplayController::ReplayLevel() {
    LoadScene(SceneManager::GetActiveScene().Name());
    PlayBtnClickSound();
}

// The move to the next level happens only inside the reward callback, so the level stays as it is
// when no video is available. The Ref covers a controller that is gone by the time the reward
// arrives.
void GameplayController::SkipLevel() {
    Ref<GameplayController> self = this;
    level::OfferRewardedVideo([self] {
        if (GameplayController* controller = self.Get()) controller->Next();
    });
}

void GameplayController::GotoMainMenu() {
    LoadScene("MainMenu");
    PlayBtnClickSound();
}

void GameplayController::BackToModSelection() {
    LoadScene("ModeSelection");
}

void GameplayController::LoadGamePlayScean() {
    LoadScene(nextSceneName);
}

void GameplayController::LoadScene(std::string sceneName) {
    StartCoroutine(LoadSceneRoutine(std::move(sceneName)));
}

// The name is taken by value because the coroutine uses it after its first wait, when a string
// owned by the caller might no longer exist.
Routine GameplayController::LoadSceneRoutine(std::string sceneName) {
    // Pausing and failing both leave the time scale at 0. It is restored before the wait below,
    // and so that the next scene does not begin with time stopped.
    Time::SetTimeScale(1);
    level::SetShown(loadingScreen, true);
    level::ShowMainMenuMrec();
    co_await WaitForSeconds(3.0f);
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    if (load == nullptr) co_return;
    // The bar and the label are refreshed once per frame until the load is done. The percentage is
    // cut, not rounded: a progress of 0.5 reads "50%" and 0.999 reads "99%".
    while (!load->IsDone()) {
        const float progress = load->Progress();
        if (Image* bar = loadingBarFg.Get()) bar->fillAmount = progress;
        if (Text* percent = loadingPercentageText.Get())
            percent->text = std::to_string(static_cast<int>(progress * 100)) + "%";
        co_await NextFrame();
    }
}

void GameplayController::ShowInterstitialAd() {
    if (AdLoadingNotifier* notifier = level::ExistingService<AdLoadingNotifier>())
        notifier->ShowAdLoadingPanelWithAd(1.5f, true);
}

// ---- Pause and the in-level wardrobe ----

void GameplayController::PauseGame() {
    // Time stays stopped until ResumeGame or LoadSceneRoutine sets the scale back to 1, so a new
    // way out of the pause screen must do the same.
    Time::SetTimeScale(0);
    level::SetShown(pauseScreen, true);
    PlayBtnClickSound();
    level::ShowMainMenuMrec();
    if (auto* notifier = level::ExistingService<AdLoadingNotifier>())
        notifier->ShowAdLoadingPanelWithAd(1.5f, true);
}

void GameplayController::ResumeGame() {
    Time::SetTimeScale(1);
    level::SetShown(pauseScreen, false);
    PlayBtnClickSound();
}

// Swaps the gameplay view for the wardrobe. CloseSelection must undo each of these switches, or
// the player returns without a camera or a gameplay canvas.
void GameplayController::OpenSelection() {
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(false);
    level::SetShown(gameplayCanvas, false);
    level::SetShown(selectionTheme, true);
    PlayBtnClickSound();
}

void GameplayController::CloseSelection() {
    // The outfit is applied before the player's camera comes back on, so she is already dressed
    // when the gameplay view returns.
    if (GameObject* player = spawnedPlayer.Get())
        if (auto* customizer = player->GetComponentInChildren<CharacterCustomizer>(true))
            customizer->ApplyInStart();
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(true);
    level::SetShown(selectionTheme, false);
    level::SetShown(gameplayCanvas, true);
    PlayBtnClickSound();
}

// ---- Panels and buttons ----

void GameplayController::ShowEnergyFillPanel() {
    level::SetShown(energyFillPanel, true);
}

void GameplayController::OpenConvertStepPanel() {
    level::SetShown(convertionPanel, true);
}

void GameplayController::CloseConvertStepPanel() {
    level::SetShown(convertionPanel, false);
}

void GameplayController::ShowChangeDressPanel() {
    level::SetShown(changeDressPanel, true);
}

void GameplayController::MysteryGiftPanel() {
    level::SetShown(mysteryGiftPanel, true);
    PlayBtnClickSound();
}

void GameplayController::RateUs() {
    Application::OpenURL(AndroidDetailsPageUrl());
    PlayBtnClickSound();
}

void GameplayController::ShowToaster(std::string message) {
    // Without a toaster in the scene the message is dropped silently.
    if (Toaster* toaster = Toaster::Instance.Get())
        toaster->ShowToast(Toaster::ToastType::INFO, std::move(message), kToastSeconds);
}

void GameplayController::PlayBtnClickSound() {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}
}  // namespace game

// The level controller's level start (level choice, spawning, start cutscene, objective, timer)
// and level end (completion with its finish cutscene and rewards, failure, the end-screen
// operations and the scene-loading routine behind the loading screen).
#include "game/level/GameplayController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/LevelServices.h"
#include "game/screens/RateUsManager.h"
#include "game/services/DelayedCounter.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/state/Helper.h"
#include "game/world/ChangeDressPack.h"

namespace game {

namespace {

using ZentariStudio::PlacementName;
using ZentariStudio::ZentariAds;

// The level's music, loop and ambience channels never play louder than this.
constexpr float kLevelMusicCap = 0.3f;
// Where Next leads when the mode has no further level.
constexpr const char* kLevelSelectionScene = "LevelSelection";

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* go = object.Get()) go->SetActive(active);
}

void PlaceAt(GameObject* object, const Ref<Transform>& where) {
    if (object == nullptr) return;
    if (Transform* target = where.Get()) {
        object->GetTransform().SetPosition(target->Position());
        object->GetTransform().SetRotation(target->Rotation());
    }
}

void ShowMrec() {
    if (ZentariAds* ads = level::ExistingService<ZentariAds>())
        ads->ShowMREC(PlacementName::MainMenu);
}

void ClickSound() {
    if (SoundController::instance) SoundController::instance->PlayButtonClickSound();
}

}  // namespace

std::string FormatLevelTime(float seconds) {
    if (!(seconds > 0)) return "00:00";
    const long whole = static_cast<long>(seconds);
    const long minutes = (whole / 60) % 60;
    const long secs = whole % 60;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", minutes, secs);
    return buffer;
}

// ---- Lifecycle ----

void GameplayController::Awake() {
    if (GameplayController* previous = Instance.Get(); previous != nullptr && previous != this)
        Destroy(previous);
    Instance = this;
}

void GameplayController::OnDestroy() {
    if (currentLevelRef.startCutscene && startCutsceneToken_ != 0)
        currentLevelRef.startCutscene->stopped.Remove(startCutsceneToken_);
    if (Ref<CutscenePlayer> finish = ChosenFinishCutscene(); finish && finishCutsceneToken_ != 0)
        finish->stopped.Remove(finishCutsceneToken_);
    if (Instance.Get() == this) Instance.Reset();
}

void GameplayController::Start() {
    Time::SetTimeScale(1);
    if (ScreenFader* fader = ScreenFader::Instance.Get()) fader->DoFade(1, 0, 1, nullptr, true);

    GameDataManager& data = GameDataManager::Instance();
    AddToCounter(data.gameData.gameplaySessionCount, 1);
    data.SaveProgress();

    GameManager& session = GameManager::Instance();
    currentLvl = session.selectedLevelIndex;
    if (session.currentGameMode == GameMode::HIGHSCHOOL)
        levels = highSchoolModeLevels;
    else if (session.currentGameMode == GameMode::CAREER)
        levels = careerModeLevels;

    if (levels.empty()) {
        Log::Error("GameplayController: mode '" + ModeNameLower(session.currentGameMode) +
                   "' has no levels; going back to " + kLevelSelectionScene);
        LoadScene(kLevelSelectionScene);
        return;
    }
    const int last = static_cast<int>(levels.size()) - 1;
    if (currentLvl > last || currentLvl < 0) {
        const int fallback = currentLvl < 0 ? 0 : last;
        Log::Warning("GameplayController: level index " + std::to_string(currentLvl) +
                     " is outside the " + std::to_string(levels.size()) +
                     " levels of the mode; playing level " + std::to_string(fallback + 1));
        currentLvl = fallback;
        session.selectedLevelIndex = fallback;
    }

    SetActive(env, true);
    ActivateLevel();
    SpawnPlayer();
    PlayStartCutsceneOrStart();
    session.currentGameState = GameState::Playing;

    GameObject* timerBox = nullptr;
    if (Text* label = levelTimer.Get())
        if (Transform* parent = label->GetTransform().Parent()) timerBox = &parent->GetGameObject();
    if (currentLevelRef.isTimeBased) {
        startTimer = true;
        timer = currentLevelRef.timeInMinutes * 60.0f;
        if (timerBox) timerBox->SetActive(true);
    } else if (timerBox) {
        timerBox->SetActive(false);
    }

    SoundController* sound = SoundController::instance.Get();
    if (sound) {
        sound->PlayBGMusic();
        sound->PlayAmbienceEffect();
    }
    ShowCoins();
    if (sound) sound->CapMusicChannels(kLevelMusicCap);
    if (ZentariAds* ads = level::ExistingService<ZentariAds>())
        ads->DestroyMREC(PlacementName::MainMenu);
    FirebaseManager::LogEvent(LevelEventName("_started"));
}

void GameplayController::Update() {
    if (GameManager::Instance().currentGameState == GameState::Playing && startTimer) {
        timer -= Time::DeltaTime();
        if (Text* label = levelTimer.Get()) label->text = FormatLevelTime(timer);
        if (timer <= 0) LevelFailed(0, 0);
    }
    if (GameObject* player = spawnedPlayer.Get())
        playerAnim = player->GetComponentInChildren<Animator>(true);
    UpdateEnergyBar();
    UpdateCountStepUI();
    CheckEnergy();
}

// ---- Level start ----

void GameplayController::ActivateLevel() {
    // The index was brought into the list by Start, so every level but one is destroyed.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        LevelInfo& level = levels[i];
        if (i == currentLvl) {
            SetActive(level.levelObject, true);
            currentLevelRef = level;
            if (level.showDressChangePanel) {
                SetActive(changeDressPanel, true);
                GameObject* panel = changeDressPanel.Get();
                if (auto* pack = panel ? panel->GetComponent<ChangeDressPack>() : nullptr)
                    pack->ChangeDressSelection(level.dressToEquip);
                else
                    Log::Error("GameplayController: the dress-change panel has no ChangeDressPack");
            }
        } else if (GameObject* root = level.levelObject.Get()) {
            Destroy(root);
        }
    }
    const GameMode mode = GameManager::Instance().currentGameMode;
    if (mode == GameMode::CAREER)
        SetActive(levelObject, true);
    else if (mode == GameMode::HIGHSCHOOL)
        SetActive(levelObject, false);
}

void GameplayController::SpawnPlayer() {
    Transform* spawn = currentLevelRef.spawnPosition.Get();
    if (!highSchoolGirl.IsValid()) {
        Log::Error("GameplayController: no player template (highSchoolGirl) to spawn");
    } else if (spawn == nullptr) {
        Log::Error("GameplayController: level " + std::to_string(currentLvl + 1) +
                   " has no spawnPosition; the player is spawned at the origin");
        spawnedPlayer = Instantiate(highSchoolGirl, Vector3::Zero(), Quaternion::Identity());
    } else {
        spawnedPlayer = Instantiate(highSchoolGirl, spawn->Position(), spawn->Rotation());
    }
    GameObject* player = spawnedPlayer.Get();
    if (player) {
        player->SetActive(false);
        playerAnim = player->GetComponentInChildren<Animator>(true);
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
            controller->IsInCutscene = false;
    }
    SetActive(canvas, false);
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(false);
}

void GameplayController::PlayStartCutsceneOrStart() {
    CutscenePlayer* cutscene = currentLevelRef.startCutscene.Get();
    if (cutscene == nullptr) {
        ActivatePlayer();
        return;
    }
    if (currentLevelRef.startCutscenePosition)
        Invoke([this] { SpawnPlayerInStartCutscene(); }, 0.1f);
    cutscene->GetGameObject().SetActive(true);
    Ref<GameplayController> self = this;
    startCutsceneToken_ = cutscene->stopped.Add([self](CutscenePlayer& stoppedCutscene) {
        if (GameplayController* controller = self.Get())
            controller->OnStartCutsceneComplete(stoppedCutscene);
    });
    cutscene->Play();
}

void GameplayController::SpawnPlayerInStartCutscene() {
    GameObject* player = spawnedPlayer.Get();
    if (player == nullptr) return;
    PlaceAt(player, currentLevelRef.startCutscenePosition);
    player->SetActive(true);
}

void GameplayController::OnStartCutsceneComplete(CutscenePlayer& cutscene) {
    cutscene.stopped.Remove(startCutsceneToken_);
    startCutsceneToken_ = 0;
    cutscene.GetGameObject().SetActive(false);
    Ref<GameplayController> self = this;
    level::InsideScreenFade([self] {
        GameplayController* controller = self.Get();
        if (controller == nullptr) return;
        controller->ActivatePlayer();
        SetActive(controller->currentLevelRef.levelItems, true);
    });
}

void GameplayController::ActivatePlayer() {
    GameObject* player = spawnedPlayer.Get();
    if (player && currentLevelRef.startCutscenePosition) {
        player->SetActive(false);
        PlaceAt(player, currentLevelRef.spawnPosition);
    }
    if (player) player->SetActive(true);
    SetActive(canvas, true);
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(true);
    ShowObjective();
}

void GameplayController::ShowObjective() {
    SetActive(ObjectiveScreen, true);
    for (auto [label, seconds] :
         {std::pair{ObjectiveText.Get(), 3.0f}, std::pair{ObjectiveText_2.Get(), 2.0f}}) {
        if (label == nullptr) continue;
        // The typing tween keeps the old text until its first character, so it starts empty.
        label->text.clear();
        TweenManager::TypeText(label, currentLevelRef.levelObjText, seconds, true)
            .SetEase(Ease::Linear);
    }
    if (AudioSource* sfx = typingSfx.Get()) sfx->Play();
    Invoke([this] { StopTyping(); }, 3.0f);
}

void GameplayController::StopTyping() {
    if (AudioSource* sfx = typingSfx.Get()) sfx->Stop();
}

void GameplayController::HideObjective() {
    Time::SetTimeScale(1);
    StopTyping();
    SetActive(ObjectiveScreen, false);
    if (Text* label = ObjectiveText.Get()) {
        // A typing tween still running would write the objective back into the label.
        TweenManager::Kill(label);
        label->text.clear();
    }
}

void GameplayController::ShowCoins() {
    const GameData& data = GameDataManager::Instance().gameData;
    for (const Ref<Text>& label : coinsTxt)
        if (Text* text = label.Get()) text->text = std::to_string(data.coins);
    for (const Ref<Text>& label : gemsTxt)
        if (Text* text = label.Get()) text->text = std::to_string(data.gems);
}

// ---- Level end ----

std::string GameplayController::LevelEventName(std::string_view suffix) const {
    return ModeNameLower(GameManager::Instance().currentGameMode) + "_level_" +
           std::to_string(currentLvl + 1) + std::string(suffix);
}

int GameplayController::WornDress() const {
    return swappedInDress >= 0 ? swappedInDress : GameManager::Instance().selectedPlayerIndex;
}

Ref<CutscenePlayer> GameplayController::ChosenFinishCutscene() const {
    const LevelInfo& level = currentLevelRef;
    // The dress she wears, which a dress offer may have changed without touching the session.
    const bool wantsOtherDress = level.showDressChangePanel && WornDress() != level.dressToEquip;
    if ((wantsOtherDress || !level.finishCutscene) && level.alternativeFinishCutscene)
        return level.alternativeFinishCutscene;
    return level.finishCutscene;
}

void GameplayController::LogIgnoredEnd(std::string_view call) const {
    const GameState state = GameManager::Instance().currentGameState;
    const char* why = state == GameState::Won      ? "has already been won"
                      : state == GameState::Failed ? "has already failed"
                                                   : "is not being played";
    Log::Info("GameplayController: " + std::string(call) + " ignored: " + LevelEventName("") + " " +
              why);
}

void GameplayController::LevelComplete(float callDelay) {
    GameManager& session = GameManager::Instance();
    // A level ends once: a completion after a failure (a placement finishing its motion, an
    // activity's event list) must not turn it into a win, nor a second one log a second win.
    if (session.currentGameState == GameState::Won ||
        session.currentGameState == GameState::Failed) {
        LogIgnoredEnd("LevelComplete");
        return;
    }
    if (session.currentGameState == GameState::Playing)
        StartCoroutine(CompletionRoutine(callDelay));
    session.currentGameState = GameState::Won;
    if (GameObject* player = spawnedPlayer.Get())
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
            controller->IsInCutscene = true;
    if (Animator* anim = playerAnim.Get()) anim->Play("idle 1");
    FirebaseManager::LogEvent(LevelEventName("_completed"));
}

Routine GameplayController::CompletionRoutine(float callDelay) {
    if (AudioSource* sfx = levelCompleteSfx.Get()) sfx->Play();
    if (callDelay > 0) co_await WaitForSeconds(callDelay);
    if (!currentLevelRef.finishCutscene && !currentLevelRef.alternativeFinishCutscene) {
        ShowLevelCompleteScreen();
        co_return;
    }
    Ref<GameplayController> self = this;
    // The cutscene is shown before the character is moved into it: both run at the dark
    // moment of their fades, in the order the fades were started.
    level::InsideScreenFade([self] {
        if (GameplayController* controller = self.Get())
            if (CutscenePlayer* cutscene = controller->ChosenFinishCutscene().Get())
                cutscene->GetGameObject().SetActive(true);
    });
    SetActive(currentLevelRef.levelItems, false);
    SetActive(canvas, false);
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(false);
    level::InsideScreenFade([self] {
        if (GameplayController* controller = self.Get()) controller->RepositionPlayerForCutscene();
    });
    co_await WaitForSeconds(3.0f);
    if (GameObject* player = spawnedPlayer.Get())
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
            controller->IsInCutscene = true;
}

void GameplayController::RepositionPlayerForCutscene() {
    GameObject* player = spawnedPlayer.Get();
    if (player) {
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true)) {
            controller->IsInCutscene = true;
            controller->movementInput = Vector2();
            controller->jumpInput = false;
            Animator* anim = controller->animator ? controller->animator.Get() : playerAnim.Get();
            if (anim) anim->CrossFade("Idle", 0);
        }
        PlaceAt(player, currentLevelRef.finishCutscenePosition);
    }

    if (CutscenePlayer* cutscene = ChosenFinishCutscene().Get()) {
        Ref<GameplayController> self = this;
        finishCutsceneToken_ = cutscene->stopped.Add([self](CutscenePlayer& stoppedCutscene) {
            if (GameplayController* controller = self.Get())
                controller->OnFinishCutsceneComplete(stoppedCutscene);
        });
        cutscene->Play();
    }

    if (GameManager::Instance().currentGameMode != GameMode::CAREER) return;
    Animator* anim = playerAnim.Get();
    if (currentLvl == 2 && player) {
        if (auto* customizer = player->GetComponentInChildren<CharacterCustomizer>(true))
            SetActive(customizer->mic, true);
    }
    if (anim == nullptr) return;
    switch (currentLvl) {
        case 2:
            anim->Play("Singing");
            break;
        case 3:
            anim->Play("Explaining 0");
            break;
        case 4:
            anim->Play("Sitting");
            break;
        case 5:
            anim->Play("SadTalking");
            break;
        default:
            anim->Play("Talkingg 0");
            break;
    }
}

void GameplayController::OnFinishCutsceneComplete(CutscenePlayer& cutscene) {
    cutscene.stopped.Remove(finishCutsceneToken_);
    finishCutsceneToken_ = 0;
    if (currentLvl == 1) {
        StartCoroutine(SeatRoutine());
        return;
    }
    HideFinishCutscenes();
    ShowLevelCompleteScreen();
}

Routine GameplayController::SeatRoutine() {
    Ref<GameplayController> self = this;
    level::InsideScreenFade([self] {
        GameplayController* controller = self.Get();
        if (controller == nullptr) return;
        GameObject* player = controller->spawnedPlayer.Get();
        if (player == nullptr) return;
        if (auto* character = player->GetComponentInChildren<ThirdPersonController>(true))
            character->IsInCutscene = true;
        PlaceAt(player, controller->sitPos);
        if (Animator* anim = controller->playerAnim.Get()) anim->Play("Sit");
    });
    co_await WaitForSeconds(3.0f);
    HideFinishCutscenes();
    ShowLevelCompleteScreen();
}

void GameplayController::HideFinishCutscenes() {
    // Each cutscene's camera is its own child: left shown, it would draw over the screen.
    for (const Ref<CutscenePlayer>* cutscene :
         {&currentLevelRef.finishCutscene, &currentLevelRef.alternativeFinishCutscene})
        if (CutscenePlayer* finish = cutscene->Get()) finish->GetGameObject().SetActive(false);
}

void GameplayController::ShowLevelCompleteScreen() {
    SetActive(canvas, true);
    SetActive(levelCompleteScreen, true);

    GameDataManager& data = GameDataManager::Instance();
    GameManager& session = GameManager::Instance();
    int* unlocked = nullptr;
    if (session.currentGameMode == GameMode::HIGHSCHOOL)
        unlocked = &data.gameData.unlockedHighSchoolLevels;
    else if (session.currentGameMode == GameMode::CAREER)
        unlocked = &data.gameData.unlockedCareerModeLevels;
    // Every level up to the one after this is open now, also when a skipped level left a gap
    // (open 1, level 2 skipped to and finished: open 3); a replay opens nothing. The count
    // stops at the largest 32-bit value.
    if (unlocked) {
        int next = session.selectedLevelIndex;
        AddToCounter(next, 2);
        *unlocked = std::max(*unlocked, next);
    }

    if (currentLvl == static_cast<int>(levels.size()) - 1) {
        if (GameObject* next = Helper::FindChild(levelCompleteScreen.Get(), "Next"))
            next->SetActive(false);
        if (session.currentGameMode == GameMode::CAREER ||
            session.currentGameMode == GameMode::HIGHSCHOOL)
            SetActive(nextModBtn, true);
    }
    if (Text* gems = gemsTextOnlevelComplete.Get())
        gems->text = std::to_string(currentLevelRef.gemsReward);
    if (GameObject* screen = levelCompleteScreen.Get()) {
        if (auto* counter = screen->GetComponentInChildren<DelayedCounter>(true))
            counter->StartCounting(1, currentLevelRef.coinsReward);
        else
            Log::Error("GameplayController: the level-complete screen has no DelayedCounter");
    }

    AddToCounter(data.gameData.coins, currentLevelRef.coinsReward);
    AddToCounter(data.gameData.gems, currentLevelRef.gemsReward);
    data.SaveProgress();
    ShowCoins();
    ShowMrec();
    if (SoundController::instance) SoundController::instance->PlayWinSound();
}

void GameplayController::LevelFailed(float callDelay, int reasonIndex) {
    GameManager& session = GameManager::Instance();
    if (session.currentGameState != GameState::Playing) {
        LogIgnoredEnd("LevelFailed");
        return;
    }
    StartCoroutine(FailureRoutine(reasonIndex, callDelay));
    session.currentGameState = GameState::Failed;
    FirebaseManager::LogEvent(LevelEventName("_failed"));
}

Routine GameplayController::FailureRoutine(int reasonIndex, float callDelay) {
    if (AudioSource* sfx = levelFailSfx.Get()) sfx->Play();
    if (callDelay > 0) co_await WaitForSeconds(callDelay);
    Time::SetTimeScale(0);
    SetActive(levelFailedScreen, true);
    if (GameObject* reasonObject = Helper::FindChild(levelFailedScreen.Get(), "LevelFailReason")) {
        if (auto* label = reasonObject->GetComponent<Text>()) {
            if (reasonIndex >= 0 && reasonIndex < static_cast<int>(levelFailReasons.size())) {
                label->text = levelFailReasons[reasonIndex];
            } else {
                Log::Error("GameplayController: no level-fail reason " +
                           std::to_string(reasonIndex) + " among " +
                           std::to_string(levelFailReasons.size()));
                label->text.clear();
            }
        }
    }
    ShowCoins();
    if (SoundController::instance) SoundController::instance->PlayFailSound();
    ShowMrec();
    if (AdLoadingNotifier* notifier = level::ExistingService<AdLoadingNotifier>())
        notifier->ShowAdLoadingPanelWithAd(1.5f, true);
}

void GameplayController::Next() {
    GameManager& session = GameManager::Instance();
    if (currentLvl >= static_cast<int>(levels.size()) - 1) {
        // No further level in this mode: the indexes stay, the player goes back to the level
        // list, and the rate-us count is left alone since no level changed.
        LoadScene(kLevelSelectionScene);
        ClickSound();
        return;
    }
    currentLvl += 1;
    session.selectedLevelIndex += 1;
    GameDataManager::Instance().SaveProgress();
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
    ClickSound();
}

void GameplayController::NextMod() {
    GameManager& session = GameManager::Instance();
    int index = GameDataManager::Instance().gameData.unlockedHighSchoolLevels - 1;
    const int last = static_cast<int>(highSchoolModeLevels.size()) - 1;
    if (index > last) index = last;
    if (index < 0) index = 0;
    session.selectedLevelIndex = index;
    session.currentGameMode = GameMode::HIGHSCHOOL;
    LoadScene(SceneManager::GetActiveScene().Name());
    ClickSound();
}

void GameplayController::ReplayLevel() {
    LoadScene(SceneManager::GetActiveScene().Name());
    ClickSound();
}

void GameplayController::SkipLevel() {
    Ref<GameplayController> self = this;
    level::OfferRewardedVideo([self] {
        if (GameplayController* controller = self.Get()) controller->Next();
    });
}

void GameplayController::GotoMainMenu() {
    LoadScene("MainMenu");
    ClickSound();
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

Routine GameplayController::LoadSceneRoutine(std::string sceneName) {
    Time::SetTimeScale(1);
    SetActive(loadingScreen, true);
    ShowMrec();
    co_await WaitForSeconds(3.0f);
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    if (load == nullptr) co_return;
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

}  // namespace game

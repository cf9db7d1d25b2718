// The level controller's lifecycle and level start: level choice, spawning, the start
// cutscene, the objective, the timer and the per-frame steps.
#include "game/level/GameplayController.h"

#include <cstdio>

#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/FirebaseManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/level/LevelServices.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/state/Helper.h"
#include "game/world/ChangeDressPack.h"

namespace game {

namespace {

// The level's music, loop and ambience channels never play louder than this.
constexpr float kLevelMusicCap = 0.3f;

}  // namespace

// Zero, negative and NaN times all fail the test on the first line and give "00:00". Anything else
// is cut to whole seconds, so 0.9 also reads "00:00", while 125.7 becomes 125 and gives 125 / 60 =
// 2 and 125 % 60 = 5, "02:05". Both parts stay below 60, so the text is five characters and fits
// the buffer with its terminator.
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
    // The check against this keeps a controller that is already registered from destroying itself.
    if (GameplayController* previous = Instance.Get(); previous != nullptr && previous != this)
        Destroy(previous);
    Instance = this;
}

// A token of 0 means that no handler is subscribed, so a cutscene that was never started, or whose
// handler has already run, is left alone. Instance is cleared only while it still points here:
// when a newer controller has replaced this one in Awake, its registration must survive this call.
void GameplayController::OnDestroy() {
    if (currentLevelRef.startCutscene && startCutsceneToken_ != 0)
        currentLevelRef.startCutscene->stopped.Remove(startCutsceneToken_);
    if (Ref<CutscenePlayer> finish = ChosenFinishCutscene(); finish && finishCutsceneToken_ != 0)
        finish->stopped.Remove(finishCutsceneToken_);
    if (Instance.Get() == this) Instance.Reset();
}

// The steps build on each other: the list and a valid index come first, ActivateLevel then fills
// currentLevelRef, SpawnPlayer reads the spawn position from it, and PlayStartCutsceneOrStart
// needs both the record and the spawned character.
void GameplayController::Start() {
    Time::SetTimeScale(1);
    if (ScreenFader* fader = ScreenFader::Instance.Get()) fader->DoFade(1, 0, 1, nullptr, true);

    GameDataManager& data = GameDataManager::Instance();
    AddToCounter(data.gameData.gameplaySessionCount, 1);
    // Saved before the level list is checked, so a session counts even when the scene turns
    // straight back to level selection.
    data.SaveProgress();

    GameManager& session = GameManager::Instance();
    currentLvl = session.selectedLevelIndex;
    if (session.currentGameMode == GameMode::HIGHSCHOOL)
        levels = highSchoolModeLevels;
    else if (session.currentGameMode == GameMode::CAREER)
        levels = careerModeLevels;

    // Everything below indexes into the list, so an empty one has to leave before the clamping,
    // where last would be -1.
    if (levels.empty()) {
        Log::Error("GameplayController: mode '" + ModeNameLower(session.currentGameMode) +
                   "' has no levels; going back to " + level::kLevelSelectionScene);
        LoadScene(level::kLevelSelectionScene);
        return;
    }
    const int last = static_cast<int>(levels.size()) - 1;
    if (currentLvl > last || currentLvl < 0) {
        // A negative index falls back to the first level and one past the end to the last. With 10
        // levels, index 12 becomes 9, reported as level 10 because the messages count from 1.
        const int fallback = currentLvl < 0 ? 0 : last;
        Log::Warning("GameplayController: level index " + std::to_string(currentLvl) +
                     " is outside the " + std::to_string(levels.size()) +
                     " levels of the mode; playing level " + std::to_string(fallback + 1));
        currentLvl = fallback;
        // Written back so that code reading the session sees the level really being played.
        session.selectedLevelIndex = fallback;
    }

    level::SetShown(env, true);
    ActivateLevel();
    SpawnPlayer();
    PlayStartCutsceneOrStart();
    session.currentGameState = GameState::Playing;

    // The box is found through the label's parent, so it stays null, and is neither shown nor
    // hidden, when the label is unset or has no parent.
    GameObject* timerBox = nullptr;
    if (Text* label = levelTimer.Get())
        if (Transform* parent = label->GetTransform().Parent()) timerBox = &parent->GetGameObject();
    if (currentLevelRef.isTimeBased) {
        startTimer = true;
        // The record holds minutes and the clock counts seconds: 1.5 minutes start it at 90.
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
    if (auto* ads = level::ExistingService<ZentariStudio::ZentariAds>())
        ads->DestroyMREC(ZentariStudio::PlacementName::MainMenu);
    FirebaseManager::LogEvent(LevelEventName("_started"));
}

void GameplayController::Update() {
    // The clock waits while a scripted dialogue is open: she stands listening, and the time
    // is the level's, not the conversation's.
    if (GameManager::Instance().currentGameState == GameState::Playing && startTimer &&
        !DialogueManager::IsDialogueOpen()) {
        timer -= Time::DeltaTime();
        // The label is written before the end test, so the frame that runs out already shows
        // "00:00" even if the timer has dropped slightly below 0.
        if (Text* label = levelTimer.Get()) label->text = FormatLevelTime(timer);
        if (timer <= 0) LevelFailed(0, 0);
    }
    // Looked up afresh each frame because the spawned character can be replaced during the level
    // by a dress offer, which would leave an Animator kept from the old one stale.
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
            level::SetShown(level.levelObject, true);
            // This is a copy, so later changes to currentLevelRef do not reach the entry in
            // levels, though its references still point to the same scene objects.
            currentLevelRef = level;
            if (level.showDressChangePanel) {
                level::SetShown(changeDressPanel, true);
                GameObject* panel = changeDressPanel.Get();
                // An unset panel and a panel without the component both end in the null branch and
                // log the same error.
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
        level::SetShown(levelObject, true);
    else if (mode == GameMode::HIGHSCHOOL)
        level::SetShown(levelObject, false);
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
        // She stays hidden until ActivatePlayer, or until SpawnPlayerInStartCutscene if the level
        // gives her a place in the cutscene. The screen and the player camera are hidden below for
        // the same wait.
        player->SetActive(false);
        playerAnim = player->GetComponentInChildren<Animator>(true);
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
            controller->IsInCutscene = false;
    }
    level::SetShown(canvas, false);
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(false);
}

void GameplayController::PlayStartCutsceneOrStart() {
    CutscenePlayer* cutscene = currentLevelRef.startCutscene.Get();
    if (cutscene == nullptr) {
        ActivatePlayer();
        return;
    }
    // Without a cutscene position she simply stays inactive until the cutscene is over.
    if (currentLevelRef.startCutscenePosition)
        Invoke([this] { SpawnPlayerInStartCutscene(); }, 0.1f);
    cutscene->GetGameObject().SetActive(true);
    // The handler holds a Ref instead of this, so a stop that arrives after the controller is gone
    // finds null and does nothing.
    Ref<GameplayController> self = this;
    // Subscribed before Play, so even a cutscene that stops at once is noticed.
    startCutsceneToken_ = cutscene->stopped.Add([self](CutscenePlayer& stoppedCutscene) {
        if (GameplayController* controller = self.Get())
            controller->OnStartCutsceneComplete(stoppedCutscene);
    });
    cutscene->Play();
}

void GameplayController::SpawnPlayerInStartCutscene() {
    GameObject* player = spawnedPlayer.Get();
    if (player == nullptr) return;
    level::PlaceAt(player, currentLevelRef.startCutscenePosition);
    player->SetActive(true);
}

// Runs once per start: the handler removes itself, and the token returns to 0 so that OnDestroy
// does not remove it again. The player is activated from the fade's callback, which checks the
// controller again because it may be destroyed in between.
void GameplayController::OnStartCutsceneComplete(CutscenePlayer& cutscene) {
    cutscene.stopped.Remove(startCutsceneToken_);
    startCutsceneToken_ = 0;
    cutscene.GetGameObject().SetActive(false);
    Ref<GameplayController> self = this;
    level::InsideScreenFade([self] {
        GameplayController* controller = self.Get();
        if (controller == nullptr) return;
        controller->ActivatePlayer();
        level::SetShown(controller->currentLevelRef.levelItems, true);
    });
}

// Reached directly when the level has no start cutscene, otherwise from the fade after it. Only a
// level with a cutscene position has to bring her back to the spawn point, since otherwise she was
// never moved from it.
void GameplayController::ActivatePlayer() {
    GameObject* player = spawnedPlayer.Get();
    if (player && currentLevelRef.startCutscenePosition) {
        player->SetActive(false);
        level::PlaceAt(player, currentLevelRef.spawnPosition);
    }
    if (player) player->SetActive(true);
    level::SetShown(canvas, true);
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(true);
    ShowObjective();
}

void GameplayController::ShowObjective() {
    level::SetShown(ObjectiveScreen, true);
    // Both labels type the same text at the same time, over 3 and 2 seconds, and an unset label is
    // skipped.
    for (auto [label, seconds] :
         {std::pair{ObjectiveText.Get(), 3.0f}, std::pair{ObjectiveText_2.Get(), 2.0f}}) {
        if (label == nullptr) continue;
        // The typing tween keeps the old text until its first character, so it starts empty.
        label->text.clear();
        TweenManager::TypeText(label, currentLevelRef.levelObjText, seconds, true)
            .SetEase(Ease::Linear);
    }
    if (AudioSource* sfx = typingSfx.Get()) sfx->Play();
    // Matches the longer of the two typing times, so the sound lasts until the last character. If
    // HideObjective has stopped it earlier, this later call merely stops it again.
    Invoke([this] { StopTyping(); }, 3.0f);
}

void GameplayController::StopTyping() {
    if (AudioSource* sfx = typingSfx.Get()) sfx->Stop();
}

void GameplayController::HideObjective() {
    Time::SetTimeScale(1);
    StopTyping();
    level::SetShown(ObjectiveScreen, false);
    if (Text* label = ObjectiveText.Get()) {
        // A typing tween still running would write the objective back into the label.
        TweenManager::Kill(label);
        label->text.clear();
    }
}
}  // namespace game

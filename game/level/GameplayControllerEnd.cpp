// The level controller's level end: completion with its finish cutscene, the finish poses and
// the seat routine, the level-complete screen with the rewards and the progression, and
// failure.
#include <algorithm>

#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"
#include "game/services/DelayedCounter.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/state/Helper.h"

namespace game {

// ---- What the end looks at ----

std::string GameplayController::LevelEventName(std::string_view suffix) const {
    // currentLvl counts from zero, so index 2 yields "_level_3" after the mode name. LogIgnoredEnd
    // passes an empty suffix to get the bare level name for its message.
    return ModeNameLower(GameManager::Instance().currentGameMode) + "_level_" +
           std::to_string(currentLvl + 1) + std::string(suffix);
}

// Zero is a real dress index, so only a negative swappedInDress means that nothing was swapped in.
// With -1 and a selectedPlayerIndex of 4 the result is 4; with 0 swapped in, it is 0.
int GameplayController::WornDress() const {
    return swappedInDress >= 0 ? swappedInDress : GameManager::Instance().selectedPlayerIndex;
}

// Each cutscene stands in for the other, so the result is empty only when the level has neither,
// the case CompletionRoutine sorts out before it starts any fade. The choice is worked out afresh
// at each call, so the dress worn at that moment decides.
Ref<CutscenePlayer> GameplayController::ChosenFinishCutscene() const {
    const LevelInfo& level = currentLevelRef;
    // The dress she wears, which a dress offer may have changed without touching the session.
    const bool wantsOtherDress = level.showDressChangePanel && WornDress() != level.dressToEquip;
    // With dressToEquip 2 and dress 1 worn, the alternative is taken if there is one. The same
    // branch serves a level that has only an alternative, whatever she wears.
    if ((wantsOtherDress || !level.finishCutscene) && level.alternativeFinishCutscene)
        return level.alternativeFinishCutscene;
    return level.finishCutscene;
}

// Both ways of ending a level report here when they are refused. LevelComplete gets here only
// after a win or a failure, while LevelFailed needs the Playing state and so can also reach the
// last wording.
void GameplayController::LogIgnoredEnd(std::string_view call) const {
    const GameState state = GameManager::Instance().currentGameState;
    const char* why = state == GameState::Won      ? "has already been won"
                      : state == GameState::Failed ? "has already failed"
                                                   : "is not being played";
    Log::Info("GameplayController: " + std::string(call) + " ignored: " + LevelEventName("") + " " +
              why);
}

// ---- Completion ----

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
    // The cutscene state is entered at once, without waiting for callDelay or for the fades in
    // CompletionRoutine, which set the same flag again later.
    if (GameObject* player = spawnedPlayer.Get())
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
            controller->IsInCutscene = true;
    if (Animator* anim = playerAnim.Get()) anim->Play("idle 1");
    FirebaseManager::LogEvent(LevelEventName("_completed"));
}

// Plays the sound, waits out the delay, then takes one of two ways to the level-complete screen:
// directly, or through the finish cutscene. On the second way this routine does not open the
// screen itself; the cutscene's stopped event does, through OnFinishCutsceneComplete.
Routine GameplayController::CompletionRoutine(float callDelay) {
    if (AudioSource* sfx = levelCompleteSfx.Get()) sfx->Play();
    if (callDelay > 0) co_await WaitForSeconds(callDelay);
    // Without any finish cutscene no stopped event would ever come, so the screen has to be opened
    // from here.
    if (!currentLevelRef.finishCutscene && !currentLevelRef.alternativeFinishCutscene) {
        ShowLevelCompleteScreen();
        co_return;
    }
    // The fade may run its action after this controller is gone, for instance once another scene
    // has loaded. The lambdas therefore hold a Ref and look the controller up again instead of
    // capturing the bare pointer.
    Ref<GameplayController> self = this;
    // The cutscene is shown before the character is moved into it: both run at the dark
    // moment of their fades, in the order the fades were started.
    level::InsideScreenFade([self] {
        if (GameplayController* controller = self.Get())
            if (CutscenePlayer* cutscene = controller->ChosenFinishCutscene().Get())
                cutscene->GetGameObject().SetActive(true);
    });
    level::SetShown(currentLevelRef.levelItems, false);
    // The level-complete screen needs this canvas again, so ShowLevelCompleteScreen turns it back
    // on.
    level::SetShown(canvas, false);
    if (Camera* camera = playerCamera.Get()) camera->GetGameObject().SetActive(false);
    level::InsideScreenFade([self] {
        if (GameplayController* controller = self.Get()) controller->RepositionPlayerForCutscene();
    });
    co_await WaitForSeconds(3.0f);
    if (GameObject* player = spawnedPlayer.Get())
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true))
            controller->IsInCutscene = true;
}

// Runs inside the second fade of CompletionRoutine. It stills the character and moves her to her
// mark, starts the chosen cutscene, and in career mode gives her the pose that belongs to the
// level. A missing player does not stop the cutscene from playing, since the end of the level
// depends on it.
void GameplayController::RepositionPlayerForCutscene() {
    GameObject* player = spawnedPlayer.Get();
    if (player) {
        if (auto* controller = player->GetComponentInChildren<ThirdPersonController>(true)) {
            controller->IsInCutscene = true;
            // Input left over from play is cleared, so that a direction or jump held at the moment
            // of completion is not kept in the controller during the cutscene.
            controller->movementInput = Vector2();
            controller->jumpInput = false;
            // The controller's own animator comes first; playerAnim is used only when that
            // reference is empty.
            Animator* anim = controller->animator ? controller->animator.Get() : playerAnim.Get();
            if (anim) anim->CrossFade("Idle", 0);
        }
        level::PlaceAt(player, currentLevelRef.finishCutscenePosition);
    }

    if (CutscenePlayer* cutscene = ChosenFinishCutscene().Get()) {
        Ref<GameplayController> self = this;
        // The handler is added before Play, so even a cutscene that stops immediately is noticed.
        // The token is kept because OnFinishCutsceneComplete needs it to remove the handler.
        finishCutsceneToken_ = cutscene->stopped.Add([self](CutscenePlayer& stoppedCutscene) {
            if (GameplayController* controller = self.Get())
                controller->OnFinishCutsceneComplete(stoppedCutscene);
        });
        cutscene->Play();
    }

    // Other modes keep the idle pose set above. In career mode the pose played below replaces it.
    if (GameManager::Instance().currentGameMode != GameMode::CAREER) return;
    Animator* anim = playerAnim.Get();
    if (currentLvl == 2 && player) {
        if (auto* customizer = player->GetComponentInChildren<CharacterCustomizer>(true))
            level::SetShown(customizer->mic, true);
    }
    if (anim == nullptr) return;
    // The cases are zero-based level indexes: case 2 is the third level, the same one that shows
    // the microphone above. A level without its own case gets the talking animation.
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
    // The handler is removed on its first call, so a later stop of the same cutscene cannot open
    // the screen and pay the rewards a second time.
    cutscene.stopped.Remove(finishCutsceneToken_);
    finishCutsceneToken_ = 0;
    // The seat level has one more scene before its screen. SeatRoutine then does the hiding and
    // the showing itself, so this path must return here.
    if (currentLvl == SeatLevelIndex) {
        StartCoroutine(SeatRoutine());
        return;
    }
    HideFinishCutscenes();
    ShowLevelCompleteScreen();
}

// Seats the character during a fade, leaves three seconds for the fade and the pose, and then ends
// the level just as OnFinishCutsceneComplete does for the other levels. The finish cutscene stays
// shown until that wait is over.
Routine GameplayController::SeatRoutine() {
    Ref<GameplayController> self = this;
    level::InsideScreenFade([self] {
        GameplayController* controller = self.Get();
        if (controller == nullptr) return;
        GameObject* player = controller->spawnedPlayer.Get();
        if (player == nullptr) return;
        if (auto* character = player->GetComponentInChildren<ThirdPersonController>(true))
            character->IsInCutscene = true;
        level::PlaceAt(player, controller->sitPos);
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

// Opens the screen, unlocks levels, pays the rewards and saves. The rewards are added at every
// call, so it must run once per win; the state check in LevelComplete and the removed cutscene
// handler keep it to that.
void GameplayController::ShowLevelCompleteScreen() {
    level::SetShown(canvas, true);
    level::SetShown(levelCompleteScreen, true);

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
        // The index is zero-based while the unlocked value is a count, hence the 2: one to turn
        // the index into a count and one for the following level. Finishing index 4 with 3 open
        // gives max(3, 6) = 6; replaying index 0 gives max(3, 2) = 3.
        int next = session.selectedLevelIndex;
        AddToCounter(next, 2);
        *unlocked = std::max(*unlocked, next);
    }

    // After the last level there is nothing for the Next button to open. Career and high-school
    // modes offer the next-mode button in its place.
    if (currentLvl == static_cast<int>(levels.size()) - 1) {
        if (GameObject* next = Helper::FindChild(levelCompleteScreen.Get(), "Next"))
            next->SetActive(false);
        if (session.currentGameMode == GameMode::CAREER ||
            session.currentGameMode == GameMode::HIGHSCHOOL)
            level::SetShown(nextModBtn, true);
    }
    if (Text* gems = gemsTextOnlevelComplete.Get())
        gems->text = std::to_string(currentLevelRef.gemsReward);
    // The counter only displays the coins. The balance is changed separately below, so a screen
    // without a counter still pays the reward.
    if (GameObject* screen = levelCompleteScreen.Get()) {
        if (auto* counter = screen->GetComponentInChildren<DelayedCounter>(true))
            counter->StartCounting(1, currentLevelRef.coinsReward);
        else
            Log::Error("GameplayController: the level-complete screen has no DelayedCounter");
    }

    AddToCounter(data.gameData.coins, currentLevelRef.coinsReward);
    AddToCounter(data.gameData.gems, currentLevelRef.gemsReward);
    // One save covers the unlocked levels, the coins and the gems, so it has to come after all
    // three changes. ShowCoins follows to put the new balances on the labels.
    data.SaveProgress();
    ShowCoins();
    level::ShowMainMenuMrec();
    if (SoundController::instance) SoundController::instance->PlayWinSound();
}

// ---- Failure ----

void GameplayController::LevelFailed(float callDelay, int reasonIndex) {
    GameManager& session = GameManager::Instance();
    // Stricter than LevelComplete: a failure counts only while the level is being played, so a
    // late one cannot overturn a win or be logged twice.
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
    // Time is stopped only after the delay, so the game keeps moving during callDelay.
    // LoadSceneRoutine sets the scale back to 1 when the player leaves this screen.
    Time::SetTimeScale(0);
    level::SetShown(levelFailedScreen, true);
    if (GameObject* reasonObject = Helper::FindChild(levelFailedScreen.Get(), "LevelFailReason")) {
        if (auto* label = reasonObject->GetComponent<Text>()) {
            // Valid indexes run from 0 to size - 1. With three reasons, both 3 and -1 are logged
            // and the label is emptied, so it does not show a text unrelated to this failure.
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
    level::ShowMainMenuMrec();
    if (AdLoadingNotifier* notifier = level::ExistingService<AdLoadingNotifier>())
        notifier->ShowAdLoadingPanelWithAd(1.5f, true);
}
}  // namespace game

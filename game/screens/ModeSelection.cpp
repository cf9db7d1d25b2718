// The mode-selection screen: locks from the save data, the one-choice mode toggles, and the
// moves on and back.
#include "game/screens/ModeSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"

namespace game {
namespace {

// Entering the screen runs a fixed chain: the locks are recomputed from the save, drawn, used to
// check the session's mode, and last the toggles are set to match it. The choice itself lives in
// GameManager's currentGameMode; the toggles only mirror it, and ShowSelectedMode redraws them
// from it. SelectMode and KeepAnOpenMode write that field, while the Next and Back handlers start
// a coroutine for the scene change and then play a sound.
void PlayModeClick() {
    if (SoundController* sound = SoundController::instance.Get())
        sound->VFXGameSound(sound->modClickSound);
}

}  // namespace

std::string ModeSelection::GetGameModeString(GameMode mode) {
    switch (mode) {
        case GameMode::CAREER:
            return "Career";
        case GameMode::HIGHSCHOOL:
            return "Highschool";
        default:
            return "";
    }
}

std::string ModeSelection::RequirementText(const ModeUnlockMechanism& requirement) {
    return "Requires to play " + std::to_string(requirement.value) + " Levels of <color=yellow>" +
           GetGameModeString(requirement.unlockAfterLevelsOf) + " Mode</color>";
}

void ModeSelection::OnEnable() {
    // The order matters: ShowLocks and KeepAnOpenMode both read the `isLocked` flags that
    // CheckLocks has just updated, and ShowSelectedMode comes last because KeepAnOpenMode may
    // still change the session's mode.
    CheckLocks();
    ShowLocks();
    UpdateAvailableCoins();
    KeepAnOpenMode();
    ShowSelectedMode();
}

void ModeSelection::Start() {
    PlayMenuMusic();
    ApplyMusicCap();
    RemoveMenuMrec();
    // A tap on the chosen toggle turns it off; it stays the choice, so it is shown on again.
    Ref<ModeSelection> self = this;
    for (const GameModeMeta& entry : gameModes)
        if (Toggle* toggle = entry.modeBtn.Get())
            toggle->onValueChanged.AddListener([self](bool on) {
                // Only the off event needs an answer. ShowSelectedMode sets the toggles without
                // notifying, so this listener does not trigger itself, and `self` is tested
                // because the event may arrive after the screen is gone.
                if (!on && self) self->ShowSelectedMode();
            });
}

void ModeSelection::CheckLocks() {
    const GameData& data = GameDataManager::Instance().gameData;
    for (GameModeMeta& entry : gameModes) {
        // The flag only ever goes from locked to open here, so an entry that is already open needs
        // no check.
        if (!entry.isLocked) continue;
        int unlocked = 0;
        // The count is taken from the mode named in the requirement, not from the entry's own
        // mode. With `value` 5, an open count of 5 keeps the lock (5 < 5 is false) and a count of
        // 6 clears it.
        switch (entry.modeUnlockMechanism.unlockAfterLevelsOf) {
            case GameMode::CAREER:
                unlocked = data.unlockedCareerModeLevels;
                break;
            case GameMode::HIGHSCHOOL:
                unlocked = data.unlockedHighSchoolLevels;
                break;
            default:
                // A mode without levels never opens another.
                continue;
        }
        // A fresh save has one level open per mode, so `value` below the open count means at
        // least `value` levels completed.
        if (entry.modeUnlockMechanism.value < unlocked) entry.isLocked = false;
    }
}

void ModeSelection::ShowLocks() {
    for (const GameModeMeta& entry : gameModes) {
        if (Toggle* toggle = entry.modeBtn.Get()) toggle->interactable = !entry.isLocked;
        if (GameObject* lock = entry.lockObj.Get()) lock->SetActive(entry.isLocked);
        // The text is written only for locked entries; an open entry's label keeps whatever it
        // already shows.
        if (entry.isLocked)
            if (Text* text = entry.descriptionText.Get())
                text->text = RequirementText(entry.modeUnlockMechanism);
    }
}

// Returns a pointer into `gameModes`, so it must not be kept across a change to that vector. If
// two entries share a mode, the first one is found.
ModeSelection::GameModeMeta* ModeSelection::EntryOf(GameMode mode) {
    for (GameModeMeta& entry : gameModes)
        if (entry.mode == mode) return &entry;
    return nullptr;
}

void ModeSelection::KeepAnOpenMode() {
    GameManager& session = GameManager::Instance();
    const GameModeMeta* current = EntryOf(session.currentGameMode);
    // An open mode is left alone, so the player's earlier choice survives coming back to the
    // screen.
    if (current != nullptr && !current->isLocked) return;
    const GameModeMeta* open = nullptr;
    for (const GameModeMeta& entry : gameModes)
        if (!entry.isLocked) {
            open = &entry;
            break;
        }
    // Only a mode without an entry is logged; a mode whose entry is merely locked is replaced
    // silently.
    if (current == nullptr)
        Log::Error("ModeSelection: the session's mode " +
                   std::to_string(static_cast<int>(session.currentGameMode)) +
                   " is not one of the screen's modes; " +
                   (open ? GetGameModeString(open->mode) + " is chosen instead"
                         : std::string("no mode is open to choose instead")));
    if (open != nullptr) session.currentGameMode = open->mode;
}

void ModeSelection::ShowSelectedMode() {
    const GameMode chosen = GameManager::Instance().currentGameMode;
    for (const GameModeMeta& entry : gameModes)
        if (Toggle* toggle = entry.modeBtn.Get())
            toggle->SetIsOnWithoutNotify(entry.mode == chosen);
}

void ModeSelection::SelectMode(int modeEnumIndex) {
    // The number is checked before the cast below, so no other value ever reaches the session as a
    // GameMode.
    if (modeEnumIndex != static_cast<int>(GameMode::CAREER) &&
        modeEnumIndex != static_cast<int>(GameMode::HIGHSCHOOL)) {
        Log::Error("ModeSelection: mode number " + std::to_string(modeEnumIndex) +
                   " has no levels; the mode stays " +
                   GetGameModeString(GameManager::Instance().currentGameMode));
        // The tap may already have flipped a toggle, so the toggles are set back to the mode that
        // stays.
        ShowSelectedMode();
        return;
    }
    GameManager::Instance().currentGameMode = static_cast<GameMode>(modeEnumIndex);
    ShowSelectedMode();
    PlayModeClick();
}

void ModeSelection::NextBtnClick() {
    StartCoroutine(ShowFakeLoading("PlayerSelection"));
    PlayModeClick();
}

void ModeSelection::BackBtnClick() {
    StartCoroutine(LoadScene(previousSceneName));
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}

void ModeSelection::UpdateAvailableCoins() {
    ShowSavedCurrency(availableCoins, availableGems);
}

}  // namespace game

// The mode-selection screen ("ModeSelection"): the player picks the game mode of the run of
// play. A mode may be locked until enough levels of another mode are completed; its toggle is
// then not interactable and shows a lock and the requirement. Next goes on to the wardrobe
// ("PlayerSelection") behind the shared fake loading; Back goes to `previousSceneName`.
//
// Locks are recomputed from the save data whenever the screen is enabled, from the authored
// `isLocked` of each entry; nothing is saved. The mode toggles work as one choice: the toggle of
// the session's mode is on, choosing another turns the first off, and tapping the one that is
// on leaves it on. A session mode that has no entry here, or whose entry is locked, is replaced
// by the first open entry's mode on entering, so Next never plays a locked mode.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/screens/MenuScreen.h"
#include "game/state/GameManager.h"

namespace game {

class ModeSelection : public MenuScreen {
public:
    // What opens a locked mode: `value` completed levels of mode `unlockAfterLevelsOf`.
    struct ModeUnlockMechanism {
        GameMode unlockAfterLevelsOf = GameMode::CAREER;
        int value = 0;
    };

    // One mode of the screen, in display order.
    struct GameModeMeta {
        // A label for the scene's author; the code does not show it.
        std::string name;
        // The mode the entry's toggle selects.
        GameMode mode = GameMode::CAREER;
        // Authored start state; cleared when the requirement is met.
        bool isLocked = false;
        ModeUnlockMechanism modeUnlockMechanism;
        Ref<Toggle> modeBtn;
        // The lock overlay, and the requirement text shown while locked.
        Ref<GameObject> lockObj;
        Ref<Text> descriptionText;
    };

    // Scene-authored; Next always loads "PlayerSelection".
    std::string nextSceneName;
    // The scene Back loads.
    std::string previousSceneName;
    std::vector<GameModeMeta> gameModes;
    Ref<Text> availableCoins;
    Ref<Text> availableGems;

    ModeSelection() : MenuScreen(3.0f, false) {}

    // Unlocks the entries whose requirement the save meets, shows each entry's lock and
    // requirement, refreshes the counters and shows the session's mode as the chosen one.
    void OnEnable() override;
    // Screen entry: the menu music, its cap, the MREC of the previous loading screen removed.
    void Start() override;

    // Makes mode number `modeEnumIndex` (0 CAREER, 1 HIGHSCHOOL) the session's mode, shows it
    // as the chosen toggle and plays the mode click. Any other number logs an error and keeps
    // the mode.
    void SelectMode(int modeEnumIndex);
    // On to the wardrobe behind the fake loading, then the mode click.
    void NextBtnClick();
    // Back to `previousSceneName` behind the real loading, then the button click.
    void BackBtnClick();
    // The saved coins and gems into the two labels.
    void UpdateAvailableCoins();
    // "Career", "Highschool", or "" for any other mode.
    static std::string GetGameModeString(GameMode mode);
    // "Requires to play <value> Levels of <color=yellow><mode> Mode</color>".
    static std::string RequirementText(const ModeUnlockMechanism& requirement);

private:
    // Clears `isLocked` of each locked entry whose requirement the save meets.
    void CheckLocks();
    // Each entry's toggle, lock overlay and requirement text as its lock says.
    void ShowLocks();
    // A session mode without an entry (logged as an error) or on a locked entry becomes the
    // first open entry's mode.
    void KeepAnOpenMode();
    // The toggle of the session's mode on and the others off, without notifying.
    void ShowSelectedMode();
    // The entry of `mode`, or null.
    GameModeMeta* EntryOf(GameMode mode);
};

}  // namespace game

// The level-selection screen ("LevelSelection"): one horizontally scrolling row of level buttons
// for the session's mode. Levels beyond the saved progress are locked; the furthest open level
// is marked as the current one and the row is scrolled to it at once. Tapping an open level puts
// its index into the session record and goes on to the gameplay scene behind the shared fake
// loading; Back goes to `previousSceneName`.
//
// Each level button is expected to have: child 0, whose first image (itself or a descendant)
// carries the face sprite; child 1, the lock icon; and a text label somewhere below the button
// for its caption "LEVEL n" (skipped when there is none). Locks are recomputed from the save
// each time the screen starts; nothing here writes the save. A saved count below 1 (a damaged
// save) is logged and taken as 1, so the first level stays playable; a mode without levels
// shows, and plays, the career row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/MenuScreen.h"

namespace game {

class LevelSelection : public MenuScreen {
public:
    // The gameplay scene, and the scene Back loads (scene-authored).
    std::string nextSceneName;
    std::string previousSceneName;
    // The two rows.
    Ref<GameObject> careerModeScroller;
    Ref<GameObject> highSchoolModeScroller;
    // One button per level of each mode, in level order.
    std::vector<Ref<Button>> levelButtons_CareerMode;
    std::vector<Ref<Button>> levelButtons_HighSchoolMode;
    // Levels beyond the unlocked count are locked.
    bool useLocks = true;
    Ref<Text> availableCoinsText;
    Ref<Text> availableGemsText;
    // The session mode's buttons and its saved unlocked-level count (set at start).
    std::vector<Ref<Button>> levelButtons;
    int unlockedLevels = 0;
    // Button faces: an open level, the current level, a locked level.
    std::shared_ptr<Texture> normal;
    std::shared_ptr<Texture> selected;
    std::shared_ptr<Texture> locked;

    LevelSelection() : MenuScreen(3.0f, false) {}

    // The fade from dark, the session mode's row, its buttons set up and the counters, then
    // the menu music, its cap and the previous loading screen's MREC removed.
    void Start() override;

    // The saved coins and gems into the two labels.
    void UpdateAvailableCoins();
    // Scrolls the first active scroll view of the scene at once to `target` (a level button):
    // its horizontal position becomes the button's index among its siblings divided by the
    // number of the content's children.
    void SnapToCurrentLevel(RectTransform* target);
    // Back to `previousSceneName` behind the real loading, then the button click.
    void BackBtnClick();

private:
    // Puts `levelIndex` (0-based) into the session, starts the fake loading of the gameplay
    // scene and plays the selection click.
    void PlayLevel(int levelIndex);
    // Locks, faces, captions and click actions of `levelButtons`; the current level is marked
    // and scrolled to.
    void SetUpButtons();
};

}  // namespace game

// The gameplay screen: one portrait canvas (720x1280 reference) with the heads-up display (coins,
// gems, timer, energy, super-speed energy, footsteps, crosshair, the door / pick-up / place
// buttons, the touch controls), its panels (objective, energy refill, step exchange, pause with
// the cross-promotion tile and the settings it opens, level complete, level failed, loading,
// dress offer) and the persistent rate-us dialog on a canvas of its own. WireGameplayScreen
// hands every element to the level controller and binds each button to its operation.
//
// Names the play-through bot and tests look for: "ObjectiveBacking" (the dark box behind the
// top bar's objective), "CloseObjective", "DoorButton", "PickupButton", "PlaceButton",
// "HairVideoButton", "EnergyRefillButton", "LevelComplete" (with "Next", "Replay", "MainMenu",
// "NextMode"), "LevelFailed" (with "LevelFailReason", "Replay", "Skip", "MainMenu"),
// "PauseButton", "PauseScreen" (with "Resume", "Settings", "Replay", "MainMenu"),
// "SettingsPanel" (content/prefabs/SettingsPanel.h), "WardrobeButton" and "SelectionTheme"
// (the in-level wardrobe, content/scenes/wardrobe/WardrobeScreen.h, with "DoneButton"), the
// lessons' "QuizPanel" and "DebatePanel" (QuizPanel.h, DebatePanel.h), and on the rate-us
// dialog "Star1" .. "Star5", "Submit", "Later".
#pragma once

#include <vector>

#include "content/scenes/gameplay/DebatePanel.h"
#include "content/scenes/gameplay/QuizPanel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

struct GameplayScreen {
    engine::Canvas* canvas = nullptr;
    // Everything of the play screen that is not a panel (the controller's gameplayCanvas).
    engine::GameObject* hud = nullptr;
    engine::GameObject* touchControls = nullptr;
    engine::Image* crossHair = nullptr;
    engine::Button* doorButton = nullptr;
    engine::Button* pickupButton = nullptr;
    engine::Button* placeButton = nullptr;
    engine::Button* hairVideoButton = nullptr;
    std::vector<engine::Text*> coins;
    std::vector<engine::Text*> gems;
    engine::Text* levelTimer = nullptr;
    engine::GameObject* objectiveScreen = nullptr;
    engine::Text* objectiveTitle = nullptr;
    engine::Text* objectiveText = nullptr;
    engine::Text* objectiveText2 = nullptr;
    engine::AudioSource* typingSfx = nullptr;
    engine::AudioSource* levelCompleteSfx = nullptr;
    engine::AudioSource* levelFailSfx = nullptr;
    engine::Image* energyBar = nullptr;
    engine::GameObject* energyFillPanel = nullptr;
    engine::GameObject* energyRefillButton = nullptr;
    engine::Image* speedEnergyBar = nullptr;
    engine::GameObject* superSpeedButton = nullptr;
    engine::GameObject* fillSpeedEnergyButton = nullptr;
    engine::Text* stepsCountText = nullptr;
    engine::Image* stepsCountFillBar = nullptr;
    engine::Button* convertBtn = nullptr;
    engine::Button* convertCountStep = nullptr;
    engine::GameObject* convertionPanel = nullptr;
    engine::GameObject* pauseScreen = nullptr;
    // Opened by the pause screen's Settings button.
    engine::GameObject* settingsPanel = nullptr;
    engine::GameObject* levelCompleteScreen = nullptr;
    engine::Text* gemsTextOnLevelComplete = nullptr;
    engine::GameObject* nextModButton = nullptr;
    engine::GameObject* levelFailedScreen = nullptr;
    engine::GameObject* loadingScreen = nullptr;
    engine::Image* loadingBarFg = nullptr;
    engine::Text* loadingPercentageText = nullptr;
    engine::GameObject* changeDressPanel = nullptr;
    // The in-level wardrobe: opened by the HUD's wardrobe button, closed by its back and Done.
    engine::GameObject* selectionTheme = nullptr;
    engine::Button* wardrobeButton = nullptr;
    engine::Button* wardrobeBack = nullptr;
    engine::Button* wardrobeDone = nullptr;
    // The lesson activities' panels, under the objective and the end screens.
    QuizPanel quiz;
    DebatePanel debate;
};

GameplayScreen BuildGameplayScreen();
// Fills the controller's screen fields and binds the buttons to its operations.
void WireGameplayScreen(game::GameplayController& controller, const GameplayScreen& screen);
// The rate-us dialog and its manager, on a canvas that survives scene loads (the first one built
// in a run stays; later copies remove themselves).
void BuildRateUsDialog();

}  // namespace content::gameplay

// The one function that builds a level of the gameplay scene from its definition (a level file,
// content/levels/LevelFile.h): the level's root ("CareerLevel1" ... "HighSchoolLevel3", by mode
// and number) holding its marks, cutscenes, scenery, people and doors, and its "LevelItems":
// the pickable items (tagged "Pickable"), their placement spots (tagged "Placement"), the
// trigger zones, the rewarded pickups and the lesson activity on its panel of the gameplay
// screen (QuizPanel.h, DebatePanel.h), each object under the name the file gives it. The root
// is built hidden; the level controller shows the level it plays.
#pragma once

#include "content/levels/LevelDefinition.h"
#include "content/scenes/gameplay/DebatePanel.h"
#include "content/scenes/gameplay/QuizPanel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/level/LevelInfo.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

// What of the gameplay scene a level is built into.
struct LevelScene {
    // The school's shared environment, whose switchable objects a level may show or hide.
    engine::GameObject* env = nullptr;
    // The button the rewarded pickups offer their video with.
    engine::Button* offerButton = nullptr;
    // The controller the cutscene poses and the toasts go through.
    engine::Ref<game::GameplayController> controller;
    // Where she sits after the finish of the seat level; its finish camera turns to it.
    engine::Transform* seat = nullptr;
    // The gameplay screen's panels the lesson activities are played on.
    QuizPanel quizPanel;
    DebatePanel debatePanel;
};

// Builds the level and returns its record for the controller's level list. The definition has
// passed the level file reader, so every look, name and number in it is usable.
game::LevelInfo BuildLevel(const LevelDefinition& level, const LevelScene& scene);

}  // namespace content::gameplay

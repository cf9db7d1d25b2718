// The levels of the gameplay scene: every level of the level list (content/levels/levels.json)
// built from its file by BuildLevel (LevelBuilder.h) into the level controller's lists, the
// seat of the seat routine and the career banner the controller shows in CAREER only.
#pragma once

#include "content/levels/LevelTable.h"
#include "content/scenes/gameplay/GameplayScreen.h"
#include "content/scenes/gameplay/School.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

// Builds every level of both modes into `controller` (careerModeLevels, highSchoolModeLevels,
// levelFailReasons, levelObject, sitPos) and writes the title of the session's selected level
// onto the objective panel.
void BuildLevels(game::GameplayController& controller, const LevelTable& table,
                 const School& school, const GameplayScreen& screen);

}  // namespace content::gameplay

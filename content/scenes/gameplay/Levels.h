// The levels of the gameplay scene: for each level a root object ("CareerLevel1" ...
// "HighSchoolLevel3") holding its spawn and cutscene positions, its cutscenes, its scenery and
// its "LevelItems" (the pickable items, tagged "Pickable", and the placement spots, tagged
// "Placement", each with a descriptive name), wired into the level controller's lists with the
// texts, rewards, timers and outfits of the level table.
//
// The level table's n-th entry of a mode describes the n-th level built here; the table may
// change texts and numbers, never what a level is made of.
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

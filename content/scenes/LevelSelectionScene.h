// "LevelSelection": the level-selection screen, with one row per mode and a button per level of
// that mode in the level table, so a level added to the table gets its button.
#pragma once

#include "content/levels/LevelTable.h"

namespace content {

// The scene with the levels of `levels`; BuildLevelSelectionScene() (BuildList.h) reads them
// from the content folder.
void BuildLevelSelectionScene(const LevelTable& levels);

}  // namespace content

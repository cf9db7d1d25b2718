// "ModeSelection": the mode-selection screen, built from the mode locks and the level table
// (each mode's card names its number of levels).
#pragma once

#include "content/levels/LevelTable.h"
#include "content/levels/ModeTable.h"

namespace content {

// The scene with those locks and levels; BuildModeSelectionScene() (BuildList.h) reads both
// from the content folder.
void BuildModeSelectionScene(const ModeTable& modes, const LevelTable& levels);

}  // namespace content

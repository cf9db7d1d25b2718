// Builds the science-lab flask puzzle of a level from its data: on the level's root, the stage
// "FlaskPuzzle" (at the bench, with its view camera) holding the ScienceLabPuzzle, the mixing
// beaker, the pour position and the flasks "Flask1", "Flask2", ... (each its look with the
// liquid in its colour, its pouring effect as its second child and its hint arrow), the
// puzzle's end wired to the level's completion.
#pragma once

#include "content/levels/FlaskPuzzleActivity.h"
#include "engine/core/Transform.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

void BuildFlaskPuzzle(engine::Transform* levelRoot, const FlaskPuzzleData& puzzle,
                      engine::Ref<game::GameplayController> level);

}  // namespace content::gameplay

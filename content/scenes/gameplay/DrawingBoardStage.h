// Builds the drawing board of a level from its data: on the level's root, the stage
// "DrawingStage" (at the easel, with its view camera) holding the board "DrawingBoard" (its
// look, the collider taps meet and the DrawingBoard3DBrush), the picture painted from the
// level's shapes on a quad over the paper, the brush in its paint, and the path its points mark
// on the picture; the drawing's end wired to the level's completion.
#pragma once

#include <memory>

#include "content/levels/DrawingBoardActivity.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

void BuildDrawingBoard(engine::Transform* levelRoot, const DrawingBoardData& drawing,
                       engine::Ref<game::GameplayController> level);

// The picture of `drawing` as a texture of `width` by `height` pixels.
std::shared_ptr<engine::Texture> PaintPicture(const DrawingBoardData& drawing, int width,
                                              int height);

}  // namespace content::gameplay

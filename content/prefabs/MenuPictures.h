// The painted pictures behind the menus: scenes of the school day drawn in code (the school in
// the morning, the classroom, the library, the schoolyard at sunset), portrait, for the main
// menu's slideshow and the other front-end screens' backdrops. Each is painted once and kept.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace content {

// The pictures in slideshow order.
const std::vector<std::shared_ptr<engine::Texture>>& MenuPictures();

}  // namespace content

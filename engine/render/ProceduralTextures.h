// Patterns drawn in code for materials (dress prints, floors, wallpaper): checks, stripes and
// polka dots. Each returns a new square texture of `size` pixels that repeats (so a
// material's textureScale tiles it) and has mipmaps (so it stays smooth in the distance).
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// `cells` squares along each side, alternating colours, colour `a` at the top-left.
std::shared_ptr<Texture> MakeCheckerTexture(Color a, Color b, int cells = 8, int size = 64);
// `stripes` stripes of `stripe` colour on `background`, each half of its period wide; vertical
// stripes run top to bottom.
std::shared_ptr<Texture> MakeStripesTexture(Color background, Color stripe, int stripes = 8,
                                            bool vertical = false, int size = 64);
// `dotsPerSide` x `dotsPerSide` round dots, one centred in each cell, with a radius of
// `radius` times the cell size (0 to 0.5).
std::shared_ptr<Texture> MakeDotsTexture(Color background, Color dot, int dotsPerSide = 6,
                                         float radius = 0.3f, int size = 64);

}  // namespace engine

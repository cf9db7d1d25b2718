// Scenes more than one benchmark builds.
#pragma once

namespace bench {

// Into the active scene: a camera, a light and 2,000 props of every primitive type in 100 rows
// of 20, a tenth of them textured and one in 25 see-through, all in view of a 720x1280 screen.
void BuildPropRows();

}  // namespace bench

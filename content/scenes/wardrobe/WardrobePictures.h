// The wardrobe's pictures drawn in code: a small picture of every item for its button (a dress
// swatch in the dress's own print, a face wearing each hairstyle, each pair of glasses) and the
// faces of the item buttons. Each is drawn once and kept. Locked items wear the menu kit's
// padlock (menukit::LockIcon).
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace content::wardrobe {

// Dress `dress` (0..7) as a little dress in its print; hairstyle `style` (0..9) on a smiling
// face; glasses `index` (0..8), 0 being "none" (a crossed-out circle). Unknown numbers draw
// item 0.
std::shared_ptr<engine::Texture> DressSwatch(int dress);
std::shared_ptr<engine::Texture> HairIcon(int style);
std::shared_ptr<engine::Texture> GlassesIcon(int index);
// The item button's face: white with a soft lilac rim, or, for the shown item, a light pink
// face with a thick pink rim.
std::shared_ptr<engine::Texture> ItemFace(bool selected);

}  // namespace content::wardrobe

// A small table of plain text on a dark box in the top-left corner of the screen, drawn over
// everything else: the frame-statistics panel (F3) uses it. It is not a widget: nothing can
// be tapped, and it needs no canvas.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine {

// Appends the box, the title line and the rows (a label, then its text in a second column
// lined up after the widest label) to `out`; nothing when the font cannot be loaded.
void AppendTextPanel(const std::string& title,
                     const std::vector<std::pair<std::string, std::string>>& rows, int screenWidth,
                     int screenHeight, DrawList2D& out);

}  // namespace engine

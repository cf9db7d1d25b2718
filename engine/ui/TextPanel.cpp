// The corner text panel: each cell laid out once, a translucent box around them all, then
// their glyphs.
#include "engine/ui/TextPanel.h"

#include <algorithm>

#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// Lays out the title and rows as cells placed relative to the panel's inner corner, measures them,
// then appends one box quad followed by a quad for each glyph. The box's size is known only once
// the cells are laid out, yet it has to go into the list ahead of the glyphs that stand on it.
struct Cell {
    TextLayout layout;
    float x = 0, y = 0;
};

// The right edge of the cell's ink, from its left.
float InkWidth(const TextLayout& layout) {
    // A glyph's bitmap can reach past the pen advances that layout.width sums, so the box is
    // fitted to whichever is further right.
    float right = layout.width;
    for (const LaidOutGlyph& g : layout.glyphs) right = std::max(right, g.rect.x + g.rect.width);
    return right;
}

}  // namespace

void AppendTextPanel(const std::string& title,
                     const std::vector<std::pair<std::string, std::string>>& rows, int screenWidth,
                     int screenHeight, DrawList2D& out) {
    TextLayoutSettings settings;
    // Readable on a phone-sized window and still inside a small one.
    settings.pixelSize = std::clamp(std::min(screenWidth, screenHeight) / 48, 10, 20);
    // Tags in the text are shown as typed.
    settings.richText = false;
    const float margin = 8, padding = 6, columnGap = settings.pixelSize * 0.8f;

    std::vector<Cell> cells;
    cells.push_back({TextLayout::Compute(title, settings), 0, 0});
    const float lineHeight = cells.back().layout.lineHeight;
    // Compute leaves the line height at 0 when there is no font; leaving here appends nothing, not
    // even an empty box.
    if (lineHeight <= 0) return;
    // The widest label has to be known before any second-column cell can be placed.
    float labelWidth = 0;
    for (const auto& row : rows)
        labelWidth = std::max(labelWidth, InkWidth(TextLayout::Compute(row.first, settings)));
    // Starts below the title and ends as the block's full height: three rows of 20-pixel lines end
    // at 80.
    float y = lineHeight;
    for (const auto& [label, text] : rows) {
        cells.push_back({TextLayout::Compute(label, settings), 0, y});
        cells.push_back({TextLayout::Compute(text, settings), labelWidth + columnGap, y});
        y += lineHeight;
    }
    float width = 0;
    for (const Cell& c : cells) width = std::max(width, c.x + InkWidth(c.layout));

    Quad2D box;
    box.rect = {margin, margin, width + 2 * padding, y + 2 * padding};
    box.color = {0, 0, 0, 0.7f};
    out.quads.push_back(box);
    const float left = margin + padding, top = margin + padding;
    for (const Cell& c : cells)
        for (const LaidOutGlyph& g : c.layout.glyphs) {
            Quad2D q;
            q.rect = {left + c.x + g.rect.x, top + c.y + g.rect.y, g.rect.width, g.rect.height};
            q.uv = g.uv;
            q.texture = g.texture;
            q.alphaFromTexture = true;
            q.color = {1, 1, 0.85f, 1};
            out.quads.push_back(q);
        }
}

}  // namespace engine

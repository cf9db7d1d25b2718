// Lays a label's text out in pixels: rich-text styling, glyphs from the font atlases, line
// breaks at '\n' and at spaces where a line would pass the width (a word is cut only when it is
// wider than a line of its own), and each line placed by the horizontal part of the alignment.
// Positions are relative to the top-left corner of the text block, y down, at the atlas pixel size;
// the caller adds the vertical alignment (it knows the rect's height) and maps the block to the
// screen. Deterministic, CPU only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct TextLayoutSettings {
    int pixelSize = 14;
    FontStyle style = FontStyle::Normal;
    bool richText = true;
    // Wrap width in pixels; 0 or less never wraps, and aligns lines to the widest one.
    float maxWidth = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    // How many characters (code points, tags not counted) are drawn; negative: all. The others
    // are laid out but left out of `glyphs` and `lines`, so a text being typed breaks its lines
    // where the whole text will and keeps the whole text's size.
    int visibleCharacters = -1;
};

struct LaidOutGlyph {
    Rect rect;  // pixels from the block's top-left, y down
    Rect uv;
    std::shared_ptr<Texture> texture;
    bool hasColor = false;  // false: drawn in the label's colour
    Color color;            // the colour tag's colour when hasColor
    uint32_t codepoint = 0;
    int line = 0;
};

struct TextLayout {
    // One per drawn character, in reading order (spaces and line breaks draw nothing).
    std::vector<LaidOutGlyph> glyphs;
    // The visible characters of each line as UTF-8, tags removed, trailing spaces dropped.
    std::vector<std::string> lines;
    float width = 0;   // the widest line
    float height = 0;  // lines times the line height
    float lineHeight = 0;

    static TextLayout Compute(std::string_view text, const TextLayoutSettings& settings);
};

// A label's layout of the last frame and what it was made from.
struct TextLayoutCache {
    std::string text;
    std::string typingTarget;
    TextLayoutSettings settings;
    TextLayout layout;
};

// A label's preferred size as last asked for, and the text and settings it was worked out from.
struct TextSizeCache {
    std::string text;
    TextLayoutSettings settings;
    Vector2 size;
};

// The UI system's way to a Text's cached layout: laid out again only when the text, its
// settings or the pixel size and width the canvas gives it changed. While the label's text is
// the first characters of its `typingTarget`, the target is laid out with only those shown.
struct TextLayoutAccess {
    static const TextLayout& LayoutFor(Text& label, int pixelSize, float maxWidth);
    // The size `label` takes at its own font size within `maxWidth` canvas units (the whole
    // text's while it is being typed; zero while empty), for a box fitted around a label. Worked
    // out again only when the text, its settings or the width changed.
    static Vector2 PreferredSize(const Text& label, float maxWidth);
};

}  // namespace engine

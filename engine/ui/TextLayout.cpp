// Line breaking and glyph placement of labels, and the per-label layout cache.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0xa0;
}

struct Shaper {
    FontAtlas* regular = nullptr;
    FontAtlas* bold = nullptr;
    FontAtlas* Face(const StyledChar& c) const { return c.bold && bold ? bold : regular; }
    // The pen advance of `c` after `prev` on the same line (null: first on the line).
    float Advance(const StyledChar* prev, const StyledChar& c) const {
        FontAtlas* face = Face(c);
        float kern = 0;
        if (prev != nullptr && Face(*prev) == face)
            kern = face->Kerning(prev->codepoint, c.codepoint);
        return face->Glyph(c.codepoint).advance + kern;
    }
};

bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.pixelSize == b.pixelSize && a.style == b.style && a.richText == b.richText &&
           a.maxWidth == b.maxWidth && a.alignment == b.alignment && a.lineSpacing == b.lineSpacing;
}

}  // namespace

TextLayout TextLayout::Compute(std::string_view text, const TextLayoutSettings& settings) {
    TextLayout out;
    Shaper shaper;
    const bool boldLabel = settings.style == FontStyle::Bold;
    shaper.regular =
        FontAtlas::Get(boldLabel ? FontStyle::Bold : FontStyle::Normal, settings.pixelSize);
    shaper.bold = FontAtlas::Get(FontStyle::Bold, settings.pixelSize);
    if (shaper.regular == nullptr) return out;

    std::vector<StyledChar> chars = RichText::Parse(text, settings.richText);
    const float maxWidth = settings.maxWidth;

    // Greedy line breaking: a line ends at '\n', or before a character that would pass the
    // width, at the last space on the line if there is one, else between two characters.
    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    size_t lineStart = 0;
    size_t lastSpace = SIZE_MAX;
    bool hasInk = false;
    float pen = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        if (c.codepoint == '\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastSpace = SIZE_MAX;
            hasInk = false;
            pen = 0;
            continue;
        }
        const StyledChar* prev = i > lineStart ? &chars[i - 1] : nullptr;
        float advance = shaper.Advance(prev, c);
        if (IsSpace(c.codepoint)) {
            lastSpace = i;
            pen += advance;
            continue;
        }
        if (maxWidth > 0 && hasInk && pen + advance > maxWidth + 0.01f) {
            if (lastSpace != SIZE_MAX) {
                lines.push_back({lineStart, lastSpace});
                lineStart = lastSpace + 1;
            } else {
                lines.push_back({lineStart, i});
                lineStart = i;
            }
            lastSpace = SIZE_MAX;
            pen = 0;
            for (size_t k = lineStart; k < i; ++k)
                pen += shaper.Advance(k > lineStart ? &chars[k - 1] : nullptr, chars[k]);
            advance = shaper.Advance(i > lineStart ? &chars[i - 1] : nullptr, c);
        }
        hasInk = true;
        pen += advance;
    }
    lines.push_back({lineStart, chars.size()});

    // Trailing spaces neither count toward a line's width nor show in its text.
    std::vector<float> widths(lines.size(), 0.0f);
    for (size_t l = 0; l < lines.size(); ++l) {
        Line& line = lines[l];
        while (line.end > line.begin && IsSpace(chars[line.end - 1].codepoint)) --line.end;
        float w = 0;
        for (size_t k = line.begin; k < line.end; ++k)
            w += shaper.Advance(k > line.begin ? &chars[k - 1] : nullptr, chars[k]);
        widths[l] = w;
        out.width = std::max(out.width, w);
    }

    const FontAtlas& metrics = *shaper.regular;
    out.lineHeight =
        (metrics.Ascent() - metrics.Descent() + metrics.LineGap()) * settings.lineSpacing;
    out.height = out.lineHeight * static_cast<float>(lines.size());
    const float avail = maxWidth > 0 ? maxWidth : out.width;
    const int column = static_cast<int>(settings.alignment) % 3;

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        std::string& lineText = out.lines.emplace_back();
        float x = 0;
        if (column == 1) x = std::round((avail - widths[l]) * 0.5f);
        if (column == 2) x = std::round(avail - widths[l]);
        const float baseline =
            std::round(out.lineHeight * static_cast<float>(l) + metrics.Ascent());
        float penX = x;
        for (size_t k = line.begin; k < line.end; ++k) {
            const StyledChar& c = chars[k];
            RichText::AppendUtf8(lineText, c.codepoint);
            const StyledChar* prev = k > line.begin ? &chars[k - 1] : nullptr;
            FontAtlas* face = shaper.Face(c);
            if (prev != nullptr && shaper.Face(*prev) == face)
                penX += face->Kerning(prev->codepoint, c.codepoint);
            const GlyphInfo& g = face->Glyph(c.codepoint);
            if (g.page >= 0) {
                LaidOutGlyph glyph;
                glyph.rect = {std::round(penX) + static_cast<float>(g.offsetX),
                              baseline + static_cast<float>(g.offsetY), static_cast<float>(g.width),
                              static_cast<float>(g.height)};
                const float inv = 1.0f / static_cast<float>(face->PageSize());
                glyph.uv = {g.x * inv, g.y * inv, g.width * inv, g.height * inv};
                glyph.texture = face->Page(g.page);
                glyph.hasColor = c.hasColor;
                glyph.color = c.color;
                glyph.codepoint = c.codepoint;
                glyph.line = static_cast<int>(l);
                out.glyphs.push_back(std::move(glyph));
            }
            penX += g.advance;
        }
    }
    return out;
}

const TextLayout& TextLayoutAccess::LayoutFor(Text& label, int pixelSize, float maxWidth) {
    TextLayoutSettings settings;
    settings.pixelSize = pixelSize;
    settings.style = label.fontStyle;
    settings.richText = label.richText;
    settings.maxWidth = maxWidth;
    settings.alignment = label.alignment;
    settings.lineSpacing = label.lineSpacing;
    std::shared_ptr<TextLayoutCache>& cache = label.layoutCache_;
    if (!cache)
        cache = std::make_shared<TextLayoutCache>();
    else if (cache->text == label.text && SameSettings(cache->settings, settings))
        return cache->layout;
    cache->text = label.text;
    cache->settings = settings;
    cache->layout = TextLayout::Compute(label.text, settings);
    return cache->layout;
}

}  // namespace engine

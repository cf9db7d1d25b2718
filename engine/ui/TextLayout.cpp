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
           a.maxWidth == b.maxWidth && a.alignment == b.alignment &&
           a.lineSpacing == b.lineSpacing && a.visibleCharacters == b.visibleCharacters;
}

bool SameStyle(const StyledChar& a, const StyledChar& b) {
    return a.codepoint == b.codepoint && a.bold == b.bold && a.hasColor == b.hasColor &&
           (!a.hasColor || a.color == b.color);
}

// How many characters of `target` `text` shows when it is their beginning (-1 when not).
int RevealedPart(std::string_view text, std::string_view target, bool richText) {
    const std::vector<StyledChar> shown = RichText::Parse(text, richText);
    const std::vector<StyledChar> whole = RichText::Parse(target, richText);
    if (shown.size() > whole.size()) return -1;
    for (size_t i = 0; i < shown.size(); ++i)
        if (!SameStyle(shown[i], whole[i])) return -1;
    return static_cast<int>(shown.size());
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
    // width: at the last space after the line's first word if there is one, so a word that fits
    // on a line of its own is never cut; else, when only spaces stand before the word, those
    // spaces are dropped instead of making a blank line; else (a word wider than the line)
    // between two characters.
    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    size_t lineStart = 0;
    size_t lastSpace = SIZE_MAX;  // the last space after ink on this line
    size_t inkStart = SIZE_MAX;   // the line's first character that is not a space
    float pen = 0;
    auto penFrom = [&](size_t begin, size_t end) {
        float w = 0;
        for (size_t k = begin; k < end; ++k)
            w += shaper.Advance(k > begin ? &chars[k - 1] : nullptr, chars[k]);
        return w;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        if (c.codepoint == '\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastSpace = SIZE_MAX;
            inkStart = SIZE_MAX;
            pen = 0;
            continue;
        }
        const StyledChar* prev = i > lineStart ? &chars[i - 1] : nullptr;
        float advance = shaper.Advance(prev, c);
        if (IsSpace(c.codepoint)) {
            if (inkStart != SIZE_MAX) lastSpace = i;
            pen += advance;
            continue;
        }
        if (maxWidth > 0 && i > lineStart && pen + advance > maxWidth + 0.01f) {
            const size_t wordStart = inkStart != SIZE_MAX ? inkStart : i;
            if (lastSpace != SIZE_MAX) {
                lines.push_back({lineStart, lastSpace});
                lineStart = lastSpace + 1;
            } else if (wordStart > lineStart) {
                lineStart = wordStart;  // leading spaces: dropped, no blank line
            }
            pen = penFrom(lineStart, i);
            advance = shaper.Advance(i > lineStart ? &chars[i - 1] : nullptr, c);
            if (i > lineStart && pen + advance > maxWidth + 0.01f) {  // wider than a line
                lines.push_back({lineStart, i});
                lineStart = i;
                pen = 0;
                advance = shaper.Advance(nullptr, c);
            }
            lastSpace = SIZE_MAX;
            inkStart = lineStart;
        }
        if (inkStart == SIZE_MAX) inkStart = i;
        pen += advance;
    }
    lines.push_back({lineStart, chars.size()});

    // Trailing spaces neither count toward a line's width nor show in its text.
    std::vector<float> widths(lines.size(), 0.0f);
    for (size_t l = 0; l < lines.size(); ++l) {
        Line& line = lines[l];
        while (line.end > line.begin && IsSpace(chars[line.end - 1].codepoint)) --line.end;
        widths[l] = penFrom(line.begin, line.end);
        out.width = std::max(out.width, widths[l]);
    }

    const FontAtlas& metrics = *shaper.regular;
    out.lineHeight =
        (metrics.Ascent() - metrics.Descent() + metrics.LineGap()) * settings.lineSpacing;
    out.height = out.lineHeight * static_cast<float>(lines.size());
    const float avail = maxWidth > 0 ? maxWidth : out.width;
    const int column = static_cast<int>(settings.alignment) % 3;
    // A partly revealed text keeps the whole text's lines, size and alignment; only the
    // characters not yet revealed are left out.
    const size_t shown =
        settings.visibleCharacters < 0
            ? chars.size()
            : std::min(chars.size(), static_cast<size_t>(settings.visibleCharacters));

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        if (l > 0 && line.begin >= shown) break;
        std::string& lineText = out.lines.emplace_back();
        float x = 0;
        if (column == 1) x = std::round((avail - widths[l]) * 0.5f);
        if (column == 2) x = std::round(avail - widths[l]);
        const float baseline =
            std::round(out.lineHeight * static_cast<float>(l) + metrics.Ascent());
        float penX = x;
        for (size_t k = line.begin; k < std::min(line.end, shown); ++k) {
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

namespace {

TextLayoutSettings SettingsFor(const Text& label, int pixelSize, float maxWidth) {
    TextLayoutSettings settings;
    settings.pixelSize = pixelSize;
    settings.style = label.fontStyle;
    settings.richText = label.richText;
    settings.maxWidth = maxWidth;
    settings.alignment = label.alignment;
    settings.lineSpacing = label.lineSpacing;
    return settings;
}

// The label laid out: its typing target with only the typed characters shown while its text
// is the target's beginning, else its text.
TextLayout Lay(const Text& label, const TextLayoutSettings& settings) {
    const int revealed = label.typingTarget.empty() || label.typingTarget == label.text
                             ? -1
                             : RevealedPart(label.text, label.typingTarget, label.richText);
    if (revealed < 0) return TextLayout::Compute(label.text, settings);
    TextLayoutSettings partial = settings;
    partial.visibleCharacters = revealed;
    return TextLayout::Compute(label.typingTarget, partial);
}

}  // namespace

const TextLayout& TextLayoutAccess::LayoutFor(Text& label, int pixelSize, float maxWidth) {
    const TextLayoutSettings settings = SettingsFor(label, pixelSize, maxWidth);
    std::shared_ptr<TextLayoutCache>& cache = label.layoutCache_;
    if (!cache)
        cache = std::make_shared<TextLayoutCache>();
    else if (cache->text == label.text && cache->typingTarget == label.typingTarget &&
             SameSettings(cache->settings, settings))
        return cache->layout;
    cache->text = label.text;
    cache->typingTarget = label.typingTarget;
    cache->settings = settings;
    cache->layout = Lay(label, settings);
    return cache->layout;
}

Vector2 TextLayoutAccess::PreferredSize(const Text& label, float maxWidth) {
    if (label.text.empty()) return {0, 0};
    const TextLayoutSettings settings = SettingsFor(label, label.fontSize, maxWidth);
    // While the label is being typed its size is its whole target's, so a typing effect does
    // not make it be worked out again at every character.
    const bool typing = !label.typingTarget.empty() && label.typingTarget != label.text &&
                        RevealedPart(label.text, label.typingTarget, label.richText) >= 0;
    const std::string& shaped = typing ? label.typingTarget : label.text;
    std::shared_ptr<TextSizeCache>& cache = label.sizeCache_;
    if (!cache)
        cache = std::make_shared<TextSizeCache>();
    else if (cache->text == shaped && SameSettings(cache->settings, settings))
        return cache->size;
    const TextLayout layout = TextLayout::Compute(shaped, settings);
    cache->text = shaped;
    cache->settings = settings;
    cache->size = {layout.width, layout.height};
    return cache->size;
}

}  // namespace engine

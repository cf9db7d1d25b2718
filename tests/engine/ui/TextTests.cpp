// Text: rich-text tags style exactly their spans and malformed ones show as written; lines
// break at spaces within the width and cut only a word wider than a line; a typed text is laid
// out as the finished one; alignment places the block; glyph quads carry the atlas
// and the span colours; a missing font is an error line and an empty label, not a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

const Color Yellow{1, 1, 0, 1};
const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};

// One letter per character: '.' plain, 'y' yellow, 'r' red, 'g' green; upper case when bold.
std::string StyleCode(const StyledChar& c) {
    char code = '.';
    if (c.hasColor) {
        if (c.color == Yellow)
            code = 'y';
        else if (c.color == Red)
            code = 'r';
        else if (c.color == Green)
            code = 'g';
        else
            code = '?';
    }
    if (c.bold) code = code == '.' ? 'B' : static_cast<char>(code - 'a' + 'A');
    return std::string(1, code);
}

}  // namespace

TEST(RichTextTest, TagsStyleExactlyTheirSpansAndMalformedTagsStayText) {
    // Null styles: every character plain.
    struct Case {
        const char* input;
        const char* visible;
        const char* styles;
    };
    const Case cases[] = {
        {"A<color=yellow>BC</color>D", "ABCD", ".yy."},
        {"<b>x</b>y", "xy", "B."},
        {"<color=red>a<color=#00FF00>b</color>c</color>", "abc", "rgr"},
        {"<color=\"red\"><b>a</b></color>b", "ab", "R."},
        {"<color=nope>X</color>", "<color=nope>X</color>", nullptr},
        {"<b>unclosed", "<b>unclosed", nullptr},
        {"a</b>", "a</b>", nullptr},
        {"<b>x<color=red>y</b>z</color>", "<b>xy</b>z", "....rrrrrr"},
        {"<color=#12345>q</color>", "<color=#12345>q</color>", nullptr},
        {"1 < 2 > 0", "1 < 2 > 0", nullptr},
        {"<i>x</i>", "<i>x</i>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string visible, styles;
        for (const StyledChar& sc : RichText::Parse(c.input, true)) {
            RichText::AppendUtf8(visible, sc.codepoint);
            styles += StyleCode(sc);
        }
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(styles, c.styles ? std::string(c.styles) : std::string(visible.size(), '.'));
    }
}

TEST(RichTextTest, ColourValuesAndPlainMode) {
    EXPECT_EQ(RichText::ParseColor("#FF000080"), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(RichText::ParseColor("#00ff00"), Green);
    EXPECT_EQ(RichText::ParseColor("yellow"), Yellow);
    EXPECT_FALSE(RichText::ParseColor("#GG0000").has_value());
    EXPECT_FALSE(RichText::ParseColor("Yellowish").has_value());

    const std::vector<StyledChar> plain = RichText::Parse("<b>é</b>", false);
    ASSERT_EQ(plain.size(), 8u);
    EXPECT_EQ(plain[3].codepoint, 0xe9u);
    EXPECT_FALSE(plain[3].bold);
}

TEST(TextLayoutTest, LinesBreakAtSpacesWithinTheWidth) {
    TextLayoutSettings unbounded;
    unbounded.pixelSize = 32;
    auto width = [&](const char* text) { return TextLayout::Compute(text, unbounded).width; };
    const float twoWords = width("one two");
    TextLayoutSettings narrow = unbounded;
    narrow.maxWidth = width("three four") + 1;
    ASSERT_LT(twoWords, narrow.maxWidth);
    ASSERT_GT(width("one two three"), narrow.maxWidth);
    TextLayout layout = TextLayout::Compute("one two three four", narrow);
    EXPECT_EQ(layout.lines, (std::vector<std::string>{"one two", "three four"}));
    EXPECT_FLOAT_EQ(layout.height, 2 * layout.lineHeight);
    for (const LaidOutGlyph& g : layout.glyphs)
        EXPECT_LE(g.rect.x + g.rect.width, narrow.maxWidth + 2);

    // Explicit breaks stay; tags take no room and do not break words.
    layout = TextLayout::Compute("one <color=red>two</color>\nthree", narrow);
    EXPECT_EQ(layout.lines, (std::vector<std::string>{"one two", "three"}));

    // A word wider than the line is cut between characters; nothing is lost.
    narrow.maxWidth = twoWords / 3;
    layout = TextLayout::Compute("unbreakable", narrow);
    ASSERT_GT(layout.lines.size(), 1u);
    std::string joined;
    for (const std::string& line : layout.lines) {
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    EXPECT_EQ(joined, "unbreakable");
}

// The wrap rule: a line breaks at a space; a word is cut between characters only when it is
// wider than a line of its own; spaces before a line's first word never make a blank line.
TEST(TextLayoutTest, AWordIsCutOnlyWhenItIsWiderThanALineOfItsOwn) {
    struct Case {
        const char* text;
        const char* lineFits;  // the line is this text's width plus one pixel
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Reward granted", "Reward granted", {"Reward granted"}},
        {"Reward granted", "Reward gr", {"Reward", "granted"}},
        {"Reward granted", "granted", {"Reward", "granted"}},
        {"one two three four", "three four", {"one two", "three four"}},
        {"one    two", "one", {"one", "two"}},
        {"<color=red>Reward</color> <b></b>granted", "granted", {"Reward", "granted"}},
        {"   granted", "granted", {"granted"}},
        {"Reward\n   granted", "granted", {"Reward", "granted"}},
        {"Reward\n\ngranted", "granted", {"Reward", "", "granted"}},
        // Only a word wider than the line is cut; the next word still starts a line.
        {"a unbreakable", "unbreak", {"a", "unbreak", "able"}},
        {"unbreakable a", "unbreak", {"unbreak", "able a"}},
    };
    TextLayoutSettings settings;
    settings.pixelSize = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " within " + c.lineFits);
        TextLayoutSettings unbounded = settings;
        settings.maxWidth = TextLayout::Compute(c.lineFits, unbounded).width + 1;
        const TextLayout layout = TextLayout::Compute(c.text, settings);
        EXPECT_EQ(layout.lines, c.lines);
        EXPECT_LE(layout.width, settings.maxWidth);
        settings.maxWidth = 0;
    }
}

TEST(TextLayoutTest, HorizontalAlignmentPlacesEachLine) {
    TextLayoutSettings left;
    left.pixelSize = 24;
    left.maxWidth = 500;
    TextLayoutSettings right = left;
    right.alignment = TextAnchor::UpperRight;
    TextLayoutSettings centre = left;
    centre.alignment = TextAnchor::MiddleCenter;
    const TextLayout l = TextLayout::Compute("Hi there", left);
    const TextLayout r = TextLayout::Compute("Hi there", right);
    const TextLayout c = TextLayout::Compute("Hi there", centre);
    ASSERT_EQ(l.glyphs.size(), 7u);
    ASSERT_EQ(r.glyphs.size(), l.glyphs.size());
    for (size_t i = 0; i < l.glyphs.size(); ++i) {
        EXPECT_FLOAT_EQ(r.glyphs[i].rect.x - l.glyphs[i].rect.x, std::round(500 - l.width));
        EXPECT_FLOAT_EQ(c.glyphs[i].rect.x - l.glyphs[i].rect.x, std::round((500 - l.width) / 2));
    }
}

class TextDrawTest : public testsupport::UiTest {
protected:
    Text* MakeLabel(std::string text) {
        Text* label = UiFactory::CreateText(At(*MakeCanvas()), "Label", std::move(text), 32,
                                            TextAnchor::UpperLeft);
        label->color = Color::White();
        UiFactory::RectOf(*label).Place({0, 1}, {20, -20}, {600, 300});
        return label;
    }
    static std::vector<Quad2D> Glyphs() {
        std::vector<Quad2D> out;
        for (const Quad2D& q : Draw().quads)
            if (q.alphaFromTexture) out.push_back(q);
        return out;
    }
};

TEST_F(TextDrawTest, ColourTagsColourExactlyTheirCharacters) {
    Text* label = MakeLabel("Hi <color=yellow>you</color>! <color=#FF000080>ok</color>");
    label->color = {1, 1, 1, 0.5f};
    const std::vector<Quad2D> glyphs = Glyphs();
    const Color white{1, 1, 1, 0.5f}, yellow{1, 1, 0, 0.5f}, red{1, 0, 0, 0.25f};
    const std::vector<Color> expected{white, white, yellow, yellow, yellow, white, red, red};
    ASSERT_EQ(glyphs.size(), expected.size());  // "Hiyou!ok": spaces draw nothing
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(glyphs[i].color.r, expected[i].r);
        EXPECT_FLOAT_EQ(glyphs[i].color.g, expected[i].g);
        EXPECT_FLOAT_EQ(glyphs[i].color.b, expected[i].b);
        EXPECT_NEAR(glyphs[i].color.a, expected[i].a, 1e-3f);
        ASSERT_TRUE(glyphs[i].texture);
        EXPECT_GT(glyphs[i].rect.width, 0);
    }
}

TEST_F(TextDrawTest, MalformedTagsDrawAsTheirCharacters) {
    const std::string written = "<color=nope>Hey</color>";
    Text* label = MakeLabel(written);
    const std::vector<Quad2D> rich = Glyphs();
    label->richText = false;
    const std::vector<Quad2D> plain = Glyphs();
    ASSERT_EQ(rich.size(), written.size());
    ASSERT_EQ(plain.size(), rich.size());
    for (size_t i = 0; i < rich.size(); ++i) {
        EXPECT_EQ(rich[i].rect, plain[i].rect);
        EXPECT_EQ(rich[i].color, Color::White());
    }
}

TEST_F(TextDrawTest, GlyphsSitInTheRectAndWrapOntoLowerLines) {
    Text* label = MakeLabel("alpha beta gamma delta epsilon zeta eta theta");
    UiFactory::RectOf(*label).sizeDelta = {250, 300};  // rect from (20, 20) to (270, 320)
    const std::vector<Quad2D> glyphs = Glyphs();
    ASSERT_FALSE(glyphs.empty());
    float lowest = 0;
    for (const Quad2D& q : glyphs) {
        EXPECT_GE(q.rect.x, 20 - 2);
        EXPECT_LE(q.rect.x + q.rect.width, 270 + 2);
        EXPECT_GE(q.rect.y, 20);
        lowest = std::max(lowest, q.rect.y);
        EXPECT_NEAR(q.uv.width * q.texture->Width(), q.rect.width, 1e-3f);
    }
    EXPECT_GT(lowest, glyphs[0].rect.y + 2 * 32) << "several lines";

    // Lower alignment moves the whole block to the rect's bottom.
    label->alignment = TextAnchor::LowerLeft;
    const std::vector<Quad2D> lowered = Glyphs();
    ASSERT_EQ(lowered.size(), glyphs.size());
    const float shift = lowered[0].rect.y - glyphs[0].rect.y;
    EXPECT_GT(shift, 0);
    for (size_t i = 0; i < glyphs.size(); ++i)
        EXPECT_FLOAT_EQ(lowered[i].rect.y - glyphs[i].rect.y, shift);
    float bottom = 0;
    for (const Quad2D& q : lowered) bottom = std::max(bottom, q.rect.y + q.rect.height);
    EXPECT_LE(bottom, 320 + 1);
}

// While a text is typed, each character already shown stands where the finished text puts it:
// a word being typed at the end of a line never starts there and jumps to the next line, and
// a centred line does not slide as it grows.
TEST_F(TextDrawTest, TypedCharactersStandWhereTheFinishedTextPutsThem) {
    const std::string whole = "Pick it up, open the <b>library door</b> and put the book back.";
    Text* label = MakeLabel("");
    label->alignment = TextAnchor::UpperCenter;
    UiFactory::RectOf(*label).sizeDelta = {330, 300};
    label->text = whole;
    const std::vector<Quad2D> finished = Glyphs();
    ASSERT_GT(finished.back().rect.y, finished.front().rect.y + 2 * 32) << "three lines or more";

    label->text = "";
    TweenManager::TypeText(label, whole, 1).SetEase(Ease::Linear);
    size_t seen = 0;
    for (int frame = 0; frame < 70 && seen < finished.size(); ++frame) {
        Run();
        const std::vector<Quad2D> typed = Glyphs();
        SCOPED_TRACE(label->text);
        ASSERT_LE(typed.size(), finished.size());
        for (size_t i = 0; i < typed.size(); ++i) {
            ASSERT_EQ(typed[i].rect.x, finished[i].rect.x) << "character " << i;
            ASSERT_EQ(typed[i].rect.y, finished[i].rect.y) << "character " << i;
        }
        seen = typed.size();
    }
    EXPECT_EQ(seen, finished.size());
    EXPECT_EQ(label->text, whole);
}

// The size a box is fitted to follows every change of what shapes the text (its text, font
// size, width), and while the text is being typed it is the whole text's from the first letter.
TEST_F(TextDrawTest, PreferredSizeFollowsTheTextAndIsTheWholeTextsWhileTyped) {
    const std::string whole = "Pick it up, open the library door and put the book back.";
    Text* label = MakeLabel("Hello");
    const auto sizeOf = [label](const std::string& text, float width) {
        TextLayoutSettings settings;
        settings.pixelSize = label->fontSize;
        settings.style = label->fontStyle;
        settings.maxWidth = width;
        const TextLayout layout = TextLayout::Compute(text, settings);
        return Vector2{layout.width, layout.height};
    };
    EXPECT_EQ(TextLayoutAccess::PreferredSize(*label, 330), sizeOf("Hello", 330));
    label->text = whole;
    const Vector2 wrapped = TextLayoutAccess::PreferredSize(*label, 330);
    EXPECT_EQ(wrapped, sizeOf(whole, 330));
    EXPECT_GT(wrapped.y, 2 * label->fontSize) << "several lines";
    EXPECT_EQ(TextLayoutAccess::PreferredSize(*label, 900), sizeOf(whole, 900));
    label->fontSize = 20;
    EXPECT_EQ(TextLayoutAccess::PreferredSize(*label, 900), sizeOf(whole, 900));

    label->typingTarget = whole;
    for (const size_t typed : {size_t{1}, size_t{12}, whole.size() - 1}) {
        label->text = whole.substr(0, typed);
        EXPECT_EQ(TextLayoutAccess::PreferredSize(*label, 330), sizeOf(whole, 330)) << typed;
    }
    label->text = "Something else";  // not the target's beginning: its own size
    EXPECT_EQ(TextLayoutAccess::PreferredSize(*label, 330), sizeOf("Something else", 330));
    label->text = "";
    EXPECT_EQ(TextLayoutAccess::PreferredSize(*label, 330), (Vector2{0, 0}));
}

TEST_F(TextDrawTest, BoldTagsAndStyleUseTheBoldFace) {
    Text* label = MakeLabel("W<b>W</b>");
    std::vector<Quad2D> glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NE(glyphs[0].texture, glyphs[1].texture);
    label->text = "W";
    label->fontStyle = FontStyle::Bold;
    glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].texture, FontAtlas::Get(FontStyle::Bold, 32)->Page(0));
}

// The atlases of one face at the sizes of a screen draw on one shared page, each glyph in a
// place of its own with its coverage; the other face and a title's large size keep their own.
// Coverage of one glyph on its page (texels with any alpha inside its box).
static int CoveredTexels(const FontAtlas& atlas, const GlyphInfo& g) {
    const auto& px = atlas.Page(g.page)->Pixels();
    int covered = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            covered += px[((g.y + y) * atlas.PageSize() + g.x + x) * 4 + 3] > 0;
    return covered;
}

TEST(FontAtlasTest, APageCanLetGoOfItsPixelsAndPaintsItsGlyphsAgain) {
    FontAtlas* atlas = FontAtlas::Get(FontStyle::Bold, 47);
    ASSERT_NE(atlas, nullptr);
    const GlyphInfo w = atlas->Glyph(U'W');
    ASSERT_GE(w.page, 0);
    const std::shared_ptr<Texture>& page = atlas->Page(w.page);
    const int wCovered = CoveredTexels(*atlas, w);
    EXPECT_GT(wCovered, 0);
    const uint64_t version = page->Version();
    // What the renderer does once the driver holds the page.
    page->DropPaintedPixels();
    EXPECT_FALSE(page->Painted());
    EXPECT_EQ(CoveredTexels(*atlas, w), wCovered);
    page->DropPaintedPixels();
    // A later glyph lands beside the first, which stays, and the page is uploaded again.
    const GlyphInfo k = atlas->Glyph(U'k');
    ASSERT_EQ(k.page, w.page);
    EXPECT_GT(page->Version(), version);
    EXPECT_GT(CoveredTexels(*atlas, k), 0);
    EXPECT_EQ(CoveredTexels(*atlas, w), wCovered);
    // Outside the glyphs the page is white and clear.
    const auto& px = page->Pixels();
    EXPECT_EQ(std::vector<uint8_t>(px.end() - 4, px.end()),
              (std::vector<uint8_t>{255, 255, 255, 0}));
}

TEST(FontAtlasTest, SizesOfOneFaceShareAPageWithoutOverlap) {
    struct Placed {
        FontAtlas* atlas;
        GlyphInfo glyph;
    };
    std::vector<Placed> placed;
    for (const int size : {13, 21, 34, 55})
        for (const uint32_t c : {U'Q', U'g', U'\u00e9'}) {
            FontAtlas* atlas = FontAtlas::Get(FontStyle::Normal, size);
            ASSERT_NE(atlas, nullptr);
            placed.push_back({atlas, atlas->Glyph(c)});
        }
    for (const Placed& p : placed) {
        ASSERT_GE(p.glyph.page, 0);
        EXPECT_EQ(p.atlas->Page(p.glyph.page), placed[0].atlas->Page(placed[0].glyph.page));
        const auto& px = p.atlas->Page(p.glyph.page)->Pixels();
        int covered = 0;
        for (int y = 0; y < p.glyph.height; ++y)
            for (int x = 0; x < p.glyph.width; ++x)
                covered += px[((p.glyph.y + y) * p.atlas->PageSize() + p.glyph.x + x) * 4 + 3] > 0;
        EXPECT_GT(covered, 0) << p.atlas->PixelSize();
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const GlyphInfo& a = placed[i].glyph;
            const GlyphInfo& b = placed[j].glyph;
            const bool apart = a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y ||
                               b.y + b.height < a.y;
            EXPECT_TRUE(apart) << i << " and " << j << " overlap";
        }
    FontAtlas* bold = FontAtlas::Get(FontStyle::Bold, 21);
    FontAtlas* title = FontAtlas::Get(FontStyle::Normal, 200);
    EXPECT_NE(bold->Page(bold->Glyph(U'Q').page), placed[0].atlas->Page(0));
    EXPECT_NE(title->Page(title->Glyph(U'Q').page), placed[0].atlas->Page(0));
    EXPECT_GE(title->PageSize(), 6 * 200);
}

TEST_F(TextDrawTest, GlyphsFollowTheCanvasScale) {
    MakeLabel("H");
    const float small = Glyphs().at(0).rect.height;
    Screen::SetSize(1440, 2560);  // the canvas scale doubles
    const float large = Glyphs().at(0).rect.height;
    EXPECT_NEAR(large, 2 * small, 1.5f);
}

TEST_F(TextDrawTest, MissingFontIsLoggedOnceAndDrawsNothing) {
    const auto original = FontAtlas::FontFile(FontStyle::Normal);
    FontAtlas::SetFontFile(FontStyle::Normal, "/nonexistent/Missing.ttf");
    LogCapture log;
    MakeLabel("Hello");
    EXPECT_TRUE(Glyphs().empty());
    UiFactory::CreateText(At(*MakeCanvas()), "Other", "More", 20);
    EXPECT_TRUE(Glyphs().empty());
    FontAtlas::SetFontFile(FontStyle::Normal, original);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Font '/nonexistent/Missing.ttf' couldn't be loaded"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// The typing effect's cut of a text: visible characters counted, tags kept whole, code points
// never split.
#include <gtest/gtest.h>

#include "engine/tween/TextReveal.h"

using namespace engine;

TEST(TextRevealTest, CutsAfterTheGivenNumberOfVisibleCharacters) {
    struct Case {
        const char* text;
        bool richText;
        int count;
        const char* expected;
    };
    const Case cases[] = {
        {"Hello", true, 0, ""},
        {"Hello", true, 2, "He"},
        {"Hello", true, 9, "Hello"},
        // Tags are kept whole wherever they stand, so the result is still well-formed markup.
        {"<b>Hi</b> there", true, 1, "<b>H</b>"},
        {"<color=red>Red</color> end", true, 4, "<color=red>Red</color> "},
        {"<b>Hi</b>", true, 0, "<b></b>"},
        // Without rich text a tag is just characters.
        {"<b>Hi</b>", false, 3, "<b>"},
        // A '<' that opens no tag is a character.
        {"a < b", true, 3, "a <"},
        {"1<2>", true, 2, "1<"},
        // UTF-8: "é" (2 bytes) and "→" (3 bytes) count as one character each.
        {"caf\xC3\xA9 \xE2\x86\x92 x", true, 4, "caf\xC3\xA9"},
        {"caf\xC3\xA9 \xE2\x86\x92 x", true, 6, "caf\xC3\xA9 \xE2\x86\x92"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextReveal::Reveal(c.text, c.count, c.richText), c.expected);
    }
}

TEST(TextRevealTest, VisibleLengthSkipsTagsOnlyInRichText) {
    EXPECT_EQ(TextReveal::VisibleLength("Hello", true), 5);
    EXPECT_EQ(TextReveal::VisibleLength("<color=#FF0000>Go</color>!", true), 3);
    EXPECT_EQ(TextReveal::VisibleLength("<b>Go</b>", false), 9);
    EXPECT_EQ(TextReveal::VisibleLength("a < b > c", true), 9);
    EXPECT_EQ(TextReveal::VisibleLength("\xE2\x86\x92\xC3\xA9", true), 2);
    EXPECT_EQ(TextReveal::VisibleLength("", true), 0);
}

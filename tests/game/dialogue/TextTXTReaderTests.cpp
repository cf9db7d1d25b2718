// The dialogue text format as the reader reads it: a line's text and tags, the split into lines,
// the texts it refuses (with the line named), agreement with the format's regular expressions,
// and the base reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/ContentFolder.h"
#include "fuzz/DialogueTextCheck.h"
#include "game/dialogue/TXTReader.h"
#include "game/dialogue/TextTXTReader.h"

namespace game {
namespace {

// One line as written, with the text and tags expected from it. Keys are expected in lower case,
// values with their case unchanged.
struct LineCase {
    std::string line;
    std::string text;
    TagDictionary tags;
};

TEST(TextTXTReader, ReadsALinesTextAndTags) {
    // Trimming comes after the tags are taken out: "#Speaker:Teacher Hi" leaves " Hi", which
    // becomes "Hi". Spaces inside the line are not merged, so a tag between two spaces leaves both
    // behind.
    const std::vector<LineCase> cases = {
        {"Good morning, class! #speaker:teacher #mood:happy",
         "Good morning, class!",
         {{"mood", "happy"}, {"speaker", "teacher"}}},
        {"#Speaker:Teacher Hi", "Hi", {{"speaker", "Teacher"}}},
        // A hyphen ends the value; the rest stays in the text.
        {"I'm #mood:very-happy today", "I'm -happy today", {{"mood", "very"}}},
        // The text around a tag stays as it is, spaces and all.
        {"Hello #speaker:mia there", "Hello  there", {{"speaker", "mia"}}},
        {"#speaker:teacher", "", {{"speaker", "teacher"}}},
        {"  spaced out \t\r", "spaced out", {}},
        {"", "", {}},
        {"# not:a tag, #:x, #a:, #a b:c", "# not:a tag, #:x, #a:, #a b:c", {}},
        // One pass, left to right: what the removal joins is not read again.
        {"#a#b:c:d", "#a:d", {{"b", "c"}}},
        {"email me#at:home_2", "email me", {{"at", "home_2"}}},
        {"#x:1#y:2", "", {{"x", "1"}, {"y", "2"}}},
        // Word characters are ASCII: the value stops at the first other letter.
        {"Zo\xC3\xA9 #speaker:zo\xC3\xA9", "Zo\xC3\xA9 \xC3\xA9", {{"speaker", "zo"}}},
    };
    for (const LineCase& c : cases) {
        const std::vector<DialogueBlock> blocks = TextTXTReader::Parse(c.line);
        // Fatal, because the checks below index block 0.
        ASSERT_EQ(blocks.size(), 1u) << c.line;
        EXPECT_EQ(blocks[0].dialogueLine, c.text) << c.line;
        EXPECT_EQ(blocks[0].characterTags, c.tags) << c.line;
    }
}

TEST(TextTXTReader, SplitsAtLineFeedsOnlyKeepingEmptyLines) {
    const std::vector<DialogueBlock> three = TextTXTReader::Parse("Hi #speaker:Teacher\n\nBye");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].dialogueLine, "Hi");
    EXPECT_EQ(three[0].characterTags, (TagDictionary{{"speaker", "Teacher"}}));
    EXPECT_EQ(three[1].dialogueLine, "");
    EXPECT_EQ(three[2].dialogueLine, "Bye");
    EXPECT_TRUE(three[2].characterTags.empty());

    // CR-LF: the carriage return is trimmed; a final line feed leaves an empty last line; a
    // lone carriage return does not split.
    const std::vector<DialogueBlock> crlf = TextTXTReader::Parse("a\r\nb\rc\r\n");
    // Two line feeds give three lines, the last of them empty. TextAsset::Load drops a final line
    // ending, so a loaded file would not show that extra line; Parse itself keeps it.
    ASSERT_EQ(crlf.size(), 3u);
    EXPECT_EQ(crlf[0].dialogueLine, "a");
    EXPECT_EQ(crlf[1].dialogueLine, "b\rc");
    EXPECT_EQ(crlf[2].dialogueLine, "");
}

TEST(TextTXTReader, RefusesARepeatedTagKeyNamingTheLine) {
    try {
        // Keys are compared in lower case, so "mood" and "Mood" clash even though their values
        // differ. The "mood" on the first line does not count, as keys need to be unique only
        // within their own line.
        TextTXTReader::Parse("Fine #mood:happy\nHi #mood:happy #Mood:sad");
        // Reached only if Parse returns without throwing.
        FAIL() << "a repeated key was read";
    } catch (const DialogueReadError& error) {
        EXPECT_EQ(error.line, 2u);
        EXPECT_STREQ(error.what(), "line 2: the tag key \"mood\" appears more than once");
    }
}

// A text that must be refused. Lines are counted from 1; 0 marks a limit on the whole text, where
// no single line is to blame and the message names none.
struct RefusedCase {
    const char* what;
    std::string text;
    size_t line;
    std::string message;
};

TEST(TextTXTReader, RefusesTextsThatAreNotUtf8OrTooLong) {
    const std::string longLine(TextTXTReader::kMaxLineBytes + 1, 'a');
    // Columns count bytes from 1 within the line and point at the first byte of the bad sequence:
    // "bad " takes four bytes, so 0xFF is at column 5. The last text is also one overlong line,
    // yet the size message is expected, so the total size has to be checked before the line
    // lengths.
    const std::vector<RefusedCase> cases = {
        {"a stray byte", "ok\nbad \xFF here", 2,
         "line 2: the text is not UTF-8 (byte 0xFF at column 5)"},
        {"a cut-off character", "caf\xC3", 1,
         "line 1: the text is not UTF-8 (byte 0xC3 at column 4)"},
        {"an overlong slash", "\xC0\xAF", 1,
         "line 1: the text is not UTF-8 (byte 0xC0 at column 1)"},
        {"a surrogate", "x\n\n\xED\xA0\x80", 3,
         "line 3: the text is not UTF-8 (byte 0xED at column 1)"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 1,
         "line 1: the text is not UTF-8 (byte 0xF4 at column 1)"},
        {"a megabyte line", "first\n" + std::string(1 << 20, 'x'), 2,
         "line 2: the line is 1048576 bytes long, more than 16384"},
        {"a line one byte too long", longLine, 1,
         "line 1: the line is 16385 bytes long, more than 16384"},
        {"a million lines", std::string(999'999, '\n'), 0,
         "the text has 1000000 lines, more than 100000"},
        {"over the size cap", std::string(TextTXTReader::kMaxTextBytes + 1, 'a'), 0,
         "the text is 4194305 bytes long, more than 4194304"},
    };
    for (const RefusedCase& c : cases) {
        try {
            TextTXTReader::Parse(c.text);
            // Not fatal, so the remaining cases still run after one text is wrongly accepted.
            ADD_FAILURE() << c.what << " was read";
        } catch (const DialogueReadError& error) {
            EXPECT_EQ(error.line, c.line) << c.what;
            // The expected message is a std::string, so this compares the characters and not two
            // pointers.
            EXPECT_EQ(error.what(), c.message) << c.what;
        }
    }
}

TEST(TextTXTReader, ReadsTextsRightUpToItsLimits) {
    // The tag with its leading space takes 17 bytes, so 16367 letters bring the line to exactly
    // 16384. With the tag at the very end, a reader that cut the line short would lose it.
    const std::string widest =
        std::string(TextTXTReader::kMaxLineBytes - 17, 'a') + " #speaker:teacher";
    ASSERT_EQ(widest.size(), TextTXTReader::kMaxLineBytes);
    EXPECT_EQ(TextTXTReader::Parse(widest)[0].characterTags.at("speaker"), "teacher");
    // The limits themselves are allowed: kMaxLines - 1 line feeds make exactly kMaxLines lines.
    EXPECT_EQ(TextTXTReader::Parse(std::string(TextTXTReader::kMaxLines - 1, '\n')).size(),
              TextTXTReader::kMaxLines);
    // Valid characters of two, three and four bytes must pass the UTF-8 check and come out
    // unchanged.
    const std::string letters =
        "Zo\xC3\xAB says h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x92";
    EXPECT_EQ(TextTXTReader::Parse(letters)[0].dialogueLine, letters);
}

// Lines built at random from the characters that matter to the patterns, read by the reader
// and by std::regex.
TEST(TextTXTReader, AgreesWithTheFormatsRegularExpressions) {
    // Whole pieces such as "speaker" and "#mood:" make complete tags far more likely than single
    // characters would. The two bytes of the accented letter form one piece, so no text is refused
    // for broken UTF-8.
    const std::string alphabet[] = {"#",  ":", "a",  "B",  "z",        "_",       "7",      " ",
                                    "\t", "-", "\r", "\n", "\xC3\xA9", "speaker", "#mood:", "##"};
    // A fixed seed repeats the same texts on each run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> piece(0, std::size(alphabet) - 1);
    // Up to 40 pieces of at most 7 bytes give 280 bytes at the most, far below the size limits, so
    // these texts test the patterns and not the caps.
    std::uniform_int_distribution<int> length(0, 40);
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += alphabet[piece(random)];
        EXPECT_EQ(dialoguecheck::Disagreement(text), "") << "text: " << text;
    }
}

// The fuzz target's seed corpus, read the same way, so its inputs stay valid cases.
TEST(TextTXTReader, AgreesWithTheRegularExpressionsOnTheFuzzCorpus) {
    const std::filesystem::path corpus =
        engine::ContentFolder::SourceTreePath().parent_path() / "fuzz" / "corpus" / "dialogue_text";
    // Fatal, because directory_iterator throws when the folder does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        // Binary mode hands the reader the exact bytes of the file, carriage returns included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(dialoguecheck::Disagreement(text.str()), "") << entry.path();
        ++files;
    }
    // An empty folder would skip the loop and pass without checking anything.
    EXPECT_GT(files, 0);
}

TEST(TXTReader, TheBaseReaderKeepsTheTextAndGivesNoBlocks) {
    TXTReader reader;
    // Starts with two blocks so that an empty result shows ReadTXT cleared them.
    std::vector<DialogueBlock> blocks(2);
    const auto asset = TextAsset::FromText("dialogue/a.txt", "Hi #speaker:teacher");
    EXPECT_TRUE(reader.ReadTXT(asset, blocks));
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(reader.textFile, asset);
    // A null asset makes the base reader return false, but it is still stored, replacing the
    // earlier one.
    EXPECT_FALSE(reader.ReadTXT(nullptr, blocks));
    EXPECT_EQ(reader.textFile, nullptr);

    TextTXTReader text;
    EXPECT_TRUE(text.ReadTXT(asset, blocks));
    EXPECT_EQ(blocks.size(), 1u);
    EXPECT_EQ(text.textFile, asset);
    // Unlike the base reader, this one returns true for a null asset; the block from the previous
    // read must still be cleared.
    EXPECT_TRUE(text.ReadTXT(nullptr, blocks));
    EXPECT_TRUE(blocks.empty());
}

TEST(TextTXTReader, LeavesNoBlocksFromARefusedText) {
    TextTXTReader reader;
    std::vector<DialogueBlock> blocks(3);
    // The first line is valid and the second repeats a key. Neither that good first line nor the
    // three old blocks may remain after the throw.
    EXPECT_THROW(reader.ReadTXT(TextAsset::FromText("dialogue/bad.txt", "a\n#k:1 #k:2"), blocks),
                 DialogueReadError);
    EXPECT_TRUE(blocks.empty());
}

}  // namespace
}  // namespace game

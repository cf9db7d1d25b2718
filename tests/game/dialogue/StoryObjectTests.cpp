// The story handing out lines: speakers announced for every block (empty ones too), empty lines
// passed over, the end marker, Ink stories and a manager without a reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogue/StoryObject.h"
#include "tests/game/dialogue/DialogueFixture.h"

namespace game {
namespace {

// Records the name of each speaker announced through EachDialogueLine, in order, so a test can
// check what a NextLine call announced as well as what it returned.
class StoryObjectTest : public DialogueTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: the listener is added through characters, which
        // belongs to the base fixture.
        DialogueTest::SetUp();
        characters->EachDialogueLine.Add(
            [this](Character& speaker) { announced.push_back(speaker.name); });
    }
    // Gives back a story that is started but has handed out nothing yet, so announced is still
    // empty and the test's own first NextLine call reads block 0.
    StoryObject Started(const std::string& text, FileTypeUsed type = FileTypeUsed::TXT) {
        StoryObject story(type, Story(text));
        story.StartStory();
        return story;
    }
    std::vector<std::string> announced;
};

TEST_F(StoryObjectTest, HandsOutTheThreeLineFileWithItsSpeakers) {
    StoryObject story = Started("Hi #speaker:Teacher\n\nBye");
    ASSERT_EQ(story.dialogueList.size(), 3u);
    EXPECT_EQ(story.NextLine(), "Hi");
    EXPECT_EQ(announced, (std::vector<std::string>{"teacher"}));
    EXPECT_EQ(story.otherTags, (TagDictionary{{"speaker", "teacher"}}));
    // The empty line announces "Unknown" and is passed over in the same call.
    EXPECT_EQ(story.NextLine(), "Bye");
    EXPECT_EQ(announced, (std::vector<std::string>{"teacher", "Unknown", "Unknown"}));
    // Tags are replaced with each line, not merged: "Bye" has none, so the teacher tag of the
    // first line is gone.
    EXPECT_TRUE(story.otherTags.empty());
    EXPECT_FALSE(story.CanContinue());
    EXPECT_EQ(story.NextLine(), "done");
    EXPECT_EQ(announced.size(), 3u);
}

TEST_F(StoryObjectTest, ALineOfOnlyASpeakerTagAnnouncesItAndHandsOutTheNextLine) {
    StoryObject story = Started("#speaker:teacher\nHello #speaker:mia");
    EXPECT_EQ(story.NextLine(), "Hello");
    EXPECT_EQ(announced, (std::vector<std::string>{"teacher", "mia"}));
    // The index counts blocks used up, including the one passed over: block 0 held only the tag,
    // block 1 gave "Hello", so it stands at 2.
    EXPECT_EQ(story.dialogueIndex, 2);
    EXPECT_EQ(story.text, "Hello");
}

TEST_F(StoryObjectTest, HandsOutTagsInLowerCaseAndKeepsTheBlocksAsWritten) {
    StoryObject story = Started("Yes! #Speaker:Teacher #Mood:Very_Happy");
    EXPECT_EQ(story.NextLine(), "Yes!");
    EXPECT_EQ(story.otherTags, (TagDictionary{{"mood", "very_happy"}, {"speaker", "teacher"}}));
    EXPECT_EQ(story.dialogueList[0].characterTags,
              (TagDictionary{{"mood", "Very_Happy"}, {"speaker", "Teacher"}}));
}

TEST_F(StoryObjectTest, ALineThatSaysDoneIsTheEndMarker) {
    StoryObject story = Started("done #speaker:teacher\nNever shown");
    EXPECT_EQ(story.NextLine(), "done");
    // The second block is still unread, so CanContinue tells this "done" from the one given when
    // the blocks have run out.
    EXPECT_TRUE(story.CanContinue());
}

TEST_F(StoryObjectTest, AnInkStoryEndsAtOnce) {
    StoryObject story = Started("Hi #speaker:teacher", FileTypeUsed::Ink);
    EXPECT_TRUE(story.dialogueList.empty());
    EXPECT_FALSE(story.CanContinue());
    EXPECT_EQ(story.NextLine(), "done");
    EXPECT_TRUE(announced.empty());
}

TEST_F(StoryObjectTest, WithoutAReaderATxtStoryWarnsAndHasNoLines) {
    // The reader must be gone before Started builds and starts the story, because that is when the
    // text would be read.
    manager->tXTReader = nullptr;
    StoryObject story = Started("Hi #speaker:teacher");
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "No TXTReader added to Dialogue Manager so can't handle TXT Files. Use "
                        "default if no custom is made"));
    EXPECT_FALSE(story.CanContinue());
    EXPECT_EQ(story.NextLine(), "done");
}

TEST_F(StoryObjectTest, TensOfThousandsOfEmptyLinesEndWithoutRunningTheStackOut) {
    // N line feeds make N + 1 lines, so this is the largest number of lines the reader accepts.
    // One NextLine call passes over them all and still announces each; a nested call per empty
    // line would need a stack frame for every one.
    StoryObject story = Started(std::string(TextTXTReader::kMaxLines - 1, '\n'));
    EXPECT_EQ(story.NextLine(), "done");
    EXPECT_EQ(announced.size(), TextTXTReader::kMaxLines);
}

}  // namespace
}  // namespace game

// Speakers: found ignoring case or made on the fly, the change and every-line events, the shown
// name (trailing digits removed when asked) and portrait, and the speaker's tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/dialogue/DialogueFixture.h"

namespace game {
namespace {

// Plays short stories through the dialogue manager and checks what the character manager makes of
// their speaker tags, on the labels and on the characters themselves.
class CharacterManagerTest : public DialogueTest {
protected:
    // Registers a speaker as a scene author would, with a portrait. Call it before playing a line
    // by that speaker, or the manager makes one of its own. The returned pointer shares the listed
    // object, so changes to it show in play.
    std::shared_ptr<Character> Author(std::string key, std::string shown, int id) {
        auto character = std::make_shared<Character>();
        character->id = id;
        character->name = std::move(key);
        character->displayName = std::move(shown);
        character->portrait = Texture::Create(4, 4);
        characters->characters.push_back(character);
        return character;
    }
    // Opening the story shows its first line, and the loop then shows the rest. It stops with the
    // last line still on the labels, because the advance that would find the end and begin closing
    // is not made. A second Play therefore starts over an open dialogue.
    void Play(const std::string& text) {
        manager->EnterDialogueMode(Story(text), FileTypeUsed::TXT);
        while (manager->currentStoryObject->CanContinue()) manager->ContinueStory();
    }
};

TEST_F(CharacterManagerTest, CharacterChangedFiresOnAChangeOfSpeakerAndEachLineOnEveryLine) {
    std::vector<std::string> changed, lines;
    characters->characterChanged.AddPersistentListener(
        [&](Character& speaker) { changed.push_back(speaker.name); });
    characters->EachDialogueLine.Add([&](Character& speaker) { lines.push_back(speaker.name); });
    // Three lines with two changes of speaker: the first line counts as a change, the repeated
    // teacher does not, and the coach does.
    Play("Morning. #speaker:teacher\nSit down. #speaker:teacher\nRun! #speaker:coach");
    EXPECT_EQ(changed, (std::vector<std::string>{"teacher", "coach"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"teacher", "teacher", "coach"}));
    EXPECT_EQ(CharacterManager::CurrentSpeakingCharacter()->name, "coach");
}

TEST_F(CharacterManagerTest, AnAuthoredSpeakerIsFoundIgnoringCase) {
    const auto teacher = Author("Teacher", "Ms Hart", 3);
    int spoke = 0;
    teacher->characterSpeaking.AddPersistentListener([&] { ++spoke; });
    // Neither spelling matches the authored "Teacher" exactly, yet no second character is made and
    // both lines reach the same one. The second line's tags replace the first's, so mood is gone
    // afterwards, and the speaker value is held in lower case.
    Play("Hello. #speaker:teacher #mood:happy\nAgain. #speaker:TEACHER");
    EXPECT_EQ(characters->characters.size(), 1u);
    EXPECT_EQ(characters->currentSpeakingCharacter, teacher);
    EXPECT_EQ(spoke, 2);
    EXPECT_EQ(name->text, "Ms Hart");
    EXPECT_EQ(portrait->sprite, teacher->portrait);
    EXPECT_TRUE(portrait->Enabled());
    EXPECT_EQ(teacher->CharacterTags, (TagDictionary{{"speaker", "teacher"}}));
}

// A made speaker has id 0 and uses its key as the shown name. It joins the list, so it is there to
// be found for later lines.
TEST_F(CharacterManagerTest, AnUnknownSpeakerIsMadeWithTheDefaultPortrait) {
    characters->defaultPortrait = Texture::Create(2, 2);
    Play("Psst. #speaker:stranger");
    ASSERT_EQ(characters->characters.size(), 1u);
    const Character& made = *characters->characters[0];
    EXPECT_EQ(made.id, 0);
    EXPECT_EQ(made.name, "stranger");
    EXPECT_EQ(made.displayName, "stranger");
    EXPECT_EQ(made.portrait, characters->defaultPortrait);
    EXPECT_EQ(name->text, "stranger");
    // A line without a speaker tag is spoken by "Unknown".
    Play("Who said that?");
    EXPECT_EQ(name->text, "Unknown");
}

TEST_F(CharacterManagerTest, TrailingDigitsAreRemovedFromTheShownNameWhenAsked) {
    characters->removeEndingNumber = true;
    // The digits come off for display alone. The key stays "teacher2", which is why the same
    // speaker shows its number again once the option is off.
    Play("Line one. #speaker:teacher2");
    EXPECT_EQ(name->text, "teacher");
    characters->removeEndingNumber = false;
    Play("Line two. #speaker:teacher2");
    EXPECT_EQ(name->text, "teacher2");
    // An authored display name loses its digits too; an empty one shows the key.
    characters->removeEndingNumber = true;
    // With no display name the key "coach7" is taken first and the digits are removed after that,
    // giving "coach".
    Author("coach7", "", 1);
    Play("Whistle. #speaker:coach7");
    EXPECT_EQ(name->text, "coach");
}

TEST_F(CharacterManagerTest, RemoveEndingNumberStripsOnlyTheTrailingRunOfDigits) {
    // Digits at the start or in the middle stay, so "a1b2" loses just its 2. A name made up of
    // digits becomes empty, and the space in "pupil 3" is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"teacher2", "teacher"}, {"mia12", "mia"},     {"2b", "2b"},
        {"a1b2", "a1b"},         {"42", ""},           {"", ""},
        {"Sam", "Sam"},          {"pupil 3", "pupil "}};
    for (const auto& [input, output] : cases)
        EXPECT_EQ(CharacterManager::RemoveEndingNumber(input), output) << input;
}

TEST_F(CharacterManagerTest, ASpeakerWithoutAPortraitHidesThePortraitImage) {
    Author("mia", "Mia", 1);
    // Shows a portrait first, so that the next line has something to hide. The second speaker is
    // made on the fly and no default portrait is set, which leaves it without one.
    Play("Hi! #speaker:mia");
    EXPECT_TRUE(portrait->Enabled());
    Play("Hey. #speaker:nobody");
    EXPECT_FALSE(portrait->Enabled());
    EXPECT_EQ(portrait->sprite, nullptr);
}

TEST_F(CharacterManagerTest, AListenerMaySetTheSpeakersPortraitForTheLine) {
    const auto mia = Author("mia", "Mia", 1);
    const auto worried = Texture::Create(3, 3);
    // The every-line event is raised after the speaker has the line's tags and before the portrait
    // is shown. Both halves matter: the listener reads the mood and its choice of portrait appears
    // on the same line.
    characters->EachDialogueLine.Add([&](Character& speaker) {
        std::string mood;
        if (speaker.LookForCharacterTag("MOOD", mood) && mood == "worried")
            speaker.portrait = worried;
    });
    Play("Oh no. #speaker:mia #mood:worried");
    EXPECT_EQ(portrait->sprite, worried);
}

TEST(Character, LooksUpATagOfItsLatestLineByAnyCase) {
    Character character;
    character.SetCharacterTags({{"mood", "happy"}});
    // Starts with a leftover value because a failed lookup must clear the output, not leave the
    // old text in it.
    std::string value = "stale";
    EXPECT_TRUE(character.LookForCharacterTag("Mood", value));
    EXPECT_EQ(value, "happy");
    EXPECT_FALSE(character.LookForCharacterTag("pose", value));
    EXPECT_EQ(value, "");
}

TEST_F(CharacterManagerTest, ANewManagerReplacesTheOldOne) {
    CharacterManager* second = GameObject::Create("Characters 2")->AddComponent<CharacterManager>();
    EXPECT_EQ(CharacterManager::instance.Get(), second);
    EXPECT_TRUE(characters->IsDestroyPending());
    // The replacement is immediate but the old component goes with the frame. The new manager has
    // played no line, so there is no current speaker.
    Run();
    EXPECT_EQ(CharacterManager::CurrentSpeakingCharacter(), nullptr);
}

}  // namespace
}  // namespace game

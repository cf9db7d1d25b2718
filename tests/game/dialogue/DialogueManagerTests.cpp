// The dialogue manager: automatic, manual and mixed advancing on game time, the panel and the
// on/off events, the errors that are logged instead of thrown, files the reader refuses, and
// opening, stopping and closing in the middle of one another.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/dialogue/DialogueFixture.h"

namespace game {
namespace {

// The length of one frame in these tests. An advance is noticed on the first frame at or after its
// due time, so times are compared with about this tolerance.
constexpr float kFrame = 1.0f / 60.0f;
// The three texts differ, so the label alone tells how many advances have happened.
const std::string kThreeLines = "One #speaker:teacher\nTwo #speaker:teacher\nThree #speaker:coach";
const char* const kNoStory =
    "No StoryObject found. EnterDialogueMode function has probably been bypassed or there is an "
    "error that doesn't allow it to be created";

// Records what a player would see over time. Open gives the starting time, Watch runs frames and
// notes changes against it, and a test then compares the recorded times with the manager's
// settings.
class DialogueManagerTest : public DialogueTest {
protected:
    // Runs `seconds` of frames, noting the game time (from `start`) at which the line label
    // changes and at which the panel hides.
    void Watch(float seconds, double start) {
        // The line already on the label is the baseline and is not recorded. After Open the first
        // entry in shown is therefore the second line of the story.
        std::string last = line->text;
        // The count assumes 60 frames a second and is cut to a whole number: 8 seconds are 480
        // frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Run();
            // Closing also changes the label, to a single space. The panel check keeps that from
            // being recorded as a line.
            if (line->text != last && PanelShown()) shown.emplace_back(Since(start), line->text);
            last = line->text;
            // Keeps just the first time the panel is seen hidden; the negative start value means
            // it has not happened yet.
            if (!PanelShown() && hiddenAt < 0) hiddenAt = Since(start);
        }
    }
    // Uses game time, the clock the manager's advances run on, so the results do not depend on how
    // fast the test machine is.
    static float Since(double start) {
        return static_cast<float>(Time::GameTimeAsDouble() - start);
    }
    // Opens the story and returns the game time of the frame it opened in.
    double Open(const std::string& text) {
        // Lets a frame pass before the clock is read, so the returned time is that of the frame in
        // which the story opens and its timers begin.
        Run();
        const double start = Time::GameTimeAsDouble();
        manager->EnterDialogueMode(Story(text), FileTypeUsed::TXT);
        return start;
    }

    // Adds up over several Watch calls in one test; it is not cleared between them.
    std::vector<std::pair<float, std::string>> shown;
    float hiddenAt = -1;
};

TEST_F(DialogueManagerTest, ANewManagerReplacesTheOldOneAndStartsIdleWithThePanelHidden) {
    // The panel is shown on purpose, so that finding it hidden later proves the new manager hid
    // it.
    panel->SetActive(true);
    DialogueManager* second = nullptr;
    {
        // The second manager wakes when this scope ends. Without it the manager would wake before
        // it had been given its panel.
        ConstructionScope scope;
        second = GameObject::Create("Dialogue 2")->AddComponent<DialogueManager>();
        second->DialogueUI = panel;
    }
    EXPECT_EQ(DialogueManager::instance.Get(), second);
    EXPECT_TRUE(manager->IsDestroyPending());
    EXPECT_FALSE(second->dialogueIsPlaying());
    EXPECT_FALSE(PanelShown());
    // The old manager is destroyed in this frame. The static query must still answer for the new
    // one.
    Run();
    EXPECT_FALSE(DialogueManager::IsDialogueOpen());
}

TEST_F(DialogueManagerTest, AutomaticLinesShowAtZeroTwoAndFourSecondsThenThePanelCloses) {
    manager->dialoguePassingType = DialoguePassingType::Automatic;
    manager->secondsToMoveTonextStory = 2;
    manager->secondsToWait = 0.5f;
    CountEvents();
    const double start = Open(kThreeLines);
    EXPECT_EQ(line->text, "One");
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(DialogueManager::IsDialogueOpen());
    // Long enough for the whole run: advances at 2, 4 and 6 seconds, then the half-second wait
    // that ends at 6.5.
    Watch(8, start);
    ASSERT_EQ(shown.size(), 2u);
    // One frame of tolerance for noticing the change, plus a little for float rounding.
    EXPECT_NEAR(shown[0].first, 2.0f, kFrame + 1e-4f);
    EXPECT_EQ(shown[0].second, "Two");
    EXPECT_NEAR(shown[1].first, 4.0f, kFrame + 1e-4f);
    EXPECT_EQ(shown[1].second, "Three");
    // The third automatic advance (at 6 s) finds the end; the panel closes secondsToWait later.
    EXPECT_NEAR(hiddenAt, 6.5f, kFrame + 1e-4f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager->dialogueIsPlaying());
    EXPECT_EQ(line->text, " ");
}

TEST_F(DialogueManagerTest, ManualLinesChangeOnlyOnTheSpaceKeyOrTheContinueButton) {
    manager->dialoguePassingType = DialoguePassingType::Manual;
    // One second per line, then five seconds of watching: with a running timer the story would
    // have advanced several times, so an unchanged label shows that manual mode ignores this
    // setting.
    manager->secondsToMoveTonextStory = 1;
    manager->secondsToWait = 0.25f;
    CountEvents();
    const double start = Open(kThreeLines);
    Watch(5, start);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(line->text, "One");
    Press(KeyCode::Return);  // not a dialogue key
    Press(KeyCode::I);       // talks in a zone; does not continue
    EXPECT_EQ(line->text, "One");
    Press(KeyCode::Space);
    EXPECT_EQ(line->text, "Two");
    manager->ButtonDownContinueStory();
    EXPECT_EQ(line->text, "Three");
    // The story has three lines, so this advance finds the end. The manager still counts as
    // playing until secondsToWait has passed.
    Press(KeyCode::Space);
    EXPECT_TRUE(manager->dialogueIsPlaying());  // closing
    // 15 frames at 60 a second are exactly the quarter second of secondsToWait.
    Run(15);
    EXPECT_FALSE(manager->dialogueIsPlaying());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(closed, 1);
    // Once closed, the button does nothing.
    manager->ButtonDownContinueStory();
    Run(30);
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogueManagerTest, WithBothALineAdvancedByHandStillGetsItsFullTime) {
    manager->dialoguePassingType = DialoguePassingType::Both;
    manager->secondsToMoveTonextStory = 2;
    const double start = Open(kThreeLines);
    Watch(1, start);
    // "One" was due to advance at 2 seconds, and the key is pressed at about 1. Had the old timer
    // survived, "Three" would appear at 2 seconds instead of about 3.
    Press(KeyCode::Space);
    ASSERT_EQ(line->text, "Two");
    const float pressedAt = Since(start);
    Watch(3, start);
    // "Two" stays its two seconds: the advance "One" had pending was cancelled.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().second, "Three");
    // Two frames of tolerance here, since the moment of the key press is itself known only to the
    // frame.
    EXPECT_NEAR(shown.back().first, pressedAt + 2.0f, 2 * kFrame);
}

TEST_F(DialogueManagerTest, TheDialogueKeysCountOnlyWhileTheInputManagerIsEnabled) {
    Open(kThreeLines);
    InputManagerDialogue::instance->SetEnabled(false);
    // The press is lost, not saved up: after enabling, a single press moves to "Two" and not past
    // it.
    Press(KeyCode::Space);
    EXPECT_EQ(line->text, "One");
    InputManagerDialogue::instance->SetEnabled(true);
    Press(KeyCode::Space);
    EXPECT_EQ(line->text, "Two");
}

TEST_F(DialogueManagerTest, ContinuingWithoutAStoryLogsTheErrorAndDoesNothingElse) {
    CountEvents();
    EXPECT_NO_THROW(manager->ContinueStory());
    EXPECT_NO_THROW(manager->ButtonDownContinueStory());
    // One error for each of the two calls above. The button reports the missing story just as the
    // direct call does.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Has(LogLevel::Error, kNoStory));
    Run(60);
    EXPECT_EQ(opened + closed, 0);
    EXPECT_FALSE(PanelShown());
}

TEST_F(DialogueManagerTest, OpeningWithoutAFileLogsTheErrorAndOpensNothing) {
    CountEvents();
    manager->EnterDialogueMode(nullptr, FileTypeUsed::TXT);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Can't find the necessary file to generate a dialogue"));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(manager->dialogueIsPlaying());
    EXPECT_EQ(manager->currentStoryObject, nullptr);
}

TEST_F(DialogueManagerTest, ARepeatedTagKeyIsLoggedWithTheFileAndLineAndOpensNoDialogue) {
    CountEvents();
    // Keys are compared ignoring case, so mood and MOOD clash, and the message gives the key in
    // lower case. Lines are counted from 1. The first line is good but is not shown either: the
    // whole file is read before anything opens.
    EXPECT_NO_THROW(manager->EnterDialogueMode(
        Story("Hello #speaker:mia\nWait #mood:happy #MOOD:sad", "dialogue/classmate.txt"),
        FileTypeUsed::TXT));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Dialogue file dialogue/classmate.txt, line 2: the tag key \"mood\" "
                        "appears more than once; no dialogue is opened"));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(manager->dialogueIsPlaying());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(manager->currentStoryObject, nullptr);
    // The game goes on: the next good story plays.
    Run(2);
    manager->EnterDialogueMode(Story("Hi #speaker:teacher"), FileTypeUsed::TXT);
    EXPECT_EQ(line->text, "Hi");
    EXPECT_EQ(opened, 1);
}

TEST_F(DialogueManagerTest, FilesTheReaderRefusesAreLoggedAndOpenNoDialogue) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // Where the numbers come from: "Hi " takes three bytes, so the bad byte is at column 4; 1 <<
    // 20 is 1048576; and 999,999 line breaks make 1,000,000 lines, because the empty text after
    // the last break counts too.
    const std::vector<Case> cases = {
        {"not UTF-8", "Hi \xFE #speaker:mia",
         "line 1: the text is not UTF-8 (byte 0xFE at column 4)"},
        {"a megabyte line", std::string(1 << 20, 'a'),
         "line 1: the line is 1048576 bytes long, more than 16384"},
        {"a million lines", std::string(999'999, '\n'),
         "the text has 1000000 lines, more than 100000"},
    };
    CountEvents();
    for (const Case& c : cases) {
        // Without clearing, a message from an earlier case could satisfy the check for a later
        // one.
        log.Clear();
        manager->EnterDialogueMode(Story(c.text, "dialogue/bad.txt"), FileTypeUsed::TXT);
        EXPECT_TRUE(log.Has(LogLevel::Error, "Dialogue file dialogue/bad.txt, " + c.error +
                                                 "; no dialogue is opened"))
            << c.what;
        EXPECT_FALSE(manager->dialogueIsPlaying()) << c.what;
        Run();
    }
    EXPECT_EQ(opened, 0);
}

TEST_F(DialogueManagerTest, ARefusedFileLeavesTheOpenDialogueAsItWas) {
    Open(kThreeLines);
    // The repeated key makes the reader refuse this text. It is read before the open story is
    // touched, so the refusal costs the player nothing and Space carries on from "One".
    manager->EnterDialogueMode(Story("#a:1 #a:2"), FileTypeUsed::TXT);
    EXPECT_TRUE(manager->dialogueIsPlaying());
    EXPECT_EQ(line->text, "One");
    Press(KeyCode::Space);
    EXPECT_EQ(line->text, "Two");
}

TEST_F(DialogueManagerTest, AnInkStoryOpensAndClosesWithNoLines) {
    manager->secondsToWait = 0.5f;
    CountEvents();
    Run();
    // The text would give one line if read as TXT. As Ink it gives none, so the dialogue raises
    // its opening event and goes straight to closing.
    manager->EnterDialogueMode(Story("Hi #speaker:teacher"), FileTypeUsed::Ink);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(manager->dialogueIsPlaying());
    // 32 frames are about 0.53 seconds, just over the half second of secondsToWait.
    Run(32);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PanelShown());
}

TEST_F(DialogueManagerTest, StopDialogueHidesAtOnceWithoutTheOffEventAndCancelsWhatWasPending) {
    manager->dialoguePassingType = DialoguePassingType::Automatic;
    manager->secondsToMoveTonextStory = 1;
    CountEvents();
    Open(kThreeLines);
    // Half a second, so the first automatic advance is still pending when the dialogue is stopped.
    Run(30);
    manager->StopDialogue();
    EXPECT_FALSE(manager->dialogueIsPlaying());
    EXPECT_FALSE(PanelShown());
    // Five seconds, well past the times at which the cancelled advances would have come. The label
    // keeps "One", because stopping does not blank it as a normal close does.
    Run(300);
    EXPECT_EQ(line->text, "One");
    EXPECT_EQ(closed, 0);
}

TEST_F(DialogueManagerTest, OpeningAgainStartsOverAndTheOldClosingDoesNotCloseTheNewDialogue) {
    manager->secondsToWait = 1;
    CountEvents();
    Open("Only line #speaker:mia");
    Press(KeyCode::Space);  // the end: closing for a second
    ASSERT_TRUE(manager->dialogueIsPlaying());
    // Opens during the one-second wait of the old story. The opening event is raised again
    // although no closing event came in between, so listeners must cope with two openings in a
    // row.
    manager->EnterDialogueMode(Story(kThreeLines), FileTypeUsed::TXT);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(line->text, "One");
    // Two seconds, past the moment the old closing was due. If it were still pending it would hide
    // the new story.
    Run(120);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(manager->dialogueIsPlaying());
    EXPECT_EQ(closed, 0);
}

TEST_F(DialogueManagerTest, ContinuingWhileClosingDoesNotCloseTwice) {
    manager->secondsToWait = 1;
    CountEvents();
    Open("Only line #speaker:mia");
    // The first press finds the end and starts the wait. The second press and the button come
    // during that wait and must not start another.
    Press(KeyCode::Space);
    Press(KeyCode::Space);
    manager->ButtonDownContinueStory();
    // 90 frames are 1.5 seconds, enough for the one-second wait to finish.
    Run(90);
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogueManagerTest, APausedGameHoldsTheAutomaticAdvance) {
    manager->dialoguePassingType = DialoguePassingType::Automatic;
    manager->secondsToMoveTonextStory = 1;
    Open(kThreeLines);
    Time::SetTimeScale(0);
    // Three seconds' worth of frames, but game time stands still at a time scale of 0, so the
    // one-second advance does not come due.
    Run(180);
    EXPECT_EQ(line->text, "One");
    Time::SetTimeScale(1);
    // 65 frames are about 1.08 seconds of game time: past the first advance and well before the
    // second.
    Run(65);
    EXPECT_EQ(line->text, "Two");
}

TEST_F(DialogueManagerTest, DisablingTheManagerEmptiesItsListenerLists) {
    CountEvents();
    // Disabling drops the subscriptions and enabling does not bring them back. A listener that
    // should go on hearing the manager has to subscribe again.
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    Open(kThreeLines);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(manager->dialogueIsPlaying());
}

TEST_F(DialogueManagerTest, UnsubscribedListenersAreNotCalled) {
    int calls = 0;
    // Subscribing returns the number that the matching unsubscribe call needs, so a listener that
    // wants to leave has to keep it. Both lists count into the same variable, so one leftover call
    // from either would show.
    const int on = manager->SubscribeToOnEvent([&] { ++calls; });
    const int off = manager->SubscribeToOffEvent([&] { ++calls; });
    manager->UnsubscribeFromOnEvent(on);
    manager->UnsubscribeFromOffEvent(off);
    manager->secondsToWait = 0;
    Open("Hi #speaker:mia");
    Press(KeyCode::Space);
    Run(5);
    EXPECT_FALSE(manager->dialogueIsPlaying());
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogueManagerTest, TheChoiceComponentGetsTheTemplateAndKeepsItsContainerHidden) {
    // The fixture gives the container to the dialogue manager alone. The choice component has it
    // because the manager passes it on.
    ChoiceSystem* choiceSystem = ChoiceSystem::Instance.Get();
    ASSERT_NE(choiceSystem, nullptr);
    EXPECT_EQ(choiceSystem->choicesContainer.Get(), choices);
    EXPECT_FALSE(choices->ActiveSelf());
}

}  // namespace
}  // namespace game

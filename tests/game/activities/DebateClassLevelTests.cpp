// The debate class on a started level: lines typed with the typing sound, the camera set-up of
// whoever speaks and the speakers' animation states, Next during typing, a one-line debate, the
// closing message and the button switched off; the introduction in front of a teacher (her
// place, "Talkingg" from the second line on, and its first line also without a teacher).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipLibrary.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "game/activities/AutoTypeMessage.h"
#include "game/activities/DebateClassLevel.h"
#include "game/level/LevelFixture.h"

namespace {

using engine::Animator;
using engine::Button;
using engine::GameObject;
using engine::Ref;
using engine::Text;
using game::DebateClassLevel;
using game::DebateInfo;

// Speaker by speaker: the player, the opponent, the player.
std::vector<DebateInfo> ThreeLines() {
    // The flag in each entry is true for a line of the player and false for one of the opponent.
    // The first two lines are both 23 characters long, which the length checks below rely on.
    return {{"Lunch should be longer.", true},
            {"Then school ends later.", false},
            {"Not if assembly is shorter.", true}};
}

// Adds a debate to the started level of the base fixture. Tests call StartDebate first, since the
// helpers below read the debate, label and button it stores.
class DebateTest : public testsupport::LevelTest {
protected:
    // An aggregate filled by position: {lines, true, false} is an introduction without a teacher,
    // and {} a debate with no lines.
    struct Setup {
        std::vector<DebateInfo> lines;
        bool introduction = false;
        bool withTeacher = true;
        bool withOpponent = true;
    };

    // Starts a level, then the exchange on a label and button of the level's canvas; runs the
    // frame it starts in.
    DebateClassLevel* StartDebate(const Setup& setup) {
        // The level has to start first: its canvas becomes the parent of the label and button, and
        // its controller supplies the player's animator.
        GameplayController* c = StartLevel();
        auto person = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            Animator* animator = go->AddComponent<Animator>();
            engine::ClipLibrary::AddHumanoidStates(*animator);
            return animator;
        };
        // Both people are created whatever the setup says; the with-flags only decide whether the
        // debate is given them. A test can thus check that a person left out keeps their state.
        opponent = person("Opponent");
        teacher = person("Teacher");
        GameObject* spot = GameObject::Create("PlayerPos");
        spot->GetTransform().SetPosition({4, 0, 7});
        playerPos = &spot->GetTransform();
        // A known state that is neither sitting nor talking, so a later check can tell whether the
        // debate changed her animation.
        controller->playerAnim->Play("idle 1");

        GameObject* go = GameObject::Create("Debate");
        auto* typer = go->AddComponent<game::AutoTypeMessage>();
        // The typer and the debate's questionText are given the same label, so typed lines and the
        // closing message are read from one place.
        typer->uiText = line =
            GameObject::Create("Line", &c->canvas->GetTransform())->AddComponent<Text>();
        auto* d = go->AddComponent<DebateClassLevel>();
        d->debateList = setup.lines;
        d->introduction = setup.introduction;
        d->questionText = line;
        d->nextBtn = next =
            GameObject::Create("Next", &c->canvas->GetTransform())->AddComponent<Button>();
        // Each camera field gets its own object, switched off at first, so a camera found active
        // was turned on by the exchange.
        for (auto [field, name] : {std::pair{&d->playerCamera, "PlayerCamera"},
                                   {&d->opponentCamera, "OpponentCamera"}}) {
            GameObject* camera = GameObject::Create(name);
            camera->SetActive(false);
            *field = camera;
        }
        if (setup.withOpponent) d->opponentAnimator = opponent;
        if (setup.withTeacher) d->teacherAnimator = teacher;
        d->playerPos = playerPos;
        d->onDebateComplete.AddListener([this] { ++completions; });
        debate = d;
        // Every field and the completion listener are set before this frame, because the exchange
        // begins in it. An empty debate already completes here and has to be counted.
        Run();
        return d;
    }
    std::string PlayerState() const { return controller->playerAnim->CurrentStateName(); }
    bool Typing() const { return controller->typingSfx->IsPlaying(); }
    bool PlayerCameraShown() const { return debate->playerCamera->ActiveSelf(); }
    bool OpponentCameraShown() const { return debate->opponentCamera->ActiveSelf(); }
    // What a tap on the next button raises.
    void ClickNext() { next->onClick.Invoke(); }

    Ref<DebateClassLevel> debate;
    Ref<Text> line;
    Ref<Button> next;
    Ref<Animator> opponent, teacher;
    Ref<engine::Transform> playerPos;
    int completions = 0;
};

TEST_F(DebateTest, EachLineIsTypedWithTheTypingSoundOnTheCameraOfWhoeverSpeaks) {
    StartDebate({ThreeLines()});
    // A player line: her camera, the opponent and she sit.
    EXPECT_TRUE(PlayerCameraShown());
    EXPECT_FALSE(OpponentCameraShown());
    EXPECT_EQ(opponent->CurrentStateName(), "Sitting");
    EXPECT_EQ(PlayerState(), "Sitting");
    EXPECT_TRUE(Typing());
    EXPECT_LT(line->text.size(), std::string("Lunch should be longer.").size());
    // With the next wait this makes 1.55 s, just past the 1.5 s the line needs; here it is checked
    // halfway.
    RunSeconds(0.75f);
    EXPECT_FALSE(line->text.empty());
    RunSeconds(0.8f);
    EXPECT_EQ(line->text, "Lunch should be longer.");
    EXPECT_FALSE(Typing()) << "the sound stops once the line is whole";

    // An opponent line: the opponent's camera and talking; her animation is left as it was.
    ClickNext();
    // The index counts from zero. No frame runs between the click and these checks, so Next
    // switches the line, cameras and states within the call itself.
    EXPECT_EQ(debate->currentIndex, 1);
    EXPECT_FALSE(PlayerCameraShown());
    EXPECT_TRUE(OpponentCameraShown());
    EXPECT_EQ(opponent->CurrentStateName(), "Talking");
    EXPECT_TRUE(Typing());
    // Set after the click, so finding it again 1.6 s later shows that typing an opponent line to
    // its end does not seat her again.
    controller->playerAnim->Play("idle 1");
    RunSeconds(1.6f);
    EXPECT_EQ(line->text, "Then school ends later.");
    EXPECT_EQ(PlayerState(), "idle 1");

    ClickNext();
    EXPECT_TRUE(PlayerCameraShown());
    EXPECT_FALSE(OpponentCameraShown());
    EXPECT_EQ(opponent->CurrentStateName(), "Sitting");
    EXPECT_EQ(PlayerState(), "Sitting");
}

TEST_F(DebateTest, NextWhileALineIsTypedStartsTheNextOneAtOnceWithTheSoundPlayingOn) {
    StartDebate({ThreeLines()});
    RunSeconds(0.5f);
    ClickNext();
    // Both lines have 23 characters, so a shorter text is neither of them in full.
    EXPECT_TRUE(line->text.size() < std::string("Then school ends later.").size());
    // The cut-off line would have been whole at 1.5 s; its end stops no sound.
    RunSeconds(1.1f);
    EXPECT_TRUE(Typing());
    EXPECT_NE(line->text, "Lunch should be longer.");
    // The second line began at 0.5 s and has now run 1.1 + 0.5 = 1.6 s, enough to be whole and to
    // end its own sound.
    RunSeconds(0.5f);
    EXPECT_EQ(line->text, "Then school ends later.");
    EXPECT_FALSE(Typing());
}

TEST_F(DebateTest, AOneLineDebateEndsAtTheFirstNextAndTheButtonThenDoesNothing) {
    StartDebate({{{"Lunch should be longer.", true}}});
    RunSeconds(0.5f);
    ClickNext();
    EXPECT_TRUE(debate->Finished());
    EXPECT_EQ(line->text, "Debate Complete!");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(next->interactable);
    EXPECT_FALSE(Typing()) << "the cut-off line's sound stops with it";
    // Brings the total to 2 s, beyond the 1.5 s at which the cut-off line would have been whole.
    RunSeconds(1.5f);
    EXPECT_EQ(line->text, "Debate Complete!") << "the cut-off line does not come back";
    // Invoke raises the event without looking at interactable, so the debate itself must ignore
    // Next once finished, here by the button and then by a direct call.
    ClickNext();
    debate->Next();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(line->text, "Debate Complete!");
}

TEST_F(DebateTest, TheExchangeHoldsTheCharacterWhereSheIs) {
    StartDebate({ThreeLines()});
    GameObject* player = controller->spawnedPlayer.Get();
    // Holding her takes both the cutscene flag on her controller and hiding the movement panel and
    // crosshair, while her first child stays active.
    EXPECT_TRUE(player->GetComponent<engine::ThirdPersonController>()->IsInCutscene);
    EXPECT_FALSE(Shown(controller->movementPanel));
    EXPECT_FALSE(controller->crossHair->GetGameObject().ActiveSelf());
    EXPECT_TRUE(player->GetTransform().GetChild(0)->GetGameObject().ActiveSelf())
        << "she stays in sight";
}

TEST_F(DebateTest, AnIntroductionPutsHerBeforeTheTeacherAndSheTalksFromTheSecondLineOn) {
    StartDebate({{{"Hello, I am new here.", true},
                  {"Welcome to the class!", false},
                  {"I like drawing.", true}},
                 true});
    EXPECT_EQ(teacher->CurrentStateName(), "Talkingg_H");
    EXPECT_TRUE(PlayerCameraShown());
    // In a plain debate a player line seats her at once; an introduction starts with her state
    // untouched even though this line is hers.
    EXPECT_EQ(PlayerState(), "idle 1") << "the first line leaves her animation alone";
    GameObject* player = controller->spawnedPlayer.Get();
    // She is made a child of the spot as well as moved to it; the distance check allows 0.05 units
    // around (4, 0, 7).
    EXPECT_EQ(player->GetTransform().Parent(), playerPos.Get());
    EXPECT_LT(Distance(player->GetTransform().Position(), {4, 0, 7}), 0.05f);
    EXPECT_TRUE(player->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());

    // The second line belongs to the other speaker and leaves her idle. The third is hers and not
    // the first, so it is the one that sets the talking state.
    ClickNext();
    EXPECT_EQ(PlayerState(), "idle 1");
    ClickNext();
    EXPECT_EQ(PlayerState(), "Talkingg");
    ClickNext();
    EXPECT_EQ(line->text, "Introduction Complete!");
    EXPECT_EQ(completions, 1);
}

TEST_F(DebateTest, AnIntroductionWithoutATeacherStillShowsItsFirstLine) {
    StartDebate({{{"Good morning, everyone!", false}, {"Hello!", true}}, true, false});
    EXPECT_TRUE(OpponentCameraShown());
    EXPECT_TRUE(Typing());
    RunSeconds(1.6f);
    EXPECT_EQ(line->text, "Good morning, everyone!");
    // This teacher exists but was never handed to the debate, so she keeps her idle state instead
    // of talking.
    EXPECT_EQ(teacher->CurrentStateName(), "Idle");
    ClickNext();
    RunSeconds(1.6f);
    EXPECT_EQ(line->text, "Hello!");
}

TEST_F(DebateTest, ADebateWithoutLinesIsReportedAndEnds) {
    // The capture must exist before StartDebate, as the error is logged during the frame run
    // there.
    engine::LogCapture log;
    StartDebate({});
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "DebateClassLevel on Debate: no lines to show"));
    EXPECT_TRUE(debate->Finished());
    // Completion is raised even with nothing to show, so whatever listens for the end still gets
    // it, once.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(next->interactable);
}

}  // namespace

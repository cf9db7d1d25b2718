// The quiz class on a started level: the first question and the character switched off at the
// start, one counted answer per question with its sound and the half-second step, toggles reset
// without an answer, and the end: enough right answers complete, fewer fail, no questions end at
// once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"
#include "game/activities/QuizClassLevel.h"
#include "game/level/LevelFixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using engine::Text;
using engine::Toggle;
using game::QuizClassLevel;
using game::QuizQuestion;

// Three questions whose right answers are A, B and C.
std::vector<QuizQuestion> ThreeQuestions() {
    return {{"What is 2 + 2?", "4", "5", "6", 0},
            {"Which is a colour?", "Seven", "Green", "Tuesday", 1},
            {"How many legs has a cat?", "Two", "Six", "Four", 2}};
}

class QuizTest : public testsupport::LevelTest {
protected:
    // Starts a level, then a quiz on a panel of the level's canvas; runs the frame it starts in.
    QuizClassLevel* StartQuiz(std::vector<QuizQuestion> questions, int required = 3) {
        GameplayController* c = StartLevel();
        GameObject* panel = GameObject::Create("QuizPanel", &c->canvas->GetTransform());
        panel->SetActive(false);
        GameObject* go = GameObject::Create("Quiz");
        auto* q = go->AddComponent<QuizClassLevel>();
        q->bGCanvas = panel;
        q->questionText =
            GameObject::Create("Question", &panel->GetTransform())->AddComponent<Text>();
        Ref<Toggle>* toggles[] = {&q->optionA, &q->optionB, &q->optionC};
        Ref<Text>* labels[] = {&q->optionAText, &q->optionBText, &q->optionCText};
        for (int i = 0; i < 3; ++i) {
            GameObject* row =
                GameObject::Create("Option" + std::to_string(i), &panel->GetTransform());
            *toggles[i] = row->AddComponent<Toggle>();
            *labels[i] = GameObject::Create("Label", &row->GetTransform())->AddComponent<Text>();
        }
        q->questions = std::move(questions);
        q->requiredCorrectAnswers = required;
        q->onLevelComplete.AddListener([this] { ++completed; });
        q->onLevelFailed.AddListener([this] { ++failed; });
        engine::AudioDevice::Current().ClearJournal();
        quiz = q;
        Run();
        return q;
    }
    // A tap on answer `index`: the toggle flips and raises its value change.
    void Tap(int index) {
        const Ref<Toggle>* toggles[] = {&quiz->optionA, &quiz->optionB, &quiz->optionC};
        Toggle* t = toggles[index]->Get();
        t->SetIsOn(!t->isOn);
    }
    static int Heard(const std::string& clip) {
        int n = 0;
        for (const auto& played : engine::AudioDevice::Current().Journal())
            n += played.clip == clip;
        return n;
    }
    bool PanelShown() const { return quiz->bGCanvas->ActiveInHierarchy(); }

    Ref<QuizClassLevel> quiz;
    int completed = 0;
    int failed = 0;
};

TEST_F(QuizTest, StartingShowsTheFirstQuestionAndSwitchesTheCharacterOff) {
    QuizClassLevel* q = StartQuiz(ThreeQuestions());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(q->questionText->text, "What is 2 + 2?");
    EXPECT_EQ(q->optionAText->text, "4");
    EXPECT_EQ(q->optionBText->text, "5");
    EXPECT_EQ(q->optionCText->text, "6");
    for (const Ref<Toggle>* t : {&q->optionA, &q->optionB, &q->optionC}) EXPECT_FALSE((*t)->isOn);
    EXPECT_EQ(q->currentQuestionIndex, 0);
    EXPECT_FALSE(q->isAnswered);

    GameObject* player = controller->spawnedPlayer.Get();
    EXPECT_TRUE(player->GetComponent<engine::ThirdPersonController>()->IsInCutscene);
    EXPECT_FALSE(player->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(controller->playerCamera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown(controller->movementPanel));
    EXPECT_FALSE(controller->crossHair->GetGameObject().ActiveSelf());
}

TEST_F(QuizTest, ThreeRightAnswersCountUpAndCompleteHalfASecondAfterTheLast) {
    engine::LogCapture log;
    QuizClassLevel* q = StartQuiz(ThreeQuestions());
    for (int question = 0; question < 3; ++question) {
        SCOPED_TRACE(question);
        Tap(question);
        EXPECT_EQ(q->correctAnswers, question + 1);
        EXPECT_TRUE(log.Has(LogLevel::Info,
                            "Correct Answer! Total Correct: " + std::to_string(question + 1)));
        EXPECT_EQ(Heard("quiz_right"), question + 1);
        RunSeconds(0.45f);
        EXPECT_EQ(q->currentQuestionIndex, question) << "the answer shows for half a second";
        EXPECT_EQ(completed, 0);
        RunSeconds(0.05f);
        EXPECT_EQ(q->currentQuestionIndex, question + 1);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Level Complete!"));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Heard("quiz_wrong"), 0);
    RunSeconds(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(QuizTest, ASecondTapAfterTheAnswerChangesNothing) {
    QuizClassLevel* q = StartQuiz(ThreeQuestions());
    // The chosen answer tapped again (its toggle turns off), then another answer tapped.
    const struct {
        const char* what;
        int first, second;
    } cases[] = {{"the same answer again", 1, 1}, {"another answer", 0, 1}};
    for (int question = 0; question < 2; ++question) {
        SCOPED_TRACE(cases[question].what);
        Tap(cases[question].first);   // wrong
        Tap(cases[question].second);  // right the second time, for the second question
        EXPECT_EQ(q->correctAnswers, 0);
        EXPECT_EQ(Heard("quiz_wrong"), question + 1);
        EXPECT_EQ(Heard("quiz_right"), 0);
        RunSeconds(0.5f);
        EXPECT_EQ(q->currentQuestionIndex, question + 1) << "one step for the question";
    }
    RunSeconds(1);
    EXPECT_EQ(q->currentQuestionIndex, 2);
    EXPECT_EQ(q->questionText->text, "How many legs has a cat?");
}

TEST_F(QuizTest, TheTogglesAreResetForTheNextQuestionWithoutAnAnswer) {
    engine::LogCapture log;
    QuizClassLevel* q = StartQuiz(ThreeQuestions());
    Tap(0);
    ASSERT_TRUE(q->optionA->isOn);
    RunSeconds(0.5f);
    EXPECT_EQ(q->currentQuestionIndex, 1);
    EXPECT_TRUE(PanelShown());
    for (const Ref<Toggle>* t : {&q->optionA, &q->optionB, &q->optionC}) EXPECT_FALSE((*t)->isOn);
    EXPECT_FALSE(q->isAnswered);
    // The reset was no answer: no count, sound or log, and the question waits.
    RunSeconds(2);
    EXPECT_EQ(q->currentQuestionIndex, 1);
    EXPECT_EQ(q->correctAnswers, 1);
    EXPECT_EQ(Heard("quiz_right") + Heard("quiz_wrong"), 1);
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Wrong Answer!"));
}

TEST_F(QuizTest, FewerRightAnswersThanRequiredFailTheQuizInsteadOfCompletingIt) {
    engine::LogCapture log;
    QuizClassLevel* q = StartQuiz(ThreeQuestions(), 2);
    for (int answer : {0, 0, 0}) {  // right, wrong, wrong
        Tap(answer);
        RunSeconds(0.5f);
    }
    EXPECT_EQ(q->correctAnswers, 1);
    EXPECT_TRUE(q->Ended());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Level Fail!"));
    EXPECT_FALSE(log.Has(LogLevel::Info, "Level Complete!"));
    EXPECT_EQ(Heard("quiz_wrong"), 2);
    EXPECT_FALSE(PanelShown());
}

class EmptyQuizTest : public QuizTest, public ::testing::WithParamInterface<int> {};

// With none required it is passed, otherwise failed, before any question is shown.
TEST_P(EmptyQuizTest, EndsAsSoonAsItStarts) {
    QuizClassLevel* q = StartQuiz({}, GetParam());
    EXPECT_TRUE(q->Ended());
    EXPECT_EQ(completed, GetParam() == 0 ? 1 : 0);
    EXPECT_EQ(failed, GetParam() == 0 ? 0 : 1);
    EXPECT_FALSE(PanelShown());
}

INSTANTIATE_TEST_SUITE_P(NoneOrThreeRequired, EmptyQuizTest, ::testing::Values(0, 3));

}  // namespace

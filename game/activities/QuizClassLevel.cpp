#include "game/activities/QuizClassLevel.h"

#include "engine/core/Log.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"

namespace game {

void QuizClassLevel::Start() {
    ShowQuestion();
    // Any change of a toggle is the answer it stands for; its new on/off value is not read, so
    // a second tap on the same answer (turning it off) is an answer too, and ignored as one.
    Ref<QuizClassLevel> self = this;
    const Ref<Toggle>* toggles[] = {&optionA, &optionB, &optionC};
    for (int index = 0; index < 3; ++index)
        if (Toggle* toggle = toggles[index]->Get())
            toggle->onValueChanged.AddListener([self, index](bool) {
                if (QuizClassLevel* quiz = self.Get()) quiz->SelectOption(index);
            });
    if (GameplayController* level = GameplayController::Instance.Get()) {
        level->OffPlayer();
        level->OffMonvement();
        // The crosshair aims her interactions, which a quiz has none of.
        if (Image* crossHair = level->crossHair.Get()) crossHair->GetGameObject().SetActive(false);
    }
}

void QuizClassLevel::ShowQuestion() {
    if (currentQuestionIndex >= static_cast<int>(questions.size())) {
        EndQuiz();
        return;
    }
    level::SetShown(bGCanvas, true);
    isAnswered = false;
    const QuizQuestion& q = questions[static_cast<size_t>(currentQuestionIndex)];
    const std::pair<const Ref<Text>*, const std::string*> texts[] = {{&questionText, &q.question},
                                                                     {&optionAText, &q.optionA},
                                                                     {&optionBText, &q.optionB},
                                                                     {&optionCText, &q.optionC}};
    for (const auto& [label, text] : texts)
        if (Text* t = label->Get()) t->text = *text;
    // Cleared without raising their events, so the reset is never taken for an answer.
    for (const Ref<Toggle>* toggle : {&optionA, &optionB, &optionC})
        if (Toggle* t = toggle->Get()) t->SetIsOnWithoutNotify(false);
}

void QuizClassLevel::SelectOption(int index) {
    if (isAnswered || ended_) return;
    isAnswered = true;
    const int correct = currentQuestionIndex < static_cast<int>(questions.size())
                            ? questions[static_cast<size_t>(currentQuestionIndex)].correctOption
                            : -1;
    GameplayController* level = GameplayController::Instance.Get();
    if (index == correct) {
        ++correctAnswers;
        Log::Info("Correct Answer! Total Correct: " + std::to_string(correctAnswers));
        if (level != nullptr) level->PLayRightAnsSound();
    } else {
        Log::Info("Wrong Answer!");
        if (level != nullptr) level->PLayWrongAnsSound();
    }
    Invoke([this] { NextQuestion(); }, AnswerStep);
}

void QuizClassLevel::NextQuestion() {
    ++currentQuestionIndex;
    level::SetShown(bGCanvas, false);
    if (currentQuestionIndex < static_cast<int>(questions.size()))
        ShowQuestion();
    else
        EndQuiz();
}

void QuizClassLevel::EndQuiz() {
    if (ended_) return;
    ended_ = true;
    level::SetShown(bGCanvas, false);
    if (correctAnswers >= requiredCorrectAnswers) {
        Log::Info("Level Complete!");
        onLevelComplete.Invoke();
    } else {
        Log::Info("Level Fail!");
        onLevelFailed.Invoke();
    }
}

}  // namespace game

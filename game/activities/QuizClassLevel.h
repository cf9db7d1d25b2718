// A class level in which the character sits a multiple-choice quiz: the character is switched
// off (her movement controls and the crosshair too), one question at a time shows on the quiz panel
// with three answer toggles, the first answer given to a question counts, a right or a wrong sound
// plays, and half a second later the next question comes. When the questions run out the quiz hands
// over to the level: `onLevelComplete` when at least `requiredCorrectAnswers` were right,
// `onLevelFailed` otherwise (the scene wires them to the level controller's completion and
// failure), so a low score is not a win.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/Common.h"

namespace game {

// One question of a quiz and its three answers.
struct QuizQuestion {
    std::string question;
    std::string optionA;
    std::string optionB;
    std::string optionC;
    // The right answer: 0 = A, 1 = B, 2 = C.
    int correctOption = 0;
};

class QuizClassLevel : public Component {
public:
    // Seconds between an answer and the next question.
    static constexpr float AnswerStep = 0.5f;
    static constexpr int DefaultRequiredCorrectAnswers = 3;

    Ref<Text> questionText;
    Ref<Toggle> optionA;
    Ref<Toggle> optionB;
    Ref<Toggle> optionC;
    Ref<Text> optionAText;
    Ref<Text> optionBText;
    Ref<Text> optionCText;
    std::vector<QuizQuestion> questions;
    // The quiz panel: shown while a question waits for its answer.
    Ref<GameObject> bGCanvas;
    int requiredCorrectAnswers = DefaultRequiredCorrectAnswers;
    // Invoked once when the quiz ends with enough right answers.
    EventList<> onLevelComplete;
    // Invoked once, instead, when it ends with fewer.
    EventList<> onLevelFailed;

    // Run-time: the question shown, the right answers so far, and whether the shown question
    // has had its answer.
    int currentQuestionIndex = 0;
    int correctAnswers = 0;
    bool isAnswered = false;

    // Shows the first question, listens to the toggles and switches the character off.
    void Start() override;

    // The player's answer to the shown question (0 = A, 1 = B, 2 = C); any answer after the
    // first one to a question is ignored.
    void SelectOption(int index);
    // On to the next question, or the end of the quiz after the last one.
    void NextQuestion();
    // The quiz has ended (its outcome was handed over).
    bool Ended() const { return ended_; }

private:
    void ShowQuestion();
    void EndQuiz();

    bool ended_ = false;
};

}  // namespace game

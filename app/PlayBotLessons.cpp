// The bot's lessons: it answers a quiz's questions by tapping the answer toggles on the screen,
// and steps through a debate or an introduction by tapping the next button, each once it has
// read what appeared, as a person does.
#include <string>

#include "app/PlayBot.h"
#include "engine/ui/Toggle.h"
#include "game/activities/AutoTypeMessage.h"
#include "game/activities/DebateClassLevel.h"
#include "game/activities/QuizClassLevel.h"

namespace app {
namespace {

using namespace engine;

// Frames a person takes to read a question and its answers, and a typed line once it is whole.
constexpr int kQuestionReadingFrames = 45;
constexpr int kLineReadingFrames = 30;

}  // namespace

bool PlayBot::HasRead(const std::string& what, int frames) {
    if (reading_ != what) {
        reading_ = what;
        readingSince_ = frames_;
    }
    return frames_ - readingSince_ >= frames;
}

bool PlayBot::HandleQuiz() {
    for (game::QuizClassLevel* quiz : FindObjectsOfType<game::QuizClassLevel>()) {
        const GameObject* panel = quiz->bGCanvas.Get();
        const int index = quiz->currentQuestionIndex;
        if (quiz->Ended() || quiz->isAnswered || panel == nullptr || !panel->ActiveInHierarchy() ||
            index >= static_cast<int>(quiz->questions.size()))
            continue;
        // The answer is the level's: the right one, as a player who knows it, or a wrong one.
        const int right = quiz->questions[static_cast<size_t>(index)].correctOption;
        const int answer = options_.answerQuizWrongly ? (right + 1) % 3 : right;
        const Ref<Toggle>* toggles[] = {&quiz->optionA, &quiz->optionB, &quiz->optionC};
        Toggle* toggle = toggles[answer]->Get();
        const std::string question = "quiz question " + std::to_string(index + 1);
        trying_ = "answer " + question;
        StopMoving();
        if (!HasRead(question, kQuestionReadingFrames) || !ControlShown(toggle)) {
            Frame();
            return true;
        }
        return TapButton(*toggle, std::string("answer ") + static_cast<char>('A' + answer) +
                                      " to " + question +
                                      (answer == right ? " (right)" : " (wrong)"));
    }
    return false;
}

bool PlayBot::HandleDebate() {
    for (game::DebateClassLevel* debate : FindObjectsOfType<game::DebateClassLevel>()) {
        Button* next = debate->nextBtn.Get();
        if (debate->Finished() || !ControlShown(next)) continue;
        const std::string line = std::string(debate->introduction ? "introduction" : "debate") +
                                 " line " + std::to_string(debate->currentIndex + 1);
        trying_ = "read " + line;
        StopMoving();
        const game::AutoTypeMessage* typer = debate->autoTypeMessage.Get();
        if (typer != nullptr && typer->IsTyping()) reading_.clear();
        if ((typer != nullptr && typer->IsTyping()) || !HasRead(line, kLineReadingFrames)) {
            Frame();
            return true;
        }
        return TapButton(*next, "next after " + line);
    }
    return false;
}

}  // namespace app

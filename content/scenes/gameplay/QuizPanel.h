// The quiz of a quiz level: the quiz panel of the gameplay screen ("QuizPanel", hidden until a
// quiz shows a question: a box with the question, "QuestionText", and the three answer toggles
// "OptionA", "OptionB" and "OptionC" with their labels "OptionAText" ...), and the quiz a level
// builds under its items ("QuizClass": the QuizClassLevel on that panel, its camera on the
// class, "QuizCamera"), wired to the level controller: enough right answers complete the
// level, fewer fail it with the wrong-answer reason. The panel leaves the top bar free, so the
// pause button stays within reach during a quiz.
#pragma once

#include <array>

#include "content/levels/LevelDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

struct QuizPanel {
    engine::GameObject* panel = nullptr;
    engine::Text* question = nullptr;
    std::array<engine::Toggle*, 3> options{};
    std::array<engine::Text*, 3> optionTexts{};
};

// The reason of the level list's levelFailReasons a failed quiz shows ("That was not right!").
inline constexpr int kWrongAnswerReason = 2;

// Builds the hidden panel on the gameplay screen's heads-up display (hidden with it while the
// in-level wardrobe is open).
QuizPanel BuildQuizPanel(engine::Transform* hud);

// Builds the level's quiz under `items`. With `finishCutscene`, the character the quiz switched
// off is shown again while the screen is dark before the finish cutscene.
void BuildQuizClass(engine::Transform* items, const QuizActivity& quiz, const QuizPanel& panel,
                    engine::Ref<game::GameplayController> level, bool finishCutscene);

}  // namespace content::gameplay

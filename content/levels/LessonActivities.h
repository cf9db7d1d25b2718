// The readers of the lesson activities' data in a level file ("activity": {"kind": ...}, the
// rest of that object; content/levels/README.md describes the fields): "quiz", "debate" and
// "introduction". Each reports what is missing or wrong through the field reader, naming the
// field ("activity.questions[1].correctOption"), and refuses a quiz that could never be passed.
#pragma once

#include "content/levels/LevelDefinition.h"
#include "content/levels/LevelFields.h"

namespace content {

// A QuizActivity: "questions" (at least one, each with three "options" and the
// "correctOption"), "requiredCorrectAnswers" and the optional "camera".
void ReadQuizActivity(Fields& fields, const LevelDefinition& level, const Anchors& anchors,
                      LevelActivity& activity);
// A DebateActivity in debate mode: "lines" (at least one), the optional "opponent", and the
// "playerCamera" and "opponentCamera".
void ReadDebateActivity(Fields& fields, const LevelDefinition& level, const Anchors& anchors,
                        LevelActivity& activity);
// A DebateActivity in introduction mode: as a debate, with the optional "teacher" and the
// "playerPos" where she stands.
void ReadIntroductionActivity(Fields& fields, const LevelDefinition& level, const Anchors& anchors,
                              LevelActivity& activity);

}  // namespace content

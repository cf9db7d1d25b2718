// Reading of the quiz, the debate and the introduction of a level file.
#include "content/levels/LessonActivities.h"

#include <algorithm>
#include <string>
#include <vector>

namespace content {
namespace {

// A camera of an activity: {"at": position, "lookAt": position}.
LevelView View(Fields& f, const Anchors& anchors) {
    LevelView view;
    view.at = f.Position("at", anchors);
    view.lookAt = f.Position("lookAt", anchors);
    // Under 0.01 apart the two points give no usable viewing direction, so the pair is reported
    // under "lookAt".
    if ((view.lookAt - view.at).Magnitude() < 0.01f)
        f.Report("lookAt", "is where the camera stands: it must look at something else");
    f.Finish();
    return view;
}

// An optional field naming one of the level's people.
std::string PersonOf(Fields& f, const char* key, const LevelDefinition& level) {
    // The "" fallback makes the field optional. A name is looked up in level.people, so the people
    // must have been read before the activity, otherwise any name given here is refused.
    const std::string name = f.Text(key, "");
    if (!name.empty() &&
        std::none_of(level.people.begin(), level.people.end(),
                     [&](const LevelPerson& person) { return person.name == name; }))
        f.Report(key, "\"" + name + "\" is not one of the level's people");
    return name;
}

// A list the activity needs at least one entry of: reported when it is missing or empty.
void NeedsOne(Fields& f, const char* key, size_t count, const char* what) {
    // A missing list and an empty one both arrive with a count of 0, so Has tells them apart and
    // the designer reads the right message.
    if (!f.Has(key))
        f.Report(key, "is missing");
    else if (count == 0)
        f.Report(key, std::string("has no ") + what);
}

// Shared by both modes. The caller's reader is not finished here, as it also holds fields that
// this function does not ask for; the nested readers are finished on the spot.
DebateActivity ReadExchange(Fields& f, const LevelDefinition& level, const Anchors& anchors,
                            bool introduction) {
    DebateActivity exchange;
    exchange.introduction = introduction;
    f.List("lines", [&](Fields& l) {
        game::DebateInfo line;
        line.debateDialog = l.Text("text");
        line.isPlayer = l.Flag("isPlayer", false);
        l.Finish();
        // A line is kept even when its text was refused, so the count below is 0 only if no entry
        // was an object, and one bad line does not also bring "has no line".
        exchange.lines.push_back(line);
    });
    NeedsOne(f, "lines", exchange.lines.size(),
             introduction ? "line: an introduction needs one" : "line: a debate needs one");
    exchange.opponent = PersonOf(f, "opponent", level);
    f.Object("playerCamera", true, [&](Fields& c) { exchange.playerCamera = View(c, anchors); });
    f.Object("opponentCamera", true,
             [&](Fields& c) { exchange.opponentCamera = View(c, anchors); });
    // These two keys are asked for just in an introduction. In a debate they stay unasked, so
    // finishing the reader reports them as unknown fields.
    if (introduction) {
        exchange.teacher = PersonOf(f, "teacher", level);
        f.Object("playerPos", true, [&](Fields& m) {
            exchange.playerPos.at = m.Position("at", anchors);
            exchange.playerPos.yaw = m.Number("yaw", -360, 360, 0.0f);
            m.Finish();
        });
    }
    return exchange;
}

}  // namespace

void ReadQuizActivity(Fields& f, const LevelDefinition&, const Anchors& anchors,
                      LevelActivity& activity) {
    QuizActivity quiz;
    f.List("questions", [&](Fields& q) {
        game::QuizQuestion question;
        question.question = q.Text("question");
        const bool listed = q.Has("options");
        // Texts drops the entries it refuses, so ["Yes", "", "No"] gives one error for options[1]
        // and another because two answers are left.
        const std::vector<std::string> options = q.Texts("options");
        if (!listed)
            q.Report("options", "is missing");
        else if (options.size() != 3)
            q.Report("options", "is not three answers (A, B and C)");
        // Gives "" beyond the end of a short list, so a question with too few options can still be
        // filled in and reading goes on to its other fields.
        const auto answer = [&](size_t i) { return i < options.size() ? options[i] : ""; };
        question.optionA = answer(0);
        question.optionB = answer(1);
        question.optionC = answer(2);
        question.correctOption = q.Whole("correctOption", 0, 2);
        q.Finish();
        // Faulty questions are counted too. With five questions, one of them broken, and five
        // right answers required, the check below adds no misleading error.
        quiz.questions.push_back(question);
    });
    NeedsOne(f, "questions", quiz.questions.size(), "question: a quiz needs one");
    quiz.requiredCorrectAnswers = f.Whole("requiredCorrectAnswers", 0, 1000,
                                          game::QuizClassLevel::DefaultRequiredCorrectAnswers);
    const int asked = static_cast<int>(quiz.questions.size());
    // An empty quiz has been reported already, so it is skipped. With three questions and 4
    // required the line says "is 4, more than the 3 questions". The default can also be too high
    // for a short quiz, which is why the message mentions it.
    if (asked > 0 && quiz.requiredCorrectAnswers > asked)
        f.Report("requiredCorrectAnswers",
                 "is " + std::to_string(quiz.requiredCorrectAnswers) + ", more than the " +
                     std::to_string(asked) + (asked == 1 ? " question" : " questions") +
                     ": the quiz could never be passed (" +
                     std::to_string(game::QuizClassLevel::DefaultRequiredCorrectAnswers) +
                     " unless the file says otherwise)");
    // Without this field the optional camera stays unset; once the field is an object, both of its
    // positions are required.
    f.Object("camera", false, [&](Fields& c) { quiz.camera = View(c, anchors); });
    activity.data = std::move(quiz);
}

void ReadDebateActivity(Fields& f, const LevelDefinition& level, const Anchors& anchors,
                        LevelActivity& activity) {
    activity.data = ReadExchange(f, level, anchors, false);
}

void ReadIntroductionActivity(Fields& f, const LevelDefinition& level, const Anchors& anchors,
                              LevelActivity& activity) {
    activity.data = ReadExchange(f, level, anchors, true);
}

}  // namespace content

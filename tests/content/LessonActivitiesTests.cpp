// The level file's lesson activities: a quiz, a debate and an introduction are read into their
// records (positions from the school's places and the level's people), and a broken one is
// refused with an error line naming the field: missing, of the wrong type, an answer index out
// of range, a person the level does not have, a quiz that could never be passed.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "content/levels/LevelFile.h"
#include "content/scenes/gameplay/School.h"
#include "engine/core/Log.h"

using content::DebateActivity;
using content::LevelDefinition;
using content::ParseLevelFile;
using content::QuizActivity;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;
using Json = nlohmann::json;

namespace {

// Stands in for a file on disk: the tests hand the parser text, and these values only tell it what
// to call the level.
const content::LevelSource kSource{"lesson.json", game::GameMode::HIGHSCHOOL, 5};
// Repeats the name, mode and number of kSource as the parser prints them, so a change to one needs
// the same change to the other.
const std::string kPrefix = "Level file lesson.json, HIGHSCHOOL level 5: ";

// A classroom level with a teacher and a classmate, and the activity given.
Json Level(const Json& activity) {
    // Valid apart from the activity it still lacks, so an error in a test comes from the activity.
    // The people's names and positions matter: activities refer to them by name, and the expected
    // camera points below are worked out from where they stand.
    Json level = Json::parse(R"({
      "title": "Lesson",
      "levelObjText": "Take part in the lesson.",
      "coinsReward": 10,
      "gemsReward": 1,
      "rooms": ["classroom"],
      "spawnPosition": {"at": {"from": "SeatChair"}},
      "finishCutscenePosition": {"at": {"from": "SeatChair"}},
      "people": [
        {"name": "Teacher", "look": "teacher", "at": [-5.2, 0, 8.2], "yaw": 180},
        {"name": "Captain", "look": "classCaptain", "at": [-3.6, 0, 4.0]}
      ]
    })");
    // Set on the parsed copy, so even an activity broken on purpose can be put into an otherwise
    // good level.
    level["activity"] = activity;
    return level;
}

// A valid quiz that the tests then edit. It has exactly two questions and requires both, which the
// cases rely on: requiring 3, or leaving the number to its default of 3, is then one too many.
Json Quiz() {
    return Json::parse(R"({
      "kind": "quiz",
      "requiredCorrectAnswers": 2,
      "camera": {"at": {"from": "SeatChair", "offset": [0, 1.2, 0]}, "lookAt": {"from": "Teacher"}},
      "questions": [
        {"question": "What is 2 + 2?", "options": ["3", "4", "5"], "correctOption": 1},
        {"question": "Which is a planet?", "options": ["Mars", "Moon", "Sun"], "correctOption": 0}
      ]
    })");
}

// A valid debate, and also the base of Introduction. The second line leaves out isPlayer on
// purpose, to show what the reader assumes without it.
Json Debate(const char* kind = "debate") {
    Json debate = Json::parse(R"({
      "opponent": "Captain",
      "playerCamera": {"at": [-7.5, 1.5, 6], "lookAt": {"from": "SeatChair"}},
      "opponentCamera": {"at": {"from": "Captain", "offset": [-1, 1.5, 2]}, "lookAt": {"from": "Captain"}},
      "lines": [
        {"isPlayer": true, "text": "Lunch should be longer."},
        {"text": "Then school ends later."}
      ]
    })");
    debate["kind"] = kind;
    return debate;
}

// Makes an introduction from the debate by swapping the opponent for a teacher and adding the
// player's place. The lines and both cameras stay, so opponentCamera still aims at Captain, who
// must remain among the level's people.
Json Introduction() {
    Json intro = Debate("introduction");
    intro.erase("opponent");
    intro["teacher"] = "Teacher";
    // Nested braces become a JSON object here because each element is a pair that starts with a
    // string; the three numbers become a list. The result is {"at": [-7.4, 0, 8], "yaw": 180}.
    intro["playerPos"] = {{"at", {-7.4, 0, 8}}, {"yaw", 180}};
    return intro;
}

// Compares each axis with a small tolerance, since a position summed from a place and an offset
// may differ from the literal in its last bits. A failure is reported at the line in this helper,
// not at the call.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(LessonActivitiesTest, AQuizIsReadWithItsQuestionsAnswersAndCamera) {
    LogCapture log;
    const std::optional<LevelDefinition> level = ParseLevelFile(Level(Quiz()).dump(), kSource);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_TRUE(level->activity.has_value());
    EXPECT_EQ(level->activity->kind, "quiz");
    // get_if gives null when the variant holds another activity, so a wrong type fails the
    // assertion below instead of throwing.
    const auto* quiz = std::get_if<QuizActivity>(&level->activity->data);
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->questions.size(), 2u);
    EXPECT_EQ(quiz->questions[0].question, "What is 2 + 2?");
    EXPECT_EQ(quiz->questions[0].optionA, "3");
    EXPECT_EQ(quiz->questions[0].optionB, "4");
    EXPECT_EQ(quiz->questions[0].optionC, "5");
    // Counted from 0, so 1 means optionB, the "4".
    EXPECT_EQ(quiz->questions[0].correctOption, 1);
    EXPECT_EQ(quiz->questions[1].correctOption, 0);
    EXPECT_EQ(quiz->requiredCorrectAnswers, 2);
    ASSERT_TRUE(quiz->camera.has_value());
    // A place with an offset resolves to their sum; a person without an offset, as in lookAt,
    // resolves to the spot where that person stands.
    ExpectNear(quiz->camera->at, content::gameplay::kSeatChair + Vector3{0, 1.2f, 0});
    ExpectNear(quiz->camera->lookAt, {-5.2f, 0, 8.2f});

    // Without the field, three right answers are needed; without a camera the school shows.
    Json file = Level(Quiz());
    file["activity"].erase("requiredCorrectAnswers");
    file["activity"].erase("camera");
    // A third question, copied from the first, is needed here: with two, the default of 3 right
    // answers would get the level refused. Three of three can just be passed.
    file["activity"]["questions"].push_back(file["activity"]["questions"][0]);
    const std::optional<LevelDefinition> plain = ParseLevelFile(file.dump(), kSource);
    ASSERT_TRUE(plain.has_value());
    const auto& defaults = std::get<QuizActivity>(plain->activity->data);
    EXPECT_EQ(defaults.requiredCorrectAnswers, 3);
    EXPECT_FALSE(defaults.camera.has_value());
}

TEST(LessonActivitiesTest, ADebateAndAnIntroductionAreReadWithTheirLinesPeopleAndCameras) {
    LogCapture log;
    const std::optional<LevelDefinition> debate = ParseLevelFile(Level(Debate()).dump(), kSource);
    ASSERT_TRUE(debate.has_value());
    // Debates and introductions share this record. The introduction flag tells them apart, and the
    // name that does not apply, teacher or opponent, stays empty.
    const auto& d = std::get<DebateActivity>(debate->activity->data);
    EXPECT_FALSE(d.introduction);
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].debateDialog, "Lunch should be longer.");
    EXPECT_TRUE(d.lines[0].isPlayer);
    EXPECT_FALSE(d.lines[1].isPlayer) << "a line is the other speaker's unless it says so";
    EXPECT_EQ(d.opponent, "Captain");
    EXPECT_TRUE(d.teacher.empty());
    ExpectNear(d.playerCamera.at, {-7.5f, 1.5f, 6});
    ExpectNear(d.playerCamera.lookAt, content::gameplay::kSeatChair);
    // Captain stands at (-3.6, 0, 4) and the offset is (-1, 1.5, 2), which gives (-4.6, 1.5, 6).
    ExpectNear(d.opponentCamera.at, {-4.6f, 1.5f, 6});

    const std::optional<LevelDefinition> intro =
        ParseLevelFile(Level(Introduction()).dump(), kSource);
    ASSERT_TRUE(intro.has_value());
    EXPECT_EQ(intro->activity->kind, "introduction");
    const auto& i = std::get<DebateActivity>(intro->activity->data);
    EXPECT_TRUE(i.introduction);
    EXPECT_EQ(i.teacher, "Teacher");
    EXPECT_TRUE(i.opponent.empty());
    ExpectNear(i.playerPos.at, {-7.4f, 0, 8});
    EXPECT_FLOAT_EQ(i.playerPos.yaw, 180);
    // The capture has been open since the start of the test, so this covers both the debate and
    // the introduction.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Each case takes a valid activity, breaks one thing in it and expects the whole level to be
// refused, unlike the gift list, where a broken entry is dropped and the rest kept.
TEST(LessonActivitiesTest, ABrokenLessonIsRefusedNamingTheField) {
    struct Case {
        const char* what;
        // Builds the broken activity when the case runs, from a fresh valid one, so no edit
        // carries over into another case.
        std::function<Json()> activity;
        // The text after kPrefix, with the path of the field from the activity down; list
        // positions count from 0.
        std::string error;
    };
    // Turns an edit into a builder for the table. The edit is captured by value because the
    // builder runs later, in the loop, when this call's parameter is gone; a reference would
    // dangle.
    auto quiz = [](std::function<void(Json&)> edit) {
        return [edit] {
            Json a = Quiz();
            edit(a);
            return a;
        };
    };
    // The same for debates, with a choice of base: rows that pass intro edit an introduction, the
    // others a debate.
    auto debate = [](
                      std::function<void(Json&)> edit,
                      std::function<Json()> base = [] { return Debate(); }) {
        return [edit, base] {
            Json a = base();
            edit(a);
            return a;
        };
    };
    const std::function<Json()> intro = Introduction;
    // The out-of-range rows sit just past the limits: 3 and -1 for an answer from 0 to 2, and 3
    // required of 2 questions. An introduction's rows expect its own wording, as in "an
    // introduction needs one".
    const Case cases[] = {
        // The quiz: missing fields.
        {"a quiz without questions", quiz([](Json& a) { a.erase("questions"); }),
         "activity.questions is missing"},
        {"a quiz of no questions", quiz([](Json& a) { a["questions"] = Json::array(); }),
         "activity.questions has no question: a quiz needs one"},
        {"a question without its text", quiz([](Json& a) { a["questions"][1].erase("question"); }),
         "activity.questions[1].question is missing"},
        {"a question without answers", quiz([](Json& a) { a["questions"][0].erase("options"); }),
         "activity.questions[0].options is missing"},
        {"a question without its right answer",
         quiz([](Json& a) { a["questions"][0].erase("correctOption"); }),
         "activity.questions[0].correctOption is missing"},
        // Wrong types and counts.
        {"questions that are not a list", quiz([](Json& a) { a["questions"] = "many"; }),
         "activity.questions is not a list ([...])"},
        {"two answers", quiz([](Json& a) {
             // Two plain strings in braces become a JSON list, not an object, so this is a
             // well-formed list that is one answer short.
             a["questions"][0]["options"] = {"3", "4"};
         }),
         "activity.questions[0].options is not three answers (A, B and C)"},
        {"an answer that is a number", quiz([](Json& a) { a["questions"][0]["options"][1] = 4; }),
         "activity.questions[0].options[1] is not a non-empty text"},
        {"the right answer as a letter",
         quiz([](Json& a) { a["questions"][0]["correctOption"] = "B"; }),
         "activity.questions[0].correctOption is not a whole number from 0 to 2"},
        {"a misspelt field of a question", quiz([](Json& a) { a["questions"][0]["answer"] = 1; }),
         "activity.questions[0].answer is not a field the reader knows (question, options, "
         "correctOption)"},
        {"a camera that is a list", quiz([](Json& a) {
             // Becomes the list [1, 2, 3], so the camera is refused for its type before any of its
             // fields matter.
             a["camera"] = {1, 2, 3};
         }),
         "activity.camera is not an object ({...})"},
        // Indexes and counts out of range.
        {"a right answer past C", quiz([](Json& a) { a["questions"][0]["correctOption"] = 3; }),
         "activity.questions[0].correctOption is not a whole number from 0 to 2"},
        {"a negative right answer", quiz([](Json& a) { a["questions"][1]["correctOption"] = -1; }),
         "activity.questions[1].correctOption is not a whole number from 0 to 2"},
        {"more right answers required than questions",
         quiz([](Json& a) { a["requiredCorrectAnswers"] = 3; }),
         "activity.requiredCorrectAnswers is 3, more than the 2 questions: the quiz could never "
         "be passed (3 unless the file says otherwise)"},
        {"the default required of a short quiz",
         quiz([](Json& a) { a.erase("requiredCorrectAnswers"); }),
         "activity.requiredCorrectAnswers is 3, more than the 2 questions: the quiz could never "
         "be passed (3 unless the file says otherwise)"},
        {"a negative number required", quiz([](Json& a) { a["requiredCorrectAnswers"] = -1; }),
         "activity.requiredCorrectAnswers is not a whole number from 0 to 1000"},
        {"a camera looking at itself", quiz([](Json& a) {
             // Both points are well formed but equal, so there is no direction from the camera to
             // its target.
             a["camera"] = {{"at", {-6, 1, 5}}, {"lookAt", {-6, 1, 5}}};
         }),
         "activity.camera.lookAt is where the camera stands: it must look at something else"},
        // The debate.
        {"a debate without lines", debate([](Json& a) { a.erase("lines"); }),
         "activity.lines is missing"},
        {"a debate of no lines", debate([](Json& a) { a["lines"] = Json::array(); }),
         "activity.lines has no line: a debate needs one"},
        {"a line without text", debate([](Json& a) { a["lines"][1].erase("text"); }),
         "activity.lines[1].text is missing"},
        {"a line that is text", debate([](Json& a) { a["lines"][0] = "Hello"; }),
         "activity.lines[0] is not an object ({...})"},
        {"a speaker as text", debate([](Json& a) { a["lines"][0]["isPlayer"] = "yes"; }),
         "activity.lines[0].isPlayer is not true or false"},
        {"an opponent the level does not have", debate([](Json& a) { a["opponent"] = "Pat"; }),
         "activity.opponent \"Pat\" is not one of the level's people"},
        {"no camera on the opponent", debate([](Json& a) { a.erase("opponentCamera"); }),
         "activity.opponentCamera is missing"},
        {"a camera without its target", debate([](Json& a) { a["playerCamera"].erase("lookAt"); }),
         "activity.playerCamera.lookAt is missing"},
        {"a debate with an introduction's place", debate([](Json& a) {
             // The place itself is valid; it is refused because a debate has no such field. The
             // fields the reader accepts depend on the activity's kind.
             a["playerPos"] = {{"at", {-7, 0, 8}}};
         }),
         "activity.playerPos is not a field the reader knows (kind, lines, opponent, "
         "playerCamera, opponentCamera)"},
        // The introduction.
        {"an introduction without her place", debate([](Json& a) { a.erase("playerPos"); }, intro),
         "activity.playerPos is missing"},
        {"an introduction of no lines", debate([](Json& a) { a["lines"] = Json::array(); }, intro),
         "activity.lines has no line: an introduction needs one"},
        {"a teacher the level does not have",
         debate([](Json& a) { a["teacher"] = "Headmaster"; }, intro),
         "activity.teacher \"Headmaster\" is not one of the level's people"},
        {"her place turned too far", debate([](Json& a) { a["playerPos"]["yaw"] = 720; }, intro),
         "activity.playerPos.yaw is not a number from -360 to 360"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so an error logged by an earlier case can't satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(ParseLevelFile(Level(c.activity()).dump(), kSource).has_value());
        // Only the expected line is looked for and errors are not counted, so a case still passes
        // if the parser logs further lines beside it.
        EXPECT_TRUE(log.Has(LogLevel::Error, kPrefix + c.error)) << [&] {
            std::string lines;
            for (const auto& entry : log.Entries()) lines += entry.text + "\n";
            return lines;
        }();
    }
}

// The level file reader: the README's example and a file using every part of the format are
// read into their definitions (positions resolved from the school's places, the level's marks,
// people and scenery); a broken file is refused with an error line naming the file, the level
// and the field, every problem of a file in one pass.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/prefabs/Looks.h"
#include "content/scenes/gameplay/School.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "support/TestFolder.h"

using content::LevelDefinition;
using content::LevelSource;
using content::ParseLevelFile;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;
using game::GameMode;
using Json = nlohmann::json;

namespace {

// The text is passed in directly, so the name only serves the messages and the definition's file
// field. The prefix below spells out the same name, mode and number, and the two have to change
// together.
const LevelSource kSource{"test.json", GameMode::CAREER, 2};
const std::string kPrefix = "Level file test.json, CAREER level 2: ";

// The smallest level that plays: a book carried to the teacher's desk.
Json SmallLevel() {
    // Most tests start from this level and edit it, so it has to be accepted as it stands. Only
    // the classroom is listed, which means a position added by an edit must lie in that room
    // unless the edit adds others. Book and DeskSpot are its only object names, and the spot is
    // its only way to win.
    return Json::parse(R"({
      "title": "Lost book",
      "levelObjText": "Bring the book back to the teacher's desk.",
      "coinsReward": 10,
      "gemsReward": 0,
      "rooms": ["classroom"],
      "spawnPosition": {"at": [-6, 0, 4]},
      "finishCutscenePosition": {"at": {"from": "TeacherDesk", "offset": [0, 0, -1]}, "yaw": 180},
      "items": [
        {"name": "Book", "kind": "Book", "look": "book", "at": [-4, 0, 5],
         "spot": {"name": "DeskSpot", "at": {"from": "TeacherDesk", "offset": [0, 0, -0.65]},
                  "model": [0, 0.81, 0.45]}}
      ]
    })");
}

// A flask puzzle of two flasks, the first of them right.
Json FlaskPuzzle() {
    // The fields that have defaults are left out on purpose of the checks below: the view's
    // fieldOfView, the target colour and the three durations. Only the first flask has "pointer",
    // so the second shows what its absence means. With two flasks the right indexes can be 0 or 1.
    return Json::parse(R"({
      "kind": "flaskPuzzle", "at": {"from": "LabBench", "offset": [0, 0, 0.1]}, "yaw": 180,
      "view": {"at": [0, 2.3, 3.6], "lookAt": [0, 1.2, -0.2]},
      "mixture": {"at": [0, 0.9, 0.12]},
      "pourPosition": {"at": [0.27, 1.45, 0.12], "rotation": [0, 0, 115]},
      "flasks": [
        {"look": "flask", "at": [-0.75, 0.9, 0.2], "flaskLiquidColor": [0.25, 0.45, 1], "pointer": true},
        {"look": "roundFlask", "at": [0.38, 0.9, 0.25], "flaskLiquidColor": [1, 0.45, 0.65]}
      ],
      "correctFlaskIndexes": [0]
    })");
}

// A drawing of one shape of each kind.
Json DrawingBoard() {
    // The broken-file cases reach the shapes by index, so their order matters: 0 is the rect, 1
    // the circle, 2 the ellipse and 3 the polygon. Points run from 0 to 1 across the picture. The
    // background and drawDuration are left out to show their defaults.
    return Json::parse(R"({
      "kind": "drawingBoard", "at": {"from": "ArtEasel"},
      "view": {"at": [0, 2, 3.8], "lookAt": [0, 1.2, 0], "fieldOfView": 55},
      "picture": {"shapes": [
        {"shape": "rect", "from": [0, 0.7], "to": [1, 1], "color": [0.5, 0.8, 0.4]},
        {"shape": "circle", "at": [0.8, 0.2], "radius": 0.1, "color": [1, 0.8, 0.2]},
        {"shape": "ellipse", "at": [0.3, 0.5], "radii": [0.2, 0.1], "color": [1, 0.6, 0.4]},
        {"shape": "polygon", "points": [[0, 0], [0.1, 0], [0.05, 0.1]], "color": [0, 0, 1]}
      ]},
      "brushPath": [[0.1, 0.2], [0.9, 0.8]]
    })");
}

// Resolved positions are sums of floats, such as 8.6 - 0.7 for 7.9, so they are compared within a
// small tolerance. All three axes are checked even when the first one is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The first ```json block of content/levels/README.md.
std::string ReadmeExample() {
    // If the README cannot be opened, nothing is copied from the stream, no block is found and the
    // result is empty, which the caller reports.
    std::ifstream in(engine::ContentFolder::Path() / "levels" / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    // The opening fence is 8 characters long: three backticks, four letters and the line break.
    // The search for the closing fence starts after them, or it would find the opening one again.
    // With the opening at 100 and the closing at 150, the result is the 42 characters from 108 on.
    const size_t start = readme.find("```json\n");
    if (start == std::string::npos) return "";
    const size_t end = readme.find("```", start + 8);
    return readme.substr(start + 8, end - start - 8);
}

}  // namespace

TEST(LevelFileTest, TheReadmeExampleIsALevelTheReaderTakes) {
    const std::string example = ReadmeExample();
    // Stops here when the block is gone, so that a missing example is not mistaken for one the
    // reader refuses.
    ASSERT_FALSE(example.empty()) << "no ```json block in content/levels/README.md";
    // The capture has to stand before the reader runs, as the errors are logged during the call.
    LogCapture log;
    const std::optional<LevelDefinition> level =
        ParseLevelFile(example, {"README.md", GameMode::HIGHSCHOOL, 4});
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Only the presence of a title and items is checked, so the README can change its example
    // without a change here.
    EXPECT_FALSE(level->title.empty());
    EXPECT_FALSE(level->items.empty());
}

TEST(LevelFileTest, AFileWithEveryPartIsReadWithItsPositionsResolved) {
    // In these brace lists the JSON library makes an object when every element is a pair that
    // starts with a text, and an array otherwise. So the timer with its one pair is an object,
    // while people, with one more level of braces, is a list holding one object.
    Json file = SmallLevel();
    file["timer"] = {{"minutes", 1.5}};
    file["dressOffer"] = {{"dress", 4}};
    file["schoolOutfit"] = 2;
    file["rooms"] = {"classroom", "corridor"};
    file["startCutscenePosition"] = {{"at", {-7, 0, 1}}, {"yaw", 160}};
    file["people"] = {
        {{"name", "Teacher"}, {"look", "teacher"}, {"at", {-7.6, 0, 8.6}}, {"yaw", 180}}};
    file["scenery"] = {{{"name", "SideTable"}, {"look", "sideTable"}, {"at", {-3.3, 0, 2.75}}}};
    file["doors"] = {{{"name", "StoreDoor"},
                      {"kind", "walkThrough"},
                      {"at", {-2, 0, 6}},
                      {"yaw", 90},
                      {"hidden", true}}};
    // A hidden item is refused unless a zone or a spot shows it; DoorZone below does so for the
    // Book. The hidden StoreDoor is shown by the Book's own spot.
    file["items"][0]["hidden"] = true;
    // The place is a piece of this level's scenery, not one of the school's. With no offset the
    // item lands exactly on the table's position.
    file["items"][0]["at"] = {{"from", "SideTable"}};
    file["items"][0]["spot"]["at"] = {{"from", "Teacher"}, {"offset", {0, 0, -0.7}}};
    // This takes away the small level's only way to win. The Key added below makes up for it,
    // since its spot leaves completesLevel out.
    file["items"][0]["spot"]["completesLevel"] = false;
    file["items"][0]["spot"]["finishedLook"] = "openCupboard";
    file["items"][0]["spot"]["whenPlaced"] = {{"show", {"StoreDoor"}}, {"hide", {"CupboardDoors"}}};
    // Index 1 is just past the end of the list, and assigning there appends the entry. A higher
    // index would fill the gap with nulls.
    file["items"][1] = {{"name", "Key"},
                        {"kind", "Key"},
                        {"look", "key"},
                        {"at", {-5, 0, 3}},
                        {"spot", {{"name", "KeySpot"}, {"at", {-5, 0, 4}}}}};
    file["zones"] = {{{"name", "DoorZone"},
                      {"look", "blueCircle"},
                      {"at", {{"from", "ClassroomDoorway"}, {"offset", {0, 0, -1}}}},
                      {"volume", {1.4, 1, 1.2}},
                      {"once", false},
                      {"whenEntered", {{"show", {"Book"}}, {"toast", "Look on the table!"}}}}};
    // 9 is the last hairstyle the reader takes, so this also covers the upper end of the range.
    file["rewardedPickups"] = {{{"name", "Bow"},
                                {"look", "bowStand"},
                                {"itemType", "Hairs"},
                                {"itemIndex", 9},
                                {"at", {-4, 0, 0}}}};
    // All three cutscenes share this one camera key. It starts from startCutscenePosition, so
    // removing that mark would break each of them.
    const Json shot = {{"time", 0},
                       {"at", {{"from", "startCutscenePosition"}, {"offset", {0, 1.5, -2}}}},
                       {"lookAt", {0, 1, 0}}};
    file["startCutscene"] = {{"duration", 4}, {"shots", {shot}}};
    file["finishCutscene"] = {
        {"duration", 4.5},
        {"shots", {shot}},
        {"poses",
         {{{"time", 0.2}, {"state", "Talkingg_H"}},
          {{"time", 1}, {"state", "Talking"}, {"person", "Teacher"}, {"fade", 0.3}}}}};
    file["alternativeFinishCutscene"] = {{"duration", 2}, {"shots", {shot}}};

    LogCapture log;
    const std::optional<LevelDefinition> read = ParseLevelFile(file.dump(), kSource);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const LevelDefinition& level = *read;
    EXPECT_EQ(level.file, "test.json");
    EXPECT_EQ(level.mode, GameMode::CAREER);
    EXPECT_EQ(level.number, 2);
    EXPECT_EQ(level.title, "Lost book");
    EXPECT_TRUE(level.isTimeBased);
    EXPECT_FLOAT_EQ(level.timeInMinutes, 1.5f);
    EXPECT_TRUE(level.showDressChangePanel);
    EXPECT_EQ(level.dressToEquip, 4);
    // The level is read as CAREER and the flag is still true, so it does not follow the mode. The
    // file gives schoolOutfit, whose number is checked on the next line.
    EXPECT_TRUE(level.isHighSchoolLevel);
    EXPECT_EQ(level.startingDress, 2);
    EXPECT_FLOAT_EQ(level.spawnPosition.yaw, 0);  // a yaw left out
    // The expected place is computed from the school's constant, so the check follows the desk if
    // it is moved.
    ExpectNear(level.finishCutscenePosition.at,
               content::gameplay::kTeacherDesk + Vector3{0, 0, -1});
    ASSERT_TRUE(level.startCutscenePosition.has_value());

    ASSERT_EQ(level.items.size(), 2u);
    const content::LevelItem& book = level.items[0];
    EXPECT_TRUE(book.hidden);
    ExpectNear(book.at, {-3.3f, 0, 2.75f});    // from the side table
    ExpectNear(book.volume, {0.6f, 1, 0.6f});  // the default volume
    ASSERT_TRUE(book.spot.has_value());
    // The teacher stands at (-7.6, 0, 8.6) and the offset takes 0.7 off z, which gives 7.9.
    ExpectNear(book.spot->at, {-7.6f, 0, 7.9f});  // from the teacher
    EXPECT_FALSE(book.spot->completesLevel);
    EXPECT_EQ(book.spot->finishedLook, "openCupboard");
    EXPECT_EQ(book.spot->whenPlaced.show, std::vector<std::string>{"StoreDoor"});
    EXPECT_EQ(book.spot->whenPlaced.hide, std::vector<std::string>{"CupboardDoors"});
    EXPECT_EQ(level.items[1].kind, game::ItemType::Key);
    // The Key's spot has no completesLevel, and leaving it out means true. The Book's spot above
    // had to say false.
    EXPECT_TRUE(level.items[1].spot->completesLevel);

    ASSERT_EQ(level.doors.size(), 1u);
    EXPECT_EQ(level.doors[0].kind, content::LevelDoor::Kind::WalkThrough);
    EXPECT_FLOAT_EQ(level.doors[0].mark.yaw, 90);
    ASSERT_EQ(level.zones.size(), 1u);
    EXPECT_FALSE(level.zones[0].once);
    // The zone is set 1 back along z from ClassroomDoorway. The numbers are literal here, so
    // moving that doorway in the school means changing this line.
    ExpectNear(level.zones[0].at, {-6, 0, 1});
    EXPECT_EQ(level.zones[0].whenEntered.toast, "Look on the table!");
    ASSERT_EQ(level.rewardedPickups.size(), 1u);
    EXPECT_EQ(level.rewardedPickups[0].itemIndex, 9);

    // All three are checked before any is read, because the lines below reach into the optionals
    // directly.
    ASSERT_TRUE(level.startCutscene && level.finishCutscene && level.alternativeFinishCutscene);
    // The mark (-7, 0, 1) plus the offset (0, 1.5, -2) gives this position.
    ExpectNear(level.startCutscene->shots[0].at, {-7, 1.5f, -1});
    ASSERT_EQ(level.finishCutscene->poses.size(), 2u);
    EXPECT_EQ(level.finishCutscene->poses[1].person, "Teacher");
    EXPECT_FLOAT_EQ(level.finishCutscene->poses[1].fade, 0.3f);
    EXPECT_FALSE(level.activity.has_value());
}

TEST(LevelFileTest, AFlaskPuzzleAndADrawingBoardAreReadIntoTheirData) {
    Json file = SmallLevel();
    file["activity"] = FlaskPuzzle();
    LogCapture log;
    std::optional<LevelDefinition> level = ParseLevelFile(file.dump(), kSource);
    // When the level is refused, the first logged line is printed as the reason. The test for an
    // empty log keeps the message from reading an entry that is not there.
    ASSERT_TRUE(level && level->activity) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_EQ(level->activity->kind, "flaskPuzzle");
    // The data is a variant, and get_if gives null when it holds another kind, so a wrong kind
    // fails the check below and does not throw.
    const auto* puzzle = std::get_if<content::FlaskPuzzleData>(&level->activity->data);
    ASSERT_NE(puzzle, nullptr);
    ExpectNear(puzzle->stage.at, content::gameplay::kLabBench + Vector3{0, 0, 0.1f});
    EXPECT_FLOAT_EQ(puzzle->stage.yaw, 180);
    // The view gives no fieldOfView, and 60 is what the reader fills in. The drawing board below
    // sets 55 itself.
    EXPECT_FLOAT_EQ(puzzle->stage.fieldOfView, 60);
    ASSERT_EQ(puzzle->flasks.size(), 2u);
    EXPECT_EQ(puzzle->flasks[1].look, "roundFlask");
    EXPECT_TRUE(puzzle->flasks[0].pointer);
    EXPECT_FALSE(puzzle->flasks[1].pointer);
    // The file gives three numbers for a colour, and the reader adds full opacity as the fourth.
    EXPECT_EQ(puzzle->flasks[0].flaskLiquidColor, engine::Color(0.25f, 0.45f, 1, 1));
    // The single pourPosition entry in the file holds both a place and a rotation; the rotation
    // ends up in a field of its own.
    ExpectNear(puzzle->pourRotation, {0, 0, 115});
    EXPECT_EQ(puzzle->correctFlaskIndexes, std::vector<int>{0});
    // The defaults of the fields left out.
    EXPECT_EQ(puzzle->targetColor, engine::Color(1, 0, 1, 1));
    EXPECT_FLOAT_EQ(puzzle->moveDuration, 0.5f);
    EXPECT_FLOAT_EQ(puzzle->waitDuration, 1);
    EXPECT_FLOAT_EQ(puzzle->duration, 1.5f);

    // Only the activity is swapped. The same log stays open, so the count of errors further down
    // covers both readings.
    file["activity"] = DrawingBoard();
    level = ParseLevelFile(file.dump(), kSource);
    ASSERT_TRUE(level && level->activity);
    const auto* drawing = std::get_if<content::DrawingBoardData>(&level->activity->data);
    ASSERT_NE(drawing, nullptr);
    ExpectNear(drawing->stage.at, content::gameplay::kArtEasel);
    EXPECT_FLOAT_EQ(drawing->stage.fieldOfView, 55);
    EXPECT_EQ(drawing->background, engine::Color::White());
    ASSERT_EQ(drawing->shapes.size(), 4u);
    using Kind = content::PictureShape::Kind;
    EXPECT_EQ(drawing->shapes[0].kind, Kind::Rect);
    EXPECT_EQ(drawing->shapes[1].kind, Kind::Circle);
    // A circle has one "radius" in the file but is kept in the same radii field as an ellipse.
    EXPECT_FLOAT_EQ(drawing->shapes[1].radii.x, 0.1f);
    EXPECT_EQ(drawing->shapes[2].kind, Kind::Ellipse);
    EXPECT_FLOAT_EQ(drawing->shapes[2].radii.y, 0.1f);
    EXPECT_EQ(drawing->shapes[3].points.size(), 3u);
    EXPECT_EQ(drawing->brushPath.size(), 2u);
    EXPECT_FLOAT_EQ(drawing->drawDuration, 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A path of one point is a drawing the brush does not move in, not a broken file.
    file["activity"]["brushPath"] = {{0.5, 0.5}};
    EXPECT_TRUE(ParseLevelFile(file.dump(), kSource).has_value());
}

TEST(LevelFileTest, ABrokenFileIsRefusedNamingTheFileTheLevelAndTheField) {
    // One row of the table: a name for the trace, the way to make the file's text, and the full
    // error that must follow the prefix. The text is a function, so a row's level is only put
    // together when its turn comes.
    struct Case {
        const char* what;
        std::function<std::string()> text;
        std::string error;
    };
    // Each call of the returned function starts from a fresh small level, so no row sees another
    // row's edits. The edit is captured by value because the parameter is gone by the time the row
    // runs.
    auto edited = [](std::function<void(Json&)> edit) {
        return [edit] {
            Json file = SmallLevel();
            edit(file);
            return file.dump();
        };
    };
    auto text = [](const char* raw) { return [raw] { return std::string(raw); }; };
    // The small level played through an activity, edited.
    auto withActivity = [](Json activity, std::function<void(Json&)> edit) {
        // The captured activity stays unchanged; it is copied into a fresh level and the edit
        // works on that copy. Field names in the errors therefore begin with "activity.", while
        // the edit itself names fields from the activity down.
        return [activity, edit] {
            Json file = SmallLevel();
            file["activity"] = activity;
            edit(file["activity"]);
            return file.dump();
        };
    };
    // The list of item looks is taken from the code's own table, so a new look needs no change in
    // the messages expected here. The lists of places, rooms and kinds below are written out and
    // do need one.
    const std::string itemLooks = content::LookNames(false);
    // Problems of the file as a whole end in "the level is refused", as nothing more can be read;
    // problems of a field get a line of their own. The cut-off text of the third row has 10
    // characters, so the parser gives up at byte 11, one past the end.
    const Case cases[] = {
        // The file itself.
        {"an empty file", text(""), "the file is empty; the level is refused"},
        {"only blanks", text(" \n\t"), "the file is empty; the level is refused"},
        {"not JSON", text("{\"title\": "), "not valid JSON (at byte 11); the level is refused"},
        {"a number beyond the reader", text(R"({"coinsReward": 1e999})"),
         "not valid JSON ([json.exception.out_of_range.406] number overflow "
         "parsing '1e999'); the level is refused"},
        {"not an object", text("[1, 2]"), "the top level is not an object; the level is refused"},
        // Missing fields.
        {"no title", edited([](Json& f) { f.erase("title"); }), "title is missing"},
        {"no spawn position", edited([](Json& f) { f.erase("spawnPosition"); }),
         "spawnPosition is missing"},
        {"no rooms", edited([](Json& f) { f.erase("rooms"); }), "rooms is missing"},
        {"an item without a kind", edited([](Json& f) { f["items"][0].erase("kind"); }),
         "items[0].kind is missing"},
        {"a zone that does nothing", edited([](Json& f) {
             // The zone has a name and a place in the classroom, so what it lacks is only the
             // effect.
             f["zones"] = {{{"name", "Z"}, {"at", {-6, 0, 5}}}};
         }),
         "zones[0].whenEntered is missing"},
        // Wrong types.
        {"coins as text", edited([](Json& f) { f["coinsReward"] = "fifty"; }),
         "coinsReward is not a whole number from 0 to 1000000"},
        {"a title that is a number", edited([](Json& f) { f["title"] = 5; }),
         "title is not a non-empty text"},
        {"a volume of two numbers", edited([](Json& f) {
             // Two plain numbers make a list here, not an object, so the value has the right type
             // and the wrong length.
             f["items"][0]["volume"] = {1, 2};
         }),
         "items[0].volume is not [x, y, z]: three numbers from -1000 to 1000"},
        {"a position that is text", edited([](Json& f) { f["items"][0]["at"] = "desk"; }),
         "items[0].at is not a position: [x, y, z] or {\"from\": a place, \"offset\": [x, y, z]}"},
        {"a flag as text", edited([](Json& f) { f["items"][0]["hidden"] = "yes"; }),
         "items[0].hidden is not true or false"},
        {"items not a list", edited([](Json& f) {
             // With a single pair inside, these braces make the object {"name": "Book"} and not a
             // list of one item, which is exactly what this row needs.
             f["items"] = {{"name", "Book"}};
         }),
         "items is not a list ([...])"},
        {"a timer of minutes as text", edited([](Json& f) {
             f["timer"] = {{"minutes", "soon"}};
         }),
         "timer.minutes is not a number from 0.01 to 59.99"},
        // Numbers and indexes out of range.
        {"negative gems", edited([](Json& f) { f["gemsReward"] = -1; }),
         "gemsReward is not a whole number from 0 to 1000000"},
        {"a timer of no time", edited([](Json& f) {
             f["timer"] = {{"minutes", 0}};
         }),
         "timer.minutes is not a number from 0.01 to 59.99"},
        {"a dress past the last", edited([](Json& f) {
             // Dresses count from 0 to 7, so 8 is the first number refused. The outfit 3 and the
             // hairstyle 10 in the next rows also lie one past their last.
             f["dressOffer"] = {{"dress", 8}};
         }),
         "dressOffer.dress is not a whole number from 0 to 7"},
        {"a school outfit past the last", edited([](Json& f) { f["schoolOutfit"] = 3; }),
         "schoolOutfit is not a whole number from 0 to 2"},
        {"a hairstyle past the last", edited([](Json& f) {
             f["rewardedPickups"] = {
                 {{"name", "Bow"}, {"itemType", "Hairs"}, {"itemIndex", 10}, {"at", {-5, 0, 5}}}};
         }),
         "rewardedPickups[0].itemIndex is not a whole number from 0 to 9"},
        {"a shot after the end", edited([](Json& f) {
             // The upper limit in the message is the cutscene's own duration of 2, not a fixed
             // number, so a shot at 3 would come after the end.
             f["finishCutscene"] = {
                 {"duration", 2},
                 {"shots", {{{"time", 3}, {"at", {0, 1, 0}}, {"lookAt", {0, 1, 1}}}}}};
         }),
         "finishCutscene.shots[0].time is not a number from 0 to 2"},
        // Unknown names.
        {"an unknown look", edited([](Json& f) { f["items"][0]["look"] = "bok"; }),
         "items[0].look \"bok\" is not an item look: " + itemLooks},
        {"furniture carried", edited([](Json& f) { f["items"][0]["look"] = "returnsCart"; }),
         "items[0].look \"returnsCart\" is furniture, not an item look: " + itemLooks},
        {"an unknown person's look", edited([](Json& f) {
             f["people"] = {{{"name", "Pat"}, {"look", "janitor"}, {"at", {-5, 0, 5}}}};
         }),
         "people[0].look \"janitor\" is not a person's look: teacher, classCaptain"},
        {"an unknown kind of item", edited([](Json& f) { f["items"][0]["kind"] = "Pencil"; }),
         "items[0].kind \"Pencil\" is not a kind of item: Book, Cup, Key, Receipt, Tray, Cash"},
        {"an unknown place", edited([](Json& f) {
             // The expected list names the school's places first and then the marks this level
             // has. startCutscenePosition is not in it because the small level has none.
             f["items"][0]["at"] = {{"from", "Gym"}};
         }),
         "items[0].at.from \"Gym\" is not a place: ClassroomDoorway, LibraryDoorway, "
         "MusicRoomDoorway, CafeteriaDoorway, ClassroomCentre, LibraryCentre, MusicRoomCentre, "
         "CafeteriaCentre, TeacherDesk, SeatChair, LibraryShelfGap, ServingCounter, ShopCounter, "
         "BusyTable, EmptyTable, StageCentre, MusicStand, MusicCupboard, NoticeBoard, "
         "CorridorBench, ScienceLabDoorway, ArtRoomDoorway, ScienceLabCentre, ArtRoomCentre, "
         "LabBench, ArtEasel, StillLifeTable, spawnPosition, finishCutscenePosition"},
        {"an unknown room", edited([](Json& f) { f["rooms"] = {"gym"}; }),
         "rooms[0] \"gym\" is not a room of the school: corridor, classroom, library, musicRoom, "
         "cafeteria, scienceLab, artRoom"},
        {"an activity of no kind the game has", edited([](Json& f) {
             // The extra field belongs to no known kind either, but the line expected here is the
             // one about the kind.
             f["activity"] = {{"kind", "juggling"}, {"balls", 3}};
         }),
         "activity.kind \"juggling\" is not an activity kind this game has: quiz, debate, "
         "introduction, flaskPuzzle, drawingBoard"},
        {"a misspelt field", edited([](Json& f) { f["items"][0]["colour"] = "red"; }),
         "items[0].colour is not a field the reader knows (name, hidden, kind, look, at, volume, "
         "model, modelRotation, carriedRotation, spot)"},
        // The flask puzzle.
        {"a flask puzzle without right flasks",
         withActivity(FlaskPuzzle(), [](Json& a) { a.erase("correctFlaskIndexes"); }),
         "activity.correctFlaskIndexes is missing"},
        {"a flask puzzle with no right flask",
         withActivity(FlaskPuzzle(), [](Json& a) { a["correctFlaskIndexes"] = Json::array(); }),
         "activity.correctFlaskIndexes names no right flask: a puzzle without one can never be "
         "solved"},
        {"a right flask past the last",
         withActivity(FlaskPuzzle(),
                      [](Json& a) {
                          // The puzzle has two flasks, so the highest index is 1. The first entry
                          // is right and the message points at the second, whose value is 2.
                          a["correctFlaskIndexes"] = {0, 2};
                      }),
         "activity.correctFlaskIndexes[1] is not a whole number from 0 to 1"},
        {"a right flask named twice",
         withActivity(FlaskPuzzle(),
                      [](Json& a) {
                          // Both entries are in range, so only the repetition is wrong, and it is
                          // reported at the second one.
                          a["correctFlaskIndexes"] = {1, 1};
                      }),
         "activity.correctFlaskIndexes[1] names flask 1 again: each right flask is named once"},
        {"right flasks not a list",
         withActivity(FlaskPuzzle(), [](Json& a) { a["correctFlaskIndexes"] = 0; }),
         "activity.correctFlaskIndexes is not a list of whole numbers"},
        {"a puzzle with no flask",
         withActivity(FlaskPuzzle(), [](Json& a) { a["flasks"] = Json::array(); }),
         "activity.flasks has no flask: the puzzle needs one to pour"},
        {"a flask colour as text",
         withActivity(FlaskPuzzle(), [](Json& a) { a["flasks"][0]["flaskLiquidColor"] = "blue"; }),
         "activity.flasks[0].flaskLiquidColor is not a colour: [r, g, b], each from 0 to 1"},
        {"a colour brighter than white",
         withActivity(FlaskPuzzle(),
                      [](Json& a) {
                          // The small puzzle leaves targetColor out, so this adds a field with a
                          // default and shows that a given value is checked too.
                          a["targetColor"] = {1.5, 0, 1};
                      }),
         "activity.targetColor is not a colour: [r, g, b], each from 0 to 1"},
        {"a flask of a look that is no flask",
         withActivity(FlaskPuzzle(), [](Json& a) { a["flasks"][1]["look"] = "cup"; }),
         "activity.flasks[1].look \"cup\" is not a flask look: flask, tallFlask, roundFlask"},
        {"a puzzle with no pour position",
         withActivity(FlaskPuzzle(), [](Json& a) { a.erase("pourPosition"); }),
         "activity.pourPosition is missing"},
        {"a pour that takes no time",
         withActivity(FlaskPuzzle(), [](Json& a) { a["moveDuration"] = 0; }),
         "activity.moveDuration is not a number from 0.05 to 10"},
        // The view, which both kinds have.
        {"an activity without a view",
         withActivity(FlaskPuzzle(), [](Json& a) { a.erase("view"); }), "activity.view is missing"},
        {"a view looking at its own place",
         withActivity(DrawingBoard(), [](Json& a) { a["view"]["lookAt"] = a["view"]["at"]; }),
         "activity.view.lookAt is where the camera is: the view needs a direction"},
        {"a view too wide",
         withActivity(DrawingBoard(), [](Json& a) { a["view"]["fieldOfView"] = 120; }),
         "activity.view.fieldOfView is not a number from 20 to 90"},
        {"an activity at an unknown place",
         withActivity(FlaskPuzzle(),
                      [](Json& a) {
                          // Unlike the list for an item's position, this one ends with the
                          // school's places: the level's own marks are not offered to an activity.
                          a["at"] = {{"from", "Greenhouse"}};
                      }),
         "activity.at.from \"Greenhouse\" is not a place: ClassroomDoorway, LibraryDoorway, "
         "MusicRoomDoorway, CafeteriaDoorway, ClassroomCentre, LibraryCentre, MusicRoomCentre, "
         "CafeteriaCentre, TeacherDesk, SeatChair, LibraryShelfGap, ServingCounter, ShopCounter, "
         "BusyTable, EmptyTable, StageCentre, MusicStand, MusicCupboard, NoticeBoard, "
         "CorridorBench, ScienceLabDoorway, ArtRoomDoorway, ScienceLabCentre, ArtRoomCentre, "
         "LabBench, ArtEasel, StillLifeTable"},
        // The drawing board.
        {"a drawing without a picture",
         withActivity(DrawingBoard(), [](Json& a) { a.erase("picture"); }),
         "activity.picture is missing"},
        {"a shape the painter does not know",
         withActivity(DrawingBoard(), [](Json& a) { a["picture"]["shapes"][1]["shape"] = "star"; }),
         "activity.picture.shapes[1].shape \"star\" is not a shape: rect, circle, ellipse, "
         "polygon"},
        {"a polygon of two corners",
         withActivity(DrawingBoard(),
                      [](Json& a) {
                          // The pairs start with numbers, so they stay two points and do not
                          // become an object. They replace the three corners of the polygon at
                          // index 3.
                          a["picture"]["shapes"][3]["points"] = {{0, 0}, {1, 1}};
                      }),
         "activity.picture.shapes[3].points has 2 corners: a polygon needs at least 3"},
        {"a circle without a radius",
         withActivity(DrawingBoard(), [](Json& a) { a["picture"]["shapes"][1].erase("radius"); }),
         "activity.picture.shapes[1].radius is missing"},
        {"a brush point off the picture",
         withActivity(DrawingBoard(),
                      [](Json& a) {
                          // The x of 0.5 is fine; the y of 1.2 alone puts the point off the
                          // picture.
                          a["brushPath"][1] = {0.5, 1.2};
                      }),
         "activity.brushPath[1] is not [x, y]: two numbers from 0 to 1"},
        {"a brush path that is not a list",
         withActivity(DrawingBoard(), [](Json& a) { a["brushPath"] = "zigzag"; }),
         "activity.brushPath is not a list of [x, y] points"},
        {"a drawing that takes no time",
         withActivity(DrawingBoard(), [](Json& a) { a["drawDuration"] = 0; }),
         "activity.drawDuration is not a number from 0.5 to 60"},
        {"a misspelt field of the drawing",
         withActivity(DrawingBoard(),
                      [](Json& a) {
                          // The known field is brushColor, which may be left out. Without this
                          // error the misspelt one would be passed over and the default colour
                          // used with no word about it.
                          a["brushColour"] = {1, 0, 0};
                      }),
         "activity.brushColour is not a field the reader knows (kind, at, yaw, view, picture, "
         "brushPath, brushColor, drawDuration)"},
        // What one field cannot tell.
        {"outside the level's rooms", edited([](Json& f) {
             // Each number is acceptable by itself. The position is refused only against the list
             // of rooms, which holds the classroom alone.
             f["items"][0]["at"] = {6, 0, -6};
         }),
         "items[0].at (6, 0, -6) is outside the level's rooms"},
        {"two objects of one name", edited([](Json& f) { f["items"][0]["spot"]["name"] = "Book"; }),
         "items[0].spot.name \"Book\" is the name of another object of the level (items[0].name)"},
        {"a reveal of nothing", edited([](Json& f) {
             // Pen is no object of this level and not in the school's table of switchable objects,
             // so there is nothing to show.
             f["zones"] = {
                 {{"name", "Z"}, {"at", {-6, 0, 5}}, {"whenEntered", {{"show", {"Pen"}}}}}};
         }),
         "zones[0].whenEntered.show \"Pen\" is neither an object of the level nor one the school "
         "lets a level switch (CupboardDoors)"},
        {"a reveal of a spot", edited([](Json& f) {
             // DeskSpot does exist in the level and is refused all the same, with another message
             // than an unknown name gets.
             f["zones"] = {
                 {{"name", "Z"}, {"at", {-6, 0, 5}}, {"whenEntered", {{"show", {"DeskSpot"}}}}}};
         }),
         "zones[0].whenEntered.show names the spot \"DeskSpot\": a spot shows itself when its "
         "item is picked up"},
        {"a hidden item nothing shows", edited([](Json& f) { f["items"][0]["hidden"] = true; }),
         "items[0].name \"Book\" is hidden and no zone or spot shows it"},
        {"no way to win", edited([](Json& f) { f["items"][0]["spot"]["completesLevel"] = false; }),
         "has no way to win: no item's spot completes the level and there is no activity"},
        {"a pose of a stranger", edited([](Json& f) {
             // The duration and the shot are in order, and so is the pose's time, so the person is
             // what is left to refuse.
             f["finishCutscene"] = {
                 {"duration", 2},
                 {"shots", {{{"time", 0}, {"at", {0, 1, 0}}, {"lookAt", {0, 1, 1}}}}},
                 {"poses", {{{"time", 1}, {"state", "Talking"}, {"person", "Pat"}}}}};
         }),
         "finishCutscene.poses[0].person \"Pat\" is not one of the level's people"},
        {"a cutscene without a camera", edited([](Json& f) {
             // The empty list has to be spelt out as Json::array(), because empty braces would
             // give null, which is not a list at all.
             f["startCutscene"] = {{"duration", 2}, {"shots", Json::array()}};
         }),
         "startCutscene.shots has no camera key: a cutscene needs one"},
        {"an alternative finish alone", edited([](Json& f) {
             f["dressOffer"] = {{"dress", 4}};
             f["alternativeFinishCutscene"] = {
                 {"duration", 2},
                 {"shots", {{{"time", 0}, {"at", {0, 1, 0}}, {"lookAt", {0, 1, 1}}}}}};
         }),
         "alternativeFinishCutscene needs a finishCutscene beside it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row keeps the errors of an earlier row from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(ParseLevelFile(c.text(), kSource).has_value());
        // The check asks for one line among those logged, so a row may cause further errors, such
        // as the closing count. The function after it runs only on failure and lists everything
        // that was logged.
        EXPECT_TRUE(log.Has(LogLevel::Error, kPrefix + c.error)) << [&] {
            std::string lines;
            for (const auto& entry : log.Entries()) lines += entry.text + "\n";
            return lines;
        }();
    }
}

TEST(LevelFileTest, EveryProblemOfAFileIsReportedInOnePass) {
    Json file = SmallLevel();
    file["coinsReward"] = -5;
    file["items"][0]["look"] = "bok";
    file.erase("title");
    LogCapture log;
    EXPECT_FALSE(ParseLevelFile(file.dump(), kSource).has_value());
    // Three problems and the closing line make four. The reader goes on after each problem;
    // stopping at the first would leave the others out of the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Has(LogLevel::Error, kPrefix + "title is missing"));
    // Only the start of the line is compared, as the full wording is already covered by the table
    // above. The same goes for the look, whose message ends in a long list.
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, kPrefix + "coinsReward is not"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, kPrefix + "items[0].look \"bok\""));
    // The number counts the problems and not this closing line itself, so it is 3 while the log
    // holds 4.
    EXPECT_TRUE(
        log.Has(LogLevel::Error, kPrefix + "the level is refused for the 3 problems above"));
}

TEST(LevelFileTest, AMissingFileIsRefused) {
    const testsupport::TestFolder folder("level-file");
    // Nothing is written into the folder, so the path is certain to name no file.
    const std::string path = (folder / "none.json").string();
    LogCapture log;
    // This is the one test that goes through LoadLevelFile, which takes the path from the source
    // and opens the file itself. The message then carries the full path and the mode and number
    // given here, so kPrefix does not fit.
    EXPECT_FALSE(content::LoadLevelFile({path, GameMode::HIGHSCHOOL, 7}).has_value());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Level file " + path +
                                             ", HIGHSCHOOL level 7: the file is missing; the "
                                             "level is refused"));
}

// The level list of content/levels/levels.json: the shipped list and its level files, a level
// file that is refused (its mode stops there, the other mode plays on), and a broken list,
// which logs an error naming the file and leaves the levels it could not read out.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/levels/LevelTable.h"
#include "engine/core/Log.h"
#include "support/TestFolder.h"

using content::LevelDefinition;
using content::LevelTable;
using engine::LogCapture;
using engine::LogLevel;
using game::GameMode;
using Json = nlohmann::json;

namespace {

// A playable level file of `title` (a book carried across the corridor).
Json Level(const std::string& title) {
    // nlohmann::json reads a brace list as an object when each element is a two-element list that
    // starts with a string, and otherwise as an array. So {"rooms", {"corridor"}} is a key with a
    // one-element array, and the extra pair of braces around the book makes "items" an array
    // holding one object.
    return {{"title", title},
            {"levelObjText", "Carry the book."},
            {"coinsReward", 5},
            {"gemsReward", 1},
            {"rooms", {"corridor"}},
            {"spawnPosition", {{"at", {0, 0, 0}}}},
            {"finishCutscenePosition", {{"at", {2, 0, 0}}}},
            {"items",
             {{{"name", "Book"},
               {"kind", "Book"},
               {"look", "book"},
               {"at", {1, 0, 0}},
               {"spot", {{"name", "Shelf"}, {"at", {3, 0, 0}}}}}}}};
}

// A folder with a level list and level files, for the table to read.
class LevelFolder {
public:
    LevelFolder() : folder_("level-table") {}
    // `name` may contain a subfolder, as in "career/one.json". Its folder is created first,
    // because opening an ofstream does not create directories.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder_ / name).parent_path());
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the whole text is on disk before a test calls Load.
        std::ofstream(folder_ / name) << text;
    }
    std::filesystem::path List() const { return folder_ / "levels.json"; }
    // The text form of a file's path, as the tests expect it in error messages and in
    // LevelDefinition::file. The comparison is by characters, so the separators must match too.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

private:
    testsupport::TestFolder folder_;
};

// The arguments are the values of the two mode keys, normally arrays of file names in playing
// order. A call such as List({"one.json"}, {"one.json"}) passes two one-element arrays, not two
// strings.
Json List(Json career, Json highSchool) {
    return {{"levelFailReasons", {"Time is up!", "You ran out of energy!", "That was not right!"}},
            {"levels", {{"CAREER", std::move(career)}, {"HIGHSCHOOL", std::move(highSchool)}}}};
}

// Keeps the order of the levels, so comparing the result with a list of titles checks count and
// order as well as names.
std::vector<std::string> Titles(const std::vector<LevelDefinition>& levels) {
    std::vector<std::string> titles;
    for (const LevelDefinition& level : levels) titles.push_back(level.title);
    return titles;
}

}  // namespace

TEST(LevelTableTest, TheShippedListReadsEveryLevelWithoutAnError) {
    // The capture has to exist before Load runs, since the errors are logged during loading.
    LogCapture log;
    const LevelTable table = LevelTable::Load(LevelTable::DefaultPath());
    // Covers the level files as well as the list, because a refused level file also logs an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Titles(table.career),
              (std::vector<std::string>{"Library helper", "Roll call", "Stage fright",
                                        "Lab assistant", "Quiz day", "Art club",
                                        "Class debate"}));
    EXPECT_EQ(Titles(table.highSchool),
              (std::vector<std::string>{"Lunch duty", "School shop", "Tea for the teacher",
                                        "First chemistry lesson", "Pop quiz", "The new girl",
                                        "Art class"}));
    for (GameMode mode : {GameMode::CAREER, GameMode::HIGHSCHOOL})
        for (size_t i = 0; i < table.Levels(mode).size(); ++i) {
            EXPECT_EQ(table.Levels(mode)[i].mode, mode);
            // Level numbers count from 1 within each mode, while the vector counts from 0:
            // career[2], "Stage fright", has number 3.
            EXPECT_EQ(table.Levels(mode)[i].number, static_cast<int>(i) + 1);
        }
    // Spot checks that optional settings reach the definition, on "Stage fright" here and on
    // "Lunch duty" below. These values mirror the shipped level files, so changing them there
    // means changing them here.
    EXPECT_TRUE(table.career[2].isTimeBased);
    EXPECT_FLOAT_EQ(table.career[2].timeInMinutes, 1.5f);
    EXPECT_EQ(table.career[2].coinsReward, 50);
    EXPECT_TRUE(table.highSchool[0].showDressChangePanel);
    EXPECT_EQ(table.highSchool[0].dressToEquip, 4);
    EXPECT_EQ(
        table.levelFailReasons,
        (std::vector<std::string>{"Time is up!", "You ran out of energy!", "That was not right!"}));
    // Defaults() is the shipped list, for the screens that count and name a mode's levels.
    EXPECT_EQ(Titles(LevelTable::Defaults().Levels(GameMode::CAREER)), Titles(table.career));
    EXPECT_TRUE(table.Levels(GameMode::ENEMY).empty());
}

TEST(LevelTableTest, ARefusedLevelEndsItsModeThereAndTheOtherModePlaysOn) {
    LevelFolder folder;
    // The position in the array decides the level number, so career/two.json is CAREER level 2.
    folder.Write("levels.json", List({"career/one.json", "career/two.json", "career/three.json"},
                                     {"highschool/one.json"})
                                    .dump());
    folder.Write("career/one.json", Level("One").dump());
    Json broken = Level("Two");
    // The file stays valid JSON and only the value of `look` is wrong, so the refusal comes from
    // checking the content, not from parsing.
    broken["items"][0]["look"] = "bok";
    folder.Write("career/two.json", broken.dump());
    folder.Write("career/three.json", Level("Three").dump());
    folder.Write("highschool/one.json", Level("First").dump());

    LogCapture log;
    const LevelTable table = LevelTable::Load(folder.List());
    // "Three" is absent although its file is good: a mode keeps only the levels before its first
    // refused one.
    EXPECT_EQ(Titles(table.career), std::vector<std::string>{"One"});
    EXPECT_EQ(Titles(table.highSchool), std::vector<std::string>{"First"});
    EXPECT_EQ(table.career[0].file, folder.Path("career/one.json"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Level file " + folder.Path("career/two.json") +
                                                     ", CAREER level 2: items[0].look \"bok\""));
    // A second error, this one naming the list, gives the range that is lost: from the refused
    // level 2 to the last listed level 3.
    EXPECT_TRUE(log.Has(LogLevel::Error, "Level file " + folder.List().string() +
                                             ": CAREER level 2 to 3 are not played"));
}

TEST(LevelTableTest, ABrokenListIsReportedAndKeepsWhatItCouldRead) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
        // Both counts default to 0, so the cases in which no level can be played leave them out.
        size_t career = 0;
        size_t highSchool = 0;
    };
    // Both modes name the same file, which is accepted: a repeated name is an error only within
    // one mode.
    const Json fine = List({"one.json"}, {"one.json"});
    // Each call changes a fresh copy of `fine`, so a case differs from a good list by its one edit
    // and the cases do not affect each other.
    auto edited = [&](std::function<void(Json&)> edit) {
        Json list = fine;
        edit(list);
        return list.dump();
    };
    // The first text is 12 characters long, so the parser fails at byte 13, just past its end.
    // Faults in one mode's list leave the other mode its level, and faults in levelFailReasons
    // cost no level at all, hence the counts 1, 1 in those cases.
    const Case cases[] = {
        {"not JSON", "{\"levels\": [", "not valid JSON (at byte 13); no level can be played"},
        {"not an object", "[1]", "the top level is not an object; no level can be played"},
        {"no levels", edited([](Json& l) { l.erase("levels"); }),
         "levels is missing; no level can be played"},
        {"levels as a list", edited([](Json& l) { l["levels"] = {"one.json"}; }),
         "levels is not an object of the modes; no level can be played"},
        {"a mode missing", edited([](Json& l) { l["levels"].erase("CAREER"); }),
         "levels.CAREER is missing; the mode has no levels", 0, 1},
        {"a mode that is not a list", edited([](Json& l) { l["levels"]["CAREER"] = "one.json"; }),
         "levels.CAREER is not a list of level files; the mode has no levels", 0, 1},
        {"a mode without levels", edited([](Json& l) { l["levels"]["ENEMY"] = {"one.json"}; }),
         "levels.ENEMY is not a mode with levels (CAREER, HIGHSCHOOL)", 1, 1},
        {"a file name that is a number", edited([](Json& l) { l["levels"]["CAREER"][0] = 3; }),
         "levels.CAREER[0] is not the name of a level file below the list's folder "
         "(\"career/library-helper.json\")",
         0, 1},
        {"a file above the folder",
         edited([](Json& l) { l["levels"]["HIGHSCHOOL"][0] = "../one.json"; }),
         "levels.HIGHSCHOOL[0] is not the name of a level file below the list's folder "
         "(\"career/library-helper.json\")",
         1, 0},
        {"an absolute file", edited([](Json& l) { l["levels"]["CAREER"][0] = "/etc/passwd"; }),
         "levels.CAREER[0] is not the name of a level file below the list's folder "
         "(\"career/library-helper.json\")",
         0, 1},
        {"a level listed twice", edited([](Json& l) {
             // The first mention still plays, so one career level remains. The error gives the
             // array index, counted from 0, so the second entry is CAREER[1].
             l["levels"]["CAREER"] = {"one.json", "one.json"};
         }),
         "levels.CAREER[1] names one.json a second time", 1, 1},
        {"a level file missing", edited([](Json& l) {
             // No case writes gone.json. Here the error gives the level number, counted from 1, so
             // the same second entry is level 2.
             l["levels"]["CAREER"] = {"one.json", "gone.json"};
         }),
         "CAREER level 2 is not played", 1, 1},
        {"no failure reasons", edited([](Json& l) { l.erase("levelFailReasons"); }),
         "levelFailReasons is missing; every failure shows \"Level failed!\"", 1, 1},
        {"too few failure reasons", edited([](Json& l) { l["levelFailReasons"] = {"Late!"}; }),
         "levelFailReasons has 1 texts, and the game gives 3 reasons; the others show \"Level "
         "failed!\"",
         1, 1},
        {"a failure reason that is a number", edited([](Json& l) { l["levelFailReasons"][1] = 5; }),
         "levelFailReasons[1] is not a non-empty text; \"Level failed!\" is shown", 1, 1},
    };
    for (const Case& c : cases) {
        // All cases fail on the same lines below, so the trace is what tells which one it was.
        SCOPED_TRACE(c.what);
        LevelFolder folder;
        folder.Write("levels.json", c.text);
        // Written for every case, so a count of 0 comes from the fault in the list and not from an
        // absent level file.
        folder.Write("one.json", Level("One").dump());
        LogCapture log;
        const LevelTable table = LevelTable::Load(folder.List());
        EXPECT_TRUE(
            log.Has(LogLevel::Error, "Level file " + folder.List().string() + ": " + c.error));
        EXPECT_EQ(table.career.size(), c.career);
        EXPECT_EQ(table.highSchool.size(), c.highSchool);
        // Every reason the game gives has a text.
        ASSERT_GE(table.levelFailReasons.size(), LevelTable::FailReasonCount);
        // Holds for the faulty reason lists too: one with only "Late!" must come back filled up
        // with the fallback text.
        for (const std::string& reason : table.levelFailReasons) EXPECT_FALSE(reason.empty());
    }
}

TEST(LevelTableTest, AMissingListHasNoLevels) {
    // Nothing is written to this folder, so List() names a file that does not exist.
    LevelFolder folder;
    LogCapture log;
    const LevelTable table = LevelTable::Load(folder.List());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Level file " + folder.List().string() +
                                             ": the file is missing; no level can be played"));
    EXPECT_TRUE(table.career.empty());
    EXPECT_TRUE(table.highSchool.empty());
    // Without a list, every reason falls back to the same text, so code that looks up a reason
    // still finds one.
    EXPECT_EQ(table.levelFailReasons,
              std::vector<std::string>(LevelTable::FailReasonCount, "Level failed!"));
}

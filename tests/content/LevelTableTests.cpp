// The level table of content/levels/levels.json: the shipped file, a full override, and bad
// input, which logs an error naming the file and the field and keeps the built-in value of just
// what it touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/levels/LevelTable.h"
#include "engine/core/Log.h"

using content::LevelTable;
using content::LevelText;
using engine::LogCapture;
using engine::LogLevel;
using game::GameMode;
using Json = nlohmann::json;

namespace {

Json Entry(const LevelText& level) {
    return {{"mode", level.mode == GameMode::CAREER ? "CAREER" : "HIGHSCHOOL"},
            {"title", level.title},
            {"levelObjText", level.levelObjText},
            {"coinsReward", level.coinsReward},
            {"gemsReward", level.gemsReward},
            {"isTimeBased", level.isTimeBased},
            {"timeInMinutes", level.timeInMinutes},
            {"showDressChangePanel", level.showDressChangePanel},
            {"dressToEquip", level.dressToEquip},
            {"isHighSchoolLevel", level.isHighSchoolLevel},
            {"startingDress", level.startingDress}};
}

// A complete, valid document of the built-in levels.
Json DefaultDocument() {
    const LevelTable defaults = LevelTable::Defaults();
    Json levels = Json::array();
    for (const LevelText& level : defaults.career) levels.push_back(Entry(level));
    for (const LevelText& level : defaults.highSchool) levels.push_back(Entry(level));
    return {{"levelFailReasons", defaults.levelFailReasons}, {"levels", levels}};
}

void ExpectSameTable(const LevelTable& actual, const LevelTable& expected) {
    EXPECT_EQ(actual.career, expected.career);
    EXPECT_EQ(actual.highSchool, expected.highSchool);
    EXPECT_EQ(actual.levelFailReasons, expected.levelFailReasons);
}

}  // namespace

TEST(LevelTableTest, TheShippedFileDescribesTheBuiltLevelsWithoutAnError) {
    LogCapture log;
    const LevelTable table = LevelTable::Load(LevelTable::DefaultPath());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ExpectSameTable(table, LevelTable::Defaults());
    // The stories the scene is built for: three levels a mode, the third career level timed.
    ASSERT_EQ(table.career.size(), 3u);
    ASSERT_EQ(table.highSchool.size(), 3u);
    EXPECT_TRUE(table.career[2].isTimeBased);
    EXPECT_FLOAT_EQ(table.career[2].timeInMinutes, 1.5f);
    EXPECT_EQ(table.career[2].coinsReward, 50);
    EXPECT_EQ(table.career[2].gemsReward, 2);
    EXPECT_TRUE(table.highSchool[0].showDressChangePanel);
    EXPECT_EQ(table.highSchool[0].dressToEquip, 4);
    EXPECT_EQ(table.levelFailReasons.at(0), "Time is up!");
}

TEST(LevelTableTest, EveryFieldOfTheFileReplacesItsBuiltInValue) {
    Json document = DefaultDocument();
    document["levelFailReasons"] = {"Too slow!", "Tired out!", "Oops!", "Fourth"};
    document["levels"][4] = {{"mode", "HIGHSCHOOL"},      {"title", "Shop day"},
                             {"levelObjText", "Pay up."}, {"coinsReward", 7},
                             {"gemsReward", 3},           {"isTimeBased", true},
                             {"timeInMinutes", 0.5},      {"showDressChangePanel", true},
                             {"dressToEquip", 6},         {"isHighSchoolLevel", false},
                             {"startingDress", 2}};
    LogCapture log;
    const LevelTable table = LevelTable::Parse(document.dump(), "levels.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const LevelText& shop = table.highSchool.at(1);
    EXPECT_EQ(shop.title, "Shop day");
    EXPECT_EQ(shop.levelObjText, "Pay up.");
    EXPECT_EQ(shop.coinsReward, 7);
    EXPECT_EQ(shop.gemsReward, 3);
    EXPECT_TRUE(shop.isTimeBased);
    EXPECT_FLOAT_EQ(shop.timeInMinutes, 0.5f);
    EXPECT_TRUE(shop.showDressChangePanel);
    EXPECT_EQ(shop.dressToEquip, 6);
    EXPECT_FALSE(shop.isHighSchoolLevel);
    EXPECT_EQ(shop.startingDress, 2);
    EXPECT_EQ(table.levelFailReasons,
              (std::vector<std::string>{"Too slow!", "Tired out!", "Oops!", "Fourth"}));
    EXPECT_EQ(table.career, LevelTable::Defaults().career);
}

TEST(LevelTableTest, BadInputIsReportedAndKeepsTheBuiltInValueOfWhatItTouched) {
    const LevelTable defaults = LevelTable::Defaults();
    const std::string prefix = "Level file levels.json: ";
    struct Case {
        const char* what;
        std::function<std::string()> text;
        std::string error;
        // What must differ from the built-in table (nothing else may).
        std::function<void(LevelTable&)> expected = [](LevelTable&) {};
    };
    auto edited = [](std::function<void(Json&)> edit) {
        return [edit] {
            Json document = DefaultDocument();
            edit(document);
            return document.dump();
        };
    };
    const std::string keep = "; the built-in value is used";
    const Case cases[] = {
        {"syntax error", [] { return std::string("{\"levels\": ["); },
         "not valid JSON (at byte 13); the built-in levels are used"},
        {"a number beyond the reader",
         [] { return std::string(R"({"levelFailReasons":[1e999]})"); },
         "not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e999'); "
         "the built-in levels are used"},
        {"not an object", [] { return std::string("[1, 2]"); },
         "the top level is not an object; the built-in levels are used"},
        {"no levels", edited([](Json& d) { d.erase("levels"); }),
         "levels is missing; the built-in levels are used"},
        {"levels not a list", edited([](Json& d) { d["levels"] = "six"; }),
         "levels is not a list; the built-in levels are used"},
        {"no reasons", edited([](Json& d) { d.erase("levelFailReasons"); }),
         "levelFailReasons is missing; the built-in reasons are used"},
        {"a reason that is a number", edited([](Json& d) { d["levelFailReasons"][1] = 5; }),
         "levelFailReasons[1] is not a non-empty text; the built-in reason is used"},
        {"a level that is not an object", edited([](Json& d) { d["levels"][0] = 3; }),
         "levels[0] is not an object; it is skipped",
         // Its place is taken by the next career entry, so the last one has none.
         [](LevelTable& t) {
             const LevelTable d = LevelTable::Defaults();
             t.career = {d.career[1], d.career[2], d.career[2]};
         }},
        {"an unknown mode", edited([](Json& d) { d["levels"][3]["mode"] = "ENEMY"; }),
         "levels[3].mode is not \"CAREER\" or \"HIGHSCHOOL\"; the entry is skipped",
         [](LevelTable& t) {
             const LevelTable d = LevelTable::Defaults();
             t.highSchool = {d.highSchool[1], d.highSchool[2], d.highSchool[2]};
         }},
        {"one level too many", edited([](Json& d) {
             Json extra = d["levels"][0];
             d["levels"].push_back(extra);
         }),
         "levels[6]: the scene builds only 3 CAREER levels; the entry is ignored"},
        {"a missing title", edited([](Json& d) { d["levels"][1].erase("title"); }),
         "levels[1].title is missing" + keep},
        {"an empty objective", edited([](Json& d) { d["levels"][2]["levelObjText"] = ""; }),
         "levels[2].levelObjText is not a non-empty text" + keep},
        {"coins as text", edited([](Json& d) { d["levels"][0]["coinsReward"] = "fifty"; }),
         "levels[0].coinsReward is not a whole number from 0 to 1000000" + keep},
        {"negative gems", edited([](Json& d) { d["levels"][0]["gemsReward"] = -1; }),
         "levels[0].gemsReward is not a whole number from 0 to 1000000" + keep},
        {"fractional coins", edited([](Json& d) { d["levels"][0]["coinsReward"] = 2.5; }),
         "levels[0].coinsReward is not a whole number from 0 to 1000000" + keep},
        {"a timer flag as text", edited([](Json& d) { d["levels"][2]["isTimeBased"] = "yes"; }),
         "levels[2].isTimeBased is not true or false" + keep},
        {"negative minutes", edited([](Json& d) { d["levels"][2]["timeInMinutes"] = -1; }),
         "levels[2].timeInMinutes is not a number of minutes from 0 to below 60" + keep},
        {"a timed level of no time", edited([](Json& d) { d["levels"][2]["timeInMinutes"] = 0; }),
         "levels[2] is timed but its timeInMinutes is 0; the built-in length is used"},
        {"a dress past the last", edited([](Json& d) { d["levels"][3]["dressToEquip"] = 8; }),
         "levels[3].dressToEquip is not a dress number from 0 to 7" + keep},
        {"an outfit past the last", edited([](Json& d) { d["levels"][4]["startingDress"] = 3; }),
         "levels[4].startingDress is not a school outfit number from 0 to 2" + keep},
        {"a level missing", edited([](Json& d) { d["levels"].erase(5); }),
         "levels has no entry for HIGHSCHOOL level 3; its built-in values are used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        LevelTable table = LevelTable::Parse(c.text(), "levels.json");
        EXPECT_TRUE(log.Has(LogLevel::Error, prefix + c.error));
        LevelTable expected = defaults;
        c.expected(expected);
        ExpectSameTable(table, expected);
    }
}

TEST(LevelTableTest, AMissingFileIsReportedAndTheBuiltInLevelsAreUsed) {
    const std::filesystem::path missing = std::filesystem::temp_directory_path() /
                                          ("no-levels-" + std::to_string(::getpid())) /
                                          "levels.json";
    LogCapture log;
    const LevelTable table = LevelTable::Load(missing);
    EXPECT_TRUE(log.Has(
        LogLevel::Error,
        "Level file " + missing.string() + ": the file is missing; the built-in levels are used"));
    ExpectSameTable(table, LevelTable::Defaults());
}

TEST(LevelTableTest, ModesListTheirOwnLevels) {
    const LevelTable table = LevelTable::Defaults();
    EXPECT_EQ(&table.Levels(GameMode::CAREER), &table.career);
    EXPECT_EQ(&table.Levels(GameMode::HIGHSCHOOL), &table.highSchool);
    EXPECT_TRUE(table.Levels(GameMode::ENEMY).empty());
    for (const LevelText& level : table.career) EXPECT_EQ(level.mode, GameMode::CAREER);
    for (const LevelText& level : table.highSchool) EXPECT_EQ(level.mode, GameMode::HIGHSCHOOL);
}

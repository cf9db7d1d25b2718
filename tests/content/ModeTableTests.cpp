// The mode locks of content/levels/modes.json: the shipped file, a full override, and bad
// input, which logs an error naming the file and the field and keeps the built-in value of just
// what it touched; a file that would lock every mode leaves Career open.
#include <gtest/gtest.h>

#include <string>

#include "content/levels/ModeTable.h"
#include "engine/core/Log.h"
#include "support/TestFolder.h"

using content::ModeLock;
using content::ModeTable;
using engine::LogCapture;
using engine::LogLevel;
using game::GameMode;

namespace {

// The values are, in order, whether the mode is locked, the mode whose levels count towards
// opening it, and how many of them are needed.
const ModeLock kCareerOpen{false, GameMode::CAREER, 0};
const ModeLock kHighSchoolAfterTwo{true, GameMode::CAREER, 2};

TEST(ModeTableTest, TheShippedFileLocksHighSchoolUntilTwoCareerLevelsWithoutAnError) {
    LogCapture log;
    const ModeTable table = ModeTable::Load(ModeTable::DefaultPath());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(table.career, kCareerOpen);
    EXPECT_EQ(table.highSchool, kHighSchoolAfterTwo);
    // The shipped file and the built-in locks must agree, so a change to one needs the same change
    // in the other and in the constants above.
    EXPECT_EQ(table.career, ModeTable::Defaults().career);
    EXPECT_EQ(table.highSchool, ModeTable::Defaults().highSchool);
    // Comparing addresses shows that the lookup returns a reference into this table, not a copy. A
    // mode without a lock of its own, such as ENEMY, gets Career's.
    EXPECT_EQ(&table.For(GameMode::HIGHSCHOOL), &table.highSchool);
    EXPECT_EQ(&table.For(GameMode::ENEMY), &table.career);
}

TEST(ModeTableTest, EveryFieldOfTheFileIsRead) {
    LogCapture log;
    // Both modes are turned round from their built-in state, so a field that was skipped would
    // show. High School stays open, which keeps the every-mode-locked rule out of this test.
    const ModeTable table = ModeTable::Parse(R"({"modes": {
        "CAREER": {"isLocked": true, "unlockAfterLevelsOf": "HIGHSCHOOL", "value": 4},
        "HIGHSCHOOL": {"isLocked": false}}})",
                                             "modes.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(table.career, (ModeLock{true, GameMode::HIGHSCHOOL, 4}));
    // An open mode may leave out its requirement: no error was logged for it, and only the flag is
    // checked here.
    EXPECT_FALSE(table.highSchool.isLocked);
}

TEST(ModeTableTest, BadInputKeepsTheBuiltInValueOfWhatItTouchedAndSaysWhere) {
    struct Case {
        const char* name;
        const char* text;
        // The lock expected after parsing, which can mix values from the file with built-in ones.
        ModeLock highSchool;
        const char* error;
    };
    // Damage is contained at the smallest level. With value -1 the file's HIGHSCHOOL requirement
    // stays and only the count falls back to 2; with the unknown mode PARENTS the count 3 stays
    // and only the requirement falls back to CAREER. The number 1e999 is too large for the JSON
    // reader, so the whole text is refused as invalid. Most cases also give a good CAREER entry,
    // so that its absence adds no second error.
    const Case cases[] = {
        {"not JSON", "{\"modes\": ", kHighSchoolAfterTwo, "modes.json: not valid JSON"},
        {"a number beyond the reader", R"({"modes": {"HIGHSCHOOL": {"value": 1e999}}})",
         kHighSchoolAfterTwo, "modes.json: not valid JSON"},
        {"not an object", "[1, 2]", kHighSchoolAfterTwo, "the top level is not an object"},
        {"no modes", "{}", kHighSchoolAfterTwo, "modes is missing"},
        {"modes not an object", R"({"modes": []})", kHighSchoolAfterTwo, "modes is not an object"},
        {"a mode not an object", R"({"modes": {"CAREER": {"isLocked": false}, "HIGHSCHOOL": 3}})",
         kHighSchoolAfterTwo, "modes.HIGHSCHOOL is not an object"},
        {"a negative value",
         R"({"modes": {"CAREER": {"isLocked": false}, "HIGHSCHOOL": {"isLocked": true,
            "unlockAfterLevelsOf": "HIGHSCHOOL", "value": -1}}})",
         {true, GameMode::HIGHSCHOOL, 2},
         "modes.HIGHSCHOOL.value is not a whole number"},
        {"a value in words",
         R"({"modes": {"CAREER": {"isLocked": false}, "HIGHSCHOOL": {"isLocked": true,
            "unlockAfterLevelsOf": "CAREER", "value": "five"}}})",
         kHighSchoolAfterTwo, "modes.HIGHSCHOOL.value is not a whole number"},
        {"an unknown mode to unlock after",
         R"({"modes": {"CAREER": {"isLocked": false}, "HIGHSCHOOL": {"isLocked": true,
            "unlockAfterLevelsOf": "PARENTS", "value": 3}}})",
         {true, GameMode::CAREER, 3},
         "modes.HIGHSCHOOL.unlockAfterLevelsOf is not"},
        {"isLocked not true or false",
         R"({"modes": {"CAREER": {"isLocked": false}, "HIGHSCHOOL": {"isLocked": "yes",
            "unlockAfterLevelsOf": "CAREER", "value": 2}}})",
         kHighSchoolAfterTwo, "modes.HIGHSCHOOL.isLocked is not true or false"},
        {"a locked mode without its requirement",
         R"({"modes": {"CAREER": {"isLocked": false}, "HIGHSCHOOL": {"isLocked": true}}})",
         kHighSchoolAfterTwo, "modes.HIGHSCHOOL.unlockAfterLevelsOf is missing"},
        {"a mode the menu does not show",
         R"({"modes": {"CAREER": {"isLocked": false}, "ENEMY": {"isLocked": false},
            "HIGHSCHOOL": {"isLocked": true, "unlockAfterLevelsOf": "CAREER", "value": 2}}})",
         kHighSchoolAfterTwo, "modes.ENEMY is not a mode the menu shows"},
        {"a mode left out", R"({"modes": {"CAREER": {"isLocked": false}}})", kHighSchoolAfterTwo,
         "modes.HIGHSCHOOL is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that errors from the case before cannot satisfy the checks.
        LogCapture log;
        const ModeTable table = ModeTable::Parse(c.text, "modes.json");
        // No case locks Career, so it must come out open whether its lock was read from the file
        // or built in.
        EXPECT_EQ(table.career, kCareerOpen);
        EXPECT_EQ(table.highSchool, c.highSchool);
        // At least one, not exactly one, since a single bad input may be reported more than once.
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        // The name in the message is the second argument given to Parse, which reads text and
        // opens no file.
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, std::string("Mode file modes.json: ")));
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, c.error));
    }
}

TEST(ModeTableTest, AFileThatLocksEveryModeLeavesCareerOpen) {
    LogCapture log;
    // Each mode waits for one level of the other, so a player could never open either.
    const ModeTable table = ModeTable::Parse(R"({"modes": {
        "CAREER": {"isLocked": true, "unlockAfterLevelsOf": "HIGHSCHOOL", "value": 1},
        "HIGHSCHOOL": {"isLocked": true, "unlockAfterLevelsOf": "CAREER", "value": 1}}})",
                                             "modes.json");
    EXPECT_FALSE(table.career.isLocked);
    // Only Career's lock is lifted; High School keeps the one from the file.
    EXPECT_TRUE(table.highSchool.isLocked);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "every mode is locked; CAREER is left open"));
}

TEST(ModeTableTest, AMissingFileGivesTheBuiltInLocks) {
    testsupport::TestFolder folder("modes");
    LogCapture log;
    // Nothing was written to the folder, so the path is sure to lead to no file.
    const ModeTable table = ModeTable::Load(folder.Path() / "modes.json");
    EXPECT_EQ(table.highSchool, kHighSchoolAfterTwo);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "the file is missing; the built-in locks"));
}

}  // namespace

// Tests for the save record and its file: defaults and the exact file format, exact round trips,
// files that lack keys or carry extra ones, damaged files (moved aside intact, defaults
// written), wrongly typed and out-of-range values, failed writes, skipped unchanged saves and
// the flush requests handed to the shared FileSyncer. Every test runs in a fresh data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSyncer.h"
#include "engine/platform/FileWriter.h"
#include "game/state/GameData.h"
#include "game/state/GameDataFileHandler.h"
#include "game/state/GameDataManager.h"
#include "game/state/SaveDataFixture.h"

namespace game {
namespace {

using Steering = GameSettings::SteeringControlsType;
using testsupport::kDefaultText;
using testsupport::SaveDataTest;

// The expected values are literals, so a changed initializer fails here under its own field name,
// even when the default file text was changed along with it.
TEST(GameDataTest, DefaultsAreThoseOfAFirstLaunch) {
    const GameData d;
    EXPECT_EQ(d.coins, 100);
    EXPECT_EQ(d.gems, 0);
    EXPECT_EQ(d.unlockedCareerModeLevels, 1);
    EXPECT_EQ(d.unlockedHighSchoolLevels, 1);
    EXPECT_EQ(d.fastSpeedEnergy, 100.0f);
    EXPECT_EQ(d.soundVolume, 1.0f);
    EXPECT_EQ(d.musicVolume, 0.5f);
    EXPECT_EQ(d.viberation, 0);
    EXPECT_EQ(d.resolution, 1);
    EXPECT_EQ(d.gameplaySessionCount, 0);
    EXPECT_EQ(d.unlockedPlayers,
              std::vector<bool>({true, false, false, false, false, false, false, false}));
    EXPECT_EQ(d.unlockedHairs.size(), 10u);
    EXPECT_EQ(d.unlockedGlasses.size(), 9u);
    // Together with the check of index 0 below, a count of one pins each array completely: the
    // single unlocked entry is the first, so the other nine hairs and eight glasses are locked.
    EXPECT_EQ(std::count(d.unlockedHairs.begin(), d.unlockedHairs.end(), true), 1);
    EXPECT_EQ(std::count(d.unlockedGlasses.begin(), d.unlockedGlasses.end(), true), 1);
    EXPECT_TRUE(d.unlockedHairs[0] && d.unlockedGlasses[0]);
    EXPECT_EQ(d.footStepsCount, 0);
    EXPECT_EQ(d.gameSettings.masterVolume, 1.0f);
    EXPECT_EQ(d.gameSettings.graphicsQualityLevel, 2);
    EXPECT_EQ(d.gameSettings.playerName, "YOU");
    EXPECT_EQ(d.gameSettings.steeringControls, Steering::TOUCH);
    // The numbers are part of the file format, since steeringControls is stored as an integer: a
    // file holding 1 has to load as TILT. Renumbering the enumerators would change what existing
    // saves mean.
    EXPECT_EQ(static_cast<int>(Steering::TILT), 1);
    EXPECT_EQ(static_cast<int>(Steering::STEER), 2);
}

TEST_F(SaveDataTest, FirstUseWithoutAFileWritesTheDefaultsAtOnce) {
    // The capture has to exist before the first Instance() call, because that call does the load
    // whose messages are checked below.
    LogCapture log;
    GameDataManager& manager = GameDataManager::Instance();

    // A missing file is the normal state of a first launch, so it is reported as Info and the
    // error count stays at zero.
    EXPECT_TRUE(log.Has(LogLevel::Info, "File path " + Shown() + " is invalid"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(manager.gameData, GameData());
    EXPECT_EQ(ReadFile(), kDefaultText);
    // Exactly one flush request, and for the final path rather than a temporary one: the defaults
    // are written once.
    EXPECT_EQ(Synced(), std::vector<std::filesystem::path>{File()});
}

TEST_F(SaveDataTest, InstanceLoadsOnceAndKeepsTheLiveRecord) {
    GameDataManager& manager = GameDataManager::Instance();
    manager.gameData.coins = 7;  // not saved
    EXPECT_EQ(&GameDataManager::Instance(), &manager);
    EXPECT_EQ(GameDataManager::Instance().gameData.coins, 7) << "later calls do not reload";

    // FreshLoad() acts as a restart here: it returns the 100 that the first use wrote to the file,
    // not the 7 that existed only in the live record.
    EXPECT_EQ(FreshLoad().coins, 100) << "an unsaved change lasts only as long as the process";
}

// A record with every field away from its default, and values that are hard to write exactly.
GameData UnusualRecord() {
    GameData d;
    // Both ends of the int range. Reading them by way of a float would show up at once, as
    // INT_MAX, 2147483647, would round to 2147483648.
    d.coins = INT_MAX;
    d.gems = INT_MIN;
    d.unlockedCareerModeLevels = 10;
    d.unlockedHighSchoolLevels = 15;
    d.gameSettings.masterVolume = 0.1f;
    // Not a sensible level, yet the round trip expects it back: loading checks a number's type and
    // 32-bit range, not its meaning.
    d.gameSettings.graphicsQualityLevel = -3;
    // Two-byte and four-byte UTF-8 characters next to the ones JSON has to escape: the quote, the
    // backslash, the newline, the tab and the control character 0x01.
    d.gameSettings.playerName = "Zo\xC3\xAB \"Q\" \\ \n\t\x01 \xF0\x9F\x98\x80";
    d.gameSettings.steeringControls = Steering::STEER;
    d.fastSpeedEnergy = 37.3f;
    d.soundVolume = 1e-7f;
    // This is the largest float, so a decimal text rounded upwards by too much would fall outside
    // the float range when read back.
    d.musicVolume = 3.4028235e38f;
    d.viberation = 1;
    d.resolution = 2;
    d.gameplaySessionCount = 123456;
    // The array lengths differ from the defaults on purpose: ten players instead of eight, no
    // hairs, one pair of glasses. A load that laid the file's entries over the default arrays,
    // instead of replacing them, would bring back extra entries and fail the comparison.
    d.unlockedPlayers = {true, true, false, true, false, false, true, true, false, true};
    d.unlockedHairs = {};
    d.unlockedGlasses = {false};
    d.footStepsCount = 98765;
    return d;
}

TEST_F(SaveDataTest, SavedRecordLoadsBackEqualAndSavesToTheSameBytes) {
    GameDataManager::Instance().gameData = UnusualRecord();
    GameDataManager::Instance().SaveProgress();
    const std::string first = ReadFile();

    // Created after the first save, so the error count covers the load and the second save only.
    LogCapture log;
    EXPECT_EQ(FreshLoad(), UnusualRecord());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    std::filesystem::remove(File());  // so the second save really writes
    GameDataManager::Instance().SaveProgress();
    EXPECT_EQ(ReadFile(), first);
    // The file holds exactly what ToText() returns, with nothing added around it. Other tests rely
    // on this when they compare ReadFile() with ToText().
    EXPECT_EQ(GameDataFileHandler::ToText(UnusualRecord()), first);
}

TEST_F(SaveDataTest, FloatsAreWrittenWithAFractionAndReadBackBitForBit) {
    // The fixed values cover signed zero, whole numbers, decimals without an exact binary form and
    // both ends of the float range. 16777217 is 2^24 + 1, the first whole number a float cannot
    // hold, so the literal itself is already rounded to 16777216.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 0.5f,
                                 1.0f,
                                 100.0f,
                                 0.1f,
                                 37.3f,
                                 1e-7f,
                                 123456.79f,
                                 16777217.0f,
                                 FLT_MIN,
                                 FLT_MAX,
                                 1.4e-45f /* the smallest subnormal */,
                                 1e20f,
                                 -2.5f};
    // A fixed seed, and a generator whose sequence the C++ standard defines, give the same values
    // on each run, so a failure can be repeated.
    std::mt19937 random(20240305);
    while (values.size() < 300) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Random bits also form infinities and NaNs, about one in 256. They are skipped because
        // they have no number form in the file; the next test covers NaN. The 15 fixed values are
        // filled up to 300 this way.
        if (std::isfinite(f)) values.push_back(f);
    }
    // Captures the number as it stands in the text. The pattern needs the comma after it, so it
    // would stop matching if fastSpeedEnergy became the last field of the object.
    const std::regex line(R"re("fastSpeedEnergy": ([^,\n]+),)re");
    for (float value : values) {
        SCOPED_TRACE(value);
        GameDataManager::Instance().gameData.fastSpeedEnergy = value;
        GameDataManager::Instance().SaveProgress();
        const std::string text = ReadFile();
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, line));
        const std::string number = match[1];
        // The part before an exponent, or the whole number when there is none, since find() then
        // returns npos. A text such as 1e-07 fails the check below because its mantissa is just
        // "1", while 1.0e-07 passes.
        const std::string mantissa = number.substr(0, number.find('e'));
        EXPECT_NE(mantissa.find('.'), std::string::npos) << number;
        // Compared as bits because == is too weak here: 0.0f == -0.0f is true, so a lost minus
        // sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<uint32_t>(FreshLoad().fastSpeedEnergy),
                  std::bit_cast<uint32_t>(value))
            << number;
    }
}

TEST_F(SaveDataTest, NonFiniteFloatIsWrittenAsNullAndReadBackAsItsDefault) {
    GameDataManager::Instance().gameData.soundVolume = std::numeric_limits<float>::quiet_NaN();
    GameDataManager::Instance().gameData.coins = 12;
    GameDataManager::Instance().SaveProgress();
    // JSON has no form for NaN, so null takes its place and the file stays readable as a whole.
    EXPECT_NE(ReadFile().find("\"soundVolume\": null,"), std::string::npos);

    LogCapture log;
    const GameData& loaded = FreshLoad();
    // The null counts as a wrongly typed number: it costs one error and leaves soundVolume at its
    // default 1.0, while coins next to it loads as saved.
    EXPECT_EQ(loaded.soundVolume, 1.0f);
    EXPECT_EQ(loaded.coins, 12);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SaveDataTest, InvalidUtf8InTheNameStillGivesAReadableFile) {
    // The literal is split because a hex escape takes all hex digits that follow it: in "\xFFB"
    // the B would become part of the escape.
    GameDataManager::Instance().gameData.gameSettings.playerName =
        "A\xFF"
        "B";
    GameDataManager::Instance().SaveProgress();
    LogCapture log;
    // The byte 0xFF never occurs in UTF-8. It has to be replaced when the name is written, because
    // a file with invalid UTF-8 is refused as damaged on loading and the whole record would be
    // lost for one bad byte.
    EXPECT_EQ(FreshLoad().gameSettings.playerName,
              "A\xEF\xBF\xBD"
              "B");  // U+FFFD
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Files a player may have: older versions, hand edits. None of them is an error.
struct LoadCase {
    const char* name;
    // The complete content of the save file, unlike BadValueCase::fields below, which is only a
    // part of it.
    const char* text;
    std::function<void(const GameData&)> check;
};

TEST_F(SaveDataTest, KeysPresentOverwriteDefaultsAndOthersKeepThem) {
    const LoadCase cases[] = {
        {"no footStepsCount", R"({"coins": 250, "gems": 4, "unlockedCareerModeLevels": 3})",
         [](const GameData& d) {
             // The missing key is no error: the field just keeps what a new GameData has.
             EXPECT_EQ(d.footStepsCount, 0);
             EXPECT_EQ(d.coins, 250);
             EXPECT_EQ(d.gems, 4);
             EXPECT_EQ(d.unlockedCareerModeLevels, 3);
             EXPECT_EQ(d.unlockedHighSchoolLevels, 1);
         }},
        {"three hairs", R"({"unlockedHairs": [true, false, true]})",
         [](const GameData& d) {
             // The file's array replaces the default one completely. Three entries stay three and
             // are not filled up to the default ten, so code that indexes these arrays has to go
             // by their actual size.
             EXPECT_EQ(d.unlockedHairs, std::vector<bool>({true, false, true}));
             EXPECT_EQ(d.unlockedGlasses, GameData().unlockedGlasses);
         }},
        {"more players than the default",
         R"({"unlockedPlayers": [true, true, true, true, true, true, true, true, true, true, true, true]})",
         [](const GameData& d) { EXPECT_EQ(d.unlockedPlayers, std::vector<bool>(12, true)); }},
        {"part of the settings",
         R"({"gameSettings": {"playerName": "Mia", "steeringControls": 1}})",
         [](const GameData& d) {
             EXPECT_EQ(d.gameSettings.playerName, "Mia");
             EXPECT_EQ(d.gameSettings.steeringControls, Steering::TILT);
             // The nested object is merged field by field like the outer one, so naming two
             // settings does not reset or lose the other two.
             EXPECT_EQ(d.gameSettings.masterVolume, 1.0f);
             EXPECT_EQ(d.gameSettings.graphicsQualityLevel, 2);
         }},
        {"integers written as floats or floats as integers",
         R"({"coins": 7.0, "fastSpeedEnergy": 40})",
         [](const GameData& d) {
             // 7.0 has no fractional part and is accepted for an integer, whereas 5.5 is refused
             // in AWrongTypedValueKeepsItsDefaultAndTheRestLoads.
             EXPECT_EQ(d.coins, 7);
             EXPECT_EQ(d.fastSpeedEnergy, 40.0f);
         }},
        {"empty object", "{}", [](const GameData& d) { EXPECT_EQ(d, GameData()); }},
        {"unknown keys", R"({"coins": 5, "extraKey": {"nested": [1, 2]}, "zzz": null})",
         [](const GameData& d) { EXPECT_EQ(d.coins, 5); }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.text);
        LogCapture log;
        c.check(FreshLoad());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // These texts are not in the layout that ToText() gives, so a rewrite during the load
        // would change the bytes and be noticed.
        EXPECT_EQ(ReadFile(), c.text) << "a loaded file is not rewritten by the load";
    }
}

TEST_F(SaveDataTest, AnUnknownKeyIsDroppedAtTheNextSave) {
    WriteFile(R"({"coins": 5, "extraKey": 1})");
    // Instance() loads the file just written and the record is saved without a change. The save
    // still has to write, since the file's text differs from the one this record gives.
    GameDataManager::Instance().SaveProgress();
    GameData expected;
    expected.coins = 5;
    EXPECT_EQ(ReadFile(), GameDataFileHandler::ToText(expected));
    EXPECT_EQ(ReadFile().find("extraKey"), std::string::npos);
}

TEST_F(SaveDataTest, DamagedFileIsMovedAsideIntactAndDefaultsAreWritten) {
    // Two kinds of damage: text the JSON reader rejects, including an empty file, an unclosed
    // object and anything after the closing brace, and valid JSON whose top level is not an
    // object. The empty file counts as damaged, while a missing one is only a first launch.
    const std::string cases[] = {
        "this is not JSON",
        "",
        R"({"coins": 5)",
        R"({"coins": 5} and more)",
        "[1, 2]",
        "42",
        "\"a string\"",
        std::string("{\"coins\": \"\xFF\"}"),  // invalid UTF-8
    };
    // The aside name adds a UTC time such as 20240305T070809Z, and a counter such as -2 when that
    // name is already taken.
    const std::regex asideName(R"(GameData\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged);
        WriteFile(damaged);
        LogCapture log;
        EXPECT_EQ(FreshLoad(), GameData());

        const auto errors = log.Entries();
        // An ASSERT, because the iterator found next is dereferenced: without an error entry it
        // would be the end iterator.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const auto error = std::find_if(errors.begin(), errors.end(),
                                        [](const auto& e) { return e.level == LogLevel::Error; });
        // The start of the message is the reader's own wording and differs from case to case, so
        // only its end is fixed. The size comparison demands that some reason stands before it.
        const std::string tail = "\nat GameDataFileHandler::LocalReadGameData parsing " + Shown();
        EXPECT_TRUE(error->text.size() > tail.size() &&
                    error->text.compare(error->text.size() - tail.size(), tail.size(), tail) == 0)
            << error->text;

        const std::vector<std::string> entries = Entries();
        // An ASSERT again, since entries[1] is used below. The two entries are the fresh save and
        // the copy moved aside.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0], "GameData.json");
        EXPECT_TRUE(std::regex_match(entries[1], asideName)) << entries[1];
        // The copy has to match byte for byte, so that whatever the player still had in the file
        // can be recovered by hand.
        EXPECT_EQ(ReadFile(folder_ / entries[1]), damaged);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "Moved the damaged save file aside to " +
                                                   (folder_ / entries[1]).string()));
        EXPECT_EQ(ReadFile(), kDefaultText);
        // Cleared so that the next case again finds exactly two entries.
        std::filesystem::remove(folder_ / entries[1]);
    }
}

TEST_F(SaveDataTest, UnreadableFileIsMovedAsideToo) {
    // A folder where the file should be: it opens but cannot be read.
    std::filesystem::create_directories(File() / "inside");
    LogCapture log;
    // The load has to get past something that cannot be deleted as a plain file: the folder is not
    // empty.
    EXPECT_EQ(FreshLoad(), GameData());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The message names the step that failed: "reading" here, "parsing" when the content was read
    // but refused.
    EXPECT_TRUE(log.HasFragment(LogLevel::Error,
                                "\nat GameDataFileHandler::LocalReadGameData reading " + Shown()));
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The folder was moved with its content, not emptied or copied in part, which frees the name
    // for the defaults checked below.
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / entries[1] / "inside"));
    EXPECT_EQ(ReadFile(), kDefaultText);
}

// Sets or clears the file's immutable flag; false when the file system or the process cannot.
bool SetImmutable(const std::filesystem::path& path, bool on) {
    // A read-only descriptor is enough, because the flags are changed through ioctl and not by
    // writing to the file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Changes the one bit within the flags just read. FS_IOC_SETFLAGS sets the whole word, so
        // passing FS_IMMUTABLE_FL alone would ask to clear the file's other flags too.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

TEST_F(SaveDataTest, DamagedFileThatCannotBeMovedIsNotOverwrittenByTheLoad) {
    WriteFile("damaged");
    // The flag stops a rename even for root, which permission bits would not do. Setting it needs
    // a privilege and a file system that supports it, hence the skip.
    if (!SetImmutable(File(), true))
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    LogCapture log;
    const GameData loaded = FreshLoad();
    // Cleared before the checks and the save below: while it is set, the file can neither be
    // replaced nor be deleted with its folder.
    SetImmutable(File(), false);

    EXPECT_EQ(loaded, GameData());
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "the parse failure and the failed move";
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Cannot move the damaged save file " + Shown()));
    // With the move failed, the file is the only copy of the player's data, so the load must not
    // write the defaults over it.
    EXPECT_EQ(ReadFile(), "damaged");
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameData.json"});

    // The protection covers the load only. An ordinary save afterwards goes through, and as the
    // live record still holds the defaults, their text is what ends up in the file.
    GameDataManager::Instance().SaveProgress();
    EXPECT_EQ(ReadFile(), kDefaultText) << "the next save replaces it";
}

TEST_F(SaveDataTest, NullRecordIsReplacedByDefaultsWithoutError) {
    // Valid JSON, but without a record in it. Unlike 42 or [1, 2] it is not treated as damage, so
    // the defaults replace it with an Info message only.
    WriteFile("null");
    LogCapture log;
    EXPECT_EQ(FreshLoad(), GameData());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Has(LogLevel::Info, "The save file " + Shown() + " holds no record (null)"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameData.json"}) << "nothing to keep aside";
    EXPECT_EQ(ReadFile(), kDefaultText);
}

TEST(GameDataFileHandlerTest, AsideNameCarriesTheUtcTimeAndAvoidsTakenNames) {
    // The process id keeps test processes running at the same time apart; the remove_all() below
    // clears what an earlier run with the same id may have left.
    const auto folder =
        std::filesystem::temp_directory_path() / ("schoolday-aside-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "GameData.json";
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so these lines give 2024 and March, the
    // 202403 of the expected names.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    // timegm() takes the fields as UTC. mktime() would take them as local time and shift the
    // expected hour on machines in other zones.
    const std::time_t now = ::timegm(&when);

    const std::string expected[] = {"GameData.json.corrupt-20240305T070809Z",
                                    "GameData.json.corrupt-20240305T070809Z-2",
                                    "GameData.json.corrupt-20240305T070809Z-3"};
    for (const std::string& name : expected) {
        // The time stays the same in each round, and the file created at the end of a round makes
        // its name taken for the next. So the first name has no counter and the following ones end
        // in -2 and -3.
        const auto aside = GameDataFileHandler::AsidePathFor(file, now);
        EXPECT_EQ(aside, folder / name);
        std::ofstream(aside) << "taken";
    }
    std::filesystem::remove_all(folder);
}

// A file that is fine except for one value; gems and footsteps show the rest still loads.
struct BadValueCase {
    // It goes between gems and footStepsCount, so there is a good value on either side of the bad
    // one.
    const char* fields;  // spliced into the file
    std::string expectedError;
    std::function<void(const GameData&)> check;
};

TEST_F(SaveDataTest, AWrongTypedValueKeepsItsDefaultAndTheRestLoads) {
    const std::string at = " in " + Shown() + ": expected ";
    // Builds the complete message, as log.Has() is given the whole text: the key, with its parent
    // for nested ones, the file, the expected type and the type found.
    auto ignored = [&](const char* key, const char* expected, const char* found) {
        return std::string("Ignored \"") + key + "\"" + at + expected + ", found " + found +
               "; the default is kept";
    };
    // A value is used whole or not at all. In [true, 1, true] the single number discards the
    // entire array, so the ten default hairs stay, not the two good entries. A steeringControls of
    // 7 is an integer but no enumerator, and is refused like a value of the wrong type.
    const BadValueCase cases[] = {
        {R"("coins": "lots")", ignored("coins", "an integer", "a string"),
         [](const GameData& d) { EXPECT_EQ(d.coins, 100); }},
        {R"("coins": 5.5)", ignored("coins", "an integer", "a fractional number"),
         [](const GameData& d) { EXPECT_EQ(d.coins, 100); }},
        {R"("coins": null)", ignored("coins", "an integer", "null"),
         [](const GameData& d) { EXPECT_EQ(d.coins, 100); }},
        {R"("resolution": true)", ignored("resolution", "an integer", "a boolean"),
         [](const GameData& d) { EXPECT_EQ(d.resolution, 1); }},
        {R"("musicVolume": "loud")", ignored("musicVolume", "a number", "a string"),
         [](const GameData& d) { EXPECT_EQ(d.musicVolume, 0.5f); }},
        {R"("unlockedHairs": [true, 1, true])",
         ignored("unlockedHairs", "an array of true/false", "an array holding a number"),
         [](const GameData& d) { EXPECT_EQ(d.unlockedHairs, GameData().unlockedHairs); }},
        {R"("unlockedPlayers": "all")",
         ignored("unlockedPlayers", "an array of true/false", "a string"),
         [](const GameData& d) { EXPECT_EQ(d.unlockedPlayers, GameData().unlockedPlayers); }},
        {R"("gameSettings": 3)", ignored("gameSettings", "an object", "a number"),
         [](const GameData& d) { EXPECT_EQ(d.gameSettings, GameSettings()); }},
        {R"("gameSettings": {"playerName": 5, "masterVolume": 0.25})",
         ignored("gameSettings.playerName", "a string", "a number"),
         [](const GameData& d) {
             // Only the bad field falls back to its default; masterVolume in the same nested
             // object is still taken from the file.
             EXPECT_EQ(d.gameSettings.playerName, "YOU");
             EXPECT_EQ(d.gameSettings.masterVolume, 0.25f);
         }},
        {R"("gameSettings": {"steeringControls": 7})",
         ignored("gameSettings.steeringControls", "0, 1 or 2 (TOUCH, TILT or STEER)", "a number"),
         [](const GameData& d) { EXPECT_EQ(d.gameSettings.steeringControls, Steering::TOUCH); }},
        {R"("gameSettings": {"steeringControls": "TILT"})",
         ignored("gameSettings.steeringControls", "0, 1 or 2 (TOUCH, TILT or STEER)", "a string"),
         [](const GameData& d) { EXPECT_EQ(d.gameSettings.steeringControls, Steering::TOUCH); }},
    };
    for (const BadValueCase& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string text =
            std::string(R"({"gems": 55, )") + c.fields + R"(, "footStepsCount": 9})";
        WriteFile(text);
        LogCapture log;
        const GameData& loaded = FreshLoad();
        c.check(loaded);
        EXPECT_EQ(loaded.gems, 55);
        EXPECT_EQ(loaded.footStepsCount, 9);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Has(LogLevel::Error, c.expectedError));
        // One bad value does not make the file damaged, so there is no copy, and the check below
        // shows that the bad value stays in the file until the next save.
        EXPECT_EQ(Entries(), std::vector<std::string>{"GameData.json"}) << "not moved aside";
        EXPECT_EQ(ReadFile(), text) << "not rewritten by the load";
    }
}

TEST_F(SaveDataTest, OutOfRangeNumbersAreClampedToTheNearestValue) {
    // The number appears in the message as the reader prints it, not as it was typed: 1e30 in the
    // file becomes 1e+30.
    auto clamped = [&](const char* key, const char* found, const char* used) {
        return std::string("Clamped \"") + key + "\" in " + Shown() + ": " + found +
               " is outside the 32-bit range, using " + used;
    };
    // 18446744073709551615 is 2^64 - 1 and fits only an unsigned 64-bit integer; taken as signed
    // it would be -1 and pass as a valid count. -2147483649 is one below INT_MIN. 1e300 and -1e39
    // fit a double but not a float, and each keeps its sign when clamped.
    const BadValueCase cases[] = {
        {R"("coins": 3000000000)", clamped("coins", "3000000000", "2147483647"),
         [](const GameData& d) { EXPECT_EQ(d.coins, INT_MAX); }},
        {R"("coins": 18446744073709551615)", clamped("coins", "18446744073709551615", "2147483647"),
         [](const GameData& d) { EXPECT_EQ(d.coins, INT_MAX); }},
        {R"("coins": -3000000000)", clamped("coins", "-3000000000", "-2147483648"),
         [](const GameData& d) { EXPECT_EQ(d.coins, INT_MIN); }},
        {R"("coins": 1e30)", clamped("coins", "1e+30", "2147483647"),
         [](const GameData& d) { EXPECT_EQ(d.coins, INT_MAX); }},
        {R"("gameSettings": {"graphicsQualityLevel": -2147483649})",
         clamped("gameSettings.graphicsQualityLevel", "-2147483649", "-2147483648"),
         [](const GameData& d) { EXPECT_EQ(d.gameSettings.graphicsQualityLevel, INT_MIN); }},
        {R"("fastSpeedEnergy": 1e300)",
         "Clamped \"fastSpeedEnergy\" in " + Shown() +
             ": 1e+300 is outside the float range, using the largest float",
         [](const GameData& d) { EXPECT_EQ(d.fastSpeedEnergy, FLT_MAX); }},
        {R"("soundVolume": -1e39)",
         "Clamped \"soundVolume\" in " + Shown() +
             ": -1e+39 is outside the float range, using the largest float",
         [](const GameData& d) { EXPECT_EQ(d.soundVolume, -FLT_MAX); }},
    };
    for (const BadValueCase& c : cases) {
        SCOPED_TRACE(c.fields);
        WriteFile(std::string(R"({"gems": 55, )") + c.fields + R"(, "footStepsCount": 9})");
        LogCapture log;
        const GameData& loaded = FreshLoad();
        c.check(loaded);
        EXPECT_EQ(loaded.gems, 55);
        EXPECT_EQ(loaded.footStepsCount, 9);
        // A clamped value is used rather than dropped, but is still reported once as an error,
        // because the loaded number is not the one in the file.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Has(LogLevel::Error, c.expectedError));
    }
}

TEST_F(SaveDataTest, ManySavesLeaveOnlyTheSaveFile) {
    GameDataManager& manager = GameDataManager::Instance();
    // The first pass changes nothing, since 0 is the default already saved; each of the other 49
    // replaces the file. A temporary file left behind by any of them would show up in Entries().
    for (int i = 0; i < 50; ++i) {
        manager.gameData.footStepsCount = i;
        manager.SaveProgress();
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameData.json"});
    EXPECT_EQ(FreshLoad().footStepsCount, 49);
}

TEST_F(SaveDataTest, WriteIntoARemovedFolderIsLoggedAndTheNextSaveWritesAgain) {
    GameDataManager& manager = GameDataManager::Instance();
    // Counted relative to this point, because the first load has already written the defaults and
    // asked for a flush.
    const size_t syncsBefore = Synced().size();
    std::filesystem::remove_all(folder_);
    manager.gameData.coins = 500;

    LogCapture log;
    manager.SaveProgress();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error,
                                "\nat GameDataFileHandler::LocalSaveGameData writing " + Shown()));
    EXPECT_EQ(manager.gameData.coins, 500) << "the live record is kept";
    EXPECT_EQ(Synced().size(), syncsBefore) << "no flush for a failed write";

    std::filesystem::create_directories(folder_);
    // The record has not changed since the failed save. This one works only if a failed write is
    // not remembered as the last text written; otherwise it would be skipped as unchanged.
    manager.SaveProgress();
    EXPECT_EQ(FreshLoad().coins, 500);
}

TEST_F(SaveDataTest, FailedWriteLeavesTheFileAsItWas) {
    GameDataManager& manager = GameDataManager::Instance();
    manager.gameData.coins = 1;
    manager.SaveProgress();
    const std::string before = ReadFile();
    manager.gameData.coins = 2;

    // Files may not grow past a few bytes while the save runs: its write fails half-way.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with EFBIG instead, the "File too large" checked below.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit goes down. The hard limit stays, so the process can raise the soft one
    // again without special rights.
    small.rlim_cur = 16;
    LogCapture log;
    ::setrlimit(RLIMIT_FSIZE, &small);
    manager.SaveProgress();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are both restored before the checks, since they apply to the whole process
    // and would also hit test output sent to a file. The limit goes first, so the signal's default
    // action is not back while the limit is low.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "File too large"));
    EXPECT_EQ(ReadFile(), before);
    // The half-written temporary file has to be gone as well, not only the old save left intact.
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameData.json"});
    EXPECT_EQ(manager.gameData.coins, 2);
}

ino_t InodeOf(const std::filesystem::path& path) {
    // The keyword struct is needed because a function named stat hides the type. A path that
    // cannot be examined gives 0.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(SaveDataTest, UnchangedSaveLeavesTheDiskAlone) {
    GameDataManager& manager = GameDataManager::Instance();
    // The first Instance() call has already written the defaults, so there is a file to compare
    // with and the unchanged record matches it.
    const ino_t first = InodeOf(File());
    const size_t syncs = Synced().size();

    // Every real write renames a new file into place, so the inode tells writes apart.
    EXPECT_EQ(GameDataFileHandler::LocalSaveGameData(manager.gameData),
              GameDataFileHandler::SaveResult::Unchanged);
    manager.SaveProgress();
    EXPECT_EQ(InodeOf(File()), first);
    EXPECT_EQ(Synced().size(), syncs) << "nothing new to flush";

    manager.gameData.gems = 3;
    manager.SaveProgress();
    const ino_t second = InodeOf(File());
    // The old file still exists while the new one is written, so the two cannot share an inode
    // number.
    EXPECT_NE(second, first);
    EXPECT_EQ(Synced().size(), syncs + 1);

    // Same text, but the file on disk is not the one this process wrote.
    std::filesystem::remove(File());
    // Compared by text and not by inode: after a removal the file system may hand the freed number
    // to the new file.
    manager.SaveProgress();
    EXPECT_EQ(ReadFile(), GameDataFileHandler::ToText(manager.gameData));

    WriteFile(R"({"coins": 1})");
    // A skip based on the record alone would lose this save: the record is the same as last time,
    // but another writer has replaced the file since.
    EXPECT_EQ(GameDataFileHandler::LocalSaveGameData(manager.gameData),
              GameDataFileHandler::SaveResult::Written);
    EXPECT_EQ(ReadFile(), GameDataFileHandler::ToText(manager.gameData));
}

TEST_F(SaveDataTest, ABackgroundSaveIsWrittenOffTheCallerAndASaveNowAfterItIsTheLastWord) {
    GameDataManager& manager = GameDataManager::Instance();
    const size_t syncs = Synced().size();
    manager.gameData.footStepsCount = 41;
    // Handed says only that the text was passed on. The write happens later, so its outcome cannot
    // be part of this result.
    EXPECT_EQ(GameDataFileHandler::LocalSaveGameData(manager.gameData,
                                                     GameDataFileHandler::SaveTiming::InBackground),
              GameDataFileHandler::SaveResult::Handed);
    // The same record again is the text already given.
    EXPECT_EQ(GameDataFileHandler::LocalSaveGameData(manager.gameData,
                                                     GameDataFileHandler::SaveTiming::InBackground),
              GameDataFileHandler::SaveResult::Unchanged);
    // The file may only be read once the background write is done; without this wait the check
    // below would depend on timing.
    engine::FileWriter::Shared().Flush();
    EXPECT_EQ(ReadFile(), GameDataFileHandler::ToText(manager.gameData));
    EXPECT_EQ(Synced().size(), syncs + 1) << "the written file goes to the syncer";

    manager.gameData.footStepsCount = 42;
    // This text has 42 footsteps but the old coins. The direct save after the coins change is
    // newer and has to win, whether or not the background write has started by then.
    manager.SaveProgressInBackground();
    manager.gameData.coins = 500;
    manager.SaveProgress();
    EXPECT_EQ(ReadFile(), GameDataFileHandler::ToText(manager.gameData));
    // Gives an older write that is still waiting the chance to land. Without it, the check above
    // could pass just before the file is overwritten.
    engine::FileWriter::Shared().Flush();
    EXPECT_EQ(ReadFile(), GameDataFileHandler::ToText(manager.gameData))
        << "the older footstep text was written after the newer record";
}

TEST_F(SaveDataTest, LoadKeepsTheArraysOthersHoldReferencesTo) {
    GameDataManager& manager = GameDataManager::Instance();
    // Taken before the reload, as code elsewhere may do. It stays usable only if LoadProgress()
    // assigns into the existing record instead of creating a new one.
    std::vector<bool>& hairs = manager.gameData.unlockedHairs;
    WriteFile(R"({"unlockedHairs": [true, true, true]})");
    manager.LoadProgress();
    EXPECT_EQ(&hairs, &manager.gameData.unlockedHairs);
    // Read through the old reference, which must show the reloaded content and not just keep the
    // same address.
    EXPECT_EQ(hairs, std::vector<bool>({true, true, true}));
}

TEST_F(SaveDataTest, ResetForTestsLoadsFromTheNewDataFolder) {
    GameDataManager::Instance().gameData.coins = 42;
    GameDataManager::Instance().SaveProgress();

    const auto other = folder_ / "other";
    DataFolder::SetOverride(other);
    // The test never creates this folder, yet the load has to end with a save file in it. Getting
    // 100 and not 42 shows that nothing is carried over from the first folder.
    EXPECT_EQ(FreshLoad().coins, 100);
    EXPECT_TRUE(std::filesystem::exists(other / "GameData.json"));

    DataFolder::SetOverride(folder_);
    // Switching back finds the first folder's save untouched by the load in the other one.
    EXPECT_EQ(FreshLoad().coins, 42);
}

}  // namespace
}  // namespace game

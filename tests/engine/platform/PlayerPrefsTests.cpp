// Tests for PlayerPrefs: values survive a save and reload with their types, mismatched types
// give the default, and a damaged file is moved aside instead of blocking the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {
namespace {

// Points the process-wide PlayerPrefs at a file in a folder of the test's own, then either sets
// values and reads them back through Save and Reload, or writes the raw file and watches what the
// store makes of it. Reload only forgets what is in memory; the file is read at the next use. A
// LogCapture therefore has to exist before the first getter or HasKey that follows, because that
// call does the reading, the logging and any move aside.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test programs running at the same time out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-prefs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left a folder behind, and its files would
        // upset the checks on folder entries.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = folder_ / "prefs.json";
        PlayerPrefs::SetPath(path_);
    }
    void TearDown() override {
        // The store is static and outlives the fixture, so it is sent back to its default file
        // before this one's folder goes.
        PlayerPrefs::SetPath({});
        std::filesystem::remove_all(folder_);
    }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without
    // the file.
    void WriteFile(const std::string& text) const { ASSERT_TRUE(AtomicFile::Write(path_, text)); }

    // The order of a directory listing is unspecified, so callers expect a single entry or sort
    // what they read.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// "prefs.json.corrupt-YYYYMMDDTHHMMSSZ", optionally followed by "-<n>".
bool IsAsideName(const std::string& name) {
    const std::string prefix = "prefs.json.corrupt-";
    // Each d stands for one digit; T and Z must match as they are. The size check below guarantees
    // that all 16 characters exist before they are indexed.
    const std::string pattern = "ddddddddTddddddZ";
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = name[prefix.size() + i];
        if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != pattern[i])
            return false;
    }
    std::string rest = name.substr(prefix.size() + pattern.size());
    // An empty rest or "-2" passes; a lone "-" or "-x" does not.
    return rest.empty() || (rest.size() > 1 && rest[0] == '-' &&
                            std::all_of(rest.begin() + 1, rest.end(), [](char c) {
                                return std::isdigit(static_cast<unsigned char>(c)) != 0;
                            }));
}

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReload) {
    PlayerPrefs::SetInt("CONSENT_GIVEN", 1);
    PlayerPrefs::SetInt("LOWEST", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("VOLUME", 0.1f);
    PlayerPrefs::SetFloat("TINY", -1.0e-30f);
    PlayerPrefs::SetString("NAME", "Hana \"Yuki\"\n\xE6\x98\xA5");
    PlayerPrefs::SetString("EMPTY", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("CONSENT_GIVEN"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LOWEST"), std::numeric_limits<int>::min());
    // Compared exactly, not nearly: the saved text must carry enough digits to give back the same
    // float.
    EXPECT_EQ(PlayerPrefs::GetFloat("VOLUME"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("TINY"), -1.0e-30f);
    EXPECT_EQ(PlayerPrefs::GetString("NAME"), "Hana \"Yuki\"\n\xE6\x98\xA5");
    EXPECT_TRUE(PlayerPrefs::HasKey("EMPTY"));
    // A stored empty string is a value, so the default must not take its place.
    EXPECT_EQ(PlayerPrefs::GetString("EMPTY", "default"), "");
}

TEST_F(PlayerPrefsTest, FileKeepsEachValueWithItsType) {
    PlayerPrefs::SetInt("CONSENT_GIVEN", 1);
    PlayerPrefs::SetFloat("VOLUME", 0.5f);
    PlayerPrefs::SetString("LANGUAGE", "ja");
    ASSERT_TRUE(PlayerPrefs::Save());

    // With exceptions off, a missing or malformed file gives a discarded value, which fails the
    // comparison instead of throwing. Objects compare equal whatever the order of their keys.
    auto document = nlohmann::json::parse(AtomicFile::Read(path_).value_or(""), nullptr, false);
    EXPECT_EQ(document, nlohmann::json::parse(R"({"CONSENT_GIVEN":{"int":1},
        "VOLUME":{"float":0.5},"LANGUAGE":{"string":"ja"}})"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreForgottenByReload) {
    PlayerPrefs::SetInt("KEPT", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("KEPT", 2);
    PlayerPrefs::SetInt("DROPPED", 3);

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("KEPT"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("DROPPED"));
}

TEST_F(PlayerPrefsTest, MissingKeyOrOtherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("AN_INT", 7);
    PlayerPrefs::SetFloat("A_FLOAT", 2.5f);
    PlayerPrefs::SetString("A_STRING", "12");

    struct Case {
        const char* key;
        int intResult;
        float floatResult;
        std::string stringResult;
    };
    // Nothing is converted between types: the string "12" is not read as the int 12, nor the int 7
    // as a float. The defaults differ from the stored values, so the two cannot be confused.
    const Case cases[] = {
        {"AN_INT", 7, -1.0f, "fallback"},
        {"A_FLOAT", -1, 2.5f, "fallback"},
        {"A_STRING", -1, -1.0f, "12"},
        {"ABSENT", -1, -1.0f, "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.intResult);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.floatResult);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "fallback"), c.stringResult);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("ABSENT"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("ABSENT"), "");
}

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetString("SLOT", "text");
    PlayerPrefs::SetInt("SLOT", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("SLOT"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("SLOT", "gone"), "gone");
}

TEST_F(PlayerPrefsTest, DeletionsArePersistedBySave) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetInt("B", 2);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("A");
    PlayerPrefs::DeleteKey("NEVER_SET");
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_EQ(PlayerPrefs::GetInt("B"), 2);

    // DeleteAll before anything was read still empties the file on Save.
    PlayerPrefs::Reload();
    // Nothing has been read since the Reload. If DeleteAll merely cleared the memory and left the
    // store marked as unread, the next HasKey would bring B back from the file.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
}

TEST_F(PlayerPrefsTest, FileIsReadLazilyOnFirstUse) {
    // Written after the path was set but before any use: the store still sees it.
    WriteFile(R"({"LATE":{"int":5}})");
    EXPECT_EQ(PlayerPrefs::GetInt("LATE"), 5);
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    // A cut-off object, top-level values that are not objects, and an empty file. In the last text
    // A is well formed, yet 1e999 overflows a double and makes the whole file count as damaged.
    const std::string damaged[] = {"{\"A\":{\"int\":1}", "[1, 2]", "", "\"text\"",
                                   // Beyond what the JSON reader holds.
                                   "{\"A\":{\"int\":1},\"B\":{\"float\":1e999}}"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Clears the previous round's copy and fresh file, so that the single entry expected below
        // can only come from this text.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        WriteFile(text);
        PlayerPrefs::Reload();
        LogCapture log;

        EXPECT_EQ(PlayerPrefs::GetInt("A", -1), -1);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "is damaged"));

        std::vector<std::string> entries = FolderEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(IsAsideName(entries[0])) << entries[0];
        // The fallback differs from every text in the list, so a failed read cannot pass for the
        // empty file.
        EXPECT_EQ(AtomicFile::Read(folder_ / entries[0]).value_or("<unreadable>"), text);

        // The game goes on: new values save into a fresh file.
        PlayerPrefs::SetInt("A", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("A"), 2);
    }
}

TEST_F(PlayerPrefsTest, SecondDamagedFileInTheSameSecondKeepsTheFirst) {
    WriteFile("broken one");
    PlayerPrefs::Reload();
    LogCapture log;
    // This use reads the file and moves it aside. The second move usually falls in the same second
    // and needs another name for the same stamp. Comparing contents rather than names keeps the
    // test valid if the clock ticks in between.
    PlayerPrefs::HasKey("A");
    WriteFile("broken two");
    PlayerPrefs::Reload();
    PlayerPrefs::HasKey("A");

    std::vector<std::string> contents;
    for (const std::string& name : FolderEntries())
        contents.push_back(AtomicFile::Read(folder_ / name).value_or(""));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken one", "broken two"}));
}

TEST_F(PlayerPrefsTest, APipeInPlaceOfTheFileIsMovedAsideWithoutWaitingForIt) {
    // Opening a pipe for reading normally blocks until a writer opens it, and none ever does here,
    // so a store that simply opened the path would hang.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
    PlayerPrefs::Reload();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("CONSENT_GIVEN", -1), -1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "is damaged"));
    const std::vector<std::string> entries = FolderEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(IsAsideName(entries[0])) << entries[0];
}

TEST_F(PlayerPrefsTest, TextCanBeLoadedWithoutAFile) {
    // 1e40 fits a double but exceeds the largest float, about 3.4e38, so only that entry is
    // dropped and the load still succeeds.
    EXPECT_TRUE(PlayerPrefs::LoadText(R"({"CONSENT_GIVEN": {"int": 1}, "V": {"float": 1e40}})"));
    EXPECT_EQ(PlayerPrefs::GetInt("CONSENT_GIVEN"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("V")) << "out of the float range";
    // A text that fails as a whole also empties the store, including the value loaded just before.
    EXPECT_FALSE(PlayerPrefs::LoadText("[1e999]"));
    EXPECT_FALSE(PlayerPrefs::HasKey("CONSENT_GIVEN"));
    EXPECT_TRUE(FolderEntries().empty()) << "no file is touched";
}

TEST_F(PlayerPrefsTest, UnreadableEntriesAreDroppedAndTheRestKept) {
    // 4294967296 is 2 to the 32nd; cut down to a 32-bit int it would turn into 0 instead of being
    // refused.
    WriteFile(R"({"GOOD":{"int":3},"NO_TYPE":5,"WRONG_TYPE":{"int":"x"},
                  "TOO_BIG":{"int":4294967296},"UNKNOWN":{"bool":true},"ALSO_GOOD":{"string":"s"}})");
    LogCapture log;

    EXPECT_EQ(PlayerPrefs::GetInt("GOOD"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("ALSO_GOOD"), "s");
    for (const char* key : {"NO_TYPE", "WRONG_TYPE", "TOO_BIG", "UNKNOWN"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_TRUE(log.HasFragment(LogLevel::Warning, key)) << key;
    }
    // Bad entries only warn; an error would mean the whole file had been taken for damaged.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, NonFiniteFloatIsRefused) {
    PlayerPrefs::SetFloat("VOLUME", 0.75f);
    LogCapture log;
    // JSON has no notation for infinity or NaN. Each refusal warns once and leaves the earlier
    // 0.75 in place.
    PlayerPrefs::SetFloat("VOLUME", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("VOLUME", std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ(PlayerPrefs::GetFloat("VOLUME"), 0.75f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(PlayerPrefsTest, SaveIntoMissingFolderFailsWithError) {
    // Save does not create the missing parent folder, so the write has nowhere to go.
    PlayerPrefs::SetPath(folder_ / "missing" / "prefs.json");
    PlayerPrefs::SetInt("A", 1);
    LogCapture log;

    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Cannot save the preferences"));
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1) << "the values stay in memory";
}

TEST_F(PlayerPrefsTest, DefaultFileIsInTheDataFolder) {
    // Set before the path is emptied, so that the default file resolves inside the test's folder
    // and not in the real data folder.
    DataFolder::SetOverride(folder_);
    PlayerPrefs::SetPath({});
    PlayerPrefs::SetString("WHERE", "data folder");
    bool saved = PlayerPrefs::Save();
    std::filesystem::path used = PlayerPrefs::FilePath();
    // TearDown does not undo this override, so the test does it here, after taking the results it
    // checks below.
    DataFolder::SetOverride({});

    EXPECT_TRUE(saved);
    EXPECT_EQ(used, folder_ / "prefs.json");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "prefs.json"));
}

}  // namespace
}  // namespace engine

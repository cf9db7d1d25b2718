// Tests for the save file against damaged and hostile files: numbers beyond the JSON reader,
// things that are not files (a folder, a pipe, a link to an endless device), files far too
// large, files that cannot be opened (left in place and never overwritten), the cap on kept
// ".corrupt-" copies, the player name's length limit, counters that saturate, and the reader
// called on text alone. Every test runs in a fresh data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DamagedFile.h"
#include "game/state/GameData.h"
#include "game/state/GameDataFileHandler.h"
#include "game/state/GameDataManager.h"
#include "game/state/SaveDataFixture.h"

namespace game {
namespace {

using testsupport::kDefaultText;
using testsupport::SaveDataTest;

const std::regex kAsideName(R"(GameData\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");

TEST_F(SaveDataTest, ANumberBeyondTheReaderIsADamagedFile) {
    // These numbers exceed even a double, so the reader fails before any field is looked at,
    // wherever the number stands. 1e30 or 1e300 still fit a double and are only clamped in their
    // own field.
    for (const char* text : {R"({"coins": 1e999})", R"({"gameSettings": {"masterVolume": -1e400}})",
                             R"({"unlockedHairs": [1e999]})"}) {
        SCOPED_TRACE(text);
        WriteFile(text);
        LogCapture log;
        EXPECT_EQ(FreshLoad(), GameData());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "number overflow"));
        const std::vector<std::string> entries = Entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(ReadFile(folder_ / entries[1]), text) << "kept intact";
        EXPECT_EQ(ReadFile(), kDefaultText);
        std::filesystem::remove(folder_ / entries[1]);
    }
}

// Each makes something that is not a regular file at the save's path (a folder is in
// SaveDataTests).
struct NotAFileCase {
    const char* what;
    // Receives the save's path, which has to be free when it is called.
    std::function<void(const std::filesystem::path&)> make;
    // The words the error message uses for this kind of object.
    const char* kind;
};

TEST_F(SaveDataTest, WhatIsNotAFileIsMovedAsideUnreadAndTheGamePlaysOn) {
    const NotAFileCase cases[] = {
        // Reading it would wait for a writer that never comes.
        {"a pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a pipe"},
        // Reading it would never end.
        {"a link to an endless device",
         [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, "a device"},
    };
    for (const NotAFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // On the first pass there is nothing to remove, which std::filesystem::remove() reports by
        // returning false, not as an error.
        std::filesystem::remove(File());  // the previous case's fresh save
        c.make(File());
        LogCapture log;
        // The type has to be found out before any read, and for a link it is the target's type
        // that counts: the expected message says "a device". If either case were read, the test
        // would hang here rather than fail.
        EXPECT_EQ(FreshLoad(), GameData());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Has(LogLevel::Error,
                            "Cannot read " + Shown() + ": it is " + c.kind + ", not a file" +
                                "\nat GameDataFileHandler::LocalReadGameData reading " + Shown()));
        const std::vector<std::string> entries = Entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_TRUE(std::regex_match(entries[1], kAsideName)) << entries[1];
        EXPECT_EQ(ReadFile(), kDefaultText) << "the game saves again";
        // Removes the link itself and does not follow it, so the device is not touched.
        std::filesystem::remove_all(folder_ / entries[1]);
    }
}

TEST_F(SaveDataTest, AFileFarLargerThanAnySaveIsDamagedWithoutBeingReadWhole) {
    {
        // The inner scope closes the stream, so its buffered text is in the file before the size
        // is changed.
        std::ofstream out(File(), std::ios::binary);
        out << "{\"coins\": 5, \"padding\": \"";
    }
    // Sparse: it takes no room on the disk.
    std::filesystem::resize_file(File(), GameDataFileHandler::maxFileBytes + 1);
    LogCapture log;
    EXPECT_EQ(FreshLoad(), GameData());
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Cannot read " + Shown() + ": it is larger than 16777216 bytes" +
                            "\nat GameDataFileHandler::LocalReadGameData reading " + Shown()));
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The full size shows that the file was moved and not cut to the limit. Comparing sizes avoids
    // reading 16 MiB back.
    EXPECT_EQ(std::filesystem::file_size(folder_ / entries[1]),
              GameDataFileHandler::maxFileBytes + 1);
    EXPECT_EQ(ReadFile(), kDefaultText);
}

// Runs `body` as the unprivileged user "nobody" when the tests run as root (who may open any
// file); false when it cannot switch.
bool AsUnprivileged(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        // An ordinary user is already bound by the permission bits, so the body runs as it is.
        body();
        return true;
    }
    // Only the effective user id changes. The real and saved ids stay root, which is what allows
    // the switch back below. When this call fails, the body has not run.
    if (::seteuid(65534) != 0) return false;
    body();
    return ::seteuid(0) == 0;
}

TEST_F(SaveDataTest, AFileThatCannotBeOpenedIsLeftInPlaceAndNeverOverwritten) {
    const struct {
        const char* what;
        std::function<void()> make;
        // Set where the case depends on permission bits, which root bypasses; a link to itself
        // fails to open for any user.
        bool unprivileged;
    } cases[] = {
        {"a link to itself", [this] { std::filesystem::create_symlink(File(), File()); }, false},
        {"no read permission",
         [this] {
             WriteFile(R"({"coins": 987654})");
             std::filesystem::permissions(File(), std::filesystem::perms::none);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(File());
        c.make();
        const std::vector<std::string> before = Entries();
        LogCapture log;
        GameData loaded;
        bool held = false;
        // Load and save run together in here, so that both happen under the switched user. The
        // results are copied out and checked after the switch back.
        auto load = [&] {
            GameDataManager& manager = GameDataManager::Instance();
            loaded = manager.gameData;
            held = manager.SavesHeld();
            // The change gives the save something new to write, so an untouched file shows that
            // the save was held back and not merely skipped as unchanged.
            manager.gameData.coins = 5000;
            manager.SaveProgress();
        };
        // Drops the loaded state, so the Instance() call inside load reads the file again, and
        // does so as the unprivileged user.
        GameDataManager::ResetForTests();
        if (!c.unprivileged)
            load();
        else if (!AsUnprivileged(load))
            GTEST_SKIP() << "cannot run as an unprivileged user";

        EXPECT_EQ(loaded, GameData()) << "the game plays on from the defaults";
        EXPECT_TRUE(held);
        // One error for the failed open and none for the save after it: holding a save back is not
        // reported as a failure.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        const std::string reason = c.unprivileged ? "Permission denied" : "Too many levels";
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Cannot open " + Shown() + ": " + reason));
        EXPECT_TRUE(
            log.Has(LogLevel::Warning, "The save file " + Shown() +
                                           " could not be read; it is left as it is and this run's "
                                           "progress is not saved"));
        EXPECT_EQ(Entries(), before) << "nothing moved, nothing written";
        if (c.unprivileged) {
            // The case removed all permissions, so the owner needs read access again before the
            // content can be compared.
            std::filesystem::permissions(File(), std::filesystem::perms::owner_read);
            EXPECT_EQ(ReadFile(), R"({"coins": 987654})") << "the progress is still there";
        }
    }
}

TEST_F(SaveDataTest, OnlyTheNewestFiveDamagedCopiesAreKept) {
    // Hours 10 to 15 give six old copies with two-digit hours, as the name format requires. The
    // damaged file adds a seventh, so the two oldest, 10 and 11, have to go and 12 becomes the
    // first one kept.
    for (int hour = 10; hour < 16; ++hour)
        std::ofstream(folder_ /
                      ("GameData.json.corrupt-20200101T" + std::to_string(hour) + "0000Z"))
            << "old";
    WriteFile("damaged");
    FreshLoad();
    const std::vector<std::filesystem::path> copies = engine::DamagedFile::CopiesOf(File());
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(copies[0].filename(), "GameData.json.corrupt-20200101T120000Z");
    // The list runs from oldest to newest. The names sort by time, so the copy moved just now
    // comes after those dated 2020.
    EXPECT_EQ(ReadFile(copies.back()), "damaged") << "the newest is the one just moved";
}

TEST_F(SaveDataTest, ALongPlayerNameIsCutOnReadingWithOneWarning) {
    // The name makes the file about 1 MB, well below the size limit, so it is read and only the
    // name is shortened. The 32 characters kept all come from the 40 a's.
    const std::string name = std::string(40, 'a') + std::string(1000000, 'b');
    WriteFile(R"({"coins": 7, "gameSettings": {"playerName": ")" + name + R"("}})");
    LogCapture log;
    const GameData& loaded = FreshLoad();
    EXPECT_EQ(loaded.gameSettings.playerName, std::string(32, 'a'));
    EXPECT_EQ(loaded.coins, 7);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Cut \"gameSettings.playerName\" in " + Shown() +
                                               " to its first 32 characters"));
}

TEST_F(SaveDataTest, ALongPlayerNameIsCutOnWritingWithOneWarning) {
    // Two bytes a character: 40 characters, cut to 32 whole ones.
    std::string name;
    for (int i = 0; i < 40; ++i) name += "\xC3\xA9";
    GameDataManager& manager = GameDataManager::Instance();
    manager.gameData.gameSettings.playerName = name;
    LogCapture log;
    // The first save also shortens the name in the live record, so the next two find nothing to
    // cut. That keeps it at one warning although three saves are made.
    for (int i = 0; i < 3; ++i) {
        manager.gameData.footStepsCount = i;
        manager.SaveProgress();
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // 32 characters of two bytes each are 64 bytes. A limit counted in bytes would have kept only
    // 16 characters.
    EXPECT_EQ(manager.gameData.gameSettings.playerName, name.substr(0, 64));
    EXPECT_EQ(FreshLoad().gameSettings.playerName, name.substr(0, 64));

    GameData record;
    record.gameSettings.playerName = std::string(33, 'x');
    GameData cut;
    cut.gameSettings.playerName = std::string(32, 'x');
    // ToText() applies the limit by itself, so a text made without going through the manager
    // cannot carry a longer name either.
    EXPECT_EQ(GameDataFileHandler::ToText(record), GameDataFileHandler::ToText(cut));
}

TEST(GameSettingsTest, CutToLengthCountsCharactersAndNeverSplitsOne) {
    // The limit counts characters, not bytes: two of the three-byte characters keep six bytes, and
    // the four-byte one after "a" counts as one, so only the "b" is dropped. A text of exactly the
    // maximum length stays as it is.
    const struct {
        std::string text;
        size_t max;
        std::string expected;
    } cases[] = {
        {"YOU", 32, "YOU"},
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"\xE6\x98\xA5\xE6\x98\xA5\xE6\x98\xA5", 2, "\xE6\x98\xA5\xE6\x98\xA5"},
        {"a\xF0\x9F\x98\x80"
         "b",
         2, "a\xF0\x9F\x98\x80"},
        {"", 0, ""},
        {"x", 0, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // The return value tells whether something was cut, which is the case exactly when the
        // expected text differs from the input.
        EXPECT_EQ(GameSettings::CutToLength(text, c.max), c.text != c.expected) << c.text;
        EXPECT_EQ(text, c.expected);
    }
}

TEST(GameDataTest, CountersSaturateAndNeverTurnNegative) {
    // Additions stop at INT_MAX and subtractions at 0: 10 - 50 gives 0, not -40. A counter that is
    // already negative can rise, -20 + 5 = -15, but is not lowered further: -20 - 5 stays -20, and
    // INT_MIN - 1 does not overflow.
    const struct {
        int counter, amount, expected;
    } cases[] = {
        {100, 50, 150},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 10, 100, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {50, -50, 0},
        {10, -50, 0},
        {-20, 5, -15},
        {-20, -5, -20},
        {INT_MIN, -1, INT_MIN},
    };
    for (const auto& c : cases) {
        int counter = c.counter;
        AddToCounter(counter, c.amount);
        EXPECT_EQ(counter, c.expected) << c.counter << " + " << c.amount;
    }
}

TEST_F(SaveDataTest, ACoinCountBeyondThe32BitRangeTakesNoFurtherRewardWithoutWrapping) {
    WriteFile(R"({"coins": 99999999999, "gems": 99999999999, "footStepsCount": 99999999999})");
    GameDataManager& manager = GameDataManager::Instance();
    // Loading clamps 99999999999 to INT_MAX, which puts the counter at the very point where a
    // plain addition would overflow.
    EXPECT_EQ(manager.gameData.coins, INT_MAX);
    AddToCounter(manager.gameData.coins, 100);
    AddToCounter(manager.gameData.gems, 2);
    AddToCounter(manager.gameData.footStepsCount, 1);
    manager.SaveProgress();
    const GameData& saved = FreshLoad();
    // The saturated value is itself within the range, so it survives the save and the reload
    // unchanged.
    EXPECT_EQ(saved.coins, INT_MAX);
    EXPECT_EQ(saved.gems, INT_MAX);
    EXPECT_EQ(saved.footStepsCount, INT_MAX);
}

TEST(GameDataFileHandlerTest, ParseReadsTextAloneAndWhatItAcceptsWritesBackTheSame) {
    using Status = GameDataFileHandler::ReadStatus;
    // The last row is Loaded although both its fields are of the wrong type: bad values cost only
    // their own field, while unreadable text or a top level such as 7 costs the whole record.
    const struct {
        std::string text;
        Status status;
    } cases[] = {
        {R"({"coins": 5, "gameSettings": {"playerName": "Hana"}})", Status::Loaded},
        {"null", Status::NoRecord},
        {"[1e999]", Status::Damaged},
        {R"({"coins": 1e999})", Status::Damaged},
        {"{", Status::Damaged},
        {"7", Status::Damaged},
        {std::string("{\"a\":\"\xFF\"}"), Status::Damaged},
        {R"({"coins": "many", "unlockedHairs": [true, 1]})", Status::Loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        const GameDataFileHandler::ParseResult parsed = GameDataFileHandler::Parse(c.text, "t");
        EXPECT_EQ(parsed.status, c.status);
        // Only Loaded carries data, and only Damaged carries a failure text. NoRecord has neither,
        // so callers have to look at the status to tell it from the others.
        EXPECT_EQ(parsed.data.has_value(), c.status == Status::Loaded);
        EXPECT_EQ(parsed.failure.empty(), c.status != Status::Damaged);
        if (!parsed.data) continue;
        const std::string text = GameDataFileHandler::ToText(*parsed.data);
        const auto again = GameDataFileHandler::Parse(text, "t");
        ASSERT_TRUE(again.data);
        // What was accepted has to be stable: writing it and reading it again gives an equal
        // record. In the last row this means the defaults that replaced the bad values.
        EXPECT_EQ(*again.data, *parsed.data);
    }
}

}  // namespace
}  // namespace game

// Tests for DamagedFile: copies ordered by the time and number in their names, a move aside
// that keeps only the newest copies and never the one it just made, and foreign names left
// alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/DamagedFile.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

// Puts small files with chosen stamps in their names into a test folder, lets DamagedFile list or
// move aside the copies of GameData.json there, and compares the names that remain. The time
// handed to MoveAside is built by At, so the stamp of a new copy is known in advance. Since file_
// is built from folder_, folder_ must stay declared before it.
class DamagedFileTest : public ::testing::Test {
protected:
    void Make(const std::string& name, const std::string& text = "old") const {
        std::ofstream(folder_ / name) << text;
    }
    std::vector<std::string> Names(const std::vector<std::filesystem::path>& paths) const {
        std::vector<std::string> names;
        for (const auto& p : paths) names.push_back(p.filename().string());
        return names;
    }
    std::vector<std::string> FolderEntries() const { return folder_.Entries(); }

    testsupport::TestFolder folder_{"damaged"};
    std::filesystem::path file_ = folder_ / "GameData.json";
};

// tm counts years from 1900 and months from 0, and timegm reads the fields as UTC, whatever the
// local time zone. At(2024, 2, 1, 9, 0, 0) is thus the time stamped 20240201T090000Z.
std::time_t At(int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return ::timegm(&when);
}

TEST_F(DamagedFileTest, CopiesAreOrderedByTheirTimeThenTheirNumber) {
    // Made out of order. The trailing number must compare as a number, since as text -10 would
    // come before -2, and a stamp without one comes first. The last four names are not copies of
    // this file and must not be listed.
    for (const char* name :
         {"GameData.json.corrupt-20240305T070809Z-10", "GameData.json.corrupt-20240305T070809Z",
          "GameData.json.corrupt-20231231T235959Z", "GameData.json.corrupt-20240305T070809Z-2",
          "GameData.json.corrupt-notastamp", "GameData.json.corrupt-20240305T070809Z-x",
          "prefs.json.corrupt-20200101T000000Z", "GameData.json"})
        Make(name);
    EXPECT_EQ(Names(DamagedFile::CopiesOf(file_)),
              (std::vector<std::string>{"GameData.json.corrupt-20231231T235959Z",
                                        "GameData.json.corrupt-20240305T070809Z",
                                        "GameData.json.corrupt-20240305T070809Z-2",
                                        "GameData.json.corrupt-20240305T070809Z-10"}));
}

TEST_F(DamagedFileTest, MovingAsideKeepsTheNewestFiveCopies) {
    // Six old copies and the new one make seven, so the two oldest, 1 and 2 January, must go. The
    // by-hand name has no stamp and is neither counted nor deleted.
    for (int day = 1; day <= 6; ++day)
        Make("GameData.json.corrupt-202401" + std::string(day < 10 ? "0" : "") +
             std::to_string(day) + "T120000Z");
    Make("GameData.json.corrupt-by-hand");
    Make("GameData.json", "damaged");

    std::string error;
    const auto aside = DamagedFile::MoveAside(file_, &error, At(2024, 2, 1, 9, 0, 0));
    EXPECT_EQ(aside, folder_ / "GameData.json.corrupt-20240201T090000Z") << error;
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{
                                   "GameData.json.corrupt-20240103T120000Z",
                                   "GameData.json.corrupt-20240104T120000Z",
                                   "GameData.json.corrupt-20240105T120000Z",
                                   "GameData.json.corrupt-20240106T120000Z",
                                   "GameData.json.corrupt-20240201T090000Z",
                                   "GameData.json.corrupt-by-hand",
                               }));
    std::ifstream in(aside);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "damaged") << "moved with its bytes intact";
}

TEST_F(DamagedFileTest, TheCopyJustMadeStaysWhenTheClockWentBack) {
    // All five copies are dated 2030, so the new one from 2024 sorts as the oldest. Trimming by
    // order alone would delete it at once; the copy of 1 January 2030 goes instead.
    for (int day = 1; day <= 5; ++day)
        Make("GameData.json.corrupt-2030010" + std::to_string(day) + "T000000Z");
    Make("GameData.json", "damaged");
    std::string error;
    const auto aside = DamagedFile::MoveAside(file_, &error, At(2024, 1, 1, 0, 0, 0));
    ASSERT_FALSE(aside.empty()) << error;
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(DamagedFile::CopiesOf(file_).size(), DamagedFile::kKeptCopies);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "GameData.json.corrupt-20300101T000000Z"));
}

TEST_F(DamagedFileTest, AFileThatCannotBeMovedStaysAndSaysWhy) {
    std::string error;
    // Failure shows as an empty path, with the reason in error.
    EXPECT_TRUE(DamagedFile::MoveAside(folder_ / "absent.json", &error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine

// The fixture of the save-file tests: a fresh data folder per test, the file's text, the
// folder's entries and the flushes handed to the shared FileSyncer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSyncer.h"
#include "game/state/GameData.h"
#include "game/state/GameDataManager.h"
#include "support/TestFolder.h"

namespace testsupport {

// The file a first launch writes.
inline const char* const kDefaultText = R"({
  "coins": 100,
  "gems": 0,
  "unlockedCareerModeLevels": 1,
  "unlockedHighSchoolLevels": 1,
  "gameSettings": {
    "masterVolume": 1.0,
    "graphicsQualityLevel": 2,
    "playerName": "YOU",
    "steeringControls": 0
  },
  "fastSpeedEnergy": 100.0,
  "soundVolume": 1.0,
  "musicVolume": 0.5,
  "viberation": 0,
  "resolution": 1,
  "gameplaySessionCount": 0,
  "unlockedPlayers": [
    true,
    false,
    false,
    false,
    false,
    false,
    false,
    false
  ],
  "unlockedHairs": [
    true,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false
  ],
  "unlockedGlasses": [
    true,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false
  ],
  "footStepsCount": 0
}
)";

using engine::DataFolder;
using engine::FileSyncer;
using game::GameData;
using game::GameDataManager;

// Gives each save test its own data folder and a list of the paths flushed. SetUp points
// DataFolder at the folder, drops the loaded record and replaces FileSyncer's sync function with
// one that only notes the path; TearDown undoes this. A test can plant a file with WriteFile, load
// it through FreshLoad, and then look at the result with ReadFile, Entries or Synced.
class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetOverride(folder_);
        GameDataManager::ResetForTests();
        // Finishes requests left from before, so that they do not end up in synced_.
        FileSyncer::Shared().Flush();
        FileSyncer::Shared().SetSyncFunction([this](const std::filesystem::path& path) {
            std::lock_guard lock(syncMutex_);
            synced_.push_back(path);
        });
    }
    void TearDown() override {
        // Must come before the function is replaced: pending requests still go to the lambda,
        // which uses this fixture's members.
        FileSyncer::Shared().Flush();
        FileSyncer::Shared().SetSyncFunction(nullptr);
        GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
    }

    std::filesystem::path File() const { return folder_ / "GameData.json"; }
    std::string Shown() const { return File().string(); }

    void WriteFile(const std::string& text) const {
        // Binary mode keeps line ends as given, and trunc drops earlier content.
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string ReadFile() const { return ReadFile(File()); }

    std::vector<std::string> Entries() const { return test_.Entries(); }

    // The paths flushed so far, after flushing everything requested.
    std::vector<std::filesystem::path> Synced() {
        // Flushes before taking the lock, because the sync function takes the same mutex and
        // flushing under it could block forever.
        FileSyncer::Shared().Flush();
        std::lock_guard lock(syncMutex_);
        return synced_;
    }

    // Loads the record from the file as a new process would.
    GameData& FreshLoad() {
        // Without the reset, Instance() would return the record already in memory and the file
        // would not be read.
        GameDataManager::ResetForTests();
        return GameDataManager::Instance().gameData;
    }

    TestFolder test_{"save"};
    // Bound to test_, so test_ has to stay declared before it.
    const std::filesystem::path& folder_ = test_.Path();
    std::mutex syncMutex_;
    std::vector<std::filesystem::path> synced_;
};

}  // namespace testsupport

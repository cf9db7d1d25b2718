// The save record's single instance: loaded on first use, written back on request.
#include "game/state/GameDataManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"
#include "game/state/GameDataFileHandler.h"

namespace game {
namespace {

std::unique_ptr<GameDataManager>& Slot() {
    static std::unique_ptr<GameDataManager> slot;
    return slot;
}

}  // namespace

GameDataManager& GameDataManager::Instance() {
    std::unique_ptr<GameDataManager>& slot = Slot();
    if (!slot) {
        // Stored before loading, so that a load which saves finds the instance in place.
        slot.reset(new GameDataManager());
        slot->LoadProgress();
    }
    return *slot;
}

void GameDataManager::ResetForTests() {
    // What waits goes to the folder it was saved for, before that folder may be removed.
    engine::FileWriter::Shared().Flush();
    Slot().reset();
}

void GameDataManager::LoadProgress() {
    GameDataFileHandler::ReadResult read = GameDataFileHandler::ReadGameData();
    savesHeld_ = read.status == GameDataFileHandler::ReadStatus::Unreadable;
    if (read.data) {
        gameData = std::move(*read.data);
        return;
    }
    gameData = GameData();
    if (savesHeld_) {
        Log::Warning("The save file " + GameDataFileHandler::FilePath().string() +
                     " could not be read; it is left as it is and this run's progress is not "
                     "saved");
        return;
    }
    if (read.status == GameDataFileHandler::ReadStatus::Damaged && read.movedAside.empty()) {
        Log::Warning(
            "Using the default save record; the damaged file is replaced at the next save");
        return;
    }
    SaveProgress();
}

void GameDataManager::SaveProgress() {
    Save(GameDataFileHandler::SaveTiming::Now);
}

void GameDataManager::SaveProgressInBackground() {
    Save(GameDataFileHandler::SaveTiming::InBackground);
}

void GameDataManager::Save(GameDataFileHandler::SaveTiming timing) {
    if (savesHeld_) return;
    if (GameSettings::CutToLength(gameData.gameSettings.playerName,
                                  GameSettings::playerNameMaxLength))
        Log::Warning("Cut the player name to its first " +
                     std::to_string(GameSettings::playerNameMaxLength) + " characters");
    // A written file goes to FileSyncer::Shared() from the writer.
    GameDataFileHandler::LocalSaveGameData(gameData, timing);
}

}  // namespace game

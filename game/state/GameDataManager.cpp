// The save record's single instance: loaded on first use, written back on request.
#include "game/state/GameDataManager.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSyncer.h"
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
    Slot().reset();
}

void GameDataManager::LoadProgress() {
    GameDataFileHandler::ReadResult read = GameDataFileHandler::ReadGameData();
    if (read.data) {
        gameData = std::move(*read.data);
        return;
    }
    gameData = GameData();
    if (read.status == GameDataFileHandler::ReadStatus::Damaged && read.movedAside.empty()) {
        Log::Warning(
            "Using the default save record; the damaged file is replaced at the next save");
        return;
    }
    SaveProgress();
}

void GameDataManager::SaveProgress() {
    if (GameDataFileHandler::LocalSaveGameData(gameData) ==
        GameDataFileHandler::SaveResult::Written)
        FileSyncer::Shared().RequestSync(GameDataFileHandler::FilePath());
}

}  // namespace game

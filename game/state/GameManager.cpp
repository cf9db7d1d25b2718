/*
 * Keeps the session record in one function-local static, built on first use; a reset assigns over
 * that same object, so references taken earlier stay valid and read the fresh values.
 */
#include "game/state/GameManager.h"

namespace game {

std::string ModeNameLower(GameMode mode) {
    switch (mode) {
        case GameMode::CAREER:
            return "career";
        case GameMode::HIGHSCHOOL:
            return "highschool";
        case GameMode::ENEMY:
            return "enemy";
    }
    return "enemy";
}

namespace {
GameManager& Slot() {
    static GameManager record;
    return record;
}
}  // namespace

GameManager& GameManager::Instance() {
    return Slot();
}

void GameManager::ResetForNewSession() {
    Slot() = GameManager();
}

}  // namespace game

// The session record: the choices one screen hands to the next (mode, level, outfit) and the
// state of the level being played. One per process, never saved; it starts fresh every launch.
#pragma once

#include <string>

#include "game/Common.h"

namespace game {

enum class GameState { Paused = 0, Playing = 1, Failed = 2, Won = 3 };

enum class GameMode { CAREER = 0, HIGHSCHOOL = 1, ENEMY = 2 };

// The mode's name in lower case ("career", "highschool", "enemy"): the prefix of the level
// analytics events.
std::string ModeNameLower(GameMode mode);

class GameManager {
public:
    // The one session record, created with the initial values below on first use.
    static GameManager& Instance();
    // Replaces the record with a fresh one, as a new launch would (tests, a restart).
    static void ResetForNewSession();

    GameState currentGameState = GameState::Paused;
    GameMode currentGameMode = GameMode::HIGHSCHOOL;
    int selectedLevelIndex = 0;
    int selectedPlayerIndex = 0;
    int selectedHairIndex = 0;
    int selectedGlassesIndex = 0;
    int totalCareerModeLevels = 10;
    int totalHighSchoolModeLevels = 15;
    int totalEnemyModeLevels = 0;
};

}  // namespace game

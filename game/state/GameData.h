// The save record: everything the game keeps between runs. Plain data; the defaults below are
// what a first launch starts with, and GameDataFileHandler stores the fields in this order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/Common.h"

namespace game {

// Stored player settings, nested in the save record. Kept with the file; the game reads none
// of them yet.
class GameSettings {
public:
    enum class SteeringControlsType { TOUCH = 0, TILT = 1, STEER = 2 };

    // The longest player name the save keeps, in characters (UTF-8 code points).
    static constexpr size_t playerNameMaxLength = 32;
    // Cuts `text` to at most `maxCharacters` UTF-8 characters, never inside one; returns true
    // when something was cut.
    static bool CutToLength(std::string& text, size_t maxCharacters);

    float masterVolume = 1.0f;
    int graphicsQualityLevel = 2;
    std::string playerName = "YOU";
    SteeringControlsType steeringControls = SteeringControlsType::TOUCH;

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

class GameData {
public:
    // A record with the defaults of a first launch: 100 coins, level 1 of each mode open, and
    // only the first dress, hairstyle and glasses owned.
    GameData();

    int coins = 100;
    int gems = 0;
    int unlockedCareerModeLevels = 1;  // levels 1 to this number of mode CAREER are open
    int unlockedHighSchoolLevels = 1;  // the same for mode HIGHSCHOOL
    GameSettings gameSettings;
    float fastSpeedEnergy = 100.0f;  // super-speed energy, full at 100
    float soundVolume = 1.0f;        // short sounds, player sounds and loops
    float musicVolume = 0.5f;        // music and ambience
    int viberation = 0;              // vibration switch, 0 or 1
    int resolution = 1;              // graphics preset 0, 1 or 2
    int gameplaySessionCount = 0;    // times the gameplay scene has started
    // Owned outfits, indexed by dress, hair and glasses number. The wardrobe screens keep
    // references to these vectors, so code replaces their contents, never the vectors.
    std::vector<bool> unlockedPlayers;
    std::vector<bool> unlockedHairs;
    std::vector<bool> unlockedGlasses;
    int footStepsCount = 0;  // footsteps not yet exchanged for coins

    friend bool operator==(const GameData&, const GameData&) = default;
};

// Adds `amount` to a saved counter (coins, gems, footsteps, open levels, sessions) without
// wrapping: the sum stops at the largest 32-bit value, and a counter that was not negative
// never becomes negative. Every reward and count of the game goes through it.
void AddToCounter(int& counter, int amount);

}  // namespace game

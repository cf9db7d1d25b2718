// The designer-editable locks of the game modes, read from "content/levels/modes.json": per mode
// whether it starts locked, and the mode and number of levels whose completion opens it. The
// mode-selection scene builds its mode entries from it. The shipped file locks High School
// until two Career levels are completed:
//
//   {
//     "modes": {
//       "CAREER": { "isLocked": false },
//       "HIGHSCHOOL": { "isLocked": true, "unlockAfterLevelsOf": "CAREER", "value": 2 }
//     }
//   }
//
// "unlockAfterLevelsOf" names a mode ("CAREER", "HIGHSCHOOL" or "ENEMY", which has no levels and
// so keeps the mode locked); "value" is a whole number of levels from 0.
//
// Reading never fails: a missing or unreadable file, any error of the JSON reader, or a field
// that is missing, of the wrong type or out of range logs an error naming the file and the field
// and keeps the built-in value of just that field. A file that would lock every mode leaves
// Career open, so the game can always be played.
#pragma once

#include <filesystem>
#include <string_view>

#include "game/state/GameManager.h"

namespace content {

struct ModeLock {
    bool isLocked = false;
    game::GameMode unlockAfterLevelsOf = game::GameMode::CAREER;
    int value = 0;

    bool operator==(const ModeLock&) const = default;
};

struct ModeTable {
    // The most levels a requirement may ask for.
    static constexpr int MaxValue = 1000000;

    ModeLock career;
    ModeLock highSchool;

    // The built-in locks: Career open, High School after two Career levels.
    static ModeTable Defaults();
    // Defaults() with the file's values laid over them, field by field.
    static ModeTable Load(const std::filesystem::path& file);
    // The same from text already read; `fileName` names the source in error lines.
    static ModeTable Parse(std::string_view text, std::string_view fileName);
    // "levels/modes.json" in the content folder (engine/platform/ContentFolder.h).
    static std::filesystem::path DefaultPath();

    // The lock of CAREER or HIGHSCHOOL (any other mode: Career's).
    const ModeLock& For(game::GameMode mode) const;
};

}  // namespace content

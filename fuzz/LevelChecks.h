// What the level readers promise of every level they accept, checked by the level fuzz
// targets.
#pragma once

#include <cmath>

#include "FuzzSupport.h"
#include "content/levels/LevelFile.h"

namespace fuzz {

// Each check aborts the process at the first rule broken, so a saved crash names one failure and
// later rules go untested for that input. Callers pass the mode they expect: that of the source,
// or of the list holding the level.
inline void CheckLevel(const content::LevelDefinition& level, game::GameMode mode) {
    Check(level.mode == mode, "a level stays in its mode's list");
    Check(!level.title.empty() && !level.levelObjText.empty(), "a level has its texts");
    Check(level.coinsReward >= 0 && level.coinsReward <= 1000000, "coinsReward is in range");
    Check(level.gemsReward >= 0 && level.gemsReward <= 1000000, "gemsReward is in range");
    // The upper bound is exclusive: 59.5 passes, 60 aborts.
    Check(
        std::isfinite(level.timeInMinutes) && level.timeInMinutes >= 0 && level.timeInMinutes < 60,
        "timeInMinutes is below an hour");
    // Zero minutes passes the range check above, but only an untimed level may keep it.
    Check(!level.isTimeBased || level.timeInMinutes > 0, "a timed level has time");
    // Both ends are inclusive, so 0 and kMaxDressNumber itself pass.
    Check(level.dressToEquip >= 0 && level.dressToEquip <= content::kMaxDressNumber,
          "dressToEquip names a dress");
    Check(level.startingDress >= 0 && level.startingDress <= content::kMaxSchoolOutfit,
          "startingDress names a school outfit");
    Check(!level.rooms.empty(), "a level happens in a room");
}

}  // namespace fuzz

// The level data reader (LevelTable::Parse) on any text: it never throws or crashes, and the
// table it gives the gameplay scene always holds the levels the scene builds, each with values
// the scene can use.
#include <cmath>

#include "FuzzSupport.h"
#include "content/levels/LevelTable.h"

using content::LevelTable;
using content::LevelText;

namespace {

void CheckLevel(const LevelText& level, game::GameMode mode) {
    fuzz::Check(level.mode == mode, "a level stays in its mode's list");
    fuzz::Check(!level.title.empty() && !level.levelObjText.empty(), "a level has its texts");
    fuzz::Check(level.coinsReward >= 0 && level.coinsReward <= 1000000, "coinsReward is in range");
    fuzz::Check(level.gemsReward >= 0 && level.gemsReward <= 1000000, "gemsReward is in range");
    fuzz::Check(
        std::isfinite(level.timeInMinutes) && level.timeInMinutes >= 0 && level.timeInMinutes < 60,
        "timeInMinutes is below an hour");
    fuzz::Check(!level.isTimeBased || level.timeInMinutes > 0, "a timed level has time");
    fuzz::Check(level.dressToEquip >= 0 && level.dressToEquip <= LevelTable::MaxDressNumber,
                "dressToEquip names a dress");
    fuzz::Check(level.startingDress >= 0 && level.startingDress <= LevelTable::MaxSchoolOutfit,
                "startingDress names a school outfit");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LevelTable defaults = LevelTable::Defaults();
    const LevelTable table = LevelTable::Parse(fuzz::AsText(data, size), "fuzz input");
    fuzz::Check(table.career.size() == defaults.career.size() &&
                    table.highSchool.size() == defaults.highSchool.size(),
                "the table holds the levels the scene builds");
    for (const LevelText& level : table.career) CheckLevel(level, game::GameMode::CAREER);
    for (const LevelText& level : table.highSchool) CheckLevel(level, game::GameMode::HIGHSCHOOL);
    fuzz::Check(table.levelFailReasons.size() >= defaults.levelFailReasons.size(),
                "every failure reason the code gives has a text");
    for (const std::string& reason : table.levelFailReasons)
        fuzz::Check(!reason.empty(), "a failure reason is not empty");
    return 0;
}

// The level list reader (LevelTable::Parse) on any text, read as if it stood in the shipped
// content folder, so the level files it names are the real ones: it never throws or crashes,
// every level it keeps stays in its mode's list with values the scene can use, and every
// failure reason the game gives has a text.
#include <string>

#include "FuzzSupport.h"
#include "LevelChecks.h"
#include "content/levels/LevelTable.h"

using content::LevelDefinition;
using content::LevelTable;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string listFile = LevelTable::DefaultPath().string();
    const LevelTable table = LevelTable::Parse(fuzz::AsText(data, size), listFile);
    for (const LevelDefinition& level : table.career)
        fuzz::CheckLevel(level, game::GameMode::CAREER);
    for (const LevelDefinition& level : table.highSchool)
        fuzz::CheckLevel(level, game::GameMode::HIGHSCHOOL);
    fuzz::Check(table.levelFailReasons.size() >= LevelTable::FailReasonCount,
                "every failure reason the game gives has a text");
    for (const std::string& reason : table.levelFailReasons)
        fuzz::Check(!reason.empty(), "a failure reason is not empty");
    return 0;
}

// The reader of one level file (ParseLevelFile) on any text: it never throws or crashes, and a
// level it accepts has values the scene can use.
#include "FuzzSupport.h"
#include "LevelChecks.h"
#include "content/levels/LevelFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const content::LevelSource source{"fuzz input", game::GameMode::HIGHSCHOOL, 2};
    const std::optional<content::LevelDefinition> level =
        content::ParseLevelFile(fuzz::AsText(data, size), source);
    if (level) fuzz::CheckLevel(*level, source.mode);
    return 0;
}

// The reader of one level file (content/levels/README.md describes the format). A file with a
// field that is missing or wrong is refused: every problem is logged as an error line naming
// the file, the level and the field ("Level file .../roll-call.json, CAREER level 2:
// items[0].look \"bok\" is not an item look: book, cash, ..."), and no definition is returned.
// Reading never throws, whatever the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/levels/LevelDefinition.h"

namespace content {

// Dress numbers run 0..kMaxDressNumber; school outfits 0..kMaxSchoolOutfit.
inline constexpr int kMaxDressNumber = 7;
inline constexpr int kMaxSchoolOutfit = 2;

// Which level a file holds: its path (named in error lines and read by LoadLevelFile), its mode
// and its number in the mode (from 1), as the level list gives them.
struct LevelSource {
    std::string file;
    game::GameMode mode = game::GameMode::CAREER;
    int number = 1;
};

// The level in `text`, or nullopt when the file is refused.
std::optional<LevelDefinition> ParseLevelFile(std::string_view text, const LevelSource& source);
// The level in the file `source.file`, or nullopt when it is missing, unreadable or refused.
std::optional<LevelDefinition> LoadLevelFile(const LevelSource& source);

// "CAREER level 2": how error lines name a level.
std::string LevelLabel(game::GameMode mode, int number);

}  // namespace content

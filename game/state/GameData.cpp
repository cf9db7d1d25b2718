// The save record's first-launch outfit ownership, and the limits of its values.
#include "game/state/GameData.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace game {
namespace {

// `count` outfits of which only the first is owned.
std::vector<bool> FirstOwned(size_t count) {
    std::vector<bool> owned(count, false);
    owned[0] = true;
    return owned;
}

}  // namespace

bool GameSettings::CutToLength(std::string& text, size_t maxCharacters) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == maxCharacters) {
            text.resize(i);
            return true;
        }
        ++characters;
    }
    return false;
}

void AddToCounter(int& counter, int amount) {
    const int64_t sum = int64_t{counter} + amount;
    const int64_t lowest = std::min<int64_t>(counter, 0);
    counter = static_cast<int>(std::clamp<int64_t>(sum, lowest, INT_MAX));
}

GameData::GameData()
    : unlockedPlayers(FirstOwned(8)),
      unlockedHairs(FirstOwned(10)),
      unlockedGlasses(FirstOwned(9)) {}

}  // namespace game

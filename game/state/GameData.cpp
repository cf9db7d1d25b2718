// The save record's first-launch outfit ownership.
#include "game/state/GameData.h"

namespace game {
namespace {

// `count` outfits of which only the first is owned.
std::vector<bool> FirstOwned(size_t count) {
    std::vector<bool> owned(count, false);
    owned[0] = true;
    return owned;
}

}  // namespace

GameData::GameData()
    : unlockedPlayers(FirstOwned(8)),
      unlockedHairs(FirstOwned(10)),
      unlockedGlasses(FirstOwned(9)) {}

}  // namespace game

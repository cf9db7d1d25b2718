// Shared by every game header: the game's code lives in namespace `game` and uses the engine's
// types unqualified, as the engine's own code does.
#pragma once

namespace engine {}

namespace game {
using namespace engine;
}  // namespace game

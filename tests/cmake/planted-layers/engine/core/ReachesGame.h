// Planted: the engine reaches into the game.
#include <vector>

#include "engine/core/Object.h"
#include "game/state/GameData.h"

// Planted: a tool reaches into the game and into the tests.
#include "game/state/GameData.h"
#include "tests/support/Helper.h"

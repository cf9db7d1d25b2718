// Planted: an SDK stand-in reaches into the game, written with angle brackets.
#include <game/state/GameData.h>

// Planted: the game reaches into the scenes.
#include "content/scenes/Menu.h"

// Planted: the game reaches into main.
#include "app/Main.h"

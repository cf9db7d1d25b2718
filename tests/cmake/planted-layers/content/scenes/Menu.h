// Planted: a scene reaches into main.
#include "app/Main.h"

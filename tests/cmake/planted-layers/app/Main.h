// Planted: what each layer may include; nothing here is refused.
#include <SDL.h>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "content/scenes/Menu.h"
#include "engine/core/Object.h"
#include "game/state/GameData.h"
#include "sdk/ads/Banner.h"
// #include "tests/support/Helper.h" in a comment is no include

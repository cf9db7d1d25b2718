// Kinds of carriable items. A pickable item has one; a placement spot accepts exactly one; the
// carry code sends trays to their own carry point.
#pragma once

#include "game/Common.h"

namespace game {

enum class ItemType { Book = 0, Cup = 1, Key = 2, Receipt = 3, Tray = 4, Cash = 5 };

}  // namespace game

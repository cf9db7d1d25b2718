// Small static helpers for scene objects that any screen uses.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "game/Common.h"

namespace engine {
class GameObject;
}

namespace game {

class Helper : public Component {
public:
    // The first object named exactly `name` (case-sensitive) among `parent` and all its
    // descendants, hidden ones included: `parent` first, then depth first in child order.
    // Null when none matches or `parent` is null.
    static GameObject* FindChild(GameObject* parent, std::string_view name);
};

}  // namespace game

// A test utility for scenes: one button flips a set of scene objects on and off.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/Common.h"

namespace game {

class EnviroTesting : public Component {
public:
    std::vector<Ref<GameObject>> objectToActivteOrDeactivate;

    // Flips each set entry's own active state; empty entries are skipped.
    void ONOF();
};

}  // namespace game

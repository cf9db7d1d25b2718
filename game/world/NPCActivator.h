// Switches the level's talking characters on and off by their distance from the player
// character, so that only those near her are active (their animation, their trigger volume).
// One per level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Common.h"

namespace game {

class NPCActivator : public Component {
public:
    // The player character; taken from the level controller's spawned character when not set.
    Ref<Transform> player;
    // The characters to switch; empty entries are skipped.
    std::vector<Ref<GameObject>> npcs;
    // World units: a character is active exactly when it stands at most this far from her.
    float activationRadius = 20;

    void Update() override;
};

}  // namespace game

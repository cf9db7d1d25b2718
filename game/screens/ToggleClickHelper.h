// Relays a toggle turning on: invokes `onToggleSelected` each time the toggle on the same
// object changes to on (turning off invokes nothing), for menus that react to a choice being
// made rather than to the value.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "game/Common.h"

namespace game {

class ToggleClickHelper : public Component {
public:
    EventList<> onToggleSelected;

    // Subscribes to the toggle's value changes; a missing toggle is logged.
    void Start() override;
};

}  // namespace game

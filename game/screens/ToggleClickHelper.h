// Relays a toggle's turning on to a scene-wired event list, so a control that is a toggle (a
// mode choice, a tab) can call an operation each time it is chosen: the menu's mode toggles
// call ModeSelection::SelectMode through it. Turning off invokes nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/ui/Toggle.h"
#include "game/Common.h"

namespace game {

class ToggleClickHelper : public Component {
public:
    // Invoked each time the toggle on the same object turns on (scene-wired).
    EventList<> onToggleSelected;

    // Subscribes to the toggle on the same object; without one, logs an error.
    void Start() override;
};

}  // namespace game

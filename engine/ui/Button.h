// A button: onClick runs once each time a finger goes down and comes up again on it while it
// is interactable. Its label, when it has one, is a Text among its children.
#pragma once

#include "engine/core/Events.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    EventList<> onClick;

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine

// An on/off switch (a check box): a click flips `isOn` and raises onValueChanged with the new
// value; `graphic` (the check mark) is shown only while on.
#pragma once

#include "engine/core/Events.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    // Writing the field directly (as scene builders do) raises nothing.
    bool isOn = false;
    Ref<Graphic> graphic;
    EventList<bool> onValueChanged;

    // Sets the value and raises onValueChanged when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent& e) override;
    void RefreshVisuals() override;
};

}  // namespace engine

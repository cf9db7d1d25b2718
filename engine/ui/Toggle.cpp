// Toggle values and its check mark.
#include "engine/ui/Toggle.h"

namespace engine {

// A click flips isOn through SetIsOn, which notifies only on a real change; RefreshVisuals then
// shows or hides the mark.
void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::RefreshVisuals() {
    Selectable::RefreshVisuals();
    // Only alpha is written, after the base refresh, so the mark's other tint channels stay as
    // they were.
    if (Graphic* mark = graphic.Get()) mark->stateTint.a = isOn ? 1.0f : 0.0f;
}

}  // namespace engine

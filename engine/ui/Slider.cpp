// Slider values from the finger, and its fill and handle placement.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Turns the finger's x into a value and the value into anchors. SetFromPointer maps the position
// onto the range, SetValue constrains, stores and notifies, and RefreshVisuals later places the
// fill and handle from the stored value.
float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    // Compared after constraining, so with wholeNumbers a drag within one step raises nothing: 5.2
    // and 5.4 both round to 5.
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Clamped because the field can be written directly. A reversed range works too: min 10, max 0
    // and value 2.5 give -7.5 / -10 = 0.75.
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetFromPointer(Vector2 screenPosition) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const Rect r = rt->ScreenRect();
    if (r.width <= 0) return;
    const float t = Mathf::Clamp01((screenPosition.x - r.x) / r.width);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::RefreshVisuals() {
    Selectable::RefreshVisuals();
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace engine

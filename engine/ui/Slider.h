// A horizontal slider, left to right: pressing or dragging on it sets the value from where the
// finger is across the slider's own rect. `fillRect` is stretched from the left edge to the
// value and `handleRect` is anchored at it (both set by the slider before each layout).
#pragma once

#include "engine/core/Events.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // Writing the field directly (as scene builders do) raises nothing.
    float value = 0.0f;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventList<float> onValueChanged;

    // Clamps (and rounds, with wholeNumbers) and raises onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction 0..1 of its range.
    float NormalizedValue() const;

    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void RefreshVisuals() override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vector2 screenPosition);
};

}  // namespace engine

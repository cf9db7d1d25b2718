// A scroll view: a viewport that shows part of a larger content rect and scrolls it by drag.
// The normalised positions say which part shows: horizontally 0 puts the content's left edge at
// the viewport's left, 1 its right edge at the viewport's right; vertically 0 shows the bottom,
// 1 the top. The scroll rect owns the content's placement along each scrolling axis (its
// anchored position on that axis is ignored); the content's children are laid out by their own
// RectTransforms. Everything under the viewport is clipped to it. Content no larger than the
// viewport stays put at position 0 (horizontal) or 1 (vertical).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    // Null: the scroll rect's own object.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    // 0..1, settable at any time (values outside are clamped when used).
    float horizontalNormalizedPosition = 0.0f;
    float verticalNormalizedPosition = 1.0f;
    // Raised with (horizontal, vertical) when a drag moves the content.
    EventList<Vector2> onValueChanged;

    // The object whose rect clips and frames the content.
    GameObject* ViewportObject() const;

    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override;

    void OnEnable() override;
    void OnDisable() override;
    // The enabled scroll rects, for the layout pass.
    static const std::vector<Ref<ScrollRect>>& Enabled();
};

}  // namespace engine

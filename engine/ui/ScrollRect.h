// A scroll view: a viewport that shows part of a larger content rect and scrolls it by drag, as
// a touch list does: the content follows the finger, coasts on after a throw and slows down
// (inertia), and can be pulled a little past either end, where it resists more the further it
// goes and springs back when let go (elastic movement).
//
// The normalised positions say which part shows: horizontally 0 puts the content's left edge at
// the viewport's left, 1 its right edge at the viewport's right; vertically 0 shows the bottom,
// 1 the top. They stay within 0..1 (values written outside are clamped when used); how far the
// content stands past an end is Overshoot(), in canvas units. The scroll rect owns the content's
// placement along each scrolling axis (its anchored position on that axis is ignored); the
// content's children are laid out by their own RectTransforms. Everything under the viewport is
// clipped to it. Content no larger than the viewport does not scroll on that axis: it sits at
// its pivot's share of the free space (pivot x 0 at the left, 0.5 centred; pivot y 1 at the
// top).
//
// Coasting and springing back run in LateUpdate on real time, so a list still moves while the
// game is paused. Velocities and overshoots are along the normalised positions: a positive x
// moves towards horizontal position 1 (the content's right part), a positive y towards vertical
// position 1 (its top).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType {
        // Past an end the content resists the finger and springs back when let go.
        Elastic,
        // The content stops at the ends.
        Clamped,
    };

    Ref<RectTransform> content;
    // Null: the scroll rect's own object.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    // 0..1, settable at any time (values outside are clamped when used).
    float horizontalNormalizedPosition = 0.0f;
    float verticalNormalizedPosition = 1.0f;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes, about, to spring back from past an end.
    float elasticity = 0.1f;
    // The content coasts on after a throw.
    bool inertia = true;
    // The share of its speed a coasting content keeps after one second: 0 stops it at once, 1
    // never slows it down.
    float decelerationRate = 0.135f;
    // Canvas units per second, along the normalised positions (see above). Set by a throw;
    // writable (0 stops the coasting).
    Vector2 velocity{0, 0};
    // Raised with (horizontal, vertical) when a drag, coasting or springing back moves the
    // content.
    EventList<Vector2> onValueChanged;

    // Seconds of finger movement a throw's speed is measured over: a finger that rests this
    // long before lifting throws nothing.
    static constexpr float kThrowWindow = 0.1f;

    // The object whose rect clips and frames the content.
    GameObject* ViewportObject() const;
    // How far the content stands past an end (canvas units, along the normalised positions):
    // negative past position 0, positive past position 1, zero within the range.
    Vector2 Overshoot() const { return overshoot_; }
    // A finger is dragging the content.
    bool IsDragging() const { return dragging_; }
    // Stops coasting and springing back where the content is, within its range: the overshoot
    // goes at once. An immediate move (setting a position) after this stays where it is put.
    void StopMovement();

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    // The enabled scroll rects, for the layout pass.
    static const std::vector<Ref<ScrollRect>>& Enabled();

private:
    // The scrollable distance (content minus viewport, canvas units, 0 when the content fits)
    // and the viewport's size on each axis, from the current layout; false when not under a
    // canvas. `scale` gets the canvas's pixels per canvas unit.
    bool Extents(Vector2& range, Vector2& view, float* scale = nullptr) const;
    // Where the content stands on each axis, in canvas units from position 0 along the
    // normalised position (range times the position, plus the overshoot).
    Vector2 Offset(Vector2 range) const;
    // Puts the content at that offset: the position within 0..1, the rest as overshoot. Raises
    // onValueChanged when the content moved.
    void SetOffset(Vector2 offset, Vector2 range);
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    // Forgets the drag's samples older than needed for the window starting then.
    void DropSamplesBefore(double windowStart);

    struct Sample {
        double time;
        Vector2 offset;
    };

    bool dragging_ = false;
    Vector2 overshoot_{0, 0};
    // The offset the finger alone would give (before the elastic resistance), and the offset
    // last shown during the drag, to notice a position set by code meanwhile.
    Vector2 dragOffset_{0, 0};
    Vector2 shownOffset_{0, 0};
    // The drag's offsets over the last kThrowWindow seconds (and the one before them).
    std::vector<Sample> samples_;
};

}  // namespace engine

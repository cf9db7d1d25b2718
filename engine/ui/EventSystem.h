// Pointer events for UI controls, and the one current selection.
//
// The UI system turns each finger (the mouse is finger 0) into these calls: the topmost raycast
// target under a finger that goes down decides which controls hear it. Going up from that
// graphic's object, the first enabled component that handles presses gets OnPointerDown now,
// OnPointerUp when the finger lifts, and OnPointerClick if the finger lifts over that same
// control; the first that handles drags gets OnBeginDrag / OnDrag / OnEndDrag as the finger
// moves. When a drag starts on another control than the pressed one (a scroll view under a
// button), the press is cancelled: OnPointerUp, and no click. A finger that lands on a raycast
// target without any handler above it (a fader, a panel's background) is simply swallowed.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    int fingerId = 0;
    Vector2 position;       // pixels, top-left origin
    Vector2 pressPosition;  // where the finger went down
    Vector2 delta;          // movement since the previous event of this finger
};

// Mixed into a Component that reacts to pointers.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    // False: drags start at once (sliders, sticks) instead of after EventSystem::DragThreshold.
    virtual bool UsesDragThreshold() const { return true; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

class EventSystem {
public:
    // Pixels a finger must travel before a thresholded drag begins.
    static constexpr float DragThreshold = 10.0f;

    // The control last pressed (an interactable Selectable's object), or null once something
    // else was pressed, it was destroyed or hidden, or SetSelected(nullptr).
    static GameObject* CurrentSelected();
    // Changing the selection tells the previously selected controls (an input field ends its
    // edit).
    static void SetSelected(GameObject* selected);

private:
    friend class Selectable;
    // The selection even while its object is hidden (a control being disabled checks it).
    static GameObject* SelectedEvenIfHidden();
};

}  // namespace engine

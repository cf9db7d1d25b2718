// The on-screen controls of the gameplay screen: a movement stick and the Run, SuperSpeed and
// Jump buttons, built as UI widgets on a canvas, and the static queries the character reads.
//
// Desktop stand-ins are always on: W/A/S/D and the arrow keys push the stick (combined with a
// dragged stick and clamped to length 1), Left or Right Shift holds Run, E holds SuperSpeed and
// Space holds Jump. Keys are ignored while an input field is being typed into. The stick and
// the buttons follow their own fingers, so a stick drag and a button press work at once.
// Touch state is taken in the Input phase by UiSystem::ProcessInput, so every component of a
// frame reads the same values. The stick's y axis points up the screen (forward).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

enum class TouchButton { Run, SuperSpeed, Jump };

class TouchControls {
public:
    // The movement vector, each axis -1..1, length at most 1.
    static Vector2 Stick();
    static bool IsHeld(TouchButton button);
    // Went down this frame (a finger on the button or its key).
    static bool PressedThisFrame(TouchButton button);

    // Builds the control set under `canvas` (a 720x1280-unit portrait layout: the stick at the
    // bottom left, the buttons at the bottom right) and returns its root object, "TouchControls",
    // with children "MoveStick" (and its "Knob"), "RunButton", "SuperSpeedButton" and
    // "JumpButton".
    static GameObject* Build(Canvas& canvas);
};

// A movement stick: press inside its rect and drag; the vector is the finger's offset from the
// rect's centre divided by half the rect's smaller side, clamped to length 1. The optional knob
// follows the finger.
class TouchStick final : public Component, public PointerHandler {
public:
    Ref<RectTransform> knob;

    Vector2 Value() const { return value_; }
    bool IsDragged() const { return finger_ >= 0; }

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(Vector2 screenPosition);
    int finger_ = -1;
    Vector2 value_;
};

// A hold button of the control set: held while a finger that went down on it stays down.
class TouchControlButton final : public Component, public PointerHandler {
public:
    TouchButton button = TouchButton::Jump;

    bool IsHeld() const { return fingers_ > 0; }
    bool PressedThisFrame() const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int fingers_ = 0;
    int64_t pressedFrame_ = -2;
};

}  // namespace engine

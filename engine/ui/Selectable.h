// The base of the interactive controls (Button, Toggle, Slider, InputField, Dropdown): whether
// it takes input, and how its target graphic shows its state. A control that is not
// interactable still catches the finger that lands on it (nothing beneath reacts) but does
// nothing with it. State colours multiply the target graphic's own colour through its
// stateTint, so a tween of the graphic's colour keeps working while it is pressed.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
};

struct SpriteState {
    std::shared_ptr<Texture> pressedSprite;
    std::shared_ptr<Texture> selectedSprite;
    std::shared_ptr<Texture> disabledSprite;
};

class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // Null when the control wakes: the Graphic on its own object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    // SpriteSwap: the target graphic must be an Image.
    SpriteState spriteState;

    // Interactable, and enabled on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // A finger is down on it (and it is interactable).
    bool IsPressed() const { return pressCount_ > 0 && IsInteractable(); }
    bool IsSelected() const;

    // Brings the target graphic (and any owned parts: a slider's fill, a toggle's mark) up to
    // date with the control's state. The UI system calls it before every layout.
    virtual void RefreshVisuals();
    // Refreshes every enabled control.
    static void RefreshAll();
    // Told when the selection moves away from this control's object.
    virtual void OnDeselect() {}

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    int pressCount_ = 0;
};

}  // namespace engine

// State colours and sprites of the controls, and the registry refreshed before each layout.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Keeps the enabled controls in one static list and turns each one's state into the look of its
// target graphic. OnEnable and OnDisable add and remove the control, pointer events only change
// pressCount_, and RefreshAll has each listed control derive its tint or sprite afresh, so a state
// change shows at the next refresh.
std::vector<Ref<Selectable>>& Registry() {
    static std::vector<Ref<Selectable>> controls;
    return controls;
}

// Each channel, alpha included, is capped at 1: a multiplier of 1.5 turns the default pressed grey
// 0.784 into 1, not 1.176.
Color Scaled(Color c, float multiplier) {
    return {std::min(c.r * multiplier, 1.0f), std::min(c.g * multiplier, 1.0f),
            std::min(c.b * multiplier, 1.0f), std::min(c.a * multiplier, 1.0f)};
}

}  // namespace

bool Selectable::IsSelected() const {
    return EventSystem::CurrentSelected() == &GetGameObject();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    Registry().push_back(this);
}

void Selectable::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Selectable>& s) { return !s || s.Get() == this; });
    // A press held when the control is disabled must not still count once it is enabled again.
    pressCount_ = 0;
    if (EventSystem::SelectedEvenIfHidden() == &GetGameObject()) EventSystem::SetSelected(nullptr);
    // RefreshAll no longer reaches this control, so its graphic would otherwise keep the last tint
    // or sprite.
    if (Graphic* g = targetGraphic.Get()) {
        g->stateTint = Color::White();
        if (auto* image = dynamic_cast<Image*>(g); image && transition == Transition::SpriteSwap)
            image->overrideSprite.reset();
    }
}

void Selectable::RefreshVisuals() {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    const bool disabled = !IsInteractable();
    const bool pressed = !disabled && IsPressed();
    const bool selected = !disabled && !pressed && IsSelected();
    if (transition == Transition::ColorTint) {
        const Color c = disabled   ? colors.disabledColor
                        : pressed  ? colors.pressedColor
                        : selected ? colors.selectedColor
                                   : colors.normalColor;
        g->stateTint = Scaled(c, colors.colorMultiplier);
    } else if (transition == Transition::SpriteSwap) {
        if (auto* image = dynamic_cast<Image*>(g)) {
            image->overrideSprite = disabled   ? spriteState.disabledSprite
                                    : pressed  ? spriteState.pressedSprite
                                    : selected ? spriteState.selectedSprite
                                               : nullptr;
        }
    }
}

void Selectable::RefreshAll() {
    // Walks a copy, since a RefreshVisuals override that enables or disables a control would
    // change the registry mid-loop.
    const std::vector<Ref<Selectable>> snapshot = Registry();
    for (const Ref<Selectable>& ref : snapshot)
        if (Selectable* s = ref.Get()) s->RefreshVisuals();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) ++pressCount_;
}

void Selectable::OnPointerUp(const PointerEvent&) {
    // A press on a control that was not interactable was never counted, so its release must not
    // take the count below zero.
    if (pressCount_ > 0) --pressCount_;
}

}  // namespace engine

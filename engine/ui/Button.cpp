// Button clicks.
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine

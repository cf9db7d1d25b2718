#include "game/dialogue/InputManagerDialogue.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace game {
namespace {

bool KeyWentDown(KeyCode key) {
    const InputManagerDialogue* manager = InputManagerDialogue::instance.Get();
    return manager != nullptr && manager->IsActiveAndEnabled() && Input::GetKeyDown(key);
}

}  // namespace

bool InputManagerDialogue::isInteracting() {
    return KeyWentDown(KeyCode::I);
}

bool InputManagerDialogue::isContinuing() {
    return KeyWentDown(KeyCode::Space);
}

void InputManagerDialogue::Awake() {
    if (InputManagerDialogue* previous = instance.Get(); previous != nullptr && previous != this)
        Destroy(previous);
    instance = this;
}

void InputManagerDialogue::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

}  // namespace game

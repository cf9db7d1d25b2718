/*
 * Answers key questions through the one registered instance: Awake claims the slot that the static
 * queries read, and OnDestroy gives it up.
 */
#include "game/dialogue/InputManagerDialogue.h"

#include "engine/input/Input.h"
#include "game/dialogue/SingleInstance.h"

namespace game {
namespace {

bool KeyWentDown(KeyCode key) {
    const InputManagerDialogue* manager = InputManagerDialogue::instance.Get();
    // Without an enabled manager the key reads as not pressed, and Input is not asked.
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
    TakeInstanceSlot(instance, this);
}

void InputManagerDialogue::OnDestroy() {
    LeaveInstanceSlot(instance, this);
}

}  // namespace game

// Forwards the component's enable and disable entry points to the scene's event lists.
#include "game/world/EnableDisableEventHandler.h"

namespace game {

void EnableDisableEventHandler::OnEnable() {
    onEnable.Invoke();
}

void EnableDisableEventHandler::OnDisable() {
    onDisable.Invoke();
}

}  // namespace game

// DontDestroy's one step, taken when it wakes.
#include "game/state/DontDestroy.h"

#include "engine/core/GameObject.h"

namespace game {

void DontDestroy::Awake() {
    DontDestroyOnLoad(&GetGameObject());
}

}  // namespace game

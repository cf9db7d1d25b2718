// Flips the listed scene objects on and off from a scene button.
#include "game/world/EnviroTesting.h"

namespace game {

void EnviroTesting::ONOF() {
    for (const Ref<GameObject>& entry : objectToActivteOrDeactivate)
        if (GameObject* object = entry.Get()) object->SetActive(!object->ActiveSelf());
}

}  // namespace game

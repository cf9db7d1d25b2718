// The toggle relay.
#include "game/screens/ToggleClickHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void ToggleClickHelper::Start() {
    Toggle* toggle = GetComponent<Toggle>();
    if (toggle == nullptr) {
        Log::Error("ToggleClickHelper on '" + GetGameObject().name + "' has no toggle beside it");
        return;
    }
    Ref<ToggleClickHelper> self = this;
    toggle->onValueChanged.AddListener([self](bool on) {
        if (on && self) self->onToggleSelected.Invoke();
    });
}

}  // namespace game

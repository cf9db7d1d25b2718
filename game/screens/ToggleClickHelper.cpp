// The toggle subscription.
#include "game/screens/ToggleClickHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"

namespace game {

void ToggleClickHelper::Start() {
    Toggle* toggle = GetComponent<Toggle>();
    if (toggle == nullptr) {
        Log::Error("ToggleClickHelper: '" + GetGameObject().name + "' has no Toggle");
        return;
    }
    // The listener holds a Ref rather than this, because the toggle can outlive the helper; once
    // the helper is destroyed the Ref tests false and the event is ignored.
    Ref<ToggleClickHelper> self = this;
    toggle->onValueChanged.AddListener([self](bool on) {
        if (on && self) self->onToggleSelected.Invoke();
    });
}

}  // namespace game

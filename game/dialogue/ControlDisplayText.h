// Hides a scene object (a talk prompt, the touch controls) while a dialogue is open and shows
// it again when the dialogue has closed. Put it on another object than the one it hides: hiding
// its own object would disable it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/Common.h"

namespace game {

class ControlDisplayText : public Component {
public:
    Ref<GameObject> DisplayText;

    // Listens to the dialogue manager (when there is one) from the first frame on, hiding the
    // object at once if a dialogue is already open then.
    void Start() override;
    // Listens again when enabled after the first frame.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    void SetShown(bool shown);
    bool started_ = false;
    Ref<Component> manager_;
    int onToken_ = 0;
    int offToken_ = 0;
};

}  // namespace game

// Outline highlight: on, off and timed showing over the materials of an object's meshes.
#include "engine/character/Outline.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

namespace engine {

void Outline::OutlineOn() {
    permanent_ = true;
    Apply();
}

void Outline::OutlineOff() {
    permanent_ = false;
    // Cleared before Apply, because IsShown stays true while any time is left.
    temporaryLeft_ = 0;
    Apply();
}

void Outline::ShowTemporarily(float seconds) {
    // Zero or negative seconds end a running timed showing.
    temporaryLeft_ = seconds > 0 ? seconds : 0;
    Apply();
}

void Outline::Update() {
    // Idle frames skip Apply, so a changed color or width reaches the materials only at the next
    // switch or expiry.
    if (temporaryLeft_ <= 0) return;
    temporaryLeft_ -= Time::DeltaTime();
    if (temporaryLeft_ <= 0) {
        // 0.01 left minus a 0.016 frame gives -0.006, reset to 0 for TemporaryTimeLeft.
        temporaryLeft_ = 0;
        Apply();
    }
}

void Outline::Apply() const {
    const bool shown = IsShown();
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>(true)) {
        renderer->material.outlineColor = color;
        renderer->material.outlineWidth = shown ? width : 0.0f;
    }
}

}  // namespace engine

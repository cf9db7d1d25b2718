// The side-on camera of a flat scene: every frame (after every update) it moves a fraction of
// the way towards (target x + offset.x, offset.y, offset.z), without turning. Without a target
// it warns once, and again only after a target has been set and lost.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/Common.h"

namespace game {

class CameraFollow2D : public Component {
public:
    Ref<Transform> target;
    // The fraction of the way covered each frame (0..1).
    float smoothSpeed = 0.125f;
    Vector3 offset{5, 0, -10};

    void LateUpdate() override;

private:
    bool warned_ = false;
};

}  // namespace game

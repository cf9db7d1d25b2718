// Moves its camera a fraction of the way towards a point at `offset` from a target every frame
// (after every update), and turns it to look at the target: a shot that keeps a speaker in view.
// Without a target it warns once, and again only after a target has been set and lost.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/Common.h"

namespace game {

class CameraFollow : public Component {
public:
    Ref<Transform> target;
    // From the target to the wanted camera position, in world units.
    Vector3 offset{0, 5, -10};
    // The fraction of the way covered each frame (0..1).
    float smoothSpeed = 0.125f;

    void LateUpdate() override;

private:
    bool warned_ = false;
};

}  // namespace game

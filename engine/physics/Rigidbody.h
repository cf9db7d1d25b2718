// Marks an object as a body that moves: the colliders on it and on its children move with it,
// and pairs involving them raise trigger and contact callbacks (pairs of two static colliders
// raise nothing). No dynamics are simulated: every body is kinematic, moved by code through its
// transform, and its colliders follow at the next physics step or query.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Rigidbody final : public Component {
public:
    // Always treated as true. A body authored with false logs a warning once, when enabled,
    // and is still moved by code only.
    bool isKinematic = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool warned_ = false;
};

}  // namespace engine

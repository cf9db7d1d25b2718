// The world tap the class activities answer: the first touch, in the frame it goes down, when it
// lands on the 3D view rather than on a widget of the screen (a tap on a button or a panel is the
// widget's, not the flask's behind it), and what the ray from a camera through it meets first.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/Common.h"

namespace game {

// The screen point of a tap on the world that began this frame, or nullopt.
std::optional<Vector2> WorldTapThisFrame();
// The transform of the collider the ray from `camera` through `point` enters first, with no
// distance limit, or null. Trigger volumes are not things one touches, so they are passed
// through.
Transform* TappedTransform(const Camera& camera, Vector2 point);

}  // namespace game

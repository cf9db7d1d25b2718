// A half-line in world space: where camera rays and physics ray casts meet.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

// Analytic two-bone inverse kinematics (shoulder-elbow-wrist, hip-knee-ankle) on transforms in
// world space. Bone lengths never change: a target out of reach gets the limb stretched
// straight towards it, one too close gets it folded as far as the lengths allow.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

// The shortest rotation that turns direction `from` onto direction `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);

// Turns `upper` and `middle` so that `end` (a descendant of `middle`) sits at `target`, as far
// as the bone lengths allow. The middle joint keeps the side it bends to in the current pose;
// a straight limb bends towards `bendHint` (a world direction: forward for knees, back for
// elbows). The end bone's own rotation relative to `middle` is kept.
void SolveTwoBoneIK(Transform& upper, Transform& middle, const Transform& end, Vector3 target,
                    Vector3 bendHint);

}  // namespace engine

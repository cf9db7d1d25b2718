// Where a class activity played at a piece of furniture stands (the flask puzzle at its bench,
// the drawing board at its easel) and the camera it is played from, as a level file gives them
// in its "activity" object:
//
//   "at": {"from": "LabBench"}, "yaw": 180,
//   "view": {"at": [0, 2.3, 3.9], "lookAt": [0, 1.0, 0], "fieldOfView": 50}
//
// `at` is a position in the school, given from one of its places; everything else of the
// activity (its flasks, its board's picture, the view) is in the activity's own frame: x to its
// right, y up, +z towards its front, where the view camera and the pupils are.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace content {

class Fields;

struct ActivityStage {
    engine::Vector3 at;
    float yaw = 0;
    // The view camera and the point it looks at, in the activity's frame.
    engine::Vector3 viewAt;
    engine::Vector3 viewLookAt;
    // Vertical, in degrees.
    float fieldOfView = 60;
};

// Reads "at", "yaw" and "view" of an activity object.
ActivityStage ReadActivityStage(Fields& f);

}  // namespace content

// The level-file data of the science-lab flask puzzle ("activity": {"kind": "flasks", ...}; see
// content/levels/README.md): the flasks on the bench, the mixing beaker, the pour position, the
// right flasks and the colours and timings of the pour. A puzzle with no right flask could never
// be solved, so such a file is refused, as is a right flask that is no flask or named twice.
#pragma once

#include <string>
#include <vector>

#include "content/levels/ActivityStage.h"
#include "engine/core/Math.h"

namespace content {

class Fields;

struct FlaskData {
    // A flask look ("flask", "tallFlask", "roundFlask").
    std::string look;
    // Its foot, in the activity's frame.
    engine::Vector3 at;
    // The colour of its liquid, which the mixture takes when it is a right choice.
    engine::Color flaskLiquidColor;
    // A hint arrow hovers over it until it is poured.
    bool pointer = false;
};

struct FlaskPuzzleData {
    ActivityStage stage;
    std::vector<FlaskData> flasks;
    // The mixing beaker's foot, and the mixture's colour at the start.
    engine::Vector3 mixtureAt;
    engine::Color mixtureColor{0.85f, 0.92f, 1.0f, 1};
    // Where a flask's foot goes to pour, and how it is turned there (degrees), in the
    // activity's frame.
    engine::Vector3 pourAt;
    engine::Vector3 pourRotation;
    std::vector<int> correctFlaskIndexes;
    engine::Color targetColor{1, 0, 1, 1};
    float moveDuration = 0.5f;
    float waitDuration = 1.0f;
    float duration = 1.5f;
};

// The flask looks a puzzle's flasks may have.
inline constexpr const char* kFlaskLooks[] = {"flask", "tallFlask", "roundFlask"};

// Reads the fields of a "flasks" activity after its "kind".
FlaskPuzzleData ReadFlaskPuzzle(Fields& f);

}  // namespace content

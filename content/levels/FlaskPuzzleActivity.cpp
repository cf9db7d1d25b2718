/*
 * Reads a flask puzzle activity: the shared stage, the flasks, the mixture, the pouring pose, the
 * right answers and the timings. The order matters in one place: the answers are indexes into the
 * flask list, so the flasks must be read before them. Problems are reported and reading goes on,
 * so a puzzle is returned even when its data is faulty.
 */
#include "content/levels/FlaskPuzzleActivity.h"

#include <algorithm>
#include <iterator>

#include "content/levels/LevelFields.h"

namespace content {

FlaskPuzzleData ReadFlaskPuzzle(Fields& f) {
    FlaskPuzzleData puzzle;
    puzzle.stage = ReadActivityStage(f);
    const std::vector<std::string> looks(std::begin(kFlaskLooks), std::end(kFlaskLooks));
    f.List("flasks", [&](Fields& flask) {
        FlaskData data;
        // OneOf gives the position of the chosen name in the list, which is turned back into the
        // look itself.
        data.look = looks[static_cast<size_t>(flask.OneOf("look", looks, "a flask look"))];
        data.at = flask.Vector("at");
        data.flaskLiquidColor = flask.Colour("flaskLiquidColor");
        data.pointer = flask.Flag("pointer", false);
        flask.Finish();
        puzzle.flasks.push_back(data);
    });
    if (puzzle.flasks.empty()) f.Report("flasks", "has no flask: the puzzle needs one to pour");
    f.Object("mixture", true, [&](Fields& mixture) {
        puzzle.mixtureAt = mixture.Vector("at");
        puzzle.mixtureColor = mixture.Colour("color", puzzle.mixtureColor);
        mixture.Finish();
    });
    f.Object("pourPosition", true, [&](Fields& pour) {
        puzzle.pourAt = pour.Vector("at");
        puzzle.pourRotation = pour.Vector("rotation", engine::Vector3());
        pour.Finish();
    });

    if (!f.Has("correctFlaskIndexes")) {
        f.Report("correctFlaskIndexes", "is missing");
    } else {
        // With three flasks the indexes may run from 0 to 2. With none, last is -1 and is raised
        // to 0 so that the range is not reversed; the empty list has already been reported.
        const int last = static_cast<int>(puzzle.flasks.size()) - 1;
        puzzle.correctFlaskIndexes = f.Wholes("correctFlaskIndexes", 0, std::max(last, 0));
        const std::vector<int>& right = puzzle.correctFlaskIndexes;
        if (right.empty())
            f.Report("correctFlaskIndexes",
                     "names no right flask: a puzzle without one can never be solved");
        // Each index is searched for only among the entries before it, so a repeat is reported at
        // its later position and the first mention stands. For [2, 0, 2] the report names
        // correctFlaskIndexes[2]. The list itself is left as read.
        for (size_t i = 0; i < right.size(); ++i)
            if (std::find(right.begin(), right.begin() + static_cast<long>(i), right[i]) !=
                right.begin() + static_cast<long>(i))
                f.Report("correctFlaskIndexes[" + std::to_string(i) + "]",
                         "names flask " + std::to_string(right[i]) +
                             " again: each right flask is named once");
    }
    puzzle.targetColor = f.Colour("targetColor", puzzle.targetColor);
    puzzle.moveDuration = f.Number("moveDuration", 0.05f, 10, puzzle.moveDuration);
    // Unlike the two durations around it, which start at 0.05, the wait may be 0.
    puzzle.waitDuration = f.Number("waitDuration", 0, 10, puzzle.waitDuration);
    puzzle.duration = f.Number("duration", 0.05f, 10, puzzle.duration);
    return puzzle;
}

}  // namespace content

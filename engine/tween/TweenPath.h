// A path through a list of points, walked by distance: PointAt(0.5) is halfway along the path's
// length, so an object moved along it travels at an even speed whatever the spacing of the
// points. A Catmull-Rom path is a smooth curve through every point; a linear path is the chain
// of straight segments between them.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class TweenPath {
public:
    TweenPath() = default;
    // `resolution`: samples per segment used to measure a curved path (at least 1); more
    // samples make the speed along a tight curve more even.
    TweenPath(std::vector<Vector3> points, PathType type, int resolution);

    // The point at `fraction` of the length (clamped to 0..1). A path of one point, or of
    // points that all coincide, is that point everywhere; an empty path is the origin.
    Vector3 PointAt(float fraction) const;
    float Length() const { return length_; }

private:
    Vector3 Evaluate(int segment, float t) const;

    std::vector<Vector3> points_;
    PathType type_ = PathType::Linear;
    // Arc-length table: sample k lies at segment samples_[k].segment, parameter .t, and at
    // distance .distance from the start.
    struct Sample {
        int segment;
        float t;
        float distance;
    };
    std::vector<Sample> samples_;
    float length_ = 0;
};

}  // namespace engine

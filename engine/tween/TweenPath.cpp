// Builds the arc-length table once, when the path tween starts; each frame then costs one binary
// search and one curve evaluation.
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <utility>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type) {
    const int segments = static_cast<int>(points_.size()) - 1;
    if (segments < 1) return;
    const int steps = type_ == PathType::Linear ? 1 : std::max(1, resolution);
    samples_.reserve(static_cast<size_t>(segments * steps + 1));
    samples_.push_back({0, 0.0f, 0.0f});
    Vector3 previous = points_[0];
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            const Vector3 p = Evaluate(s, t);
            length_ += Vector3::Distance(previous, p);
            samples_.push_back({s, t, length_});
            previous = p;
        }
    }
}

Vector3 TweenPath::Evaluate(int segment, float t) const {
    const Vector3& p1 = points_[static_cast<size_t>(segment)];
    const Vector3& p2 = points_[static_cast<size_t>(segment) + 1];
    if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, t);
    // The end segments borrow a mirrored neighbour, so the curve leaves the first point and
    // reaches the last one heading straight at its neighbour.
    const size_t last = points_.size() - 1;
    const Vector3 p0 = segment > 0 ? points_[static_cast<size_t>(segment) - 1] : p1 + (p1 - p2);
    const Vector3 p3 = static_cast<size_t>(segment) + 2 <= last
                           ? points_[static_cast<size_t>(segment) + 2]
                           : p2 + (p2 - p1);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 TweenPath::PointAt(float fraction) const {
    if (points_.empty()) return Vector3::Zero();
    if (length_ <= 0.0f) return points_.front();
    const float d = Mathf::Clamp01(fraction) * length_;
    auto it = std::lower_bound(samples_.begin(), samples_.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    if (it == samples_.begin()) return points_.front();
    if (it == samples_.end()) return points_.back();
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    const float span = hi.distance - lo.distance;
    const float u = span > 0.0f ? (d - lo.distance) / span : 0.0f;
    // Samples of one segment share a parameter range; across a segment boundary the lower
    // sample is the previous segment's end, which is parameter 0 of this one.
    const float t0 = lo.segment == hi.segment ? lo.t : 0.0f;
    return Evaluate(hi.segment, t0 + (hi.t - t0) * u);
}

}  // namespace engine

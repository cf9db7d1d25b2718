// Keyframe evaluation and clip time mapping for animation clips.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Slope at key i in value per second: from the neighbours inside the track, flat at its ends.
Vector3 Tangent(const std::vector<Keyframe>& keys, size_t i) {
    // The end test also keeps the i - 1 and i + 1 lookups below inside the vector.
    if (i == 0 || i + 1 >= keys.size()) return Vector3::Zero();
    const float span = keys[i + 1].time - keys[i - 1].time;
    // Neighbours at practically the same time would make the division blow up, so the slope is
    // taken as flat.
    if (span <= 1e-6f) return Vector3::Zero();
    return (keys[i + 1].value - keys[i - 1].value) / span;
}

}  // namespace

AnimationTrack& AnimationTrack::AddKey(float time, Vector3 value) {
    // After any key of the same time, so a key pair at one time makes a step.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // Evaluate searches with upper_bound too, so keys put into the vector by other means must also
    // be in time order.
    keys.insert(at, Keyframe{time, value});
    return *this;
}

Vector3 AnimationTrack::Evaluate(float time) const {
    // The function gets the time as passed in; keys and interpolation play no part.
    if (procedural) return procedural(time);
    if (keys.empty()) return Vector3::Zero();
    // These two returns leave a time strictly between the first and last key, so the search below
    // finds neither begin() nor end() and i1 - 1 is a valid index.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const size_t i1 = static_cast<size_t>(next - keys.begin());
    // At the exact time of a step between two inner keys, i0 is the later key of the pair, so the
    // new value applies from that moment on.
    const size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    const float span = b.time - a.time;
    if (span <= 1e-6f) return b.value;
    const float s = (time - a.time) / span;
    if (interpolation == Interpolation::Linear) return Vector3::LerpUnclamped(a.value, b.value, s);
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite weights. Slopes are per second, so they are scaled by the segment's span. With
    // Smooth keys 0, 2, 6 at times 0, 1, 3 the middle slope is 6 / 3 = 2; at time 0.5 the result
    // is 2 * 0.5 + 2 * -0.125 = 0.75, where Linear gives 1.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return a.value * h00 + Tangent(keys, i0) * (h10 * span) + b.value * h01 +
           Tangent(keys, i1) * (h11 * span);
}

// The reference points into `tracks`, so adding another track may invalidate it; finish adding
// keys first.
AnimationTrack& AnimationClip::AddTrack(std::string path, AnimProperty property,
                                        Interpolation interpolation) {
    AnimationTrack& track = tracks.emplace_back();
    track.path = std::move(path);
    track.property = property;
    track.interpolation = interpolation;
    return track;
}

AnimationTrack& AnimationClip::AddProceduralTrack(std::string path, AnimProperty property,
                                                  std::function<Vector3(float)> function) {
    AnimationTrack& track = AddTrack(std::move(path), property);
    track.procedural = std::move(function);
    return track;
}

float AnimationClip::ClipTime(float playTime) const {
    if (length <= 0) return 0;
    if (loop) {
        float t = std::fmod(playTime, length);
        // Negative play times, as from playing backwards, wrap from the end: with length 2, -0.5
        // becomes 1.5. For a tiny negative the sum can round up to length itself, which the next
        // line maps to 0 to keep the range half open.
        if (t < 0) t += length;
        return t >= length ? 0.0f : t;
    }
    return std::clamp(playTime, 0.0f, length);
}

}  // namespace engine

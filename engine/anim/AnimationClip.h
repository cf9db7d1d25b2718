// Animation data: a clip is a length, a loop flag and tracks. Each track drives one property of
// one transform (found by a path of child names below the animated object, "" for the object
// itself) either through keyframes or through a function of time. Clips are plain values; an
// Animator plays them and many Animators may share one clip.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What a track writes. Rotations are local Euler angles in degrees (interpolated per angle, so
// a turn from 350 to 10 goes the long way: author -10 for the short one).
enum class AnimProperty { LocalRotation, LocalPosition, LocalScale };

enum class Interpolation {
    Linear,
    // Cubic through the keys with tangents taken from the neighbouring keys; flat at the first
    // and last key, so a motion eases in and out of its ends.
    Smooth,
};

struct Keyframe {
    float time = 0;
    Vector3 value;
};

struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::LocalRotation;
    Interpolation interpolation = Interpolation::Linear;
    // Kept sorted by time by AddKey.
    std::vector<Keyframe> keys;
    // When set, the value at a clip time comes from this function instead of the keys.
    std::function<Vector3(float time)> procedural;

    AnimationTrack& AddKey(float time, Vector3 value);
    // The value at `time`: the first key's value before it, the last key's after it, zero for a
    // track without keys or function.
    Vector3 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    // Seconds; a clip of length 0 is a still pose.
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    AnimationTrack& AddTrack(std::string path, AnimProperty property,
                             Interpolation interpolation = Interpolation::Linear);
    AnimationTrack& AddProceduralTrack(std::string path, AnimProperty property,
                                       std::function<Vector3(float time)> function);

    // The clip time a play time maps to: wrapped into [0, length) for a looping clip, held in
    // [0, length] for the others.
    float ClipTime(float playTime) const;
};

}  // namespace engine

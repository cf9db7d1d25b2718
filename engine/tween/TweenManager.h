// The tweening library's entry point: creates tweens (generic values, transforms, UI elements,
// paths, typing, delayed calls, sequences), stops them by target, and advances them once per
// frame in the engine's tween phase (game-time tweens by the game delta, real-time ones by the
// real delta).
//
// Rules the game relies on:
// - A tween created before the tween phase moves in that same frame; one created during the
//   phase (from a tween callback) first moves in the next frame. Tweens update in the order they
//   were created, so of two tweens on one property the newer one sets the value.
// - A tween reads its start value when it starts (after its delay), not when it is created.
// - Tweens are not tied to activation: hiding an object does not pause its tweens.
// - A tween whose target is destroyed is dropped without calling anything; so is every tween
//   killed by Kill or KillAll unless asked to complete.
// - The default ease is OutQuad; a completed tween is removed unless it loops forever or its
//   auto-kill is off.
// Main thread only. Callbacks may create, kill and control tweens, including their own.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class Object;
class Transform;
class Graphic;
class Image;
class Text;

enum class RotateMode {
    Fast,           // the shortest turn to the target orientation
    FastBeyond360,  // each Euler angle runs from its current value to the given one, so 720
                    // about an axis spins twice
};

struct PathOptions {
    PathType type = PathType::CatmullRom;
    // Samples per segment for measuring a curved path, so the speed along it is even.
    int resolution = 10;
    // Turns the object to face the point this fraction of the path ahead of it, in its
    // direction of travel (so a yoyo's return trip faces back); 0 leaves its rotation alone.
    float lookAhead = 0;
    Vector3 up = Vector3::Up();
};

class TweenManager {
public:
    // --- Generic. `owner` is the object the tween belongs to (usually the component whose
    // lambdas these are): Kill(owner) stops it, and once the owner is destroyed the tween is
    // dropped without calling anything, so the lambdas may capture `this`. Pass null only for a
    // tween that touches nothing an object owns.
    //
    // `getter` reads the start value when the tween starts; `setter` receives each new value.
    // The value type is taken from `endValue` (write 1.0f, not 1): float, Vector2, Vector3,
    // Color, or Quaternion (turned along the shorter arc).
    template <class T>
    static Tween To(Object* owner, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue,
                    float duration);

    // An empty sequence belonging to `owner` (see To), playing; fill it in the same frame,
    // before it starts.
    static Sequence NewSequence(Object* owner);
    // Calls `call` after `delay` seconds of game time (real time when `realTime`), unless
    // `owner` (see To) is gone by then.
    static Tween DelayedCall(Object* owner, float delay, std::function<void()> call,
                             bool realTime = false);

    // --- Transforms. The transform is the target. A null transform, label or image logs an
    // error and returns an empty handle.
    static Tween MoveTo(Transform* transform, Vector3 worldPosition, float duration);
    static Tween LocalMoveTo(Transform* transform, Vector3 localPosition, float duration);
    // Moves to the end point in `jumps` hops, each rising `jumpHeight` above the straight line
    // at its middle. The ease shapes the travel; the hops are evenly spaced in time.
    static Tween JumpTo(Transform* transform, Vector3 worldPosition, float jumpHeight, int jumps,
                        float duration);
    static Tween LocalJumpTo(Transform* transform, Vector3 localPosition, float jumpHeight,
                             int jumps, float duration);
    static Tween RotateTo(Transform* transform, Vector3 eulerDegrees, float duration,
                          RotateMode mode = RotateMode::Fast);
    static Tween RotateTo(Transform* transform, Quaternion rotation, float duration);
    static Tween LocalRotateTo(Transform* transform, Vector3 eulerDegrees, float duration,
                               RotateMode mode = RotateMode::Fast);
    static Tween LocalRotateTo(Transform* transform, Quaternion rotation, float duration);
    // Turns until the forward axis points at `worldPoint`, the direction taken when the tween
    // starts.
    static Tween LookAt(Transform* transform, Vector3 worldPoint, float duration,
                        Vector3 up = Vector3::Up());
    static Tween ScaleTo(Transform* transform, Vector3 scale, float duration);
    static Tween ScaleTo(Transform* transform, float uniformScale, float duration);
    // Moves in world space along a path that starts where the object stands when the tween
    // starts and runs through `waypoints` in order, at an even speed. Without waypoints it logs
    // a warning and stands still for `duration`.
    static Tween FollowPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                            PathOptions options = {});

    // --- UI elements. The element is the target.
    static Tween ColorTo(Graphic* graphic, Color color, float duration);
    // Only the alpha moves; red, green and blue stay as they are at each step.
    static Tween FadeTo(Graphic* graphic, float alpha, float duration);
    // The amount stays within 0..1 even under an overshooting ease.
    static Tween FillTo(Image* image, float amount, float duration);
    // Types `text` into the label: character n (counting visible characters only, with
    // `richText`) appears once the eased progress reaches n / length. The label keeps its old
    // text until the first character appears. While typing, the label's `typingTarget` is
    // `text`, so the typed characters stand where the finished text puts them.
    static Tween TypeText(Text* label, std::string text, float duration, bool richText = true);

    // --- Stopping. Kill stops every top-level tween whose target is `target` (or, when
    // `target` is a game object, one of its components such as its transform) and every
    // sequence holding such a tween; with `complete` each first jumps to its end and calls its
    // OnComplete. Returns how many were stopped.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // True while a tween of `target` (as Kill matches it) exists, playing or paused.
    static bool IsTweening(const Object* target);
    // Top-level tweens alive now (those inside sequences are not counted).
    static int ActiveCount();

    // The tween phase of a frame; the engine calls it.
    static void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine

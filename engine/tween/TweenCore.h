// Internals of the tween library shared by its source files: the record of one tween, the
// drivers that read and write the tweened property, and the pool the handles point into. Game
// code uses Tween.h and TweenManager.h instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// Where a tween stands, as its driver sees it.
struct TweenSample {
    float eased;          // eased progress within the loop (may leave 0..1 for Back and Elastic)
    float linear;         // the same progress before easing, 0..1
    bool travellingBack;  // the value is moving from the end towards the start
};

// Reads and writes one tweened property.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Reads the start value; called once, when the tween starts.
    virtual void Capture() = 0;
    virtual void Apply(const TweenSample& sample) = 0;
};

struct SequenceElement {
    double position = 0;
    TweenCore* child = nullptr;  // null for a callback
    std::function<void()> callback;
};

struct TweenCore {
    uint32_t slot = 0;
    uint32_t generation = 0;

    // What the tween drives: a property through `driver`, or a timeline of elements.
    std::unique_ptr<TweenDriver> driver;
    bool isSequence = false;
    std::vector<SequenceElement> elements;  // sorted by position, insertion order kept
    double lastPlaced = 0;                  // where Join places the next tween
    double intervalEnd = 0;                 // end of the last AppendInterval
    double playhead = -1;                   // -1: before the start, nothing played yet
    double frozenLength = 0;                // the content length, fixed when the sequence starts

    Ref<Object> target;
    bool hasTarget = false;
    TweenCore* parent = nullptr;

    double duration = 0;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::DefaultEase;
    float overshoot = Easing::DefaultOvershoot;
    bool realTime = false;
    bool autoKill = true;

    // Seconds since creation on the tween's own timeline, delay included.
    double elapsed = 0;
    bool started = false;
    bool complete = false;
    bool playing = true;
    bool backwards = false;
    bool killed = false;
    // Bumped by every control call, so a timeline walk notices that a callback restarted,
    // paused or killed the tween under it and stops.
    uint32_t stamp = 0;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onRewind;

    Tween Handle() const {
        Tween t;
        t.slot_ = slot;
        t.generation_ = generation;
        return t;
    }
    bool TargetGone() const { return hasTarget && !target; }
};

enum class SeekMode {
    Play,  // callbacks run
    Jump,  // silent: Goto, Complete, Rewind, Restart
};

// The pool behind the handles. Main thread only.
TweenCore* Resolve(uint32_t slot, uint32_t generation);
// A new top-level tween, playing, that first advances in the next tween phase.
TweenCore& Create(std::unique_ptr<TweenDriver> driver, double duration);
TweenCore& CreateSequence();
// Marks the tween and everything inside it killed; the pool frees them when no callback of
// theirs can be running.
void MarkKilled(TweenCore& core);
void SweepIfIdle();

// The object a tween belongs to: its own target, or the nearest enclosing sequence's; null
// for a tween of nothing.
const Object* TargetOf(const TweenCore& core);
// Runs one callback of `core` (`name`: "OnComplete", ...) as game code, logging (not passing
// on) anything it throws. The callback may replace itself or kill its tween while it runs.
void Invoke(const TweenCore& core, std::function<void()>& callback, std::string_view name);

// The value `t` of the way from `a` to `b`; `t` may leave 0..1 under overshooting eases.
template <class T>
T Interpolate(const T& a, const T& b, float t) {
    if constexpr (std::is_same_v<T, Quaternion>)
        return Quaternion::SlerpUnclamped(a, b, t);
    else if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Color>)
        return T::LerpUnclamped(a, b, t);
    else
        return a + (b - a) * t;
}

// The timeline, in TweenCore.cpp.
double LoopLength(const TweenCore& core);
double TotalLength(const TweenCore& core);  // delay + every loop; infinity for forever
int EffectiveLoops(const TweenCore& core);  // -1 for forever
// Moves the tween to `elapsed` on its own timeline. Returns false when a callback killed or
// re-controlled the tween, in which case the caller must not touch it further this step.
bool Seek(TweenCore& core, double elapsed, SeekMode mode);
// Puts the values back at their start, silently, and the timeline before its delay.
void ResetToStart(TweenCore& core);
// One frame of a top-level tween.
void Advance(TweenCore& core, double delta);
// Complete() for a top-level tween: jump to the end, OnComplete, then kill when auto-kill.
void CompleteNow(TweenCore& core);

}  // namespace engine::detail

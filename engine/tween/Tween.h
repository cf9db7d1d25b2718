// Handles to running tweens and sequences. TweenManager creates a tween and returns a `Tween`;
// settings and callbacks chain on it:
//
//     TweenManager::LocalMoveTo(&prop, Vector3::Zero(), 0.5f)
//         .SetEase(Ease::OutBack)
//         .OnComplete([this] { PlayPickSound(); });
//
// A handle is weak, like Ref: once its tween is killed (or completed and removed) every call on
// it does nothing and every query returns its empty answer, so keeping an old handle is safe.
//
// Timeline of one tween: an optional delay (played once), then the tween's duration once per
// loop. A tween starts when its delay is over: only then does it read its start value, so a
// tween created now moves from wherever its property stands when it starts. Looping Restart
// jumps back to the start value for each loop; Yoyo plays every second loop backwards. A tween
// that completes is removed at once unless it loops forever or auto-kill was turned off;
// killing it never calls its callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // each loop plays from the start value to the end value
    Yoyo,     // odd loops play from the end value back to the start value
};

namespace detail {
struct TweenCore;
}

class Tween {
public:
    using Callback = std::function<void()>;

    // An empty handle.
    Tween() = default;

    // --- Settings. Each returns the handle, for chaining.
    // The curve from start to end (default OutQuad; sequences default to Linear). For a
    // sequence the curve bends its whole timeline. `overshoot` shapes the Back curves.
    Tween SetEase(Ease ease, float overshoot = Easing::DefaultOvershoot);
    // Seconds before the tween starts. Only a tween that has not started yet takes it.
    Tween SetDelay(float seconds);
    // Plays the tween `loops` times; -1 loops forever. Inside a sequence, forever means once.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time runs while the game-time scale is 0 (menus, pause screens); game time is the
    // default.
    Tween SetRealTime(bool realTime = true);
    // With auto-kill off, a completed tween stays (paused at its end) so it can be restarted or
    // played backwards; it then lives until it is killed or its target is gone.
    Tween SetAutoKill(bool autoKill);
    // The object the tween belongs to: TweenManager::Kill(object) stops it, and once the object
    // is destroyed the tween is dropped without calling anything. Shortcuts such as MoveTo
    // target their transform or graphic; generic tweens, delayed calls and sequences target the
    // owner they were created with. Null: the tween belongs to no object.
    Tween SetTarget(Object* target);

    // --- Callbacks. One of each kind per tween; setting one again replaces it.
    // Once, when the tween starts (after its delay, before its first change).
    Tween OnStart(Callback callback);
    // After every change of the tween's values, also the last one.
    Tween OnUpdate(Callback callback);
    // Once per frame in which one or more loops ended, also the last loop.
    Tween OnStepComplete(Callback callback);
    // When the tween reaches its end (never for a tween that loops forever).
    Tween OnComplete(Callback callback);
    // When a tween played backwards arrives back at its start.
    Tween OnRewind(Callback callback);

    // --- Control. A tween inside a sequence is controlled through the sequence; these log a
    // warning and do nothing on it.
    // Resumes in the current direction.
    void Play();
    void Pause();
    void PlayForward();
    // Plays towards the start and stops there (a completed tween plays back from its end).
    void PlayBackwards();
    // Back to the start value and playing forward; with `includeDelay` the delay runs again.
    void Restart(bool includeDelay = true);
    // Back to the start value, paused.
    void Rewind();
    // Jumps to the end (for a tween that loops forever, the end of its current loop) and calls
    // OnComplete; callbacks of the steps jumped over do not run.
    void Complete();
    // Stops the tween for good; with `complete` it first jumps to its end as Complete does.
    void Kill(bool complete = false);
    // Jumps to `seconds` after the delay (loops included) without calling callbacks, and plays
    // from there when `andPlay`, otherwise pauses.
    void Goto(float seconds, bool andPlay = false);

    // --- Queries. An empty or stale handle answers false or 0.
    // The tween exists: not killed, and not removed after completing.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Seconds of one loop, or of all loops (infinity when it loops forever); the delay is not
    // included.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay ended, within the current loop or in all.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    Object* Target() const;

    // For `co_await` in a routine: resumes once the tween has completed or is gone.
    RoutineAwaiter WaitForCompletion() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

protected:
    detail::TweenCore* Core() const;
    detail::TweenCore* TopLevel(const char* operation) const;

private:
    friend struct detail::TweenCore;
    friend class Sequence;
    friend class TweenManager;
    uint32_t slot_ = std::numeric_limits<uint32_t>::max();
    uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks played as one tween. Tweens are placed with
// Append (after everything so far), Join (at the same time as the previous Append, Join or
// Insert) and Insert (at a given time). Only tweens that have not started, and are in no other
// sequence, can be added, and only before the sequence itself starts; a sequence can hold other
// sequences. The added tweens keep their own ease, delay, loops and callbacks, and read their
// start values when the sequence reaches them. Callbacks placed on the timeline run whenever
// the sequence plays across them, in either direction.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence Append(Tween tween);
    Sequence Join(Tween tween);
    Sequence Insert(float atSeconds, Tween tween);
    Sequence AppendInterval(float seconds);
    Sequence AppendCallback(Callback callback);
    Sequence InsertCallback(float atSeconds, Callback callback);

private:
    friend class TweenManager;
    explicit Sequence(Tween t) : Tween(t) {}
    bool Place(double at, Tween tween);
    void PlaceCallback(double at, Callback callback);
};

}  // namespace engine

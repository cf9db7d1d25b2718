// The timeline of one tween: where its elapsed time falls (delay, which loop, how far into it),
// what its driver or its sequence's elements must show there, and which callbacks the move
// crossed. Every step that runs a callback checks afterwards whether that callback killed or
// re-controlled the tween, and if so stops touching it: the callback's wish wins.
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/SafeCall.h"

namespace engine::detail {
namespace {

// The tolerance absorbs the rounding of a fixed step summed over many frames, so a 0.5 s tween
// on a 1/60 s clock completes on frame 30 and not on frame 31.
constexpr double kEpsilon = 1e-6;
constexpr double kForever = std::numeric_limits<double>::infinity();

double ContentLength(const TweenCore& s) {
    if (s.started) return s.frozenLength;
    double end = s.intervalEnd;
    for (const SequenceElement& e : s.elements)
        end = std::max(end, e.position + (e.child != nullptr ? TotalLength(*e.child) : 0.0));
    return end;
}

// A point of the timeline after the delay: the loop it falls in and the seconds into it. A
// point on a loop boundary belongs to the loop that ends there, so landing exactly on the end
// of a loop shows that loop's end.
struct Where {
    int64_t loop;
    double position;
};

Where Locate(const TweenCore& c, double e) {
    const double d = LoopLength(c);
    const int n = EffectiveLoops(c);
    if (d <= 0 || e <= 0) return {0, 0.0};
    if (n > 0 && e >= d * n - kEpsilon) return {n - 1, d};
    const double k = std::floor(e / d);
    const double p = e - k * d;
    if (p < kEpsilon && k > 0) return {static_cast<int64_t>(k) - 1, d};
    return {static_cast<int64_t>(k), p};
}

// Loops finished by time `e` after the delay; `e` below 0 means not started.
int64_t Completed(const TweenCore& c, double e) {
    if (e < 0) return 0;
    const double d = LoopLength(c);
    const int n = EffectiveLoops(c);
    if (d <= 0) return 1;
    if (n > 0 && e >= d * n - kEpsilon) return n;
    return static_cast<int64_t>(std::floor((e + kEpsilon) / d));
}

bool MovePlayhead(TweenCore& s, double to, SeekMode mode);

// Reads or writes the tweened property. A getter or setter that throws cannot drive its
// property any more: the tween is killed.
template <class Call>
bool CallDriver(TweenCore& c, Call&& call) {
    if (SafeCall({TargetOf(c), "tween", "getter or setter"}, std::forward<Call>(call))) return true;
    MarkKilled(c);
    return false;
}

// Shows the tween at `where`. `movingBack`: the tween's time runs backwards.
bool ApplyAt(TweenCore& c, Where where, bool movingBack, SeekMode mode) {
    const double d = LoopLength(c);
    float linear = d > 0 ? static_cast<float>(where.position / d) : 1.0f;
    const bool mirrored = c.loopType == LoopType::Yoyo && where.loop % 2 == 1;
    if (mirrored) linear = 1.0f - linear;
    const float eased = Easing::Evaluate(c.ease, linear, c.overshoot);
    if (c.isSequence)
        return MovePlayhead(c, std::clamp(static_cast<double>(eased), 0.0, 1.0) * d, mode);
    if (c.driver && !c.TargetGone()) {
        const TweenSample sample{eased, linear, mirrored != movingBack};
        if (!CallDriver(c, [&] { c.driver->Apply(sample); })) return false;
    }
    return true;
}

// Moves a sequence's playhead, bringing every element it reaches up to date in timeline order
// (reverse order when moving back, so that of two tweens on one property the earlier one has
// the last word at the start). Callbacks run when the playhead crosses or lands on them.
bool MovePlayhead(TweenCore& s, double to, SeekMode mode) {
    const double from = s.playhead;
    if (to == from) return true;
    s.playhead = to;
    const uint32_t stamp = s.stamp;
    const auto intact = [&] { return !s.killed && s.stamp == stamp; };
    if (to > from) {
        for (size_t i = 0; i < s.elements.size(); ++i) {
            SequenceElement& e = s.elements[i];
            if (e.position > to + kEpsilon) break;
            if (e.child != nullptr) {
                Seek(*e.child, std::max(0.0, to - e.position), mode);
            } else if (mode == SeekMode::Play && e.position > from + kEpsilon) {
                Invoke(s, e.callback, "sequence callback");
            }
            if (!intact()) return false;
        }
    } else {
        for (size_t i = s.elements.size(); i-- > 0;) {
            SequenceElement& e = s.elements[i];
            if (e.child != nullptr) {
                if (e.child->started) Seek(*e.child, std::max(0.0, to - e.position), mode);
            } else if (mode == SeekMode::Play && e.position >= to - kEpsilon &&
                       e.position < from - kEpsilon) {
                Invoke(s, e.callback, "sequence callback");
            }
            if (!intact()) return false;
        }
    }
    return true;
}

}  // namespace

double LoopLength(const TweenCore& core) {
    return core.isSequence ? ContentLength(core) : core.duration;
}

int EffectiveLoops(const TweenCore& core) {
    // A tween with nothing to play has one loop, so it cannot spin forever in one frame.
    if (LoopLength(core) <= 0) return 1;
    if (core.loops < 0) return core.parent != nullptr ? 1 : -1;
    return std::max(1, core.loops);
}

double TotalLength(const TweenCore& core) {
    const int n = EffectiveLoops(core);
    return n < 0 ? kForever : core.delay + LoopLength(core) * n;
}

bool Seek(TweenCore& c, double target, SeekMode mode) {
    const double total = TotalLength(c);
    target = std::clamp(target, 0.0, total);
    const double old = c.elapsed;
    const bool wasStarted = c.started;
    if (wasStarted && target == old) return true;
    const uint32_t stamp = c.stamp;
    const auto intact = [&] { return !c.killed && c.stamp == stamp; };
    const bool finite = EffectiveLoops(c) > 0;
    c.elapsed = target;

    if (target >= old) {
        if (target + kEpsilon < c.delay) return true;
        if (!c.started) {
            if (c.isSequence) {
                c.frozenLength = ContentLength(c);
                c.playhead = -1;
            }
            c.started = true;
            if (!c.isSequence && c.driver && !c.TargetGone() &&
                !CallDriver(c, [&] { c.driver->Capture(); }))
                return false;
            if (mode == SeekMode::Play) {
                Invoke(c, c.onStart, "OnStart");
                if (!intact()) return false;
            }
        }
        const double eOld = wasStarted ? std::max(0.0, old - c.delay) : -1.0;
        double eNew = std::max(0.0, target - c.delay);
        if (finite && target >= total - kEpsilon) eNew = total - c.delay;
        const Where to = Locate(c, eNew);
        if (c.isSequence) {
            const Where from = Locate(c, std::max(0.0, eOld));
            if (to.loop > from.loop) {
                // Finish the loop being left, so its last elements and callbacks run.
                if (!ApplyAt(c, {from.loop, LoopLength(c)}, false, mode)) return false;
                if (c.loopType == LoopType::Restart && !MovePlayhead(c, -1, SeekMode::Jump))
                    return false;
            }
        }
        if (!ApplyAt(c, to, false, mode)) return false;
        c.complete = finite && target >= total - kEpsilon;
        if (mode == SeekMode::Play) {
            Invoke(c, c.onUpdate, "OnUpdate");
            if (!intact()) return false;
            if (Completed(c, eNew) > Completed(c, eOld)) {
                Invoke(c, c.onStepComplete, "OnStepComplete");
                if (!intact()) return false;
            }
            if (c.complete) {
                Invoke(c, c.onComplete, "OnComplete");
                if (!intact()) return false;
            }
        }
        return true;
    }

    if (!wasStarted) return true;
    const double eNew = std::max(0.0, target - c.delay);
    const Where to = Locate(c, eNew);
    if (c.isSequence) {
        const Where from = Locate(c, std::max(0.0, old - c.delay));
        if (to.loop < from.loop) {
            if (!ApplyAt(c, {from.loop, 0.0}, true, mode)) return false;
            if (c.loopType == LoopType::Restart && !MovePlayhead(c, LoopLength(c), SeekMode::Jump))
                return false;
        }
    }
    if (!ApplyAt(c, to, true, mode)) return false;
    c.complete = false;
    if (mode == SeekMode::Play) {
        Invoke(c, c.onUpdate, "OnUpdate");
        if (!intact()) return false;
        if (eNew <= kEpsilon) {
            Invoke(c, c.onRewind, "OnRewind");
            if (!intact()) return false;
        }
    }
    return true;
}

void ResetToStart(TweenCore& c) {
    if (c.started) {
        if (c.isSequence)
            MovePlayhead(c, -1, SeekMode::Jump);
        else
            ApplyAt(c, {0, 0.0}, true, SeekMode::Jump);
    }
    c.elapsed = 0;
    c.complete = false;
}

void Advance(TweenCore& c, double delta) {
    if (c.killed) return;
    // Checked before the pause, so a paused or finished-but-kept tween of a destroyed object
    // does not linger.
    if (c.TargetGone()) {
        MarkKilled(c);
        return;
    }
    if (!c.playing) return;
    if (c.complete && !c.backwards) {
        // Reached by Goto or Complete rather than by playing.
        if (c.autoKill)
            MarkKilled(c);
        else
            c.playing = false;
        return;
    }
    if (!c.backwards) {
        if (!Seek(c, c.elapsed + delta, SeekMode::Play)) return;
        if (c.complete) {
            if (c.autoKill)
                MarkKilled(c);
            else
                c.playing = false;
        }
        return;
    }
    // Played backwards, a tween stops at its start and does not replay its delay.
    if (!c.started || c.elapsed <= c.delay + kEpsilon) {
        c.playing = false;
        return;
    }
    if (!Seek(c, std::max(c.delay, c.elapsed - delta), SeekMode::Play)) return;
    if (c.elapsed <= c.delay + kEpsilon) c.playing = false;
}

void CompleteNow(TweenCore& c) {
    if (c.killed) return;
    ++c.stamp;
    if (EffectiveLoops(c) < 0) {
        // Forever becomes "until the end of this loop".
        const double e = c.started ? std::max(0.0, c.elapsed - c.delay) : 0.0;
        const int64_t loop = Locate(c, e).loop;
        c.loops = static_cast<int>(std::min<int64_t>(loop + 1, std::numeric_limits<int>::max()));
    }
    if (!Seek(c, TotalLength(c), SeekMode::Jump)) return;
    c.complete = true;
    c.backwards = false;
    const uint32_t stamp = c.stamp;
    Invoke(c, c.onComplete, "OnComplete");
    if (c.killed || c.stamp != stamp) return;
    if (c.autoKill)
        MarkKilled(c);
    else
        c.playing = false;
}

}  // namespace engine::detail

// The handle side of tweens and sequences: settings and callbacks write into the tween's
// record, control calls move its timeline, and every call on a stale handle does nothing.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using detail::TweenCore;

// The record is looked up by slot and generation on each call, and the methods here take null to
// mean that the handle has no tween behind it.
TweenCore* Tween::Core() const {
    return detail::Resolve(slot_, generation_);
}

// The control methods go through here because a tween inside a sequence follows its parent's
// timeline. Settings use `Core` instead, so they still work on a tween that has joined a sequence.
TweenCore* Tween::TopLevel(const char* operation) const {
    TweenCore* c = Core();
    if (c != nullptr && c->parent != nullptr) {
        Log::Warning(std::string(operation) +
                     " was called on a tween inside a sequence; control the sequence instead");
        return nullptr;
    }
    return c;
}

Tween Tween::SetEase(Ease ease, float overshoot) {
    if (TweenCore* c = Core()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    TweenCore* c = Core();
    // `elapsed` counts the delay as well, so changing the delay after time has passed would shift
    // the tween's position.
    if (c != nullptr && !c->started && c->elapsed == 0) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core()) {
        if (loops < 0 && c->parent != nullptr) {
            Log::Error("A tween inside a sequence cannot loop forever; it plays once");
            loops = 1;
        }
        // Any negative count is stored as -1, meaning endless, and 0 becomes one play: -5 gives
        // -1, 0 gives 1, 3 stays 3.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetRealTime(bool realTime) {
    if (TweenCore* c = Core()) c->realTime = realTime;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Core()) c->autoKill = autoKill;
    return *this;
}

Tween Tween::SetTarget(Object* target) {
    if (TweenCore* c = Core()) {
        c->target = target;
        // Remembers that a target was given, which a reference to a destroyed object could not
        // show by itself.
        c->hasTarget = target != nullptr;
    }
    return *this;
}

// One function is kept per event: setting another replaces it, and an empty one clears it. The
// same holds for the other callback setters.
Tween Tween::OnStart(Callback callback) {
    if (TweenCore* c = Core()) c->onStart = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(Callback callback) {
    if (TweenCore* c = Core()) c->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnStepComplete(Callback callback) {
    if (TweenCore* c = Core()) c->onStepComplete = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(Callback callback) {
    if (TweenCore* c = Core()) c->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnRewind(Callback callback) {
    if (TweenCore* c = Core()) c->onRewind = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (TweenCore* c = TopLevel("Play")) {
        // The stamp changes with each control call that alters playback, which lets `Goto` notice
        // one made while it is seeking. `Play` keeps the current direction, unlike `PlayForward`.
        ++c->stamp;
        c->playing = true;
    }
}

void Tween::Pause() {
    if (TweenCore* c = TopLevel("Pause")) {
        ++c->stamp;
        c->playing = false;
    }
}

void Tween::PlayForward() {
    if (TweenCore* c = TopLevel("PlayForward")) {
        ++c->stamp;
        c->backwards = false;
        c->playing = true;
    }
}

void Tween::PlayBackwards() {
    if (TweenCore* c = TopLevel("PlayBackwards")) {
        ++c->stamp;
        c->backwards = true;
        c->playing = true;
    }
}

void Tween::Restart(bool includeDelay) {
    if (TweenCore* c = TopLevel("Restart")) {
        ++c->stamp;
        detail::ResetToStart(*c);
        // Time runs through the delay first, so starting at `delay` skips it: with a delay of 2,
        // playback begins at elapsed 2 instead of 0.
        if (!includeDelay) c->elapsed = c->delay;
        c->backwards = false;
        c->playing = true;
    }
}

void Tween::Rewind() {
    if (TweenCore* c = TopLevel("Rewind")) {
        ++c->stamp;
        detail::ResetToStart(*c);
        c->backwards = false;
        c->playing = false;
    }
}

void Tween::Complete() {
    if (TweenCore* c = TopLevel("Complete")) {
        detail::CompleteNow(*c);
        detail::SweepIfIdle();
    }
}

void Tween::Kill(bool complete) {
    if (TweenCore* c = TopLevel("Kill")) {
        // Completion comes before the kill mark, so the tween reaches its end while it still
        // counts as alive.
        if (complete) detail::CompleteNow(*c);
        detail::MarkKilled(*c);
        detail::SweepIfIdle();
    }
}

// `seconds` leaves out the delay: with a delay of 1, `Goto(2.5)` seeks to 3.5. If the tween was
// killed or controlled again during the seek, the stamp or the killed flag shows it and `andPlay`
// is dropped in favour of that later decision.
void Tween::Goto(float seconds, bool andPlay) {
    if (TweenCore* c = TopLevel("Goto")) {
        ++c->stamp;
        const uint32_t stamp = c->stamp;
        detail::Seek(*c, c->delay + std::max(0.0f, seconds), detail::SeekMode::Jump);
        if (!c->killed && c->stamp == stamp) c->playing = andPlay;
    }
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenCore* c = Core();
    // A finished tween may still have `playing` set; it counts as playing only when it is heading
    // backwards from its end.
    return c != nullptr && c->playing && !(c->complete && !c->backwards);
}

bool Tween::IsComplete() const {
    const TweenCore* c = Core();
    return c != nullptr && c->complete;
}

bool Tween::IsBackwards() const {
    const TweenCore* c = Core();
    return c != nullptr && c->backwards;
}

float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Core();
    if (c == nullptr) return 0;
    const double d = detail::LoopLength(*c);
    if (!includeLoops) return static_cast<float>(d);
    const int n = detail::EffectiveLoops(*c);
    return n < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(d * n);
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Core();
    if (c == nullptr) return 0;
    const double e = std::max(0.0, c->elapsed - c->delay);
    const double d = detail::LoopLength(*c);
    if (includeLoops || d <= 0) return static_cast<float>(e);
    // At the exact end the remainder below would be 0, so a complete tween reports the full loop.
    // Otherwise, with delay 1, loop length 2 and elapsed 3.5, `e` is 2.5 and the result 0.5.
    if (c->complete) return static_cast<float>(d);
    return static_cast<float>(e - std::floor(e / d) * d);
}

int Tween::CompletedLoops() const {
    const TweenCore* c = Core();
    if (c == nullptr || !c->started) return 0;
    const double d = detail::LoopLength(*c);
    if (c->complete) return std::max(1, detail::EffectiveLoops(*c));
    if (d <= 0) return 0;
    // The small addition keeps rounding from losing a loop: a ratio of 2.9999999 counts as 3.
    return static_cast<int>(std::floor((c->elapsed - c->delay) / d + 1e-6));
}

Object* Tween::Target() const {
    const TweenCore* c = Core();
    return c != nullptr && c->hasTarget ? c->target.Get() : nullptr;
}

RoutineAwaiter Tween::WaitForCompletion() const {
    const Tween self = *this;
    // The handle is captured by value and resolved at each check. A killed tween also ends the
    // wait, so the routine does not hang on it; an endless one holds the routine until then.
    return WaitUntil([self] { return !self.IsActive() || self.IsComplete(); });
}

bool Sequence::Place(double at, Tween tween) {
    TweenCore* s = Core();
    if (s == nullptr) return false;
    if (s->started || s->elapsed > 0) {
        Log::Error("A sequence that has started takes no more tweens");
        return false;
    }
    TweenCore* c = tween.Core();
    if (c == nullptr) {
        Log::Error("A sequence was given an empty or finished tween");
        return false;
    }
    // Walks up from this sequence through its parents, so neither the sequence itself nor one that
    // contains it can be added, which would close a loop.
    for (const TweenCore* p = s; p != nullptr; p = p->parent) {
        if (p == c) {
            Log::Error("A sequence cannot contain itself");
            return false;
        }
    }
    if (c->parent != nullptr || c->started || c->elapsed > 0) {
        Log::Error("Only a tween that has not started and is in no sequence can join a sequence");
        return false;
    }
    // `SetLoops` refuses endless loops only once a tween has a parent, so a count set before
    // joining is corrected here.
    if (c->loops < 0) {
        Log::Error("A tween inside a sequence cannot loop forever; it plays once");
        c->loops = 1;
    }
    c->parent = s;
    // Elements stay sorted by position, and equal positions keep the order they were added in:
    // placing at 1 among 0, 1, 1, 2 inserts just before the 2.
    auto pos = std::upper_bound(
        s->elements.begin(), s->elements.end(), at,
        [](double value, const detail::SequenceElement& e) { return value < e.position; });
    s->elements.insert(pos, detail::SequenceElement{at, c, {}});
    s->lastPlaced = at;
    return true;
}

Sequence Sequence::Append(Tween tween) {
    if (TweenCore* s = Core()) Place(detail::LoopLength(*s), tween);
    return *this;
}

Sequence Sequence::Join(Tween tween) {
    // Starts together with the tween placed last. Callbacks and intervals leave `lastPlaced`
    // alone, so adding one in between does not change where this tween goes.
    if (TweenCore* s = Core()) Place(s->lastPlaced, tween);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) {
    Place(std::max(0.0f, atSeconds), tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    TweenCore* s = Core();
    if (s == nullptr) return *this;
    if (s->started || s->elapsed > 0) {
        Log::Error("A sequence that has started takes no more tweens");
        return *this;
    }
    // An interval adds no element and only moves the end: a length of 2 plus 0.5 makes the next
    // `Append` start at 2.5.
    s->intervalEnd = detail::LoopLength(*s) + std::max(0.0f, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(Callback callback) {
    if (TweenCore* s = Core()) PlaceCallback(detail::LoopLength(*s), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, Callback callback) {
    PlaceCallback(std::max(0.0f, atSeconds), std::move(callback));
    return *this;
}

void Sequence::PlaceCallback(double at, Callback callback) {
    TweenCore* s = Core();
    if (s == nullptr || !callback) return;
    if (s->started || s->elapsed > 0) {
        Log::Error("A sequence that has started takes no more tweens");
        return;
    }
    auto pos = std::upper_bound(
        s->elements.begin(), s->elements.end(), at,
        [](double value, const detail::SequenceElement& e) { return value < e.position; });
    // A null tween marks the element as a callback. It shares the sorted list with the tweens, so
    // it keeps its place among those at the same time.
    s->elements.insert(pos, detail::SequenceElement{at, nullptr, std::move(callback)});
}

}  // namespace engine

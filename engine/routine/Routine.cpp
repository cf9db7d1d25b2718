/*
 * Runs coroutines and delayed calls from one scheduler. `Start` stores a state record and resumes
 * the routine to its first wait; there `RoutineAwaiter::Suspend` writes the suspended frame and
 * its wait into that record, and later ticks test it with `WaitOver` and continue it with
 * `Resume`. Stopping, finishing and throwing all end in `Retire`, which destroys the coroutine but
 * leaves its list entry. Apart from `Clear`, entries are erased only by `Compact` at the end of
 * the outermost `Tick`, so indices held by a running tick stay valid.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/time/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A routine that threw, or was stopped, does not hand control back to its caller.
    if (p.state != nullptr && p.state->cancelled) return std::noop_coroutine();
    // A nested routine hands over to the caller that awaited it within the same `h.resume()`, so
    // no frame passes between the two. Without a continuation this is the root, and `Resume` sees
    // its end as `finished`.
    if (p.continuation) return p.continuation;
    if (p.state != nullptr) p.state->finished = true;
    return std::noop_coroutine();
}

namespace {

CallSite SiteOf(const RoutineState& state, const char* function) {
    return {state.owner.Get(), "routine", function};
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    // `function` belongs to the promise whose body threw, so a nested routine is logged under its
    // own name, not the root's.
    LogCallbackException(state != nullptr ? SiteOf(*state, function)
                                          : CallSite{nullptr, "routine", function});
    // The flag makes the final awaiter skip the caller, so an exception in a nested routine ends
    // the whole chain once control is back in `Resume`.
    if (state != nullptr) state->cancelled = true;
}

void RoutineAwaiter::Suspend(RoutineState* state, std::coroutine_handle<> h) {
    if (state == nullptr) {
        Log::Error("A routine waited without being started on a component");
        return;
    }
    state->current = h;
    state->wait = std::move(wait);
    state->wait.suspendedFrame = Time::FrameCount();
}

RoutineAwaiter WaitForSeconds(float seconds) {
    RoutineAwaiter a;
    a.wait.kind = RoutineWait::Kind::GameSeconds;
    // The deadline is fixed when the awaiter is made, not when it is awaited: at game time 2.0 a
    // wait of 0.5 gives 2.5. A negative wait still lasts until the next frame.
    a.wait.until = Time::GameTimeAsDouble() + seconds;
    return a;
}

RoutineAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineAwaiter a;
    a.wait.kind = RoutineWait::Kind::RealSeconds;
    a.wait.until = Time::RealTimeAsDouble() + seconds;
    return a;
}

RoutineAwaiter NextFrame() {
    return RoutineAwaiter{};
}

RoutineAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineAwaiter a;
    a.wait.kind = RoutineWait::Kind::Condition;
    a.wait.condition = std::move(condition);
    return a;
}

RoutineAwaiter WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler scheduler;
    return scheduler;
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->owner = owner;
    // Tells a routine that never had an owner from one whose owner has died; `Tick` retires only
    // the second kind.
    state->owned = owner != nullptr;
    state->root = std::move(routine);
    // Must precede the first resume, as waits find the record through the promise. Nested routines
    // copy the pointer from their caller when awaited.
    state->root.handle_.promise().state = state.get();
    state->current = state->root.handle_;
    // The record lives on the heap, so this reference holds even if the routine starts others and
    // the vector grows.
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    Resume(s);
    return Coroutine{s.id};
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.running = true;
    std::coroutine_handle<> h = state.current;
    {
        // The routine catches its own exceptions; the scope names it around what it calls.
        const CallSite site = SiteOf(state, state.root.handle_.promise().function);
        CallSiteScope scope(site);
        h.resume();
    }
    state.running = false;
    if (state.finished || state.cancelled) Retire(state);
}

void RoutineScheduler::Retire(RoutineState& state) {
    state.cancelled = true;
    // A routine that is running (it stopped itself, or deactivated its own object) is
    // destroyed when it next suspends, never under its own feet.
    if (state.running) return;
    // Destroying the root frame also destroys the `Routine` objects it holds, and with them the
    // frames of nested routines.
    state.root.Reset();
    state.current = {};
    state.wait.condition = nullptr;
}

void RoutineScheduler::Stop(Coroutine coroutine) {
    for (auto& s : routines_)
        if (s->id == coroutine.id && s->root.Valid()) Retire(*s);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& s : routines_)
        if (s->owned && s->root.Valid() && s->owner.Get() == owner) Retire(*s);
}

void RoutineScheduler::StopAllWhere(const std::function<bool(const Component&)>& dying) {
    for (auto& s : routines_)
        if (s->owned && s->root.Valid())
            if (const Component* owner = s->owner.Get(); owner != nullptr && dying(*owner))
                Retire(*s);
    for (auto& c : calls_)
        if (c.owned && !c.cancelled)
            if (const Component* owner = c.owner.Get(); owner != nullptr && dying(*owner))
                c.cancelled = true;
}

// A routine that stopped itself counts as not running at once, although its frame lives until it
// next suspends.
bool RoutineScheduler::IsRunning(Coroutine coroutine) const {
    for (const auto& s : routines_)
        if (s->id == coroutine.id) return s->root.Valid() && !s->cancelled;
    return false;
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
        return s->root.Valid() && !s->cancelled;
    }));
}

bool RoutineScheduler::WaitOver(RoutineState& state) {
    const RoutineWait& w = state.wait;
    // A wait begun in frame 7 is not examined before frame 8, even with a zero duration or a
    // condition that already holds.
    if (Time::FrameCount() <= w.suspendedFrame) return false;
    // The tolerance absorbs the rounding of a fixed step summed over many frames.
    constexpr double tolerance = 1e-6;
    switch (w.kind) {
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return Time::GameTimeAsDouble() + tolerance >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return Time::RealTimeAsDouble() + tolerance >= w.until;
        case RoutineWait::Kind::Condition: {
            if (!w.condition) return true;
            bool over = false;
            CallSite site = SiteOf(state, state.root.handle_.promise().function);
            site.callback = "wait condition of routine";
            // A condition that throws can never say yes: the routine ends there.
            if (SafeCall(site, [&] { over = w.condition(); })) return over;
            Retire(state);
            return false;
        }
    }
    return true;
}

uint64_t RoutineScheduler::Invoke(Component* owner, std::function<void()> call, float delay,
                                  float repeatRate, bool realTime) {
    DelayedCall c;
    c.id = nextId_++;
    c.owner = owner;
    c.ownerKey = owner;
    c.owned = owner != nullptr;
    c.call = std::move(call);
    c.realTime = realTime;
    double now = realTime ? Time::RealTimeAsDouble() : Time::GameTimeAsDouble();
    c.due = now + std::max(0.0f, delay);
    c.repeatRate = repeatRate;
    calls_.push_back(std::move(c));
    return calls_.back().id;
}

void RoutineScheduler::CancelInvokesOf(const Component* owner) {
    for (auto& c : calls_)
        if (c.owned && c.ownerKey == owner) c.cancelled = true;
}

void RoutineScheduler::CancelInvoke(uint64_t id) {
    for (auto& c : calls_)
        if (c.id == id) c.cancelled = true;
}

// Checks the live reference besides the address, since a new component may occupy the address of a
// destroyed one whose call is still listed.
bool RoutineScheduler::IsInvoking(const Component* owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [owner](const DelayedCall& c) {
        return !c.cancelled && c.owned && c.ownerKey == owner && c.owner;
    });
}

void RoutineScheduler::Tick() {
    ++tickDepth_;
    // Routines started during this phase run next frame: they are past `count`.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = routines_[i].get();
        if (!s->root.Valid() || s->running || s->cancelled) continue;
        if (s->owned && !s->owner) {
            Retire(*s);
            continue;
        }
        if (WaitOver(*s)) Resume(*s);
    }
    // Counted after the routines ran, so a zero-delay call they add is handled in this same tick,
    // while calls added by other calls wait for the next one.
    const size_t callCount = calls_.size();
    for (size_t i = 0; i < callCount; ++i) {
        DelayedCall& c = calls_[i];
        if (c.cancelled) continue;
        if (c.owned && !c.owner) {
            c.cancelled = true;
            continue;
        }
        double now = c.realTime ? Time::RealTimeAsDouble() : Time::GameTimeAsDouble();
        if (now + 1e-6 < c.due) continue;
        // Copy before calling: the call may add calls and move the vector.
        std::function<void()> call = c.call;
        const Component* owner = c.owner.Get();
        // The entry is updated before the call because `c` may dangle afterwards. Stepping from
        // `due` rather than `now` avoids drift: 12.0 at rate 0.5 becomes 12.5 even if the time is
        // already 12.1. After a long frame, missed calls follow one per tick.
        if (c.repeatRate > 0)
            c.due += c.repeatRate;
        else
            c.cancelled = true;
        if (call) SafeCall({owner, "delayed call"}, call);
    }
    --tickDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (tickDepth_ > 0) return;
    std::erase_if(routines_, [](const auto& s) { return !s->root.Valid() && !s->running; });
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

// `nextId_` keeps counting, so handles given out earlier do not match routines started later.
void RoutineScheduler::Clear() {
    for (auto& s : routines_) {
        s->cancelled = true;
        if (!s->running) s->root.Reset();
    }
    routines_.clear();
    calls_.clear();
}

}  // namespace engine

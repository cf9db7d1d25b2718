// Resumable routines: C++20 coroutines that a component starts and the engine resumes on the
// main thread, once per frame, after Update. A routine is a member function returning `Routine`
// that waits with `co_await`:
//
//     Routine Door::OpenLater() {
//         co_await WaitForSeconds(0.5f);         // game time; stands still at scale 0
//         co_await WaitForSecondsRealtime(1);    // real time
//         co_await NextFrame();                  // one frame
//         co_await WaitUntil([this] { return ready; });
//         co_await OtherRoutine();               // runs a nested routine to its end
//     }
//
// Starting a routine runs it at once up to its first wait. Every wait suspends until at least
// the next frame's routine phase, so a routine never resumes twice in one frame. A routine
// stops when its component's object is deactivated or destroyed, and on StopCoroutine or
// StopAllCoroutines; a stopped routine is destroyed without being resumed, so the locals of its
// frame are released and nothing after its current wait runs.
// A routine (or its wait condition) that throws is stopped the same way, and the exception is
// logged naming the routine and its component.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
struct RoutineState;

// What a suspended routine waits for. Checked by the scheduler each frame.
struct RoutineWait {
    enum class Kind { Frame, GameSeconds, RealSeconds, Condition };
    Kind kind = Kind::Frame;
    double until = 0;                 // GameSeconds / RealSeconds: resume at or after this time
    std::function<bool()> condition;  // Condition: resume once it returns true
    int64_t suspendedFrame = 0;       // every wait lasts until a later frame
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        // The name of the routine's function, for the log line of an exception: the default
        // argument is evaluated in the coroutine that makes the promise. Wrapped in its own
        // type so that no routine's parameters are ever taken for it.
        struct FunctionName {
            const char* text;
        };
        const char* function;

        explicit promise_type(FunctionName name = FunctionName{__builtin_FUNCTION()}) noexcept
            : function(name.text) {}

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine from another one runs it as part of the caller.
    bool await_ready() const noexcept { return Done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        handle_.promise().continuation = caller;
        handle_.promise().state = caller.promise().state;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine for StopCoroutine. Empty when the routine could not start.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The scheduler's record of one started routine.
struct RoutineState {
    uint64_t id = 0;
    Ref<Component> owner;
    bool owned = false;
    Routine root;
    std::coroutine_handle<> current;  // the innermost suspended frame
    RoutineWait wait;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
};

// Base of the awaitable waits: records the wait on the routine's state.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h.promise().state, h);
    }
    void await_resume() const noexcept {}

protected:
    void Suspend(RoutineState* state, std::coroutine_handle<> h);
};

// Waits `seconds` of game time (scaled by the game-time scale).
RoutineAwaiter WaitForSeconds(float seconds);
// Waits `seconds` of real time.
RoutineAwaiter WaitForSecondsRealtime(float seconds);
// Waits for the next frame.
RoutineAwaiter NextFrame();
// Waits until `condition` returns true; it is first checked on the next frame.
RoutineAwaiter WaitUntil(std::function<bool()> condition);
// Waits while `condition` returns true.
RoutineAwaiter WaitWhile(std::function<bool()> condition);

// Runs routines and delayed calls. One per engine; main thread only.
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    // Starts a routine owned by `owner` (may be null for an engine-owned routine) and runs it
    // to its first wait.
    Coroutine Start(Component* owner, Routine routine);
    void Stop(Coroutine coroutine);
    void StopAllOf(const Component* owner);
    // Stops the routines and cancels the delayed calls of every live owner `dying` is true for,
    // in one pass over them all (a batch of components being destroyed).
    void StopAllWhere(const std::function<bool(const Component&)>& dying);
    bool IsRunning(Coroutine coroutine) const;
    size_t RunningCount() const;

    // Calls `call` after `delay` seconds of game time (real time when `realTime`), then every
    // `repeatRate` seconds when that is above 0. Cancelled when the owner is destroyed.
    uint64_t Invoke(Component* owner, std::function<void()> call, float delay, float repeatRate = 0,
                    bool realTime = false);
    void CancelInvokesOf(const Component* owner);
    void CancelInvoke(uint64_t id);
    bool IsInvoking(const Component* owner) const;

    // The routine phase of a frame: resume routines whose wait ended, then due delayed calls.
    void Tick();
    // Stops everything without resuming it (engine teardown).
    void Clear();

private:
    struct DelayedCall {
        uint64_t id = 0;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        bool owned = false;
        std::function<void()> call;
        double due = 0;
        double repeatRate = 0;
        bool realTime = false;
        bool cancelled = false;
    };

    void Resume(RoutineState& state);
    void Retire(RoutineState& state);
    // Whether the routine's wait has ended; a wait condition that throws ends the routine.
    bool WaitOver(RoutineState& state);
    void Compact();

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> calls_;
    uint64_t nextId_ = 1;
    int tickDepth_ = 0;
};

}  // namespace engine

// The frame loop. One Engine exists at a time: the application makes one with the real clock,
// a test makes one with the fixed-step clock and advances it frame by frame. Backends that the
// core does not know (input, physics, animation, drawing) plug into their phase with SetHook.
// Destroying the Engine destroys every object, routine and tween, so the next one starts clean.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/FrameOrder.h"
#include "engine/time/Clock.h"

namespace engine {

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedStepClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that exists now, or null.
    static Engine* Current();

    // Sets the function run in the Input, Physics, Animation or Render phase.
    void SetHook(FramePhase phase, std::function<void()> hook);
    // The function set for that phase (empty when none is), so another can run it and more.
    std::function<void()> Hook(FramePhase phase) const;

    // Runs one whole frame.
    void RunFrame();
    void RunFrames(int count);
    // Runs frames until at least `seconds` of real (clock) time have passed.
    void RunSeconds(double seconds);

    // Tells every enabled component that the application went to (true) or came back from
    // (false) the background.
    void SetApplicationPaused(bool paused);
    // The last state SetApplicationPaused was told (false at first).
    bool ApplicationPaused() const { return applicationPaused_; }

    Clock& GetClock() { return *clock_; }

private:
    std::unique_ptr<Clock> clock_;
    std::function<void()> input_, physics_, animation_, render_;
    bool applicationPaused_ = false;
};

}  // namespace engine

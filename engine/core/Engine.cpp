/*
 * Drives the program frame by frame: each RunFrame advances time, then runs input, queued calls,
 * physics, game code, animation, destruction and drawing in a fixed order. World, the routine
 * scheduler, tweens, input and time are shared state outside the Engine, so the constructor resets
 * time and scenes, and the destructor empties the rest for the next engine.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FileSyncer.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (current != nullptr) Log::Error("A second Engine was created while one exists");
    // A second engine is reported but still becomes the current one.
    current = this;
    Time::Reset();
    SceneManager::Reset();
}

// Objects go first, while routines, tweens and time still exist for their teardown code. Clearing
// those afterwards also removes whatever that code started.
Engine::~Engine() {
    World& world = World::Get();
    world.SweepDestroyed();
    world.DestroySceneObjects(SceneManager::GetActiveScene());
    world.DestroySceneObjects(SceneManager::SurvivorScene());
    RoutineScheduler::Get().Clear();
    TweenManager::KillAll();
    MainThreadQueue::Clear();
    UiSystem::ForgetLastLayout();
    Input::Reset();
    SceneManager::Reset();
    Time::Reset();
    // An engine that a newer one has replaced as current leaves the newer one's pointer alone.
    if (current == this) current = nullptr;
}

Engine* Engine::Current() {
    return current;
}

void Engine::SetHook(FramePhase phase, std::function<void()> hook) {
    switch (phase) {
        case FramePhase::Input:
            input_ = std::move(hook);
            break;
        case FramePhase::Physics:
            physics_ = std::move(hook);
            break;
        case FramePhase::Animation:
            animation_ = std::move(hook);
            break;
        case FramePhase::Render:
            render_ = std::move(hook);
            break;
        default:
            Log::Error("Only the input, physics, animation and render phases take hooks");
    }
}

std::function<void()> Engine::Hook(FramePhase phase) const {
    switch (phase) {
        case FramePhase::Input:
            return input_;
        case FramePhase::Physics:
            return physics_;
        case FramePhase::Animation:
            return animation_;
        case FramePhase::Render:
            return render_;
        default:
            return {};
    }
}

void Engine::RunFrame() {
    World& world = World::Get();
    Time::BeginFrame(clock_->Advance());
    if (input_) input_();
    // Widgets take this frame's presses before any game code runs, headless or windowed.
    UiSystem::ProcessInput();
    MainThreadQueue::Drain();
    // A hook is optional, and calling an empty std::function throws, hence the test before each
    // one.
    if (physics_) physics_();
    world.RunStart();
    world.RunUpdate();
    RoutineScheduler::Get().Tick();
    TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    world.RunLateUpdate();
    if (animation_) animation_();
    world.SweepDestroyed();
    SceneManager::ProcessLoads();
    // The sweep before the loads removes what game code destroyed this frame; this one removes
    // what the scene loads destroyed, so neither is still there when the frame is drawn.
    world.SweepDestroyed();
    if (render_) render_();
    Input::EndFrame();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void Engine::RunSeconds(double seconds) {
    // The small tolerance absorbs rounding in the summed clock. Ten steps of 0.1 from 0 add up to
    // 0.9999999999999999; for one second the end is 0.999999999, so the loop stops there instead
    // of running an eleventh frame. The loop relies on a clock that advances.
    const double end = Time::RealTimeAsDouble() + seconds - 1e-9;
    while (Time::RealTimeAsDouble() < end) RunFrame();
}

void Engine::SetApplicationPaused(bool paused) {
    applicationPaused_ = paused;
    // Components hear of the pause before the flushes below, so saves they queue in that callback
    // are written too.
    World::Get().RunApplicationPause(paused);
    // Going to the background is the last chance the platform guarantees: write every save
    // still waiting for the writer thread, and make every save durable now rather than at the
    // next batched sync.
    if (paused) {
        FileWriter::Shared().Flush();
        // Comes after the writer's flush, so the files it makes durable already have their last
        // contents.
        FileSyncer::Shared().Flush();
    }
}

}  // namespace engine

// For the benchmarks that draw: an offscreen window of the default portrait size with its
// OpenGL renderer, hooked into an engine's render phase.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"

namespace benchsupport {

struct OffscreenRenderer {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;

    // Opens a 720x1280 offscreen window and its renderer; false, with the benchmark skipped,
    // when there is no offscreen OpenGL context.
    bool Open(benchmark::State& state) {
        engine::Log::SetConsoleEnabled(false);
        engine::WindowOptions options;
        options.offscreen = true;
        options.width = 720;
        options.height = 1280;
        window = engine::Window::Open(options);
        if (window != nullptr) renderer = std::make_unique<engine::GlRenderer>(*window);
        if (renderer == nullptr || !renderer->IsReady()) {
            state.SkipWithError("no offscreen OpenGL context");
            return false;
        }
        return true;
    }
    // Every frame of `engine` is drawn and finished in its render phase.
    void DrawFramesOf(engine::Engine& engine) {
        engine::GlRenderer* r = renderer.get();
        engine.SetHook(engine::FramePhase::Render, [r] {
            r->Render();
            r->Finish();
        });
    }
    int DrawCalls() const {
        return renderer->LastSceneDrawCalls() + renderer->LastOverlayDrawCalls();
    }
};

}  // namespace benchsupport

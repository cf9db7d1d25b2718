// Choosing the window and renderer for a run, the per-frame input and drawing hooks, and the
// frame timing behind the frame statistics.
#include "engine/render/Display.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/TextPanel.h"

namespace engine {
namespace {

// About when the process started: static initialisation runs before main.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

// The live panel's figures change twice a second, slowly enough to be read.
constexpr int64_t PanelRefreshFrames = 30;

}  // namespace

std::unique_ptr<Display> Display::Open(const DisplayOptions& options) {
    auto display = std::unique_ptr<Display>(new Display());
    display->options_ = options;
    if (options.mode == DisplayMode::Headless) {
        if (!options.screenshotPath.empty()) {
            Log::Error("A headless run draws no pictures: no screenshot can be taken");
            return nullptr;
        }
        Screen::SetSize(options.width, options.height);
        display->renderer_ = std::make_unique<NullRenderer>();
    } else {
        WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        w.offscreen = options.mode == DisplayMode::Offscreen;
        display->window_ = Window::Open(w);
        if (display->window_ == nullptr) return nullptr;
        auto gl = std::make_unique<GlRenderer>(*display->window_);
        if (!gl->IsReady()) {
            Log::Error("Could not set up the OpenGL renderer");
            return nullptr;
        }
        display->renderer_ = std::move(gl);
    }
    // The live panel is there in every run that draws (a test can show it offscreen).
    if (options.stats || options.mode != DisplayMode::Headless)
        display->stats_ = std::make_unique<FrameStats>(options.stats);
    if (options.mode != DisplayMode::Headless) {
        Display* d = display.get();
        d->renderer_->SetTopLayer(
            [d](int width, int height, DrawList2D& out) { d->DrawPanel(width, height, out); });
    }
    return display;
}

Display::~Display() {
    if (sceneLoadedToken_ != 0) SceneManager::SceneLoaded().Remove(sceneLoadedToken_);
    // The renderer's GL objects go before the context that holds them.
    renderer_.reset();
    window_.reset();
}

void Display::Attach(Engine& engine) {
    engine.SetHook(FramePhase::Input, [this] { StartFrame(); });
    engine.SetHook(FramePhase::Render, [this] { RenderFrame(); });
    if (sceneLoadedToken_ != 0) SceneManager::SceneLoaded().Remove(sceneLoadedToken_);
    sceneLoadedToken_ = SceneManager::SceneLoaded().Add([this](Scene& scene) {
        sceneLoadedThisFrame_ = true;
        // The objects of the scene before are gone: the memory they held goes back to the
        // system now (every arena, free pages inside the heap too), not at the next frame's
        // allocations, so a run's memory follows the scene it shows.
        malloc_trim(0);
        // The scene's components start in the next frame: that frame shows it as played.
        sceneToReport_ = scene.Name();
        reportAtFrame_ = framesDrawn_ + 2;
    });
}

void Display::StartFrame() {
    frameStart_ = SteadyClock::now();
    frameStarted_ = true;
    if (window_ != nullptr) window_->PumpEvents(options_.deviceInput);
}

void Display::RenderFrame() {
    if (window_ != nullptr && Input::GetKeyDown(KeyCode::F3)) {
        panelShown_ = !panelShown_;
        panelRowsFrame_ = -1;
    }
    const auto renderStart = SteadyClock::now();
    renderer_->Render();
    ++framesDrawn_;
    if (!options_.screenshotPath.empty() && framesDrawn_ == options_.screenshotFrame) {
        std::shared_ptr<Texture> image = renderer_->ReadPixels();
        if (image == nullptr)
            Log::Error("No picture to write: the renderer has drawn no pixels");
        else if (WritePng(*image, options_.screenshotPath)) {
            screenshotWritten_ = true;
            Log::Info("Wrote the picture of frame " + std::to_string(framesDrawn_) + " to " +
                      options_.screenshotPath);
        }
    }
    const auto presentStart = SteadyClock::now();
    renderer_->Present();
    const auto end = SteadyClock::now();
    RecordFrame(std::chrono::duration<double>(presentStart - renderStart).count(),
                std::chrono::duration<double>(end - presentStart).count());
}

void Display::RecordFrame(double renderSeconds, double presentSeconds) {
    const auto end = SteadyClock::now();
    const bool sceneLoad = sceneLoadedThisFrame_;
    sceneLoadedThisFrame_ = false;
    if (options_.stats && !sceneToReport_.empty() && framesDrawn_ == reportAtFrame_) {
        const double ms = std::chrono::duration<double, std::milli>(end - processStart).count();
        char when[64];
        std::snprintf(when, sizeof when, "%.1f", ms);
        Log::Info("Scene '" + sceneToReport_ + "' first drawn in frame " +
                  std::to_string(framesDrawn_) + ", " + when + " ms after start");
        // Read as it happens by whoever measures the start (a benchmark on a pipe).
        std::fflush(stdout);
        sceneToReport_.clear();
    }
    if (stats_ == nullptr || !frameStarted_) return;
    frameStarted_ = false;
    FrameStats::Frame f;
    f.frameSeconds = static_cast<float>(std::chrono::duration<double>(end - frameStart_).count());
    const double drawing = renderSeconds - renderer_->LastOverlayBuildSeconds() + presentSeconds;
    f.gameSeconds = std::max(0.0f, f.frameSeconds - static_cast<float>(drawing));
    f.drawCalls = renderer_->LastDrawCalls();
    f.sceneLoad = sceneLoad;
    stats_->Add(f);
}

void Display::DrawPanel(int width, int height, DrawList2D& out) {
    if (!panelShown_ || stats_ == nullptr) return;
    if (panelRowsFrame_ < 0 || framesDrawn_ - panelRowsFrame_ >= PanelRefreshFrames) {
        panelRows_ = FrameStats::Rows(stats_->Recent());
        panelRowsFrame_ = framesDrawn_;
    }
    AppendTextPanel("Frame statistics of the last frames (F3 hides)", panelRows_, width, height,
                    out);
}

}  // namespace engine

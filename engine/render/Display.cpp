// Choosing the window and renderer for a run, and the per-frame input and drawing hooks.
#include "engine/render/Display.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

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
        return display;
    }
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
    return display;
}

Display::~Display() {
    // The renderer's GL objects go before the context that holds them.
    renderer_.reset();
    window_.reset();
}

void Display::Attach(Engine& engine) {
    if (window_ != nullptr) engine.SetHook(FramePhase::Input, [this] { window_->PumpEvents(); });
    engine.SetHook(FramePhase::Render, [this] { RenderFrame(); });
}

void Display::RenderFrame() {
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
    renderer_->Present();
}

}  // namespace engine

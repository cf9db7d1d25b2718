// What a run shows, chosen once at start: nothing (headless: the null renderer, no window),
// a visible window, or an offscreen window (OpenGL drawing with nothing shown). The display
// plugs the window's event pump into the frame's Input phase and the renderer into its Render
// phase, and can write the image of one chosen frame to a PNG file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Screen.h"

namespace engine {

class Engine;
class Renderer;
class Window;

enum class DisplayMode { Headless, Window, Offscreen };

struct DisplayOptions {
    DisplayMode mode = DisplayMode::Window;
    int width = Screen::DefaultWidth;  // pixels; headless runs lay out for this size too
    int height = Screen::DefaultHeight;
    // Where to write the picture of frame `screenshotFrame` (counted from 1); empty: none.
    // Needs a mode that draws pixels.
    std::string screenshotPath;
    int64_t screenshotFrame = 0;
};

class Display {
public:
    // Null, with the reason logged, when the window or its renderer cannot be set up.
    static std::unique_ptr<Display> Open(const DisplayOptions& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Sets the engine's Input hook (window events) and Render hook (draw, take the picture
    // when its frame comes, show). The display must outlive the engine's frames.
    void Attach(Engine& engine);

    Renderer& GetRenderer() { return *renderer_; }
    Window* GetWindow() { return window_.get(); }
    // Frames drawn so far.
    int64_t FramesDrawn() const { return framesDrawn_; }
    // A picture was asked for and has not been written (its frame did not come, or writing
    // failed); the reason is logged.
    bool ScreenshotMissing() const {
        return !options_.screenshotPath.empty() && !screenshotWritten_;
    }

private:
    Display() = default;
    void RenderFrame();

    DisplayOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    int64_t framesDrawn_ = 0;
    bool screenshotWritten_ = false;
};

}  // namespace engine

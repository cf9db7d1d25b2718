// What a run shows, chosen once at start: nothing (headless: the null renderer, no window),
// a visible window, or an offscreen window (OpenGL drawing with nothing shown). The display
// plugs the window's event pump into the frame's Input phase and the renderer into its Render
// phase, and can write the image of one chosen frame to a PNG file. It also times each frame
// for the frame statistics: kept for the whole run when asked for (--stats), and for the last
// frames whenever it draws, where F3 shows them live in the top-left corner. After each scene
// load the memory the process has freed is returned to the system.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/FrameStats.h"

namespace engine {

class Engine;
struct DrawList2D;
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
    // Keep every frame's times for the run's summary, and log the frame in which each loaded
    // scene is first drawn with its components started ("Scene 'NAME' first drawn in frame N,
    // T ms after start").
    bool stats = false;
    // The window's keys, pointer, touches, focus and size changes reach the game; false for a
    // replay, which feeds the recorded ones (closing the window still quits).
    bool deviceInput = true;
};

class Display {
public:
    // Null, with the reason logged, when the window or its renderer cannot be set up.
    static std::unique_ptr<Display> Open(const DisplayOptions& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Sets the engine's Input hook (frame timing, window events) and Render hook (draw, take
    // the picture when its frame comes, show, record the frame), and follows the engine's scene
    // loads. The display must outlive the engine's frames.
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
    // The frames timed so far: the whole run with DisplayOptions::stats, otherwise the last
    // ones of a run that draws; null for a headless run without stats.
    const FrameStats* Stats() const { return stats_.get(); }
    // The F3 panel is showing.
    bool StatsPanelShown() const { return panelShown_; }

private:
    using SteadyClock = std::chrono::steady_clock;

    Display() = default;
    void StartFrame();
    void RenderFrame();
    void RecordFrame(double renderSeconds, double presentSeconds);
    void DrawPanel(int width, int height, DrawList2D& out);

    DisplayOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    int64_t framesDrawn_ = 0;
    bool screenshotWritten_ = false;

    std::unique_ptr<FrameStats> stats_;
    SteadyClock::time_point frameStart_{};
    bool frameStarted_ = false;
    // The scene built in this frame, and the one whose first started frame comes next.
    int sceneLoadedToken_ = 0;
    bool sceneLoadedThisFrame_ = false;
    std::string sceneToReport_;
    int64_t reportAtFrame_ = 0;
    bool panelShown_ = false;
    std::vector<FrameStats::Row> panelRows_;
    int64_t panelRowsFrame_ = -1;
};

}  // namespace engine

// The game's window: an SDL2 window with an OpenGL 3.3 core context, and the event pump that
// turns the window's events into engine input. Offscreen windows use SDL's offscreen video
// driver: the same context and drawing with nothing shown, for tests, benchmarks and pictures
// taken on machines without a display. One window is open at a time.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Screen.h"

namespace engine {

struct WindowOptions {
    int width = Screen::DefaultWidth;  // pixels
    int height = Screen::DefaultHeight;
    bool offscreen = false;
    std::string title = "schoolday";
};

// The size a visible window of `width` x `height` opens at on a desktop whose usable area (the
// screen without its panels) is `usableWidth` x `usableHeight`: the same where it fits with its
// title bar, else scaled down to fit, keeping its shape (the portrait 720x1280 window on a
// 1080-line screen would open with its bottom buttons off the screen). An unknown usable area
// (zero or less) leaves it as it is.
struct WindowSize {
    int width = 0, height = 0;
    constexpr bool operator==(const WindowSize&) const = default;
};
WindowSize FitOnDesktop(int width, int height, int usableWidth, int usableHeight);

class Window {
public:
    // Opens the window, makes its GL context current and sets the Screen size. Null, with an
    // error logged, when no window or context can be had: a visible window needs a display,
    // and a visible window is never silently replaced by an offscreen one.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event. The left mouse button is finger 0 (with positions in
    // pixels, top-left origin), touch-screen fingers are touches (the first takes finger 0
    // when the mouse is not holding it), keys go to Input by KeyCode and typed text to
    // Input::FeedText; a size change sets the Screen size; closing the window asks the
    // application to quit; losing focus or being minimised pauses the application (through
    // the current Engine) and forgets held input, and coming back resumes it. Without
    // `deviceInput` (a replay feeds recorded input instead) only closing the window is heeded.
    void PumpEvents(bool deviceInput = true);
    // Shows the back buffer.
    void SwapBuffers();
    void MakeCurrent();

    bool Offscreen() const { return offscreen_; }
    int Width() const;  // drawable pixels
    int Height() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool offscreen_ = false;
};

}  // namespace engine

// Opening the offscreen window the pixel tests draw into. Without it a test is skipped with
// the reason, except under CI (the CI variable set), where a missing GL context fails the
// test instead: the machines this project runs on must always have one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/Display.h"
#include "engine/render/Window.h"

namespace rendertest {

inline std::unique_ptr<engine::Window> OpenOffscreenWindow(int width, int height) {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    return engine::Window::Open(options);
}

// The options of a display of that mode and size, the rest left as a run leaves them.
inline engine::DisplayOptions DisplayOf(engine::DisplayMode mode, int width, int height) {
    engine::DisplayOptions options;
    options.mode = mode;
    options.width = width;
    options.height = height;
    return options;
}

inline bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

constexpr const char* NoContextMessage =
    "SDL could not create an offscreen OpenGL 3.3 context (SDL's offscreen video driver with "
    "Mesa's llvmpipe is needed)";

}  // namespace rendertest

// In a test body or fixture SetUp, when the window could not be opened.
#define SKIP_OR_FAIL_WITHOUT_GL()                                          \
    do {                                                                   \
        if (rendertest::UnderCi()) FAIL() << rendertest::NoContextMessage; \
        GTEST_SKIP() << rendertest::NoContextMessage;                      \
    } while (false)

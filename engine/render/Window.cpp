// The SDL2 window, its GL context and the translation of SDL events into engine input.
#include "engine/render/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"

// Built with the leak checker (the asan preset)?
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define SCHOOLDAY_LEAK_CHECKED 1
#endif
#endif

namespace engine {
namespace {

// The OpenGL driver (Mesa, loaded by SDL when the context is made) keeps some allocations for
// the life of the process and is unloaded with SDL's video subsystem, before the leak checker
// runs at exit: its blocks would then come from an unknown library that no suppression rule
// can name. Under the leak checker every library loaded so far therefore stays loaded until
// the process ends, so that the rules of tests/lsan.supp can name the driver's own libraries.
void KeepLibrariesForTheLeakChecker() {
#ifdef SCHOOLDAY_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

KeyCode TranslateKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        default:
            return KeyCode::None;
    }
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Touch-screen fingers and the finger ids they were given.
    std::map<SDL_FingerID, int> fingers;
    bool mouseHoldsFinger0 = false;
    bool focused = true;
    bool minimised = false;
    bool paused = false;
    // The size an offscreen run draws at (its window itself is one pixel).
    std::pair<int, int> offscreenSize{0, 0};

    bool FingerIdUsed(int id) const {
        if (id == 0 && mouseHoldsFinger0) return true;
        for (const auto& [sdlId, fingerId] : fingers)
            if (fingerId == id) return true;
        return false;
    }
    bool TouchHoldsFinger0() const { return FingerIdUsed(0) && !mouseHoldsFinger0; }

    Vector2 MousePixels(int x, int y) const {
        // Window coordinates are points; the drawable may have more pixels (high density).
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const float sx = w > 0 && dw > 0 ? static_cast<float>(dw) / w : 1.0f;
        const float sy = h > 0 && dh > 0 ? static_cast<float>(dh) / h : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }

    void FeedFinger(int id, Vector2 position, bool pressed) {
        // Finger 0 moves the pointer position too, as the mouse does.
        if (id == 0)
            Input::FeedPointer(position, pressed);
        else
            Input::FeedTouch(id, position, pressed);
    }

    void HandleTouch(const SDL_TouchFingerEvent& e) {
        const Vector2 position{e.x * static_cast<float>(Screen::Width()),
                               e.y * static_cast<float>(Screen::Height())};
        auto it = fingers.find(e.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (it != fingers.end()) return;
            int id = 0;
            while (FingerIdUsed(id)) ++id;
            fingers.emplace(e.fingerId, id);
            FeedFinger(id, position, true);
            return;
        }
        if (it == fingers.end()) return;
        const int id = it->second;
        if (e.type == SDL_FINGERUP) {
            fingers.erase(it);
            FeedFinger(id, position, false);
        } else {
            FeedFinger(id, position, true);
        }
    }

    void HandleMouse(const SDL_Event& e) {
        if (TouchHoldsFinger0()) return;
        switch (e.type) {
            case SDL_MOUSEMOTION:
                Input::FeedPointer(MousePixels(e.motion.x, e.motion.y), mouseHoldsFinger0);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) return;
                mouseHoldsFinger0 = e.type == SDL_MOUSEBUTTONDOWN;
                Input::FeedPointer(MousePixels(e.button.x, e.button.y), mouseHoldsFinger0);
                break;
            default:
                break;
        }
    }

    void HandleWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: {
                const Vector2 size = MousePixels(e.data1, e.data2);
                Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised = false;
                break;
            default:
                break;
        }
        const bool shouldPause = !focused || minimised;
        if (shouldPause == paused) return;
        paused = shouldPause;
        if (paused) {
            // Keys and buttons released while away never reach us.
            Input::Reset();
            fingers.clear();
            mouseHoldsFinger0 = false;
        }
        if (Engine* engine = Engine::Current()) engine->SetApplicationPaused(paused);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e.window);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const KeyCode key = TranslateKey(e.key.keysym.sym);
                if (key != KeyCode::None) Input::FeedKey(key, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                Input::FeedText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) HandleMouse(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID) HandleMouse(e);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                HandleTouch(e.tfinger);
                break;
            default:
                break;
        }
    }
};

WindowSize FitOnDesktop(int width, int height, int usableWidth, int usableHeight) {
    // What a window manager's frame takes around the drawable area: a title bar above, a thin
    // border at the sides.
    constexpr int kFrameWidth = 16, kFrameHeight = 48;
    const WindowSize asked{width, height};
    if (width <= 0 || height <= 0 || usableWidth <= kFrameWidth || usableHeight <= kFrameHeight)
        return asked;
    const double scale = std::min({1.0, static_cast<double>(usableWidth - kFrameWidth) / width,
                                   static_cast<double>(usableHeight - kFrameHeight) / height});
    if (scale >= 1.0) return asked;
    return {std::max(1, static_cast<int>(width * scale)),
            std::max(1, static_cast<int>(height * scale))};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    // The offscreen driver must be asked for by name; for a visible window SDL picks the
    // platform's driver (or the one SDL_VIDEODRIVER names).
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches arrive once, as touches; SDL's imitation mouse events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const std::string mode = options.offscreen ? "an offscreen" : "a";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Could not open " + mode + " window: " + SDL_GetError() +
                   (options.offscreen ? std::string()
                                      : ". Without a display, run with --headless (no "
                                        "pictures) or --offscreen (pictures, no window)"));
        return nullptr;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy")) {
        // SDL falls back to these when there is no display: a window nobody can see.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Log::Error("Could not open a window: no display found (SDL video driver '" +
                   std::string(driver) +
                   "'). Run with --headless (no pictures) or --offscreen (pictures, no window), "
                   "or set DISPLAY / WAYLAND_DISPLAY");
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // An offscreen run draws into the renderer's own frame image and never shows the window:
    // its window is one pixel with no back or depth buffer, which would otherwise take two
    // screens' worth of the driver's memory for nothing.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, options.offscreen ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.offscreen ? 0 : 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    auto window = std::unique_ptr<Window>(new Window());
    window->impl_ = std::make_unique<Impl>();
    window->offscreen_ = options.offscreen;
    Impl& impl = *window->impl_;
    const Uint32 flags =
        SDL_WINDOW_OPENGL | (options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    WindowSize size{options.width, options.height};
    if (options.offscreen) {
        impl.offscreenSize = {options.width, options.height};
        size = {1, 1};
    } else if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const WindowSize fitted = FitOnDesktop(size.width, size.height, usable.w, usable.h);
        if (fitted != size)
            Log::Info("The " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                      " window does not fit the desktop's " + std::to_string(usable.w) + "x" +
                      std::to_string(usable.h) + ": it opens at " + std::to_string(fitted.width) +
                      "x" + std::to_string(fitted.height));
        size = fitted;
    }
    impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (impl.window == nullptr) {
        Log::Error("Could not open " + mode + " window: " + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    impl.context = SDL_GL_CreateContext(impl.window);
    if (impl.context == nullptr) {
        Log::Error("Could not create an OpenGL 3.3 core context: " + std::string(SDL_GetError()));
        SDL_DestroyWindow(impl.window);
        impl.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl.window, impl.context);
    KeepLibrariesForTheLeakChecker();
    // The frame loop's clock paces frames; waiting for the display as well would halve the
    // rate whenever a frame runs late.
    SDL_GL_SetSwapInterval(0);
    SDL_StartTextInput();
    Screen::SetSize(window->Width(), window->Height());
    return window;
}

Window::~Window() {
    if (!impl_) return;
    if (impl_->context != nullptr) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window != nullptr) {
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::PumpEvents(bool deviceInput) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        if (deviceInput || e.type == SDL_QUIT) impl_->Handle(e);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

int Window::Width() const {
    if (offscreen_) return impl_->offscreenSize.first;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::Height() const {
    if (offscreen_) return impl_->offscreenSize.second;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

}  // namespace engine

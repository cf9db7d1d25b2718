// Keys, the pointer and touches as the current frame sees them. A backend (the window's event
// pump in the Input phase, or a script in tests and bots before a frame) feeds raw changes; the
// engine calls EndFrame after each frame, so "pressed this frame" means "since the previous
// frame" for every component alike. The mouse acts as finger 0. Positions are in screen pixels with
// the origin at the top-left corner.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,  // also the back key
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Home,
    End,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// The key's name as written in recordings ("W", "LeftShift", "Alpha1", "F3"); "None" for
// KeyCode::None and anything out of range.
std::string_view KeyName(KeyCode key);
// The key of that name (KeyName's inverse), or KeyCode::None for a name no key has.
KeyCode KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Told of every raw change fed to Input, in the order it was fed, whoever fed it (the window's
// event pump, a bot, a script): what a recording of the run keeps. See Input::SetListener.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnKey(KeyCode key, bool pressed) = 0;
    // Finger 0 and the mouse position together (FeedPointer).
    virtual void OnPointer(Vector2 position, bool pressed) = 0;
    virtual void OnTouch(int fingerId, Vector2 position, bool pressed) = 0;
    virtual void OnText(std::string_view utf8) = 0;
    virtual void OnReset() = 0;
};

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Touches that are down, or were lifted this frame, ordered by finger id.
    static int TouchCount();
    static Touch GetTouch(int index);

    // Finger 0 / the left mouse button.
    static bool GetMouseButton();
    static bool GetMouseButtonDown();
    static bool GetMouseButtonUp();
    static Vector2 MousePosition();

    // Text typed since the previous frame, UTF-8.
    static const std::string& InputString();

    // Backend side. EndFrame clears the "this frame" flags and drops lifted touches.
    static void EndFrame();
    static void FeedKey(KeyCode key, bool pressed);
    static void FeedPointer(Vector2 position, bool pressed);
    static void FeedTouch(int fingerId, Vector2 position, bool pressed);
    static void FeedText(std::string_view utf8);
    // Forgets everything held (focus lost, engine teardown).
    static void Reset();
    // The one listener told of every Feed and Reset from now on; null detaches it. The listener
    // must not feed Input itself.
    static void SetListener(InputListener* listener);
};

}  // namespace engine

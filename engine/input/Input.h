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

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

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
};

}  // namespace engine

// The UI system: draws every canvas into the 2D overlay and turns fingers into control events.
//
// Frame use. The application calls UiSystem::Install() once (it registers the overlay provider
// the renderer draws each frame; calling it again changes nothing). The engine calls
// UiSystem::ProcessInput() once a frame in the Input phase, after the backend has fed that
// frame's events: presses, drags, clicks and typing are delivered then, before any Start or
// Update, so every component of the frame sees the same control state (the on-screen touch
// controls included).
//
// Order. Canvases draw in ascending sortingOrder; inside a canvas, parents draw before their
// children and children in sibling order. Hit-testing goes the other way: the last-drawn
// raycast target under a finger is the one it touches. Objects that are not active in the
// hierarchy neither draw nor take touches. Layout is computed from the RectTransforms when it is
// needed: each drawn frame, for a hit test, for a rect asked for, so it is the same headless as
// windowed; headless runs, which draw nothing, lay out only for what the game asks.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiSystem {
public:
    // Registers the overlay provider (Overlay2D::SetProvider). Idempotent.
    static void Install();
    // Delivers this frame's pointer and keyboard input to the UI; once a frame, Input phase.
    static void ProcessInput();
    // Appends the quads of every canvas for a screen of that size, in draw order.
    static void BuildDrawList(int screenWidth, int screenHeight, DrawList2D& out);
    // The raycast target a finger at that screen position (pixels, top-left origin) would
    // touch, or null. During ProcessInput every call hits one layout: the one the screen was
    // last drawn with (a finger touches what it was shown), else one laid out for the whole
    // input phase; graphics destroyed, hidden, disabled or no longer targets since are passed
    // over. Any other time it lays the UI out as it stands.
    static Graphic* RaycastAt(Vector2 screenPosition);
    // Drops the layout kept for the next input phase (the engine goes away).
    static void ForgetLastLayout();
};

// Queries for game code that must ignore world taps made on widgets.
class UI {
public:
    // A raycast target (a button, a panel, a fader) is under that screen position.
    static bool IsPointerOverUI(Vector2 screenPosition);
    // The finger is down and went down on a raycast target (a stick drag that leaves the stick
    // still counts).
    static bool IsPointerOverUI(int fingerId);
};

}  // namespace engine

// The layout step shared by drawing, hit-testing and RectTransform's rect queries: how a UI
// element's rect follows from its parent's. A node holds an element's layout rect (in its
// parent's layout units) and the scale-and-offset map from those units to canvas units, which
// gathers the Transform scales of the element and its parents. Scroll views place their
// content here. Used by the UI system; game code reads RectTransform::CanvasRect/ScreenRect.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class Canvas;
class RectTransform;

struct UiNode {
    Rect layoutRect;       // in the parent's layout units, y up
    Vector2 offset{0, 0};  // canvas = offset + scale * layout
    Vector2 scale{1, 1};
    Rect canvasRect;  // layoutRect mapped to canvas units
};

class UiLayout {
public:
    // The node of a root canvas: the whole screen.
    static UiNode RootNode(const Canvas& canvas, int screenWidth, int screenHeight);
    // The node of `go` (with its RectTransform, or null to fill the parent) under `parent`.
    static UiNode ChildNode(const GameObject& go, const RectTransform* rect, const UiNode& parent,
                            int screenWidth, int screenHeight);
    // The node of any object under a canvas, by walking down from its root canvas; false when
    // it is under none. `canvasOut` receives that canvas.
    static bool NodeOf(const GameObject& go, int screenWidth, int screenHeight, UiNode& out,
                       Canvas** canvasOut = nullptr);
    // The outermost enabled canvas at or above `go`.
    static Canvas* RootCanvasOf(const GameObject& go);
    // Canvas units (y up) to screen pixels (top-left origin).
    static Rect ToPixels(const Rect& canvasRect, float scaleFactor, int screenHeight);
};

}  // namespace engine

// The layout rectangle of a UI element, relative to its parent's rectangle, in canvas units.
//
// Conventions, as usual for anchored UI layout: anchors and pivot are fractions 0..1 of the
// parent's rect with (0, 0) its bottom-left corner and y pointing up; `anchoredPosition` moves
// the pivot away from the anchor reference point (y up too); `sizeDelta` is the size beyond the
// anchors' span (the whole size when both anchors are the same point). Output rects on screen
// are in pixels with the origin at the top-left, as DrawList2D wants.
//
// The element's Transform adds to this: its local position (x, y) offsets the element in canvas
// units after anchoring (so position tweens move UI), and its local scale (x, y) scales the
// element and its children about the pivot (so dialogs can pop in). Rotation is ignored.
// An object under a canvas without a RectTransform fills its parent's rect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    RectTransform() { MarkKind(UiKind::RectTransform); }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rect these values give inside `parentRect` (both in the parent's layout units, y up),
    // before the Transform's offset and scale.
    Rect RectIn(const Rect& parentRect) const;

    // Where the element is now, in its root canvas's units (y up, origin bottom-left of the
    // screen), with every parent's offset and scale applied. Zero when not under a canvas.
    Rect CanvasRect() const;
    // The same in screen pixels, top-left origin, for the current Screen size.
    Rect ScreenRect() const;
    // The canvas this element is drawn by (the outermost enabled one above it), or null.
    Canvas* RootCanvas() const;

    // Fills the parent's rect: anchors at the corners, no size delta or offset.
    void FillParent();
    // Anchors both corners at `anchor` (with the same pivot), then places the pivot `position`
    // away from it with the given size.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
};

}  // namespace engine

// Anchored rect arithmetic and the rect queries game code makes.
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Turns anchors, pivot and size into a rect by finding the span between the anchors, then the
// pivot point within it, then the edges around that point. The canvas and screen queries take
// their result from UiLayout at the current Screen size.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const float minX = parentRect.x + anchorMin.x * parentRect.width;
    const float maxX = parentRect.x + anchorMax.x * parentRect.width;
    const float minY = parentRect.y + anchorMin.y * parentRect.height;
    const float maxY = parentRect.y + anchorMax.y * parentRect.height;
    const float width = maxX - minX + sizeDelta.x;
    const float height = maxY - minY + sizeDelta.y;
    // In a parent 200 wide at x 0, anchors 0 and 1, pivot 0.5 and a size delta of -20 give width
    // 180, pivot 100 and left edge 10.
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
}

Rect RectTransform::CanvasRect() const {
    UiNode node;
    if (!UiLayout::NodeOf(GetGameObject(), Screen::Width(), Screen::Height(), node)) return {};
    return node.canvasRect;
}

Rect RectTransform::ScreenRect() const {
    UiNode node;
    Canvas* canvas = nullptr;
    const int w = Screen::Width(), h = Screen::Height();
    if (!UiLayout::NodeOf(GetGameObject(), w, h, node, &canvas)) return {};
    // The height is needed to turn y over, from counting up to counting down.
    return UiLayout::ToPixels(node.canvasRect, canvas->ScaleFactor(w, h), h);
}

Canvas* RectTransform::RootCanvas() const {
    return UiLayout::RootCanvasOf(GetGameObject());
}

void RectTransform::FillParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    // Equal anchors span nothing, so `size` becomes the whole size.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace engine

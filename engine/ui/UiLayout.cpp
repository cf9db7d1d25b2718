// The layout step: from a parent's node to a child's, scroll-view content placement included.
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// Computes where UI elements lie by stepping from a root canvas down to the element. ChildNode
// resolves an element's rect within its parent's, Place combines the scales around the pivot, and
// the function here maps the result to canvas units. Scroll content is placed twice: first by its
// own rect, then shifted against its viewport, whose node comes from a fresh NodeOf walk. Nothing
// is cached, so a result reflects the transforms and enabled scroll rects at the time of the call.
void MapRect(UiNode& node) {
    const Rect& r = node.layoutRect;
    Rect c{node.offset.x + node.scale.x * r.x, node.offset.y + node.scale.y * r.y,
           node.scale.x * r.width, node.scale.y * r.height};
    // A mirroring scale places the rect mirrored; the picture itself is not flipped.
    if (c.width < 0) {
        // An x of 100 with a width of -40 becomes 60 with a width of 40, so clipping and hit tests
        // get sides that are not negative. The node's scale keeps its sign.
        c.x += c.width;
        c.width = -c.width;
    }
    if (c.height < 0) {
        c.y += c.height;
        c.height = -c.height;
    }
    node.canvasRect = c;
}

// Scales around the pivot, which must stay put: canvas = parent.offset + parent.scale * (pivot +
// ls * (x - pivot)), split into scale and offset. Under an identity parent, a rect at x 100, 200
// wide, with pivot 0.5 and scale 0.5 gets offset 100 and lands at 150, 100 wide, still centred on
// 200.
UiNode Place(const GameObject& go, const Rect& rect, Vector2 pivot, const UiNode& parent) {
    UiNode node;
    node.layoutRect = rect;
    const Vector3 ls = go.GetTransform().LocalScale();
    const Vector2 pivotPoint{rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height};
    node.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    node.offset = {parent.offset.x + parent.scale.x * (pivotPoint.x - ls.x * pivotPoint.x),
                   parent.offset.y + parent.scale.y * (pivotPoint.y - ls.y * pivotPoint.y)};
    MapRect(node);
    return node;
}

// The enabled scroll rect whose content `go` is, if its viewport is not inside that content.
ScrollRect* ContentOwner(const GameObject& go) {
    for (const Ref<ScrollRect>& ref : ScrollRect::Enabled()) {
        ScrollRect* sr = ref.Get();
        if (sr == nullptr || !sr->content || &sr->content->GetGameObject() != &go) continue;
        // A viewport that is the content or lies inside it is refused: finding its node would walk
        // back through ChildNode for this same content and recurse.
        GameObject* viewport = sr->ViewportObject();
        if (viewport == nullptr || viewport == &go ||
            viewport->GetTransform().IsChildOf(&go.GetTransform()))
            continue;
        return sr;
    }
    return nullptr;
}

}  // namespace

UiNode UiLayout::RootNode(const Canvas& canvas, int screenWidth, int screenHeight) {
    UiNode node;
    const Vector2 size = canvas.Size(screenWidth, screenHeight);
    node.layoutRect = {0, 0, size.x, size.y};
    // Offset 0 and scale 1 make layout and canvas units the same at the root, so no mapping is
    // needed.
    node.canvasRect = node.layoutRect;
    return node;
}

UiNode UiLayout::ChildNode(const GameObject& go, const RectTransform* rect, const UiNode& parent,
                           int screenWidth, int screenHeight) {
    Rect r = parent.layoutRect;
    Vector2 pivot{0.5f, 0.5f};
    if (rect != nullptr) {
        r = rect->RectIn(parent.layoutRect);
        const Vector3 lp = go.GetTransform().LocalPosition();
        r.x += lp.x;
        r.y += lp.y;
        pivot = rect->pivot;
    }
    UiNode node = Place(go, r, pivot, parent);

    ScrollRect* owner = ContentOwner(go);
    if (owner == nullptr) return node;
    UiNode viewport;
    // If the viewport is under no enabled canvas, the content stays where its own rect puts it.
    if (!NodeOf(*owner->ViewportObject(), screenWidth, screenHeight, viewport)) return node;
    const Rect& v = viewport.canvasRect;
    const Rect& c = node.canvasRect;
    // The normalised position within the range, then the elastic overshoot past an end.
    // Content that fits sits at its pivot's share of the free space (pivot 0: left or bottom).
    const Vector2 overshoot = owner->Overshoot();
    const Vector2 pivotShare = rect != nullptr ? rect->pivot : Vector2{0, 1};
    if (owner->horizontal && parent.scale.x != 0) {
        const float p = Mathf::Clamp01(owner->horizontalNormalizedPosition);
        // With a viewport at 0, 600 wide, and content 1200 wide, p 0 gives 0, p 0.5 gives -300 and
        // p 1 gives -600, where the right edges meet.
        const float desired = c.width > v.width ? v.x - p * (c.width - v.width) - overshoot.x
                                                : v.x + (v.width - c.width) * pivotShare.x;
        // The gap is in canvas units but r is in the parent's, hence the division, which the check
        // above keeps from being by zero. The element's own scale plays no part: moving r moves
        // its pivot too.
        r.x += (desired - c.x) / parent.scale.x;
    }
    if (owner->vertical && parent.scale.y != 0) {
        const float p = Mathf::Clamp01(owner->verticalNormalizedPosition);
        // Here p 1 is the top: with a viewport at 0, 400 high, and content 1000 high, p 1 gives
        // -600 (tops aligned) and p 0 gives 0 (bottoms aligned).
        const float desired =
            c.height > v.height
                ? v.y + v.height - c.height + (1.0f - p) * (c.height - v.height) - overshoot.y
                : v.y + (v.height - c.height) * pivotShare.y;
        r.y += (desired - c.y) / parent.scale.y;
    }
    // Placed anew because the offset depends on the pivot point, which moved with r; the children
    // then follow the scroll through this node.
    return Place(go, r, pivot, parent);
}

// Climbs to the very top instead of stopping at the first match, so an enabled outer canvas wins
// over a nested one, and a disabled one is passed over.
Canvas* UiLayout::RootCanvasOf(const GameObject& go) {
    Canvas* root = nullptr;
    for (const Transform* t = &go.GetTransform(); t != nullptr; t = t->Parent()) {
        Canvas* c = t->GetGameObject().GetComponent<Canvas>();
        if (c != nullptr && c->IsActiveAndEnabled()) root = c;
    }
    return root;
}

bool UiLayout::NodeOf(const GameObject& go, int screenWidth, int screenHeight, UiNode& out,
                      Canvas** canvasOut) {
    Canvas* canvas = RootCanvasOf(go);
    if (canvas == nullptr) return false;
    std::vector<const GameObject*> chain;
    // Ends without a null check because the canvas was found on this same path. For the canvas's
    // own object the chain is empty and the result is the root node.
    for (const Transform* t = &go.GetTransform(); t != &canvas->GetTransform(); t = t->Parent())
        chain.push_back(&t->GetGameObject());
    UiNode node = RootNode(*canvas, screenWidth, screenHeight);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        node =
            ChildNode(**it, (*it)->GetComponent<RectTransform>(), node, screenWidth, screenHeight);
    out = node;
    if (canvasOut != nullptr) *canvasOut = canvas;
    return true;
}

// The y axis flips, so the pixel top comes from the rect's upper edge: y 100, height 50, factor 2
// on a 1000 pixel high screen gives 1000 - 300 = 700.
Rect UiLayout::ToPixels(const Rect& canvasRect, float scaleFactor, int screenHeight) {
    return {canvasRect.x * scaleFactor,
            static_cast<float>(screenHeight) - (canvasRect.y + canvasRect.height) * scaleFactor,
            canvasRect.width * scaleFactor, canvasRect.height * scaleFactor};
}

}  // namespace engine

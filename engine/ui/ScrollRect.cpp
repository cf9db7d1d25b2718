// Scroll views: the registry the layout reads and dragging the content.
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

std::vector<Ref<ScrollRect>>& Registry() {
    static std::vector<Ref<ScrollRect>> scrollRects;
    return scrollRects;
}

}  // namespace

GameObject* ScrollRect::ViewportObject() const {
    if (RectTransform* v = viewport.Get()) return &v->GetGameObject();
    return &GetGameObject();
}

const std::vector<Ref<ScrollRect>>& ScrollRect::Enabled() {
    return Registry();
}

void ScrollRect::OnEnable() {
    Registry().push_back(this);
}

void ScrollRect::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<ScrollRect>& s) { return !s || s.Get() == this; });
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* contentRect = content.Get();
    if (contentRect == nullptr) return;
    const int w = Screen::Width(), h = Screen::Height();
    UiNode contentNode, viewportNode;
    Canvas* canvas = nullptr;
    if (!UiLayout::NodeOf(contentRect->GetGameObject(), w, h, contentNode, &canvas) ||
        !UiLayout::NodeOf(*ViewportObject(), w, h, viewportNode))
        return;
    const float k = canvas->ScaleFactor(w, h);
    const Rect& c = contentNode.canvasRect;
    const Rect& v = viewportNode.canvasRect;
    const Vector2 before{horizontalNormalizedPosition, verticalNormalizedPosition};
    if (horizontal && c.width > v.width)
        horizontalNormalizedPosition =
            Mathf::Clamp01(horizontalNormalizedPosition - e.delta.x / k / (c.width - v.width));
    // Screen y grows downwards, canvas y upwards: a finger moving up shows lower content.
    if (vertical && c.height > v.height)
        verticalNormalizedPosition =
            Mathf::Clamp01(verticalNormalizedPosition + e.delta.y / k / (c.height - v.height));
    const Vector2 after{horizontalNormalizedPosition, verticalNormalizedPosition};
    if (!(after == before)) onValueChanged.Invoke(after);
}

}  // namespace engine

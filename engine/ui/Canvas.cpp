// The registry of enabled canvases, their draw order and the canvas scaler's formula.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Canvases add themselves to one shared list when enabled and leave it when disabled. The
// draw-order query reads that list, keeps the active canvases with no enabled canvas above them,
// and returns a freshly sorted vector. Canvas size is derived, not stored: screen pixels divided
// by the scale that the scaler on the same object computes.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

uint64_t NextCreationIndex() {
    static uint64_t next = 0;
    return next++;
}

}  // namespace

Canvas::Canvas() : creationIndex_(NextCreationIndex()) {}

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFor(screenWidth, screenHeight);
}

Vector2 Canvas::Size(int screenWidth, int screenHeight) const {
    const float k = ScaleFactor(screenWidth, screenHeight);
    return {static_cast<float>(screenWidth) / k, static_cast<float>(screenHeight) / k};
}

bool Canvas::IsRootCanvas() const {
    // The walk starts at the parent, so a canvas never counts itself. Disabled canvases above are
    // skipped, so a nested canvas becomes a root while its outer one is off.
    for (Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        const Canvas* above = t->GetGameObject().GetComponent<Canvas>();
        if (above != nullptr && above->IsActiveAndEnabled()) return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Ref<Canvas>>& all = Registry();
    // References to destroyed canvases go first, because the loop below dereferences each one
    // without a null check.
    std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    roots.reserve(all.size());
    for (const Ref<Canvas>& ref : all) {
        Canvas* c = ref.Get();
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    }
    // std::sort is not stable and the registry is in enabling order, so equal sorting orders need
    // the creation index. Without it, switching a canvas off and on could change what it covers.
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex_ < b->creationIndex_;
    });
    return roots;
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    // The floor keeps Size from dividing by zero or a negative scale.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
        screenHeight <= 0)
        return 1.0f;
    const float logWidth = std::log(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log(static_cast<float>(screenHeight) / referenceResolution.y);
    // Example: a 1440x1280 screen against 720x1280 gives logs of 0.693 and 0. A match of 0 yields
    // 2, 1 yields 1, and 0.5 yields about 1.414, the geometric mean.
    return std::exp(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

}  // namespace engine

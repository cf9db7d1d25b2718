// Scroll views: the registry the layout reads, dragging the content with its elastic ends, and
// coasting and springing back after the finger lifts.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Below these the coasting stops and a spring-back ends at the end itself.
constexpr float kRestSpeed = 1.0f;      // canvas units per second
constexpr float kRestDistance = 0.05f;  // canvas units
// How hard the content resists being pulled past an end: a pull of one viewport moves it
// about a third of one, and no pull moves it a whole viewport.
constexpr float kResistance = 0.55f;

std::vector<Ref<ScrollRect>>& Registry() {
    static std::vector<Ref<ScrollRect>> scrollRects;
    return scrollRects;
}

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content pulled `pull` past an end shows past it, in a viewport of `view`.
float Resisted(float pull, float view) {
    return (1.0f - 1.0f / (std::fabs(pull) * kResistance / view + 1.0f)) * view *
           (pull < 0 ? -1.0f : 1.0f);
}

// The pull that shows content `shown` past an end (the inverse of Resisted).
float Unresisted(float shown, float view) {
    const float part = std::min(std::fabs(shown) / view, 0.999f);
    return (1.0f / (1.0f - part) - 1.0f) * view / kResistance * (shown < 0 ? -1.0f : 1.0f);
}

// The offset a finger's `pull` gives on an axis with that range and viewport size.
float Resist(float pull, float range, float view) {
    if (pull < 0) return Resisted(pull, view);
    if (pull > range) return range + Resisted(pull - range, view);
    return pull;
}

float Unresist(float shown, float range, float view) {
    if (shown < 0) return Unresisted(shown, view);
    if (shown > range) return range + Unresisted(shown - range, view);
    return shown;
}

// A critically damped spring from `current` to `target` taking about `smoothTime` seconds,
// carrying `speed` from step to step; it never passes the target.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    const float omega = 2.0f / std::max(smoothTime, 0.0001f);
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0) == (output > target)) {
        output = target;
        speed = 0;
    }
    return output;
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
    // A list shown again comes back at rest.
    dragging_ = false;
    velocity = {0, 0};
    overshoot_ = {0, 0};
    samples_.clear();
}

void ScrollRect::StopMovement() {
    velocity = {0, 0};
    overshoot_ = {0, 0};
    dragging_ = false;
    samples_.clear();
}

bool ScrollRect::Extents(Vector2& range, Vector2& view, float* scale) const {
    RectTransform* contentRect = content.Get();
    if (contentRect == nullptr) return false;
    const int w = Screen::Width(), h = Screen::Height();
    UiNode contentNode, viewportNode;
    Canvas* canvas = nullptr;
    if (!UiLayout::NodeOf(contentRect->GetGameObject(), w, h, contentNode, &canvas) ||
        !UiLayout::NodeOf(*ViewportObject(), w, h, viewportNode))
        return false;
    const Rect& c = contentNode.canvasRect;
    const Rect& v = viewportNode.canvasRect;
    range = {std::max(c.width - v.width, 0.0f), std::max(c.height - v.height, 0.0f)};
    view = {std::max(v.width, 1.0f), std::max(v.height, 1.0f)};
    if (scale != nullptr) *scale = canvas->ScaleFactor(w, h);
    return true;
}

Vector2 ScrollRect::Offset(Vector2 range) const {
    return {Mathf::Clamp01(horizontalNormalizedPosition) * range.x + overshoot_.x,
            Mathf::Clamp01(verticalNormalizedPosition) * range.y + overshoot_.y};
}

void ScrollRect::SetOffset(Vector2 offset, Vector2 range) {
    const Vector2 before{horizontalNormalizedPosition, verticalNormalizedPosition};
    const Vector2 overBefore = overshoot_;
    float* positions[2] = {&horizontalNormalizedPosition, &verticalNormalizedPosition};
    for (int axis = 0; axis < 2; ++axis) {
        const float r = Axis(range, axis);
        if (!Scrolls(axis) || r <= 0) {
            Axis(overshoot_, axis) = 0;
            continue;
        }
        const float u = Axis(offset, axis);
        *positions[axis] = Mathf::Clamp01(u / r);
        Axis(overshoot_, axis) = u - Mathf::Clamp(u, 0.0f, r);
    }
    const Vector2 after{horizontalNormalizedPosition, verticalNormalizedPosition};
    if (!(after == before) || !(overshoot_ == overBefore)) onValueChanged.Invoke(after);
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    velocity = {0, 0};
    samples_.clear();
    Vector2 range, view;
    dragging_ = Extents(range, view);
    if (!dragging_) return;
    shownOffset_ = Offset(range);
    for (int axis = 0; axis < 2; ++axis)
        Axis(dragOffset_, axis) =
            Unresist(Axis(shownOffset_, axis), Axis(range, axis), Axis(view, axis));
    // Where the content stood the frame before the drag began, for the throw's speed.
    samples_.push_back({Time::RealTimeAsDouble() - Time::UnscaledDeltaTime(), shownOffset_});
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_) OnBeginDrag(e);
    Vector2 range, view;
    float k = 1;
    if (!dragging_ || !Extents(range, view, &k)) return;
    const Vector2 now = Offset(range);
    // A position set by code during the drag: the finger goes on from there.
    if (!(now == shownOffset_))
        for (int axis = 0; axis < 2; ++axis)
            Axis(dragOffset_, axis) =
                Unresist(Axis(now, axis), Axis(range, axis), Axis(view, axis));
    // Screen y grows downwards, canvas y upwards: a finger moving up shows lower content; a
    // finger moving left shows content further right.
    const Vector2 moved{-e.delta.x / k, e.delta.y / k};
    Vector2 shown = now;
    for (int axis = 0; axis < 2; ++axis) {
        const float r = Axis(range, axis);
        if (!Scrolls(axis) || r <= 0) continue;
        float& pull = Axis(dragOffset_, axis);
        pull += Axis(moved, axis);
        if (movementType == MovementType::Clamped) pull = Mathf::Clamp(pull, 0.0f, r);
        Axis(shown, axis) = Resist(pull, r, Axis(view, axis));
    }
    SetOffset(shown, range);
    shownOffset_ = Offset(range);

    const double time = Time::RealTimeAsDouble();
    samples_.push_back({time, shownOffset_});
    DropSamplesBefore(time - kThrowWindow);
}

void ScrollRect::DropSamplesBefore(double windowStart) {
    // Keeps the last sample at or before the window's start: where the content stood then. A
    // sample less than a tenth of a millisecond after it counts as at it, so frames of a fixed
    // step that end exactly on the window's start are not split by rounding.
    while (samples_.size() >= 2 && samples_[1].time <= windowStart + 1e-4)
        samples_.erase(samples_.begin());
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    if (!dragging_) return;
    dragging_ = false;
    velocity = {0, 0};
    if (!inertia || samples_.empty()) return;
    // The speed over the last kThrowWindow seconds, or over the whole drag when it was
    // shorter: a finger that rested that long before lifting throws nothing.
    const double time = Time::RealTimeAsDouble();
    DropSamplesBefore(time - kThrowWindow);
    const Sample& start = samples_.front();
    const double span = start.time <= time - kThrowWindow + 1e-4 ? kThrowWindow : time - start.time;
    if (span > 1e-6) velocity = (shownOffset_ - start.offset) * static_cast<float>(1.0 / span);
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    samples_.clear();
}

void ScrollRect::LateUpdate() {
    if (dragging_) return;
    if (velocity == Vector2{0, 0} && overshoot_ == Vector2{0, 0}) return;
    const float dt = Time::UnscaledDeltaTime();
    Vector2 range, view;
    if (dt <= 0 || !Extents(range, view)) return;
    Vector2 offset = Offset(range);
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = Axis(velocity, axis);
        const float r = Axis(range, axis);
        if (!Scrolls(axis) || r <= 0) {
            speed = 0;
            continue;
        }
        float& u = Axis(offset, axis);
        const float over = u - Mathf::Clamp(u, 0.0f, r);
        if (movementType == MovementType::Elastic && over != 0) {
            // Past an end: back to it, the throw's speed carried into the spring.
            const float end = over < 0 ? 0.0f : r;
            u = SmoothDamp(u, end, speed, elasticity, dt);
            if (std::fabs(u - end) < kRestDistance) {
                u = end;
                speed = 0;
            }
        } else if (inertia) {
            speed *= std::pow(Mathf::Clamp01(decelerationRate), dt);
            if (std::fabs(speed) < kRestSpeed) speed = 0;
            u += speed * dt;
        } else {
            speed = 0;
        }
        if (movementType == MovementType::Clamped && (u < 0 || u > r)) {
            u = Mathf::Clamp(u, 0.0f, r);
            speed = 0;
        }
    }
    SetOffset(offset, range);
}

}  // namespace engine

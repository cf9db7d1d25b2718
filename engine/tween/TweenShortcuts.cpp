// The ready-made tweens of transforms and UI elements. Each driver holds its element through a
// weak reference and reads or writes it only while it exists, so a tween nested in a sequence
// whose element was destroyed simply stops showing anything while the sequence plays on.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TextReveal.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

using detail::TweenDriver;
using detail::TweenSample;

// A property read and written through two plain functions of its owner.
template <class Owner, class T>
class PropertyDriver final : public TweenDriver {
public:
    using Getter = T (*)(const Owner&);
    using Setter = void (*)(Owner&, const T&);
    PropertyDriver(Owner* owner, T end, Getter get, Setter set)
        : owner_(owner), end_(end), get_(get), set_(set) {}
    // If the owner is already gone, the start keeps its default value; Apply makes the same check,
    // so that value is never written.
    void Capture() override {
        if (Owner* o = owner_.Get()) start_ = get_(*o);
    }
    // Progress is passed on unclamped, so an overshooting ease can produce values beyond the end;
    // a property with a fixed range has to clamp in its setter, as FillTo does.
    void Apply(const TweenSample& s) override {
        if (Owner* o = owner_.Get()) set_(*o, detail::Interpolate(start_, end_, s.eased));
    }

private:
    Ref<Owner> owner_;
    T start_{};
    T end_;
    Getter get_;
    Setter set_;
};

// Records the target on the tween as well as in the driver: the driver's reference is for reading
// and writing, while the record's is what Kill and IsTweening match. Callers reject a null target
// before they get here.
Tween Attach(std::unique_ptr<TweenDriver> driver, Object* target, float duration) {
    detail::TweenCore& core = detail::Create(std::move(driver), duration);
    core.target = target;
    core.hasTarget = true;
    return core.Handle();
}

template <class Owner, class T>
Tween MakeProperty(const char* name, Owner* owner, T end, float duration,
                   typename PropertyDriver<Owner, T>::Getter get,
                   typename PropertyDriver<Owner, T>::Setter set) {
    // The null check for the shortcuts built on a property. `name` is used just for this message,
    // and the empty handle lets a caller go on chaining without a tween behind it.
    if (owner == nullptr) {
        Log::Error(std::string(name) + " was given no target; no tween was created");
        return {};
    }
    return Attach(std::make_unique<PropertyDriver<Owner, T>>(owner, end, get, set), owner,
                  duration);
}

class JumpDriver final : public TweenDriver {
public:
    // At least one jump is enforced; with 0 the hop phase would stay at 0 and the object would
    // slide along the line without rising. `local` decides whether both the start and `end` are
    // parent-space or world positions.
    JumpDriver(Transform* t, Vector3 end, float height, int jumps, bool local)
        : transform_(t), end_(end), height_(height), jumps_(std::max(1, jumps)), local_(local) {}
    void Capture() override {
        if (Transform* t = transform_.Get()) start_ = local_ ? t->LocalPosition() : t->Position();
    }
    void Apply(const TweenSample& s) override {
        Transform* t = transform_.Get();
        if (t == nullptr) return;
        Vector3 p = Vector3::LerpUnclamped(start_, end_, s.eased);
        // Each hop is a parabola over its share of the time, peaking at its middle.
        const float u = s.linear * static_cast<float>(jumps_);
        // The phase within the current hop, from 0 up to 1. With 2 jumps, linear progress 0.25
        // gives u = 0.5 and the top of the first hop; 0.5 gives u = 1 and f = 0, the landing
        // between hops; 1 gives f = 0 again, so the last hop ends on the line.
        const float f = u - std::floor(u);
        // 4f(1 - f) is 0 at both ends of a hop and 1 at f = 0.5; at f = 0.25 the object is at 0.75
        // of the height. The offset is added to y in whichever space the position is in.
        p.y += height_ * 4.0f * f * (1.0f - f);
        if (local_)
            t->SetLocalPosition(p);
        else
            t->SetPosition(p);
    }

private:
    Ref<Transform> transform_;
    Vector3 start_, end_;
    float height_;
    int jumps_;
    bool local_;
};

class LookAtDriver final : public TweenDriver {
public:
    LookAtDriver(Transform* t, Vector3 point, Vector3 up) : transform_(t), point_(point), up_(up) {}
    // Both orientations are fixed here, so moving the object during the tween does not change
    // where it ends up facing.
    void Capture() override {
        Transform* t = transform_.Get();
        if (t == nullptr) return;
        start_ = t->Rotation();
        const Vector3 direction = point_ - t->Position();
        // Closer than about 0.00001 units to the point there is no usable direction, so the end
        // equals the start and the object keeps its rotation.
        end_ =
            direction.SqrMagnitude() > 1e-10f ? Quaternion::LookRotation(direction, up_) : start_;
    }
    void Apply(const TweenSample& s) override {
        if (Transform* t = transform_.Get())
            t->SetRotation(Quaternion::SlerpUnclamped(start_, end_, s.eased));
    }

private:
    Ref<Transform> transform_;
    Vector3 point_, up_;
    Quaternion start_, end_;
};

class PathDriver final : public TweenDriver {
public:
    PathDriver(Transform* t, std::vector<Vector3> waypoints, PathOptions options)
        : transform_(t), waypoints_(std::move(waypoints)), options_(options) {}
    // Puts the current position in front of the waypoints, so 3 waypoints make 4 points and 3
    // segments. The waypoints are copied rather than moved, so a later Capture can build the path
    // again from a new position.
    void Capture() override {
        Transform* t = transform_.Get();
        if (t == nullptr) return;
        std::vector<Vector3> points;
        points.reserve(waypoints_.size() + 1);
        points.push_back(t->Position());
        points.insert(points.end(), waypoints_.begin(), waypoints_.end());
        path_ = TweenPath(std::move(points), options_.type, options_.resolution);
    }
    void Apply(const TweenSample& s) override {
        Transform* t = transform_.Get();
        if (t == nullptr) return;
        // PointAt clamps for itself, but the look-ahead below needs the clamped value too. With
        // eased progress -0.05 and lookAhead 0.1, the object stands at 0 and must look at 0.1, not
        // 0.05.
        const float f = Mathf::Clamp01(s.eased);
        const Vector3 position = path_.PointAt(f);
        t->SetPosition(position);
        if (options_.lookAhead <= 0) return;
        // The result may leave 0..1, and PointAt then clamps it: at 0.95 with lookAhead 0.1 the
        // object faces the end point, and on the way back at 0.05 it faces the start.
        const float ahead = s.travellingBack ? f - options_.lookAhead : f + options_.lookAhead;
        const Vector3 direction = path_.PointAt(ahead) - position;
        // At the very end there is nothing ahead: the object keeps its last heading.
        if (direction.SqrMagnitude() > 1e-10f)
            t->SetRotation(Quaternion::LookRotation(direction, options_.up));
    }

private:
    Ref<Transform> transform_;
    std::vector<Vector3> waypoints_;
    PathOptions options_;
    TweenPath path_;
};

class TypeDriver final : public TweenDriver {
public:
    // `length_` is measured from the member `text_`, because the parameter has been moved from by
    // then. This relies on `text_` being declared before `length_`, since members are initialized
    // in declaration order.
    TypeDriver(Text* label, std::string text, bool richText)
        : label_(label),
          text_(std::move(text)),
          richText_(richText),
          length_(TextReveal::VisibleLength(text_, richText)) {}
    void Capture() override {
        if (Text* label = label_.Get()) start_ = label->text;
    }
    void Apply(const TweenSample& s) override {
        Text* label = label_.Get();
        if (label == nullptr) return;
        // Handled apart from the counting below, so the finished label gets the exact source
        // string. It is also what shows a text with no visible characters, whose count stays 0
        // until this point.
        if (s.eased >= 1.0f) {
            label->text = text_;
            label->typingTarget.clear();
            return;
        }
        label->typingTarget = text_;
        // The small bias keeps n / length progress from rounding down to the previous count.
        const int n =
            std::clamp(static_cast<int>(std::floor(s.eased * length_ + 1e-4f)), 0, length_);
        if (n == 0) {
            label->text = start_;
            return;
        }
        // Reveal runs only when the count changes; several frames usually pass per character, and
        // they reuse `revealed_`. Comparing for inequality also covers progress that runs
        // backwards.
        if (n != shown_) {
            revealed_ = TextReveal::Reveal(text_, n, richText_);
            shown_ = n;
        }
        label->text = revealed_;
    }

private:
    Ref<Text> label_;
    std::string text_;
    bool richText_;
    int length_;
    std::string start_;
    std::string revealed_;
    // -1 matches no count, so the first visible character always builds `revealed_`.
    int shown_ = -1;
};

}  // namespace

// Both ends are world positions, so a moving parent does not carry the object along during the
// tween; LocalMoveTo is the one that rides with the parent.
Tween TweenManager::MoveTo(Transform* transform, Vector3 worldPosition, float duration) {
    return MakeProperty<Transform, Vector3>(
        "MoveTo", transform, worldPosition, duration,
        [](const Transform& t) { return t.Position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}

Tween TweenManager::LocalMoveTo(Transform* transform, Vector3 localPosition, float duration) {
    return MakeProperty<Transform, Vector3>(
        "LocalMoveTo", transform, localPosition, duration,
        [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}

Tween TweenManager::JumpTo(Transform* transform, Vector3 worldPosition, float jumpHeight, int jumps,
                           float duration) {
    if (transform == nullptr) {
        Log::Error("JumpTo was given no target; no tween was created");
        return {};
    }
    return Attach(std::make_unique<JumpDriver>(transform, worldPosition, jumpHeight, jumps, false),
                  transform, duration);
}

Tween TweenManager::LocalJumpTo(Transform* transform, Vector3 localPosition, float jumpHeight,
                                int jumps, float duration) {
    if (transform == nullptr) {
        Log::Error("LocalJumpTo was given no target; no tween was created");
        return {};
    }
    return Attach(std::make_unique<JumpDriver>(transform, localPosition, jumpHeight, jumps, true),
                  transform, duration);
}

Tween TweenManager::RotateTo(Transform* transform, Vector3 eulerDegrees, float duration,
                             RotateMode mode) {
    // The angles are interpolated as three plain numbers, so going from 0 to 720 passes 360 at
    // half progress. The other branch makes a quaternion, in which 720 degrees is the same
    // orientation as 0 and the extra turns are lost.
    if (mode == RotateMode::FastBeyond360) {
        return MakeProperty<Transform, Vector3>(
            "RotateTo", transform, eulerDegrees, duration,
            [](const Transform& t) { return t.EulerAngles(); },
            [](Transform& t, const Vector3& v) { t.SetEulerAngles(v); });
    }
    return RotateTo(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween TweenManager::RotateTo(Transform* transform, Quaternion rotation, float duration) {
    return MakeProperty<Transform, Quaternion>(
        "RotateTo", transform, rotation, duration, [](const Transform& t) { return t.Rotation(); },
        [](Transform& t, const Quaternion& q) { t.SetRotation(q); });
}

Tween TweenManager::LocalRotateTo(Transform* transform, Vector3 eulerDegrees, float duration,
                                  RotateMode mode) {
    // The same choice as in RotateTo, but the angles are read and written relative to the parent.
    if (mode == RotateMode::FastBeyond360) {
        return MakeProperty<Transform, Vector3>(
            "LocalRotateTo", transform, eulerDegrees, duration,
            [](const Transform& t) { return t.LocalEulerAngles(); },
            [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); });
    }
    return LocalRotateTo(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween TweenManager::LocalRotateTo(Transform* transform, Quaternion rotation, float duration) {
    return MakeProperty<Transform, Quaternion>(
        "LocalRotateTo", transform, rotation, duration,
        [](const Transform& t) { return t.LocalRotation(); },
        [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); });
}

Tween TweenManager::LookAt(Transform* transform, Vector3 worldPoint, float duration, Vector3 up) {
    if (transform == nullptr) {
        Log::Error("LookAt was given no target; no tween was created");
        return {};
    }
    return Attach(std::make_unique<LookAtDriver>(transform, worldPoint, up), transform, duration);
}

Tween TweenManager::ScaleTo(Transform* transform, Vector3 scale, float duration) {
    return MakeProperty<Transform, Vector3>(
        "ScaleTo", transform, scale, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
}

// The axes still start from their own current values: a scale of (1, 2, 3) going to 2 is (1.5, 2,
// 2.5) at half progress, so the proportions even out along the way.
Tween TweenManager::ScaleTo(Transform* transform, float uniformScale, float duration) {
    return ScaleTo(transform, Vector3(uniformScale, uniformScale, uniformScale), duration);
}

Tween TweenManager::FollowPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                               PathOptions options) {
    if (transform == nullptr) {
        Log::Error("FollowPath was given no target; no tween was created");
        return {};
    }
    // Only a warning, so the tween still takes its time and completes, which keeps sequences and
    // OnComplete working. The path is then the single start point, and each step writes that
    // position back, holding the object there.
    if (waypoints.empty())
        Log::Warning("FollowPath was given no waypoints; the object stays where it is");
    return Attach(std::make_unique<PathDriver>(transform, std::move(waypoints), options), transform,
                  duration);
}

// Writes all four channels, alpha included. Run together with FadeTo on one graphic, the tween
// created later decides the alpha, because it updates last.
Tween TweenManager::ColorTo(Graphic* graphic, Color color, float duration) {
    return MakeProperty<Graphic, Color>(
        "ColorTo", graphic, color, duration, [](const Graphic& g) { return g.color; },
        [](Graphic& g, const Color& c) { g.color = c; });
}

Tween TweenManager::FadeTo(Graphic* graphic, float alpha, float duration) {
    return MakeProperty<Graphic, float>(
        "FadeTo", graphic, alpha, duration, [](const Graphic& g) { return g.color.a; },
        [](Graphic& g, const float& a) { g.color.a = a; });
}

Tween TweenManager::FillTo(Image* image, float amount, float duration) {
    // The end is clamped here and the value again at each step, for different reasons. An end of 2
    // would fill the image by half progress and then stand still, while an overshooting ease can
    // pass 1 even with a valid end.
    return MakeProperty<Image, float>(
        "FillTo", image, Mathf::Clamp01(amount), duration,
        [](const Image& i) { return i.fillAmount; },
        [](Image& i, const float& v) { i.fillAmount = Mathf::Clamp01(v); });
}

Tween TweenManager::TypeText(Text* label, std::string text, float duration, bool richText) {
    if (label == nullptr) {
        Log::Error("TypeText was given no target; no tween was created");
        return {};
    }
    // The label is the target, so Kill on the label or on its game object stops the typing.
    return Attach(std::make_unique<TypeDriver>(label, std::move(text), richText), label, duration);
}

}  // namespace engine

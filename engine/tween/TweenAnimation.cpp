// Builds the authored tween from the component's fields and forwards control calls to it.
#include "engine/tween/TweenAnimation.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Control calls and GetTween go through EnsureTween, which returns the live tween or makes a new
// one, so they work before Start has run. Build picks the TweenManager call for `kind` and, the
// first time only, records the value the object has then. After a kill, RestoreStart writes that
// value back before Build runs again. Once Build has failed, `failed_` makes later calls return an
// empty handle, on which they do nothing.
void TweenAnimation::Start() {
    EnsureTween();
}

void TweenAnimation::OnDestroy() {
    // Uses `tween_` directly, since EnsureTween could build a new tween during destruction; on an
    // empty handle Kill does nothing.
    tween_.Kill();
}

Tween TweenAnimation::GetTween() {
    return EnsureTween();
}

void TweenAnimation::Play() {
    EnsureTween().Play();
}
void TweenAnimation::Pause() {
    EnsureTween().Pause();
}
void TweenAnimation::PlayForward() {
    EnsureTween().PlayForward();
}
void TweenAnimation::PlayBackwards() {
    EnsureTween().PlayBackwards();
}
void TweenAnimation::Restart() {
    EnsureTween().Restart();
}
void TweenAnimation::Rewind() {
    EnsureTween().Rewind();
}
void TweenAnimation::Complete() {
    EnsureTween().Complete();
}

Tween TweenAnimation::EnsureTween() {
    if (tween_.IsActive() || failed_) return tween_;
    // Must come before Build, because the new tween reads its start value from the property. If a
    // fade from alpha 1 to 0 is killed at 0.4, this puts back 1; without it the rebuilt fade would
    // run from 0.4 to 0.
    if (recorded_) RestoreStart();
    tween_ = Build();
    if (!tween_.IsActive()) return tween_;
    tween_.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetRealTime(realTime);
    // Keeps the handle active after completion, so a later Restart or PlayBackwards reuses this
    // tween instead of building another.
    tween_.SetAutoKill(false);
    // The callbacks hold the component weakly: the tween may outlive it by a frame.
    const Ref<TweenAnimation> self(this);
    tween_.OnComplete([self] {
        if (TweenAnimation* a = self.Get()) a->onComplete.Invoke();
    });
    tween_.OnRewind([self] {
        if (TweenAnimation* a = self.Get()) a->onRewind.Invoke();
    });
    // A new tween is created playing, so it is paused here before its first advance. When Play
    // caused the build, its own call follows and resumes the tween.
    if (!autoPlay) tween_.Pause();
    return tween_;
}

Tween TweenAnimation::Build() {
    Transform* t = &GetTransform();
    // False on a rebuild, so the first recorded start value is kept.
    const bool record = !recorded_;
    recorded_ = true;
    switch (kind) {
        case Kind::Move:
            if (record) startVector_ = t->Position();
            return TweenManager::MoveTo(t, endValue, duration);
        case Kind::LocalMove:
            if (record) startVector_ = t->LocalPosition();
            return TweenManager::LocalMoveTo(t, endValue, duration);
        case Kind::Rotate:
            if (record) startRotation_ = t->Rotation();
            return TweenManager::RotateTo(t, endValue, duration);
        case Kind::LocalRotate:
            if (record) startRotation_ = t->LocalRotation();
            return TweenManager::LocalRotateTo(t, endValue, duration);
        case Kind::Scale:
            if (record) startVector_ = t->LocalScale();
            return TweenManager::ScaleTo(t, endValue, duration);
        case Kind::Color:
        case Kind::Fade: {
            auto* graphic = GetComponent<Graphic>();
            // Leaves the switch for the failure path below, which the kinds that need no graphic
            // never reach.
            if (graphic == nullptr) break;
            if (record) startColor_ = graphic->color;
            return kind == Kind::Color ? TweenManager::ColorTo(graphic, endColor, duration)
                                       : TweenManager::FadeTo(graphic, endAmount, duration);
        }
        case Kind::Fill: {
            auto* image = GetComponent<Image>();
            if (image == nullptr) break;
            if (record) startAmount_ = image->fillAmount;
            return TweenManager::FillTo(image, endAmount, duration);
        }
    }
    recorded_ = false;
    failed_ = true;
    Log::Error("TweenAnimation on '" + Name() + "' found no " +
               (kind == Kind::Fill ? "image" : "graphic") + " to animate");
    return {};
}

void TweenAnimation::RestoreStart() {
    Transform& t = GetTransform();
    switch (kind) {
        case Kind::Move:
            t.SetPosition(startVector_);
            break;
        case Kind::LocalMove:
            t.SetLocalPosition(startVector_);
            break;
        case Kind::Rotate:
            t.SetRotation(startRotation_);
            break;
        case Kind::LocalRotate:
            t.SetLocalRotation(startRotation_);
            break;
        case Kind::Scale:
            t.SetLocalScale(startVector_);
            break;
        case Kind::Color:
        case Kind::Fade:
            // Fade also recorded the whole colour, so red, green and blue return along with the
            // alpha.
            if (auto* graphic = GetComponent<Graphic>()) graphic->color = startColor_;
            break;
        case Kind::Fill:
            if (auto* image = GetComponent<Image>()) image->fillAmount = startAmount_;
            break;
    }
}

}  // namespace engine

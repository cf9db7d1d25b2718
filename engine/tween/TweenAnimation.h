// An authored tween: a component that animates its own game object (move, rotate, scale, or
// the colour, alpha or fill of the object's graphic), set up with the scene and driven by other
// components: a panel restarts it when shown and plays it backwards when closed, a button's
// pulse plays or pauses with its state. The tween is built when the component starts, or at the
// first control call if that comes earlier; it stays after completing so it can be replayed.
// If something kills it (TweenManager::KillAll, say), the next control call puts the object
// back where the animation first began and builds it again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenAnimation : public Component {
public:
    enum class Kind { Move, LocalMove, Rotate, LocalRotate, Scale, Color, Fade, Fill };

    Kind kind = Kind::Scale;
    // Move and LocalMove: the position; Rotate and LocalRotate: Euler degrees; Scale: the scale.
    Vector3 endValue = Vector3::One();
    Color endColor = Color::White();  // Color
    float endAmount = 1;              // Fade: the alpha; Fill: the fill amount
    float duration = 1;
    float delay = 0;
    Ease ease = Easing::DefaultEase;
    int loops = 1;  // -1 loops forever
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    // Plays as soon as the tween is built; otherwise it waits, paused at its start.
    bool autoPlay = true;
    EventList<> onComplete;
    // Raised when played backwards to its start.
    EventList<> onRewind;

    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    // From the start value, delay included.
    void Restart();
    void Rewind();
    void Complete();
    bool IsPlaying() const { return tween_.IsPlaying(); }
    // The tween, built if it was not yet; empty when the object lacks the graphic it needs.
    Tween GetTween();

    void Start() override;
    void OnDestroy() override;

private:
    Tween EnsureTween();
    Tween Build();
    void RestoreStart();

    Tween tween_;
    bool recorded_ = false;
    bool failed_ = false;
    Vector3 startVector_;
    Quaternion startRotation_;
    Color startColor_;
    float startAmount_ = 0;
};

}  // namespace engine

// Easing curves for tweens: each maps the linear progress of a tween (0 at its start, 1 at its
// end) to the fraction of the way from its start value to its end value. Every curve passes
// through 0 at 0 and 1 at 1; Back and Elastic curves leave [0, 1] in between, which moves a
// value past its target and back. A tween without an explicit ease uses OutQuad.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct Easing {
    // The ease of a tween whose ease was never set.
    static constexpr Ease DefaultEase = Ease::OutQuad;
    // How far the Back curves swing past the end; 1.70158 overshoots by about 10 %.
    static constexpr float DefaultOvershoot = 1.70158f;

    // The eased fraction for linear progress `t`, taken as 0 below 0 and 1 above 1.
    // `overshoot` shapes the Back curves and is ignored by the others.
    static float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot);
    // The name as written in code ("OutQuad"), for log lines.
    static const char* Name(Ease ease);
};

}  // namespace engine

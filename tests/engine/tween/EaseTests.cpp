// The easing curves: their endpoints, known values, the mirror relations between the In, Out
// and InOut forms, and the overshoot of the Back curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// Hand-kept lists drive these checks: kAll feeds the test of the ends, kFamilies the mirror test,
// and single values and the overshoot have tests of their own. Easing::Evaluate is called directly
// with a progress, so no engine or clock is needed. A curve added to Ease is covered only once it
// is entered here and, if it has the three forms, in kFamilies as well.
const std::vector<Ease> kAll = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,    Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,     Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce};

struct Family {
    Ease in, out, inOut;
};
// Linear has no In, Out and InOut forms, so it is absent here; the ten rows and Linear make up the
// 31 entries of kAll.
const std::vector<Family> kFamilies = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndClampsOutsideIt) {
    for (Ease e : kAll) {
        SCOPED_TRACE(Easing::Name(e));
        // The ends are compared exactly: a curve that stopped at 0.999999 would leave a finished
        // tween beside its end value.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        // NaN fails every comparison, so a clamp built from t < 0 and t > 1 alone would let it
        // through; it has to count as progress 0.
        EXPECT_EQ(Easing::Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // Near the ends the curve is near its endpoints: nothing jumps at the start or the end.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-5f), 0.0f, 0.02f);
        // InCirc is steep here: 1 - sqrt(1 - t * t) at t = 1 - 1e-5 is about 0.9955, which is why
        // the tolerance is far wider than the step in t.
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-5f), 1.0f, 0.02f);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Expected values are worked out from the formulas. OutQuint at 0.5 is 1 - 0.5^5 = 0.96875,
    // and OutExpo gives the same number as 1 - 2^-5. OutBounce first touches 1 at 1 / 2.75. InBack
    // is negative at 0.5: 0.25 * (1.35079 - 1.70158) is about -0.0877.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(Mathf::PI / 4)},
        {Ease::OutSine, 0.5f, std::sin(Mathf::PI / 4)},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, OutIsInMirroredAndInOutIsPointSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(Easing::Name(f.in));
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // For Quad at t = 0.25: Out gives 0.4375, and 1 - In(0.75) = 1 - 0.5625 is the same.
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1.0f - Easing::Evaluate(f.in, 1.0f - t), 1e-4f);
            // The curve maps onto itself when turned about (0.5, 0.5): InOutQuad gives 0.125 at
            // 0.25 and 0.875 at 0.75.
            EXPECT_NEAR(Easing::Evaluate(f.inOut, 1.0f - t), 1.0f - Easing::Evaluate(f.inOut, t),
                        1e-4f);
        }
        // Symmetry forces this value, but the summed float steps above need not land exactly on
        // 0.5.
        EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-4f);
    }
}

TEST(EaseTest, BackSwingsPastTheEndByItsOvershoot) {
    // Finds the highest point by sampling, so the result can lie slightly under the true peak; the
    // top is flat enough for a step of 0.001.
    auto peak = [](float overshoot) {
        float best = 0;
        for (float t = 0; t <= 1.0f; t += 0.001f)
            best = std::max(best, Easing::Evaluate(Ease::OutBack, t, overshoot));
        return best;
    };
    // The default overshoot swings about 10 % past the end; a smaller one swings less.
    EXPECT_NEAR(peak(Easing::DefaultOvershoot), 1.1f, 0.001f);
    // The peak is 1 + 4s^3 / (27(s + 1)^2) for an overshoot s, which gives 1.08 for 1.5.
    EXPECT_GT(peak(1.5f), 1.05f);
    EXPECT_LT(peak(1.5f), peak(Easing::DefaultOvershoot));
    // With no overshoot the curve is 1 - (1 - t)^3, so even a last sample one step short of 1 is
    // within 1e-6 of the end.
    EXPECT_NEAR(peak(0.0f), 1.0f, 1e-6f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
}

TEST(EaseTest, CurvesWithoutOvershootNeverDecrease) {
    // One form stands for each family. Back and Elastic swing outside the range and Bounce falls
    // back on its way, so they cannot be listed here.
    const Ease monotone[] = {Ease::Linear,   Ease::InOutSine, Ease::OutQuad,   Ease::InOutCubic,
                             Ease::OutQuart, Ease::InQuint,   Ease::InOutExpo, Ease::OutCirc};
    for (Ease e : monotone) {
        SCOPED_TRACE(Easing::Name(e));
        // Reset for each curve; starting from 0 also makes the first comparison refuse a negative
        // value.
        float previous = 0;
        for (float t = 0.01f; t <= 1.0f; t += 0.01f) {
            const float v = Easing::Evaluate(e, t);
            EXPECT_GE(v, previous);
            EXPECT_LE(v, 1.0f);
            previous = v;
        }
    }
}

// Paths walked by distance: linear chains, Catmull-Rom curves through their points, and the
// degenerate paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/tween/TweenPath.h"
#include "support/Expect.h"

using namespace engine;

using testsupport::ExpectNear;

TEST(TweenPathTest, LinearPathIsWalkedByDistanceNotBySegment) {
    // A short segment (1) then a long one (3): halfway along the length lies on the long one.
    const TweenPath path({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, PathType::Linear, 10);
    EXPECT_FLOAT_EQ(path.Length(), 4.0f);
    ExpectNear(path.PointAt(0), {0, 0, 0});
    ExpectNear(path.PointAt(0.25f), {1, 0, 0});
    ExpectNear(path.PointAt(0.5f), {1, 1, 0});
    ExpectNear(path.PointAt(1), {1, 3, 0});
    ExpectNear(path.PointAt(-1), {0, 0, 0});
    ExpectNear(path.PointAt(2), {1, 3, 0});
}

TEST(TweenPathTest, CatmullRomCurvePassesThroughEveryPointAtAnEvenSpeed) {
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {6, 2, 0}};
    const TweenPath path(points, PathType::CatmullRom, 20);
    ExpectNear(path.PointAt(0), points.front());
    ExpectNear(path.PointAt(1), points.back());
    std::vector<Vector3> samples;
    for (int i = 0; i <= 1000; ++i) samples.push_back(path.PointAt(i / 1000.0f));
    for (const Vector3& p : points) {
        float nearest = 1e9f;
        for (const Vector3& s : samples) nearest = std::min(nearest, Vector3::Distance(s, p));
        EXPECT_LT(nearest, 0.02f);
    }
    // Equal steps of the fraction cover equal distances along the curve.
    const float step = path.Length() / 1000.0f;
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(samples[i - 1], samples[i]), step, step * 0.1f);
    // The curve is smooth: it bends away from the straight chain between the points.
    EXPECT_GT(path.Length(), TweenPath(points, PathType::Linear, 1).Length());
}

TEST(TweenPathTest, DegeneratePathsStayPut) {
    ExpectNear(TweenPath({}, PathType::CatmullRom, 10).PointAt(0.5f), Vector3::Zero());
    ExpectNear(TweenPath({{1, 2, 3}}, PathType::CatmullRom, 10).PointAt(0.5f), {1, 2, 3});
    const TweenPath same({{1, 2, 3}, {1, 2, 3}}, PathType::CatmullRom, 10);
    EXPECT_EQ(same.Length(), 0.0f);
    ExpectNear(same.PointAt(0.7f), {1, 2, 3});
}

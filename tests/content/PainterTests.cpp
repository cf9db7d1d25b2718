// The menu painter: a picture painted later, when first used, is the same as one painted at
// once; its shapes cover what their own inside test says (the same as the generic Shape with
// that test); the bytes are the colours rounded to the nearest step, halves up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "content/prefabs/Painter.h"

namespace {

using content::Painter;
using engine::Color;
using engine::Vector2;

// A little of everything the menus paint, overlapping, in translucent colours.
void PaintSample(Painter& p) {
    p.VerticalGradient(Color(0.2f, 0.3f, 0.9f), Color(0.9f, 0.4f, 0.1f, 0.8f));
    p.RoundedRect({3.3f, 4.1f}, {60.7f, 41.2f}, 11.5f, Color(1, 1, 1, 0.7f));
    p.Ellipse({30, 24}, {17.5f, 9.25f}, Color(0.1f, 0.8f, 0.3f, 0.55f));
    p.Circle({50, 12}, 6.3f, Color(0.9f, 0.1f, 0.4f));
    p.Polygon({{5, 45}, {33, 30}, {62, 47}, {30, 36}}, Color(0.3f, 0.2f, 0.1f, 0.9f));
    p.Rect({10.25f, 2.5f}, {20.75f, 8.5f}, Color(0, 0, 0, 0.4f));
}

TEST(PainterTest, APicturePaintedLaterIsThePicturePaintedAtOnce) {
    Painter now(64, 48);
    PaintSample(now);
    const auto eager = now.Finish();
    int paints = 0;
    const auto later = Painter::Later(64, 48, [&paints](Painter& p) {
        ++paints;
        PaintSample(p);
    });
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(later->Width(), 64);
    EXPECT_EQ(later->Height(), 48);
    EXPECT_EQ(later->linearFilter, eager->linearFilter);
    EXPECT_EQ(later->repeat, eager->repeat);
    EXPECT_EQ(later->Pixels(), eager->Pixels());
    later->Pixels();
    EXPECT_EQ(paints, 1);
}

TEST(PainterTest, ShapesCoverWhatTheirInsideTestSays) {
    struct Case {
        const char* what;
        Vector2 min, max;
        float radius;
    };
    const Case cases[] = {
        {"inside the picture", {2.6f, 3.2f}, {41.4f, 27.9f}, 9.3f},
        {"past its edges", {-7.5f, -3}, {52.25f, 40}, 14},
        {"a pill", {10.5f, 12.5f}, {30.5f, 18.5f}, 3},
        {"a pixel wide", {20.2f, 2}, {21.4f, 30}, 0.5f},
    };
    const Color colour(0.7f, 0.2f, 0.5f, 0.9f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Painter fast(48, 32), generic(48, 32);
        const Vector2 min = c.min, max = c.max;
        const float radius = c.radius;
        fast.RoundedRect(min, max, radius, colour);
        generic.Shape(
            min, max,
            [&](Vector2 p) {
                if (p.x < min.x || p.x >= max.x || p.y < min.y || p.y >= max.y) return false;
                const float cx = std::clamp(p.x, min.x + radius, max.x - radius);
                const float cy = std::clamp(p.y, min.y + radius, max.y - radius);
                return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= radius * radius;
            },
            colour);
        const Vector2 centre = (min + max) * 0.5f, radii = (max - min) * 0.5f;
        fast.Ellipse(centre, radii, colour);
        generic.Shape(
            centre - radii, centre + radii,
            [&](Vector2 p) {
                const float dx = (p.x - centre.x) / radii.x, dy = (p.y - centre.y) / radii.y;
                return dx * dx + dy * dy <= 1;
            },
            colour);
        const auto a = fast.Finish(), b = generic.Finish();
        EXPECT_EQ(a->Pixels(), b->Pixels());
        EXPECT_NE(a->Pixels(), Painter(48, 32).Finish()->Pixels()) << "something was painted";
    }
}

TEST(PainterTest, BytesAreTheColoursRoundedHalvesUp) {
    // Each step's halfway value and its neighbours, where a rounding short cut goes wrong.
    std::vector<float> values = {0.0f, 1.0f, -0.25f, 1.5f, 0.5f / 255, 254.5f / 255};
    for (int k = 0; k < 255; ++k) {
        const float half = (k + 0.5f) / 255;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0f));
        values.push_back(std::nextafter(half, 1.0f));
    }
    values.push_back(std::nextafter(0.5f, 0.0f) / 255);
    // One pixel each, in a row, every value twice over so runs of one colour come in between.
    const int n = static_cast<int>(values.size());
    Painter p(2 * n, 1);
    for (int i = 0; i < n; ++i) {
        const float v = values[static_cast<size_t>(i)];
        p.Rect({2.0f * i, 0}, {2.0f * i + 2, 1}, Color(v, v, v, 1));
    }
    const auto texture = p.Finish();
    for (int i = 0; i < 2 * n; ++i) {
        const float v = values[static_cast<size_t>(i / 2)];
        const long expected = std::lround(std::clamp(v, 0.0f, 1.0f) * 255);
        EXPECT_EQ(texture->Pixels()[static_cast<size_t>(i) * 4], expected) << "value " << v;
    }
}

}  // namespace

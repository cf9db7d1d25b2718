// Portraits are drawn in a 128-unit square (y down) whatever the texture's size. Every shape is
// the signed distance of a point from its edge (negative inside) with the box it stays within,
// so shapes combine (cut one out of another, clip to a half-plane) before the painter fills
// them, and everything is clipped to the round backdrop.
#include "content/prefabs/Portraits.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/prefabs/Painter.h"

namespace content {
namespace {

using engine::Color;
using engine::HumanoidLook;
using engine::Vector2;
using Distance = std::function<float(float, float)>;

struct Shape {
    Distance distance;
    Vector2 min, max;
};

Shape Ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
                const float dx = (x - cx) / rx, dy = (y - cy) / ry;
                return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            },
            {cx - rx, cy - ry},
            {cx + rx, cy + ry}};
}

// A thick line from (ax, ay) to (bx, by) with round ends.
Shape Capsule(float ax, float ay, float bx, float by, float radius) {
    return {[=](float x, float y) {
                const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
                const float t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
                return std::hypot(px - vx * t, py - vy * t) - radius;
            },
            {std::min(ax, bx) - radius, std::min(ay, by) - radius},
            {std::max(ax, bx) + radius, std::max(ay, by) + radius}};
}

// A stroke along the circle round (cx, cy) from angle `from` to `to` (degrees, y down, so 90
// is straight below the centre), with round ends.
Shape Arc(float cx, float cy, float r, float from, float to, float width) {
    const float rad = 3.14159265f / 180.0f;
    const float reach = r + width / 2;
    return {[=](float x, float y) {
                float angle = std::atan2(y - cy, x - cx) / rad;
                if (angle < from) angle += 360;
                if (angle >= from && angle <= to)
                    return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2;
                auto end = [&](float a) {
                    return std::hypot(x - (cx + r * std::cos(a * rad)),
                                      y - (cy + r * std::sin(a * rad)));
                };
                return std::min(end(from), end(to)) - width / 2;
            },
            {cx - reach, cy - reach},
            {cx + reach, cy + reach}};
}

// `a` without what lies inside `b`.
Shape Minus(Shape a, Shape b) {
    return {[a = a.distance, b = std::move(b.distance)](float x, float y) {
                return std::max(a(x, y), -b(x, y));
            },
            a.min, a.max};
}

// `a` where `clip` is negative too.
Shape Within(Shape a, Distance clip) {
    return {[a = a.distance, clip = std::move(clip)](float x, float y) {
                return std::max(a(x, y), clip(x, y));
            },
            a.min, a.max};
}

Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The shared painter, taking shapes in portrait units and keeping them on the backdrop.
class PortraitPainter {
public:
    PortraitPainter(Painter& painter, int size) : painter_(painter), scale_(size / 128.0f) {}

    void Fill(const Shape& shape, Color colour) {
        const Distance& inside = shape.distance;
        const Distance& disc = disc_.distance;
        const float scale = scale_;
        painter_.Shape(
            {shape.min.x * scale, shape.min.y * scale}, {shape.max.x * scale, shape.max.y * scale},
            [&](Vector2 p) {
                const float x = p.x / scale, y = p.y / scale;
                return std::max(inside(x, y), disc(x, y)) < 0;
            },
            colour);
    }

private:
    Painter& painter_;
    float scale_;
    Shape disc_ = Ellipse(64, 64, 63.5f, 63.5f);
};

// Hair that hangs behind the head and shoulders, by style.
void PaintHairBehind(PortraitPainter& p, int style, Color hair) {
    const Color dark = Shade(hair, 0.85f);
    switch (style) {
        case 0:  // bob
            p.Fill(Within(Ellipse(64, 68, 40, 40), [](float, float y) { return y - 94; }), dark);
            break;
        case 1:  // ponytail
            p.Fill(Ellipse(99, 76, 12, 26), dark);
            break;
        case 2:  // twin tails
            p.Fill(Ellipse(27, 84, 11, 25), dark);
            p.Fill(Ellipse(101, 84, 11, 25), dark);
            break;
        case 3:  // long
        case 9:  // long waves
            p.Fill(Capsule(64, 60, 64, 124, 40), dark);
            break;
        case 4:  // bun
            p.Fill(Ellipse(64, 27, 15, 14), hair);
            break;
        case 5:  // braids
            p.Fill(Capsule(36, 74, 33, 118, 7), dark);
            p.Fill(Capsule(92, 74, 95, 118, 7), dark);
            break;
        case 7:  // side ponytail
            p.Fill(Ellipse(101, 88, 12, 24), dark);
            break;
        case 8:  // double buns
            p.Fill(Ellipse(39, 33, 12, 12), hair);
            p.Fill(Ellipse(89, 33, 12, 12), hair);
            break;
        default:  // short, or none
            break;
    }
}

void PaintFace(PortraitPainter& p, const HumanoidLook& look, PortraitFace face) {
    const Color ink = Shade(look.hair, 0.8f);
    const Color eye = look.eyes;
    // Brows, higher when surprised, tilted up inwards when worried.
    const float browY = face == PortraitFace::Surprised ? 54.0f : 57.5f;
    const float tilt = face == PortraitFace::Worried ? 3.0f : 0.0f;
    p.Fill(Capsule(47, browY + tilt, 57, browY - tilt, 1.4f), ink);
    p.Fill(Capsule(71, browY - tilt, 81, browY + tilt, 1.4f), ink);
    // Eyes with a glint.
    const float eyeHeight = face == PortraitFace::Surprised ? 6.0f : 5.0f;
    for (float x : {53.0f, 75.0f}) {
        p.Fill(Ellipse(x, 67, 4.2f, eyeHeight), eye);
        p.Fill(Ellipse(x + 1.4f, 65, 1.5f, 1.5f), Color(1, 1, 1, 0.95f));
    }
    // Cheeks.
    for (float x : {44.0f, 84.0f})
        p.Fill(Ellipse(x, 79, 6, 3.5f), Color(0.96f, 0.45f, 0.5f, 0.35f));
    // The mouth.
    const Color lips(0.72f, 0.25f, 0.3f);
    switch (face) {
        case PortraitFace::Happy:
            // An open smile: the lower half of an ellipse.
            p.Fill(Within(Ellipse(64, 82, 7.5f, 6.5f), [](float, float y) { return 82 - y; }),
                   lips);
            break;
        case PortraitFace::Worried:
            p.Fill(Arc(64, 94, 7, 220, 320, 2.4f), lips);
            break;
        case PortraitFace::Surprised:
            p.Fill(Ellipse(64, 87, 3.6f, 4.6f), lips);
            break;
        case PortraitFace::Usual:
            p.Fill(Arc(64, 80, 7, 45, 135, 2.4f), lips);
            break;
    }
}

void PaintGlasses(PortraitPainter& p, int glasses) {
    if (glasses <= 0) return;
    const Color frame = glasses == 3   ? Color(0.85f, 0.2f, 0.25f)
                        : glasses == 4 ? Color(0.25f, 0.4f, 0.85f)
                        : glasses == 6 ? Color(0.95f, 0.45f, 0.7f)
                        : glasses == 7 ? Color(0.55f, 0.3f, 0.7f)
                        : glasses == 8 ? Color(0.85f, 0.68f, 0.25f)
                                       : Color(0.18f, 0.18f, 0.22f);
    for (float x : {53.0f, 75.0f}) {
        if (glasses == 5) p.Fill(Ellipse(x, 67, 9, 7.5f), Color(0.1f, 0.1f, 0.14f, 0.85f));
        p.Fill(Arc(x, 67, 9, 0, 360, 1.8f), frame);
    }
    p.Fill(Capsule(61.5f, 66, 66.5f, 66, 0.9f), frame);
}

}  // namespace

PortraitFace FaceForMood(std::string_view mood) {
    if (mood == "happy") return PortraitFace::Happy;
    if (mood == "worried") return PortraitFace::Worried;
    if (mood == "surprised") return PortraitFace::Surprised;
    return PortraitFace::Usual;
}

std::shared_ptr<engine::Texture> PaintPortrait(const HumanoidLook& look, Color backdrop,
                                               PortraitFace face, int size) {
    // Painted when first drawn, so the renderer can let go of its pixels once the driver holds
    // them (a dialogue's portraits stay alive for the whole scene).
    return Painter::Later(size, size, [look, backdrop, face, size](Painter& painter) {
        PortraitPainter p(painter, size);
        p.Fill(Ellipse(64, 64, 64, 64), Shade(backdrop, 0.8f));
        p.Fill(Ellipse(64, 64, 60, 60), backdrop);
        PaintHairBehind(p, look.hairStyle, look.hair);
        // Shoulders in the blouse, the dress's bodice, the ribbon at the collar, the neck.
        p.Fill(Ellipse(64, 142, 52, 40), look.blouse);
        p.Fill(Within(Ellipse(64, 150, 46, 38), [](float, float y) { return 114 - y; }),
               look.dress);
        p.Fill(Capsule(57, 98, 71, 98, 7), Shade(look.skin, 0.9f));
        p.Fill(Ellipse(57, 107, 6, 4), look.ribbon);
        p.Fill(Ellipse(71, 107, 6, 4), look.ribbon);
        p.Fill(Ellipse(64, 107, 3, 3), Shade(look.ribbon, 0.8f));
        // The head: ears, face, then the hair over the forehead.
        p.Fill(Ellipse(35, 70, 5, 7), Shade(look.skin, 0.95f));
        p.Fill(Ellipse(93, 70, 5, 7), Shade(look.skin, 0.95f));
        p.Fill(Ellipse(64, 68, 29, 32), look.skin);
        if (look.hairStyle >= 0) {
            const float capHeight = look.hairStyle == 6 ? 28.0f : 31.0f;
            p.Fill(Minus(Ellipse(64, 58, 34, capHeight), Ellipse(64, 79, 31, 27)), look.hair);
            // A parting of the fringe.
            p.Fill(Minus(Ellipse(58, 48, 14, 9), Ellipse(58, 55, 13, 8)), Shade(look.hair, 1.15f));
        }
        PaintFace(p, look, face);
        PaintGlasses(p, look.glasses);
    });
}

}  // namespace content

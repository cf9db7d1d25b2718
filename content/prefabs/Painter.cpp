// Supersampled shape filling and "over" blending into a float picture, turned into a texture
// at the end.
#include "content/prefabs/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace content {

using engine::Color;
using engine::Vector2;

namespace {
bool SameBits(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof(Color)) == 0;
}
}  // namespace

Painter::Painter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, Color::Clear()) {}

void Painter::Blend(int x, int y, Color colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    const float a = colour.a * std::min(coverage, 1.0f);
    Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1 - a)) / outA; };
    d = {mix(colour.r, d.r), mix(colour.g, d.g), mix(colour.b, d.b), outA};
}

void Painter::VerticalGradient(Color top, Color bottom) {
    for (int y = 0; y < height_; ++y) {
        const float t = height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0.0f;
        const Color c = Color::Lerp(top, bottom, t);
        for (int x = 0; x < width_; ++x) Blend(x, y, c, 1);
    }
}

// Paints one pixel of a shape; true when the shape covers all of it.
template <class Inside>
bool Painter::FillPixel(int x, int y, const Inside& inside, Color colour) {
    constexpr int kSamples = 4;
    // Inside or outside at all four corners: whole (or none) of the pixel for the shapes
    // painted here, which are never thinner than a pixel between corners.
    const int corners = inside({float(x), float(y)}) + inside({x + 1.0f, float(y)}) +
                        inside({float(x), y + 1.0f}) + inside({x + 1.0f, y + 1.0f});
    if (corners == 0 || corners == 4) {
        if (corners == 4) Blend(x, y, colour, 1);
        return corners == 4;
    }
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            hits += inside({x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples});
    Blend(x, y, colour, static_cast<float>(hits) / (kSamples * kSamples));
    return false;
}

template <class Inside>
void Painter::Fill(Vector2 min, Vector2 max, const Inside& inside, Color colour, bool rowSpans) {
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y)));
    for (int y = y0; y <= y1; ++y) {
        if (!rowSpans) {
            for (int x = x0; x <= x1; ++x) FillPixel(x, y, inside, colour);
            continue;
        }
        // Along a row the whole pixels of such a shape are one run: its edge pixels are
        // tested from each end up to the run, and the run is filled without a test.
        int left = x0;
        while (left <= x1 && !FillPixel(left, y, inside, colour)) ++left;
        if (left > x1) continue;
        int right = x1;
        while (right > left && !FillPixel(right, y, inside, colour)) --right;
        // Most of a run covers what its neighbour covered: the same blend of the same bits gives
        // the same colour without working it out again.
        Color before, after;
        bool known = false;
        for (int x = left + 1; x < right; ++x) {
            Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
            if (known && SameBits(d, before)) {
                d = after;
                continue;
            }
            before = d;
            Blend(x, y, colour, 1);
            after = d;
            known = true;
        }
    }
}

void Painter::Shape(Vector2 min, Vector2 max, const std::function<bool(Vector2)>& inside,
                    Color colour) {
    Fill(min, max, inside, colour);
}

void Painter::Rect(Vector2 min, Vector2 max, Color colour) {
    // Exact coverage: the overlap of the rectangle with each pixel.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x)) - 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y)) - 1);
    for (int y = y0; y <= y1; ++y) {
        const float cy = std::min(max.y, y + 1.0f) - std::max(min.y, static_cast<float>(y));
        for (int x = x0; x <= x1; ++x) {
            const float cx = std::min(max.x, x + 1.0f) - std::max(min.x, static_cast<float>(x));
            if (cx > 0 && cy > 0) Blend(x, y, colour, cx * cy);
        }
    }
}

void Painter::RoundedRect(Vector2 min, Vector2 max, float radius, Color colour) {
    radius = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    Fill(
        min, max,
        [&](Vector2 p) {
            if (p.x < min.x || p.x >= max.x || p.y < min.y || p.y >= max.y) return false;
            const float cx = std::clamp(p.x, min.x + radius, max.x - radius);
            const float cy = std::clamp(p.y, min.y + radius, max.y - radius);
            const float dx = p.x - cx, dy = p.y - cy;
            return dx * dx + dy * dy <= radius * radius;
        },
        colour, true);
}

void Painter::Circle(Vector2 centre, float radius, Color colour) {
    Ellipse(centre, {radius, radius}, colour);
}

void Painter::Ellipse(Vector2 centre, Vector2 radii, Color colour) {
    if (radii.x <= 0 || radii.y <= 0) return;
    Fill(
        centre - radii, centre + radii,
        [&](Vector2 p) {
            const float dx = (p.x - centre.x) / radii.x, dy = (p.y - centre.y) / radii.y;
            return dx * dx + dy * dy <= 1;
        },
        colour, true);
}

void Painter::Polygon(const std::vector<Vector2>& points, Color colour) {
    if (points.size() < 3) return;
    Vector2 min = points.front(), max = points.front();
    for (const Vector2& p : points) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Even-odd crossing test.
    Fill(
        min, max,
        [&](Vector2 p) {
            bool in = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vector2 a = points[i], b = points[j];
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
            return in;
        },
        colour);
}

void Painter::CopyInto(engine::Texture& texture) const {
    // Rounded to the nearest byte as std::lround rounds a value from 0 to 255 (halves up),
    // without its call for every channel.
    auto byte = [](float v) {
        const float x = std::clamp(v, 0.0f, 1.0f) * 255;
        return static_cast<uint8_t>(!(x >= 0.5f) ? 0 : static_cast<int>(x + 0.5f));
    };
    uint8_t* out = texture.Pixels().data();
    const Color* previous = nullptr;
    for (const Color& c : pixels_) {
        if (previous != nullptr && SameBits(c, *previous)) {
            std::memcpy(out, out - 4, 4);  // a run of one colour: its bytes again
        } else {
            out[0] = byte(c.r);
            out[1] = byte(c.g);
            out[2] = byte(c.b);
            out[3] = byte(c.a);
        }
        previous = &c;
        out += 4;
    }
    texture.linearFilter = true;
    texture.repeat = false;
}

std::shared_ptr<engine::Texture> Painter::Finish() {
    auto texture = engine::Texture::Create(width_, height_);
    CopyInto(*texture);
    return texture;
}

std::shared_ptr<engine::Texture> Painter::Later(int width, int height,
                                                std::function<void(Painter&)> paint) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto texture =
        engine::Texture::CreatePainted(width, height, [=, paint = std::move(paint)](auto& t) {
            Painter p(width, height);
            paint(p);
            p.CopyInto(t);
        });
    texture->linearFilter = true;
    texture->repeat = false;
    return texture;
}

}  // namespace content

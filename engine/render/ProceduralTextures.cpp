// Pattern textures drawn pixel by pixel on the CPU; they are made once per material, when first
// used.
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// `pick(x, y)` chooses the second colour for a pixel. Painted when first used (a headless run
// never uses it).
std::shared_ptr<Texture> Paint(int size, Color first, Color second,
                               std::function<bool(int, int)> pick) {
    size = std::max(size, 1);
    auto texture = Texture::CreatePainted(size, size, [=, pick = std::move(pick)](Texture& t) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Color c = pick(x, y) ? second : first;
                t.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
            }
    });
    texture->repeat = true;
    texture->mipmaps = true;
    return texture;
}

}  // namespace

std::shared_ptr<Texture> MakeCheckerTexture(Color a, Color b, int cells, int size) {
    cells = std::max(cells, 1);
    size = std::max(size, 1);
    return Paint(size, a, b, [cells, size](int x, int y) {
        return ((x * cells / size) + (y * cells / size)) % 2 == 1;
    });
}

std::shared_ptr<Texture> MakeStripesTexture(Color background, Color stripe, int stripes,
                                            bool vertical, int size) {
    stripes = std::max(stripes, 1);
    size = std::max(size, 1);
    return Paint(size, background, stripe, [stripes, vertical, size](int x, int y) {
        const int along = vertical ? x : y;
        return (along * stripes * 2 / size) % 2 == 1;
    });
}

std::shared_ptr<Texture> MakeDotsTexture(Color background, Color dot, int dotsPerSide, float radius,
                                         int size) {
    dotsPerSide = std::max(dotsPerSide, 1);
    size = std::max(size, 1);
    const float cell = static_cast<float>(size) / static_cast<float>(dotsPerSide);
    const float r = Mathf::Clamp(radius, 0.0f, 0.5f) * cell;
    return Paint(size, background, dot, [cell, r](int x, int y) {
        // Distance from the pixel's centre to the centre of its cell.
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float cx = (std::floor(px / cell) + 0.5f) * cell;
        const float cy = (std::floor(py / cell) + 0.5f) * cell;
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    });
}

}  // namespace engine

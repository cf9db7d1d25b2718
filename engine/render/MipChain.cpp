// The 2x2 box filter, level after level.
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {

// Halves the image until both sides are 1, averaging each level from the one before it and the
// first from `rgba`. A side below 1, or fewer than width x height x 4 bytes, gives an empty
// result.
std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<MipLevel> levels;
    if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return levels;
    const std::vector<uint8_t>* above = &rgba;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        MipLevel level;
        level.width = std::max(1, w / 2);
        level.height = std::max(1, h / 2);
        level.pixels.resize(static_cast<size_t>(level.width) * level.height * 4);
        const std::vector<uint8_t>& src = *above;
        for (int y = 0; y < level.height; ++y) {
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < level.width; ++x) {
                // The clamp matters once a side is 1: x0 and x1 are then both 0. With w = 5 the
                // level is 2 wide and reads columns 0 to 3.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const auto at = [&src, w](int px, int py, int c) {
                    return static_cast<int>(src[(static_cast<size_t>(py) * w + px) * 4 + c]);
                };
                uint8_t* out = &level.pixels[(static_cast<size_t>(y) * level.width + x) * 4];
                for (int c = 0; c < 4; ++c)
                    out[c] = static_cast<uint8_t>(
                        (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
            }
        }
        w = level.width;
        h = level.height;
        levels.push_back(std::move(level));
        // Taken after the push, which may move the stored levels.
        above = &levels.back().pixels;
    }
    return levels;
}

}  // namespace engine

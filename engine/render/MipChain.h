// A texture's smaller images for mipmapping, built on the CPU. The renderer uploads them itself
// rather than asking the driver to generate them: Mesa's generator draws each level with a
// shader it compiles on first use, tens of milliseconds at start for a handful of small
// textures.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, row-major
};

// Levels 1, 2, ... of an RGBA image down to 1x1: each half the size of the one above (rounded
// down, at least 1), each texel the rounded mean of the 2x2 texels above it, as the driver's own
// generator does (an odd last row or column is left out; along a side of 1 the texel is
// counted twice). Empty for a 1x1 image.
std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine

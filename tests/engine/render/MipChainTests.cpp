// The CPU-built mipmap levels: sizes down to 1x1, the rounded 2x2 means (odd edges and sides of
// one included), and a mipmapped texture drawn small showing the mean of its texels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "OffscreenSupport.h"
#include "engine/core/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/ProceduralTextures.h"

using namespace engine;

namespace {

// An RGBA image whose red channel holds `values`, row by row; the other channels hold 255.
std::vector<uint8_t> Reds(const std::vector<int>& values) {
    std::vector<uint8_t> out;
    for (int v : values) out.insert(out.end(), {static_cast<uint8_t>(v), 255, 255, 255});
    return out;
}

std::vector<int> RedsOf(const MipLevel& level) {
    std::vector<int> out;
    for (size_t i = 0; i < level.pixels.size(); i += 4) out.push_back(level.pixels[i]);
    return out;
}

TEST(MipChainTest, EachLevelHalvesTheOneAboveWithRoundedMeans) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> reds;
        std::vector<std::vector<int>> levels;  // reds of each level, sizes from the comment
    };
    const Case cases[] = {
        // 4x2 -> 2x1 -> 1x1
        {"even", 4, 2, {0, 10, 20, 30, 40, 50, 60, 70}, {{25, 45}, {35}}},
        // 3x3 -> 1x1: the mean of the top-left 2x2; the odd last row and column are left out
        {"odd", 3, 3, {0, 4, 200, 8, 12, 200, 200, 200, 200}, {{6}}},
        // 1x4 -> 1x2 -> 1x1: a side of one stays one
        {"one wide", 1, 4, {0, 1, 100, 200}, {{1, 150}, {76}}},
        {"single texel", 1, 1, {7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MipLevel> levels = BuildMipChain(c.width, c.height, Reds(c.reds));
        ASSERT_EQ(levels.size(), c.levels.size());
        int w = c.width, h = c.height;
        for (size_t i = 0; i < levels.size(); ++i) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            EXPECT_EQ(levels[i].width, w);
            EXPECT_EQ(levels[i].height, h);
            EXPECT_EQ(RedsOf(levels[i]), c.levels[i]);
            EXPECT_EQ(levels[i].pixels[1], 255) << "every channel is averaged";
        }
    }
    EXPECT_TRUE(BuildMipChain(4, 4, std::vector<uint8_t>(8)).empty()) << "too few pixels";
}

// A 64x64 black and white checker drawn 4 pixels wide reads its 4x4 level: mid grey, where the
// full-size texture would show black or white and a texture without its levels reads black.
TEST(MipChainTest, AMipmappedTextureDrawnSmallShowsTheMeanOfItsTexels) {
    auto window = rendertest::OpenOffscreenWindow(16, 16);
    if (window == nullptr) SKIP_OR_FAIL_WITHOUT_GL();
    GlRenderer renderer(*window);
    ASSERT_TRUE(renderer.IsReady());
    Screen::SetSize(16, 16);
    auto checks = MakeCheckerTexture(Color::Black(), Color::White(), 8, 64);
    ASSERT_TRUE(checks->mipmaps);
    Quad2D q;
    q.rect = {4, 4, 4, 4};
    q.texture = checks;
    Overlay2D::SetProvider([q](int, int, DrawList2D& out) { out.quads.push_back(q); });
    renderer.Render();
    auto image = renderer.ReadPixels();
    Overlay2D::SetProvider(nullptr);
    ASSERT_NE(image, nullptr);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) {
            const uint8_t* p = &image->Pixels()[(static_cast<size_t>(y) * 16 + x) * 4];
            EXPECT_NEAR(p[0], 128, 2) << x << "," << y;
            EXPECT_NEAR(p[2], 128, 2) << x << "," << y;
        }
}

}  // namespace

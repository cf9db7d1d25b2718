// Portraits: painted when first used, their pixels can go once the driver holds them and come
// back the same; the look, backdrop and face are taken when the portrait is asked for.
#include <gtest/gtest.h>

#include "content/prefabs/Portraits.h"

using namespace engine;

namespace {

// The pixel at (x, y) of a square portrait, as r, g, b, a.
std::vector<uint8_t> PixelAt(Texture& t, int x, int y) {
    const auto& px = t.Pixels();
    const size_t at = (static_cast<size_t>(y) * t.Width() + x) * 4;
    return {px[at], px[at + 1], px[at + 2], px[at + 3]};
}

TEST(PortraitTest, PaintedOnFirstUseAndTheSameAfterItsPixelsWent) {
    HumanoidLook look;
    look.hair = Color(0.9f, 0.7f, 0.2f);
    const HumanoidLook asked = look;
    auto portrait = content::PaintPortrait(look, Color(0.2f, 0.4f, 0.9f));
    EXPECT_EQ(portrait->Width(), 160);
    EXPECT_EQ(portrait->Height(), 160);
    EXPECT_FALSE(portrait->Painted());
    // Changing the look afterwards does not change the portrait already asked for.
    look.hair = Color(0.1f, 0.1f, 0.1f);
    const std::vector<uint8_t> first = portrait->Pixels();
    EXPECT_EQ(PixelAt(*portrait, 0, 0)[3], 0);     // outside the round backdrop
    EXPECT_EQ(PixelAt(*portrait, 80, 4)[3], 255);  // on the backdrop's rim
    EXPECT_GT(PixelAt(*portrait, 6, 80)[2], PixelAt(*portrait, 6, 80)[0]);  // blue backdrop
    portrait->DropPaintedPixels();
    EXPECT_FALSE(portrait->Painted());
    EXPECT_EQ(portrait->Pixels(), first);
    EXPECT_EQ(content::PaintPortrait(asked, Color(0.2f, 0.4f, 0.9f))->Pixels(), first);
    // Another face is another picture.
    EXPECT_NE(content::PaintPortrait(asked, Color(0.2f, 0.4f, 0.9f), content::PortraitFace::Happy)
                  ->Pixels(),
              first);
}

}  // namespace

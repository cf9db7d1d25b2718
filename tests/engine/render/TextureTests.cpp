// Textures painted on first use: the size is known at once, the painter runs once, when the
// pixels are first read or written (through either accessor or SetPixel), and the pixels are
// then exactly what it painted over the opaque white a new texture starts with.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"

namespace {

using engine::Texture;

TEST(PaintedTextureTest, PaintsOnceOnTheFirstUseOfItsPixels) {
    enum class Use { MutablePixels, ConstPixels, SetPixel };
    for (Use use : {Use::MutablePixels, Use::ConstPixels, Use::SetPixel}) {
        SCOPED_TRACE(static_cast<int>(use));
        int paints = 0;
        auto texture = Texture::CreatePainted(3, 2, [&paints](Texture& t) {
            ++paints;
            EXPECT_EQ(t.Pixels().size(), 3u * 2 * 4);
            EXPECT_EQ(t.Pixels()[0], 255);  // starts opaque white, as Create makes it
            t.SetPixel(1, 1, 10, 20, 30, 40);
        });
        EXPECT_EQ(texture->Width(), 3);
        EXPECT_EQ(texture->Height(), 2);
        EXPECT_FALSE(texture->Painted());
        EXPECT_EQ(paints, 0);
        switch (use) {
            case Use::MutablePixels:
                texture->Pixels();
                break;
            case Use::ConstPixels:
                static_cast<const Texture&>(*texture).Pixels();
                break;
            case Use::SetPixel:
                texture->SetPixel(0, 0, 1, 2, 3, 4);
                break;
        }
        EXPECT_TRUE(texture->Painted());
        texture->Pixels();
        texture->SetPixel(2, 0, 5, 5, 5);
        EXPECT_EQ(paints, 1);
        const std::vector<uint8_t>& px = texture->Pixels();
        const size_t painted = (1 * 3 + 1) * 4;
        EXPECT_EQ(std::vector<uint8_t>(px.begin() + painted, px.begin() + painted + 4),
                  (std::vector<uint8_t>{10, 20, 30, 40}));
        // A write that caused the painting lands over it, not under it.
        if (use == Use::SetPixel)
            EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4),
                      (std::vector<uint8_t>{1, 2, 3, 4}));
    }
}

TEST(PaintedTextureTest, DroppedPixelsArePaintedAgainUnlessTheyWereChanged) {
    int paints = 0;
    auto painted = Texture::CreatePainted(2, 2, [&paints](Texture& t) {
        ++paints;
        t.SetPixel(0, 0, 9, 8, 7, 6);
    });
    const std::vector<uint8_t> first = painted->Pixels();
    painted->DropPaintedPixels();
    EXPECT_FALSE(painted->Painted());
    EXPECT_EQ(painted->Pixels(), first);
    EXPECT_EQ(paints, 2);

    // Changed after painting: the change is kept, not painted over.
    painted->SetPixel(1, 1, 1, 1, 1, 1);
    painted->MarkChanged();
    painted->DropPaintedPixels();
    EXPECT_TRUE(painted->Painted());
    EXPECT_EQ(painted->Pixels()[(1 * 2 + 1) * 4], 1);
    // A texture made with its pixels has nothing to paint them again with.
    auto made = Texture::Create(2, 2);
    made->SetPixel(0, 0, 3, 3, 3, 3);
    made->DropPaintedPixels();
    EXPECT_EQ(made->Pixels()[0], 3);
    EXPECT_EQ(paints, 2);
}

TEST(PaintedTextureTest, RepaintPaintsWhatThePainterNowPaintsAndCanBeDroppedAgain) {
    uint8_t shade = 10;
    int paints = 0;
    auto texture = Texture::CreatePainted(2, 1, [&](Texture& t) {
        ++paints;
        t.SetPixel(0, 0, shade, shade, shade, shade);
    });
    EXPECT_EQ(texture->Pixels()[0], 10);
    const uint64_t version = texture->Version();
    // A direct change is lost at a repaint: the painter's picture is the texture.
    texture->SetPixel(1, 0, 1, 2, 3, 4);
    shade = 20;
    texture->Repaint();
    EXPECT_GT(texture->Version(), version);
    EXPECT_FALSE(texture->Painted());
    EXPECT_EQ(texture->Pixels()[0], 20);
    EXPECT_EQ(texture->Pixels()[4], 255);
    EXPECT_EQ(paints, 2);
    // Repainted pixels are the painter's again, so they may go and come back.
    texture->DropPaintedPixels();
    EXPECT_FALSE(texture->Painted());
    EXPECT_EQ(texture->Pixels()[0], 20);
    EXPECT_EQ(paints, 3);
    // Without a painter a repaint only asks for an upload; the pixels stay.
    auto made = Texture::Create(1, 1);
    made->SetPixel(0, 0, 7, 7, 7, 7);
    const uint64_t madeVersion = made->Version();
    made->Repaint();
    EXPECT_GT(made->Version(), madeVersion);
    EXPECT_EQ(made->Pixels()[0], 7);
}

TEST(PaintedTextureTest, WithoutAPainterItIsAPlainWhiteTexture) {
    auto texture = Texture::CreatePainted(2, 2, nullptr);
    EXPECT_TRUE(texture->Painted());
    EXPECT_EQ(texture->Pixels(), Texture::Create(2, 2)->Pixels());
}

}  // namespace

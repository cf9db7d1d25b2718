// Pixels drawn by the OpenGL renderer into an offscreen window: a lit box, see-through and
// outline passes, overlay coverage, clipping and glyph alpha, render scale, the quality levels'
// texture filtering, and screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "OffscreenSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int Width = 90;
constexpr int Height = 160;

struct Rgba {
    int r, g, b, a;
};

Rgba PixelAt(const Texture& image, int x, int y) {
    const uint8_t* p = &image.Pixels()[(static_cast<size_t>(y) * image.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// One small offscreen window and renderer for the whole suite; each test gets a fresh engine.
class OffscreenRenderTest : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite() {
        window_ = rendertest::OpenOffscreenWindow(Width, Height);
        if (window_ != nullptr) renderer_ = std::make_unique<GlRenderer>(*window_);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (window_ == nullptr) SKIP_OR_FAIL_WITHOUT_GL();
        ASSERT_TRUE(renderer_->IsReady());
        window_->MakeCurrent();
        Screen::SetSize(Width, Height);
        RenderSettings::Reset();
        RenderSettings::ambientLight = Color::Black();
        QualitySettings::SetQualityLevel(2);
    }
    void TearDown() override {
        Overlay2D::SetProvider(nullptr);
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(2);
        EngineTest::TearDown();
    }

    // A camera at z = -5 looking along +Z, and a light shining the same way.
    static Camera* MakeCameraAndLight() {
        GameObject* eye = GameObject::Create("camera");
        eye->GetTransform().SetPosition({0, 0, -5});
        auto* camera = eye->AddComponent<Camera>();
        camera->clearColor = Color::Black();
        GameObject* sun = GameObject::Create("light");
        sun->AddComponent<Light>();
        return camera;
    }
    static MeshRenderer* MakeBox(Vector3 position, Color color) {
        GameObject* go = GameObject::Create("box");
        go->GetTransform().SetPosition(position);
        return go->AddComponent<MeshRenderer>(PrimitiveType::Box, color);
    }
    static void OverlayOf(std::vector<Quad2D> quads) {
        Overlay2D::SetProvider([quads](int, int, DrawList2D& out) { out.quads = quads; });
    }
    static std::shared_ptr<Texture> Draw() {
        renderer_->Render();
        return renderer_->ReadPixels();
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(OffscreenRenderTest, LitRedBoxColoursTheCentreAndLeavesTheCornersClear) {
    MakeCameraAndLight();
    MakeBox({0, 0, 0}, Color::Red());
    auto image = Draw();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Width(), Width);
    ASSERT_EQ(image->Height(), Height);
    // Lit face on: only the box's near face, facing the light, can be this bright. Seen
    // from inside (wrong culling), the far face would face away from the light and be black.
    const Rgba centre = PixelAt(*image, Width / 2, Height / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    EXPECT_EQ(centre.a, 255);
    const Rgba corner = PixelAt(*image, 1, 1);
    EXPECT_LT(corner.r + corner.g + corner.b, 10);
}

TEST_F(OffscreenRenderTest, HiddenBoxIsNotDrawnAndSeeThroughBoxBlendsOverSolidOne) {
    MakeCameraAndLight();
    MeshRenderer* box = MakeBox({0, 0, 0}, Color::Red());
    box->GetGameObject().SetActive(false);
    Rgba centre = PixelAt(*Draw(), Width / 2, Height / 2);
    EXPECT_LT(centre.r, 10);

    box->GetGameObject().SetActive(true);
    MeshRenderer* glass = MakeBox({0, 0, -2}, {0, 0, 1, 0.5f});
    glass->material.unlit = true;
    centre = PixelAt(*Draw(), Width / 2, Height / 2);
    EXPECT_NEAR(centre.r, 128, 12);
    EXPECT_NEAR(centre.b, 128, 12);
}

TEST_F(OffscreenRenderTest, OutlineRingsTheSilhouetteOnly) {
    MakeCameraAndLight();
    MeshRenderer* box = MakeBox({0, 0, 0}, Color::Red());
    // The right edge of the box's near face, where its silhouette is.
    const int edge = static_cast<int>(Camera::Main()->WorldToScreenPoint({0.5f, 0, -0.5f}).x);
    auto before = Draw();
    box->material.outlineColor = Color::Green();
    box->material.outlineWidth = 4;
    auto after = Draw();
    // Just outside the right edge: green now; the centre stays red.
    const Rgba ring = PixelAt(*after, edge + 2, Height / 2);
    EXPECT_GT(ring.g, 200);
    EXPECT_LT(PixelAt(*before, edge + 2, Height / 2).g, 10);
    EXPECT_GT(PixelAt(*after, Width / 2, Height / 2).r, 200);
    EXPECT_LT(PixelAt(*after, edge + 12, Height / 2).g, 10) << "the ring is 4 pixels wide";
}

TEST_F(OffscreenRenderTest, FogHidesDistantSurfacesInItsColour) {
    MakeCameraAndLight();
    MakeBox({0, 0, 0}, Color::Red());
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::Green();
    RenderSettings::fogStartDistance = 4.0f;  // the box's near face is 4.5 in front
    RenderSettings::fogEndDistance = 5.0f;
    Rgba centre = PixelAt(*Draw(), Width / 2, Height / 2);
    EXPECT_NEAR(centre.r, 128, 16) << "half way into the fog";
    EXPECT_NEAR(centre.g, 128, 16);
    RenderSettings::fogEndDistance = 4.4f;
    auto image = Draw();
    centre = PixelAt(*image, Width / 2, Height / 2);
    EXPECT_LT(centre.r, 10);
    EXPECT_GT(centre.g, 245);
    EXPECT_LT(PixelAt(*image, 1, 1).g, 10) << "the clear colour is not fogged";
}

TEST_F(OffscreenRenderTest, HalfWidthOverlayQuadCoversHalfARow) {
    Quad2D bar;
    bar.rect = {0, 40, Width * 0.5f, 10};
    OverlayOf({bar});
    auto image = Draw();
    int covered = 0;
    for (int x = 0; x < Width; ++x) covered += PixelAt(*image, x, 45).r > 128 ? 1 : 0;
    EXPECT_NEAR(covered, Width / 2, 1);
    EXPECT_GT(PixelAt(*image, 0, 45).r, 128) << "from the left edge";
    EXPECT_LT(PixelAt(*image, 0, 39).r, 128) << "top-left origin: rows above stay clear";
    EXPECT_GT(PixelAt(*image, 0, 40).r, 128);
    EXPECT_LT(PixelAt(*image, 0, 50).r, 128);
}

// A picture painted on first use is painted for its upload, and once the driver holds it the
// renderer lets its pixels go: it is drawn the same in the next frames, painted no more.
TEST_F(OffscreenRenderTest, APaintedSpriteIsPaintedForItsUploadAndItsPixelsThenLetGo) {
    int paints = 0;
    auto sprite = Texture::CreatePainted(2, 2, [&paints](Texture& t) {
        ++paints;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t.SetPixel(x, y, 0, 200, 0);
    });
    Quad2D q;
    q.rect = {0, 0, Width, 20};
    q.texture = sprite;
    OverlayOf({q});
    for (int frame = 0; frame < 3; ++frame) {
        auto image = Draw();
        EXPECT_EQ(PixelAt(*image, Width / 2, 10).g, 200) << "frame " << frame;
        EXPECT_FALSE(sprite->Painted()) << "frame " << frame;
    }
    EXPECT_EQ(paints, 1);
}

TEST_F(OffscreenRenderTest, OverlayDrawsInOrderClipsAndTakesGlyphCoverageFromAlpha) {
    // A glyph-like texture: left half transparent, right half opaque, black in colour.
    auto glyph = Texture::Create(2, 1);
    glyph->SetPixel(0, 0, 0, 0, 0, 0);
    glyph->SetPixel(1, 0, 0, 0, 0, 255);
    glyph->linearFilter = false;
    Quad2D red, blue, text, clipped;
    red.rect = {0, 0, Width, 20};
    red.color = Color::Red();
    blue.rect = {0, 0, Width, 10};  // later, so over the red one
    blue.color = {0, 0, 1, 1};
    text.rect = {0, 30, Width, 10};
    text.color = Color::Green();
    text.texture = glyph;
    text.alphaFromTexture = true;
    clipped.rect = {0, 50, Width, 10};
    clipped.clipped = true;
    clipped.clip = {10, 0, 20, Height};
    OverlayOf({red, blue, text, clipped});
    auto image = Draw();
    EXPECT_GT(PixelAt(*image, 5, 5).b, 200);
    EXPECT_LT(PixelAt(*image, 5, 5).r, 10);
    EXPECT_GT(PixelAt(*image, 5, 15).r, 200);
    const Rgba left = PixelAt(*image, Width / 4, 35), right = PixelAt(*image, 3 * Width / 4, 35);
    EXPECT_LT(left.g, 10) << "no coverage on the left";
    EXPECT_GT(right.g, 200) << "the quad's colour, not the texture's black";
    EXPECT_LT(PixelAt(*image, 5, 55).r, 10);
    EXPECT_GT(PixelAt(*image, 15, 55).r, 200);
    EXPECT_LT(PixelAt(*image, 35, 55).r, 10);
}

// A coverage-only texture (a font page) reads as white with its alpha, as a glyph and as a
// sprite, and again after its pixels change.
TEST_F(OffscreenRenderTest, CoverageOnlyTextureReadsAsWhiteWithItsAlpha) {
    auto page = Texture::Create(2, 1);
    page->coverageOnly = true;
    page->linearFilter = false;
    page->SetPixel(0, 0, 255, 255, 255, 0);
    page->SetPixel(1, 0, 255, 255, 255, 255);
    Quad2D glyph, sprite;
    glyph.rect = {0, 10, Width, 10};
    glyph.color = Color::Green();
    glyph.texture = page;
    glyph.alphaFromTexture = true;
    sprite.rect = {0, 30, Width, 10};
    sprite.color = {0, 0, 1, 1};
    sprite.texture = page;
    OverlayOf({glyph, sprite});
    for (const bool leftCovered : {false, true}) {
        auto image = Draw();
        const Rgba glyphLeft = PixelAt(*image, Width / 4, 15);
        const Rgba glyphRight = PixelAt(*image, 3 * Width / 4, 15);
        const Rgba spriteLeft = PixelAt(*image, Width / 4, 35);
        const Rgba spriteRight = PixelAt(*image, 3 * Width / 4, 35);
        EXPECT_GT(glyphRight.g, 200) << leftCovered;
        EXPECT_GT(spriteRight.b, 200) << leftCovered;
        EXPECT_LT(spriteRight.r + spriteRight.g, 20) << leftCovered;
        EXPECT_EQ(glyphLeft.g > 200, leftCovered);
        EXPECT_EQ(spriteLeft.b > 200, leftCovered);
        page->SetPixel(0, 0, 255, 255, 255, 255);
        page->MarkChanged();
    }
}

// Ten sprites, each a texture of its own colour, interleaved with plain bars and glyphs: every
// quad shows its own texture (more textures than one draw could bind at once), a plain quad
// between two quads of one texture does not split their draw, and the colour multiplies.
TEST_F(OffscreenRenderTest, OverlayQuadsEachShowTheirOwnTextureInOneDrawPerTextureRun) {
    std::vector<Quad2D> quads;
    std::vector<std::shared_ptr<Texture>> sprites;
    for (int i = 0; i < 10; ++i) {
        auto sprite = Texture::Create(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                sprite->SetPixel(x, y, static_cast<uint8_t>(25 * i), 255,
                                 static_cast<uint8_t>(250 - 25 * i));
        sprites.push_back(sprite);
        Quad2D q;
        q.rect = {0, static_cast<float>(i * 12), Width, 6};
        q.texture = sprite;
        quads.push_back(q);
        Quad2D bar;  // plain, under the sprite's next row
        bar.rect = {0, static_cast<float>(i * 12 + 6), Width, 6};
        bar.color = {1, 0, 0, 1};
        quads.push_back(bar);
    }
    Quad2D tinted;  // the last sprite again, at half brightness, after the last plain bar
    tinted.rect = {0, 130, Width, 10};
    tinted.texture = sprites[9];
    tinted.color = {0.5f, 0.5f, 0.5f, 1};
    quads.push_back(tinted);
    OverlayOf(quads);
    auto image = Draw();
    for (int i = 0; i < 10; ++i) {
        const Rgba sprite = PixelAt(*image, Width / 2, i * 12 + 3);
        EXPECT_NEAR(sprite.r, 25 * i, 1) << "sprite " << i;
        EXPECT_EQ(sprite.g, 255) << "sprite " << i;
        EXPECT_NEAR(sprite.b, 250 - 25 * i, 1) << "sprite " << i;
        const Rgba bar = PixelAt(*image, Width / 2, i * 12 + 9);
        EXPECT_EQ(bar.r, 255) << "bar " << i;
        EXPECT_EQ(bar.g, 0) << "bar " << i;
    }
    const Rgba half = PixelAt(*image, Width / 2, 135);
    EXPECT_NEAR(half.r, 113, 1);
    EXPECT_NEAR(half.g, 128, 1);
    // One draw per sprite; the tinted quad continues the last sprite's draw across the bar.
    EXPECT_EQ(renderer_->LastOverlayDrawCalls(), 10);
}

// A large plain quad (the dimming behind a dialog) between two quads of one texture gets a draw
// of its own that reads no texture; small plain quads join the textured draw around them.
TEST_F(OffscreenRenderTest, LargePlainQuadsAreDrawnApartFromTexturedOnes) {
    auto sprite = Texture::Create(1, 1);
    sprite->SetPixel(0, 0, 0, 255, 0);
    Quad2D first, dim, small, second;
    first.rect = {0, 0, Width, 20};
    first.texture = sprite;
    dim.rect = {-100, -100, 300, 400};  // past the screen's edges, as a dimming quad may be
    dim.color = {0, 0, 0, 0.5f};
    small.rect = {0, 40, 10, 10};
    small.color = Color::Red();
    second.rect = {0, 60, Width, 20};
    second.texture = sprite;
    OverlayOf({first, dim, small, second});
    auto image = Draw();
    EXPECT_EQ(renderer_->LastOverlayDrawCalls(), 3);
    EXPECT_NEAR(PixelAt(*image, 50, 10).g, 128, 1) << "the sprite, dimmed";
    EXPECT_EQ(PixelAt(*image, 5, 45).r, 255) << "the small quad, over the dimming";
    EXPECT_EQ(PixelAt(*image, 50, 70).g, 255) << "the second sprite, over the dimming";
    EXPECT_EQ(PixelAt(*image, 50, 100).g, 0);
}

// A frame waits for the one before it: however fast frames are asked for, no more than one is
// ever left drawing, and none once the renderer is told to finish.
TEST_F(OffscreenRenderTest, AtMostOneFrameIsDrawingBetweenFrames) {
    std::vector<Quad2D> layers(40);
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i].rect = {0, 0, Width, Height};
        layers[i].color = {static_cast<float>(i % 2), 0.5f, 0.2f, 0.3f};
    }
    OverlayOf(layers);
    for (int frame = 0; frame < 8; ++frame) {
        renderer_->Render();
        EXPECT_LE(renderer_->FramesInFlight(), 1) << "frame " << frame;
    }
    renderer_->Finish();
    EXPECT_EQ(renderer_->FramesInFlight(), 0);
}

TEST_F(OffscreenRenderTest, LowQualityDrawsTheSceneSmallerButTheFrameAtFullSize) {
    MakeCameraAndLight();
    MakeBox({0, 0, 0}, Color::Red());
    QualitySettings::SetQualityLevel(0);
    auto image = Draw();
    ASSERT_EQ(image->Width(), Width);
    EXPECT_GT(PixelAt(*image, Width / 2, Height / 2).r, 200);
}

TEST_F(OffscreenRenderTest, UltraQualityFiltersASlantedFloorFinerThanHighAndHighStaysAsItWas) {
    // A finely checked floor seen at a slant, where the mipmap level changes along the view.
    Camera* camera = MakeCameraAndLight();
    camera->GetTransform().SetPosition({0, 0.6f, -5});
    camera->GetTransform().LookAt({0, 0, 5});
    GameObject* floor = GameObject::Create("floor");
    floor->GetTransform().SetLocalScale({4, 1, 8});
    auto* surface = floor->AddComponent<MeshRenderer>(PrimitiveType::Plane, Color::White());
    surface->material.texture = MakeCheckerTexture(Color::White(), Color::Black(), 16, 64);
    surface->material.texture->repeat = true;
    surface->material.textureScale = {8, 16};
    surface->material.unlit = true;

    const std::vector<uint8_t> high = Draw()->Pixels();
    QualitySettings::SetQualityLevel(3);
    const std::vector<uint8_t> ultra = Draw()->Pixels();
    QualitySettings::SetQualityLevel(2);
    const std::vector<uint8_t> highAgain = Draw()->Pixels();

    size_t differing = 0;
    for (size_t i = 0; i < high.size(); i += 4)
        differing += high[i] != ultra[i] || high[i + 1] != ultra[i + 1];
    EXPECT_GT(differing, high.size() / 4 / 50) << "the filtering of level 3 shows on the floor";
    EXPECT_EQ(highAgain, high) << "going back to level 2 filters as before";
}

TEST_F(OffscreenRenderTest, FrameWrittenAsPngReadsBackTheSame) {
    MakeCameraAndLight();
    MakeBox({0, 0, 0}, Color::Red());
    auto image = Draw();
    const auto path = std::filesystem::temp_directory_path() /
                      ("schoolday_render_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(*image, path));
    auto back = ReadImageFile(path);
    std::filesystem::remove(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), Width);
    EXPECT_EQ(back->Height(), Height);
    EXPECT_EQ(back->Pixels(), image->Pixels());

    LogCapture log;
    EXPECT_FALSE(WritePng(*image, "/nonexistent-folder/x.png"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Could not write the PNG file /nonexistent-folder/x.png"));
}

// The display as a run uses it: the picture of the chosen frame lands in the file.
TEST(RenderScreenshotTest, DisplayWritesThePictureOfTheChosenFrame) {
    SceneManager::ClearBuildList();
    DisplayOptions options = rendertest::DisplayOf(DisplayMode::Offscreen, 64, 96);
    options.screenshotPath = (std::filesystem::temp_directory_path() /
                              ("schoolday_shot_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    options.screenshotFrame = 2;
    std::filesystem::remove(options.screenshotPath);
    auto display = Display::Open(options);
    if (display == nullptr) SKIP_OR_FAIL_WITHOUT_GL();
    {
        Engine engine;
        display->Attach(engine);
        Quad2D q;
        q.rect = {0, 0, 32, 96};
        Overlay2D::SetProvider([q](int, int, DrawList2D& out) { out.quads.push_back(q); });
        engine.RunFrame();
        EXPECT_TRUE(display->ScreenshotMissing()) << "not before frame 2";
        EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
        engine.RunFrame();
        Overlay2D::SetProvider(nullptr);
    }
    EXPECT_FALSE(display->ScreenshotMissing());
    auto picture = ReadImageFile(options.screenshotPath);
    std::filesystem::remove(options.screenshotPath);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Height(), 96);
    EXPECT_EQ(PixelAt(*picture, 10, 50).r, 255);
    EXPECT_EQ(PixelAt(*picture, 50, 50).r, 0);
}

TEST(RenderScreenshotTest, HeadlessDisplayRefusesAScreenshot) {
    DisplayOptions options;
    options.mode = DisplayMode::Headless;
    options.screenshotPath = "/tmp/never.png";
    options.screenshotFrame = 1;
    LogCapture log;
    EXPECT_EQ(Display::Open(options), nullptr);
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "A headless run draws no pictures: no screenshot can be taken"));
}

}  // namespace

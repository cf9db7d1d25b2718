// The menu kit: the counters and the back button sit at the same place on every screen, clear of
// the ad bands and on screen in portrait and landscape; buttons darken while pressed; a panel's
// backdrop keeps touches from what is under it and its close button hides it; the loading screen
// has its named parts; the canvas scales so the layout fits phones, tablets and landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/prefabs/MenuKit.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace menukit = content::menukit;

namespace {

class MenuKitTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        Input::Reset();
        UiSystem::Install();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Overlay2D::SetProvider(nullptr);
        Input::Reset();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }
    static Vector2 Centre(Component& c) {
        const Rect r = c.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static Rect ScreenRectOf(Component& c) {
        return c.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    }
    // A screen with the top bar, on a fresh canvas; `unit` gets its pixels per canvas unit.
    struct TopBar {
        Rect back, coins, gems;
        float unit = 1;
    };
    TopBar BuildTopBar(const char* name) {
        Canvas* canvas = menukit::MenuCanvas(name);
        Transform* root = &canvas->GetTransform();
        Button* back = menukit::BackButton(root);
        menukit::Counters counters = menukit::CurrencyCounters(root);
        Run(1);
        TopBar bar{ScreenRectOf(*back), ScreenRectOf(*counters.coins->GetTransform().Parent()),
                   ScreenRectOf(*counters.gems->GetTransform().Parent()),
                   canvas->ScaleFactor(Screen::Width(), Screen::Height())};
        Destroy(&canvas->GetGameObject());
        return bar;
    }
    static bool OnScreen(const Rect& r) {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= Screen::Width() &&
               r.y + r.height <= Screen::Height();
    }
};

TEST_F(MenuKitTest, TheTopBarSitsAtTheSamePlaceOnEveryScreenClearOfTheAdBand) {
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}, Vector2{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        const TopBar first = BuildTopBar("First");
        const TopBar second = BuildTopBar("Second");
        for (auto [a, b] :
             {std::pair{first.back, second.back}, std::pair{first.coins, second.coins},
              std::pair{first.gems, second.gems}}) {
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_TRUE(OnScreen(a));
        }
        // Side by side: coins left of gems, neither overlapping the back button.
        EXPECT_LE(first.coins.x + first.coins.width, first.gems.x);
        EXPECT_LE(first.back.x + first.back.width, first.coins.x);
        // Under the top banner: 50 units of 1/360 of the shorter side.
        const float banner = 50.0f * std::min(Screen::Width(), Screen::Height()) / 360.0f;
        EXPECT_GE(first.coins.y, banner);
        EXPECT_GE(first.back.y, banner);
    }
}

TEST_F(MenuKitTest, TheCanvasFitsTheWidthOfPhonesAndTheHeightOfTabletsAndLandscape) {
    struct Case {
        int width, height;
        float scale;  // pixels per canvas unit
    };
    for (const Case c : {Case{720, 1280, 1.0f}, Case{1080, 2400, 1.5f}, Case{1536, 2048, 1.6f},
                         Case{1280, 720, 0.5625f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        Canvas* canvas = menukit::MenuCanvas("Canvas");
        Run(1);
        EXPECT_NEAR(canvas->ScaleFactor(c.width, c.height), c.scale, 1e-3f);
        // The whole 720x1280 layout is on screen.
        const Vector2 units = canvas->Size(c.width, c.height);
        EXPECT_GE(units.x, 720 - 0.5f);
        EXPECT_GE(units.y, 1280 - 0.5f);
        Destroy(&canvas->GetGameObject());
        Run(1);
    }
}

TEST_F(MenuKitTest, ABigButtonDarkensWhilePressedAndGreysWhenNotInteractable) {
    Canvas* canvas = menukit::MenuCanvas("Canvas");
    Button* button = menukit::BigButton(&canvas->GetTransform(), "Play", "Play", menukit::kGreen,
                                        {0.5f, 0.5f}, {0, 0});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Run(1);
    Graphic* face = button->targetGraphic.Get();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->stateTint, Color::White());
    Input::FeedPointer(Centre(*button), true);
    Run(1);
    EXPECT_LT(face->stateTint.r, 0.8f);
    Input::FeedPointer(Centre(*button), false);
    Run(1);
    EXPECT_EQ(face->stateTint, Color::White());
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Run(1);
    EXPECT_LT(face->stateTint.a, 1.0f);
    // The label is white and bold on the face.
    Text* label = button->GetGameObject().GetComponentInChildren<Text>(true);
    EXPECT_EQ(label->color, Color::White());
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
}

TEST_F(MenuKitTest, APanelKeepsTouchesFromWhatIsUnderItAndItsCloseButtonHidesIt) {
    Canvas* canvas = menukit::MenuCanvas("Canvas");
    Transform* root = &canvas->GetTransform();
    Button* under =
        menukit::BigButton(root, "Under", "Under", menukit::kBlue, {0.5f, 0.5f}, {0, 0});
    int underClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    menukit::PanelParts panel = menukit::Panel(root, "Shop", {600, 700}, "Shop");
    EXPECT_FALSE(panel.panel->ActiveSelf());
    ASSERT_NE(panel.title, nullptr);
    EXPECT_EQ(panel.title->text, "Shop");
    ASSERT_NE(panel.close, nullptr);
    panel.panel->SetActive(true);
    Run(1);
    auto tap = [&](Vector2 at) {
        Input::FeedPointer(at, true);
        Run(1);
        Input::FeedPointer(at, false);
        Run(1);
    };
    tap(Centre(*under));
    EXPECT_EQ(underClicks, 0);
    tap(Centre(*panel.close));
    EXPECT_FALSE(panel.panel->ActiveSelf());
    tap(Centre(*under));
    EXPECT_EQ(underClicks, 1);

    const menukit::PanelParts bare = menukit::Panel(root, "Bare", {400, 300}, {}, false);
    EXPECT_EQ(bare.title, nullptr);
    EXPECT_EQ(bare.close, nullptr);
}

TEST_F(MenuKitTest, TheLoadingScreenIsHiddenWithAnEmptyBarAndZeroPercent) {
    Canvas* canvas = menukit::MenuCanvas("Canvas");
    const menukit::LoadingScreen loading = menukit::BuildLoadingScreen(&canvas->GetTransform());
    ASSERT_NE(loading.loadingScreen, nullptr);
    EXPECT_EQ(loading.loadingScreen->name, "LoadingScreen");
    EXPECT_FALSE(loading.loadingScreen->ActiveSelf());
    EXPECT_EQ(loading.loadingBarFg->GetGameObject().name, "loadingBarFg");
    EXPECT_EQ(loading.loadingBarFg->type, Image::Type::Filled);
    EXPECT_EQ(loading.loadingBarFg->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(loading.loadingBarFg->fillAmount, 0.0f);
    EXPECT_EQ(loading.loadingPercentageText->GetGameObject().name, "loadingPercentageText");
    EXPECT_EQ(loading.loadingPercentageText->text, "0%");
    // Opaque, so the screen behind it does not show through while it loads.
    Graphic* face = loading.loadingScreen->GetComponent<Image>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->color.a, 1.0f);
    EXPECT_TRUE(face->raycastTarget);
}

TEST_F(MenuKitTest, EqualFacesShareOneTextureAndLargeOnesStaySmall) {
    EXPECT_EQ(menukit::RoundedFace({440, 120}, 30), menukit::RoundedFace({440, 120}, 30));
    EXPECT_NE(menukit::RoundedFace({440, 120}, 30), menukit::RoundedFace({440, 100}, 30));
    const auto large = menukit::RoundedFace({1400, 700}, 36);
    EXPECT_LE(large->Width(), 512);
    EXPECT_LE(large->Height(), 512);
    // Transparent outside the rounded corner, opaque in the middle.
    EXPECT_EQ(large->Pixels()[3], 0);
    const size_t middle =
        (static_cast<size_t>(large->Height() / 2) * large->Width() + large->Width() / 2) * 4;
    EXPECT_EQ(large->Pixels()[middle + 3], 255);
}

// A rounded face is one texture for every sprite of its size while any shows it, and goes with
// the last of them.
TEST(MenuKitFaceTest, AFaceIsSharedWhileShownAndGoesWithItsLastSprite) {
    std::shared_ptr<Texture> one = menukit::RoundedFace({200, 80}, 30);
    EXPECT_EQ(menukit::RoundedFace({200, 80}, 30), one);
    EXPECT_NE(menukit::RoundedFace({200, 81}, 30), one);
    std::weak_ptr<Texture> gone = one;
    one.reset();
    EXPECT_TRUE(gone.expired());
    const std::shared_ptr<Texture> again = menukit::RoundedFace({200, 80}, 30);
    EXPECT_EQ(again->Width(), 200);
    EXPECT_EQ(again->Height(), 80);
}

// A face given to an image is sliced from a small picture wherever it has straight edges between
// its corners, and that picture, laid out at the face's size, is the whole face texel for texel;
// a pill is sliced across only, a circle and a filled bar get the whole picture.
TEST_F(MenuKitTest, AFaceIsSlicedFromASmallPictureThatDrawsTheWholeFace) {
    struct Case {
        const char* name;
        Vector2 size;
        float radius;
        bool filled;
        bool acrossX, acrossY;
    };
    const Case cases[] = {
        {"a panel", {500, 420}, 36, false, true, true},
        {"a button", {240, 100}, 30, false, true, true},
        {"a pill", {500, 100}, 50, false, true, false},
        {"a circle", {112, 112}, 56, false, false, false},
        {"a filled bar", {548, 100}, 18, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = GameObject::Create("Face")->AddComponent<Image>();
        if (c.filled) image->type = Image::Type::Filled;
        menukit::SetRoundedFace(*image, c.size, c.radius);
        const std::shared_ptr<Texture> whole = menukit::RoundedFace(c.size, c.radius);
        if (!c.acrossX && !c.acrossY) {
            EXPECT_EQ(image->sprite, whole);
            EXPECT_EQ(image->type, c.filled ? Image::Type::Filled : Image::Type::Simple);
            continue;
        }
        ASSERT_NE(image->sprite, nullptr);
        EXPECT_EQ(image->type, Image::Type::Sliced);
        const Texture& sliced = *image->sprite;
        const Texture::SliceBorder& b = sliced.border;
        EXPECT_EQ(b.left > 0, c.acrossX);
        EXPECT_EQ(b.top > 0, c.acrossY);
        EXPECT_LE(sliced.Width(), c.acrossX ? 2 * c.radius + 2 : c.size.x);
        EXPECT_LE(sliced.Height(), c.acrossY ? 2 * c.radius + 9 : c.size.y);
        // Every texel of the whole face (one texel a unit at these sizes) against the texel of
        // the small picture the slicing draws there; the middle is one colour, so its first
        // column and row stand for all of it.
        const int w = whole->Width(), h = whole->Height();
        auto from = [](int at, int size, int pictureSize, int low, int high) {
            if (low == 0 && high == 0) return at;
            if (at < low) return at;
            if (at >= size - high) return pictureSize - (size - at);
            return low;
        };
        int worst = 0;
        for (int y = 0; y < h; ++y) {
            const int sy = from(y, h, sliced.Height(), b.top, b.bottom);
            for (int x = 0; x < w; ++x) {
                const int sx = from(x, w, sliced.Width(), b.left, b.right);
                const uint8_t* p = &whole->Pixels()[(static_cast<size_t>(y) * w + x) * 4];
                const uint8_t* q =
                    &sliced.Pixels()[(static_cast<size_t>(sy) * sliced.Width() + sx) * 4];
                for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(p[k] - q[k]));
            }
        }
        EXPECT_LE(worst, 1);
    }
}

}  // namespace

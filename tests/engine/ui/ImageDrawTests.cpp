// Drawing images: plain and textured quads, fills cut exactly, radial fills approximated, sliced
// sprites with their borders kept, the draw order across canvases and within one, and hidden
// elements left out.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UiTestSupport.h"

using namespace engine;

class ImageDrawTest : public testsupport::UiTest {
protected:
    // A 400x40 bar whose top-left pixel is (100, 1040).
    Image* MakeBar() {
        Image* bar = UiFactory::CreateImage(At(*MakeCanvas()), "Bar", Color::Green());
        UiFactory::RectOf(*bar).Place({0, 0}, {100, 200}, {400, 40});
        bar->sprite = Texture::Create(64, 8);
        bar->type = Image::Type::Filled;
        return bar;
    }
    static std::vector<Quad2D> QuadsOf(const DrawList2D& list, Color color) {
        std::vector<Quad2D> out;
        for (const Quad2D& q : list.quads)
            if (q.color == color) out.push_back(q);
        return out;
    }
};

TEST_F(ImageDrawTest, LinearFillsCutRectAndUvExactly) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        Rect rect;
        Rect uv;
    };
    const Case cases[] = {
        {"half from the left",
         Image::FillMethod::Horizontal,
         0,
         {100, 1040, 200, 40},
         {0, 0, 0.5f, 1}},
        {"half from the right",
         Image::FillMethod::Horizontal,
         1,
         {300, 1040, 200, 40},
         {0.5f, 0, 0.5f, 1}},
        {"half from the bottom",
         Image::FillMethod::Vertical,
         0,
         {100, 1060, 400, 20},
         {0, 0.5f, 1, 0.5f}},
        {"half from the top",
         Image::FillMethod::Vertical,
         1,
         {100, 1040, 400, 20},
         {0, 0, 1, 0.5f}},
    };
    Image* bar = MakeBar();
    bar->fillAmount = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        const DrawList2D list = Draw();
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_EQ(list.quads[0].rect, c.rect);
        EXPECT_EQ(list.quads[0].uv, c.uv);
        EXPECT_EQ(list.quads[0].texture, bar->sprite);
    }
}

TEST_F(ImageDrawTest, FillAmountMattersOnlyForFilledImages) {
    Image* bar = MakeBar();
    bar->fillAmount = 0.0f;
    EXPECT_TRUE(Draw().quads.empty());

    bar->type = Image::Type::Simple;
    const DrawList2D list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].rect, (Rect{100, 1040, 400, 40}));
    EXPECT_EQ(list.quads[0].uv, (Rect{0, 0, 1, 1}));
}

TEST_F(ImageDrawTest, RadialFillCoversTheSectorClockwiseFromTheTop) {
    Image* dial = UiFactory::CreateImage(At(*MakeCanvas()), "Dial");
    UiFactory::RectOf(*dial).Place({0, 0}, {0, 0}, {200, 200});  // pixels (0, 1080) to (200, 1280)
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    const float cx = 100, cy = 1180, area = 200 * 200;

    auto covered = [](const DrawList2D& list) {
        float sum = 0;
        for (const Quad2D& q : list.quads) sum += q.rect.width * q.rect.height;
        return sum;
    };

    dial->fillAmount = 0.25f;  // exactly the upper-right quadrant
    DrawList2D list = Draw();
    ASSERT_FALSE(list.quads.empty());
    for (const Quad2D& q : list.quads) {
        EXPECT_GE(q.rect.x, cx);
        EXPECT_LE(q.rect.y + q.rect.height, cy + 0.01f);
        EXPECT_FLOAT_EQ(q.uv.height, q.rect.height / 200);
    }
    EXPECT_NEAR(covered(list), area / 4, 1.0f);

    dial->fillAmount = 0.75f;  // all but the upper-left quadrant
    list = Draw();
    EXPECT_NEAR(covered(list), area * 3 / 4, 1.0f);
    for (const Quad2D& q : list.quads)
        EXPECT_FALSE(q.rect.x + q.rect.width <= cx && q.rect.y < cy - 0.01f) << "upper-left";

    dial->fillAmount = 0.125f;  // an eighth: stair-stepped by the columns
    EXPECT_NEAR(covered(Draw()), area / 8, area * 0.01f);

    dial->fillClockwise = false;  // the same eighth, mirrored to the left of the top
    list = Draw();
    EXPECT_NEAR(covered(list), area / 8, area * 0.01f);
    for (const Quad2D& q : list.quads) EXPECT_LE(q.rect.x + q.rect.width, cx);
}

TEST_F(ImageDrawTest, ColourSpriteTintAndAspect) {
    Image* icon = UiFactory::CreateImage(At(*MakeCanvas()), "Icon", {1, 0.5f, 0.25f, 0.8f});
    UiFactory::RectOf(*icon).Place({0, 1}, {0, 0}, {100, 100});
    icon->sprite = Texture::Create(200, 100);
    icon->stateTint = {0.5f, 0.5f, 0.5f, 0.5f};
    icon->preserveAspect = true;
    const DrawList2D list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    const Quad2D& q = list.quads[0];
    EXPECT_EQ(q.texture, icon->sprite);
    EXPECT_FALSE(q.alphaFromTexture);
    EXPECT_EQ(q.color, (Color{0.5f, 0.25f, 0.125f, 0.4f}));
    EXPECT_EQ(q.rect, (Rect{0, 25, 100, 50}));

    icon->overrideSprite = Texture::Create(4, 4);
    EXPECT_EQ(Draw().quads[0].texture, icon->overrideSprite);
}

// A sliced sprite of 40x30 texels with borders of 10 (left), 4 (top), 6 (right) and 8 (bottom):
// the corners keep their texels at one canvas unit each, the edges and middle stretch, borders
// wider than the rect shrink in proportion, and the transform's scale scales the corners too.
TEST_F(ImageDrawTest, ASlicedImageKeepsItsBordersAndStretchesOnlyItsMiddle) {
    Image* face = UiFactory::CreateImage(At(*MakeCanvas()), "Face");
    face->type = Image::Type::Sliced;
    face->sprite = Texture::Create(40, 30);
    face->sprite->border = {10, 4, 6, 8};
    // The column and row edges the quads are cut at, in pixels, from the rect's top-left.
    struct Case {
        const char* name;
        Vector2 size;
        float scale;
        std::vector<float> xs, ys;
    };
    const Case cases[] = {
        {"larger than the sprite", {200, 100}, 1, {0, 10, 194, 200}, {0, 4, 92, 100}},
        {"narrower than its borders", {8, 100}, 1, {0, 5, 8}, {0, 4, 92, 100}},
        {"lower than its borders", {200, 6}, 1, {0, 10, 194, 200}, {0, 2, 6}},
        {"scaled to half", {200, 100}, 0.5f, {0, 5, 97, 100}, {0, 2, 46, 50}},
    };
    const float u[] = {0, 10 / 40.0f, 34 / 40.0f, 1}, v[] = {0, 4 / 30.0f, 22 / 30.0f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = UiFactory::RectOf(*face);
        rect.Place({0, 1}, {0, 0}, c.size);
        rect.pivot = {0, 1};
        face->GetTransform().SetLocalScale({c.scale, c.scale, 1});
        const DrawList2D list = Draw();
        ASSERT_EQ(list.quads.size(), (c.xs.size() - 1) * (c.ys.size() - 1));
        // Quads row by row from the top, left to right; the uv of a shrunk border stays whole.
        const bool allColumns = c.xs.size() == 4, allRows = c.ys.size() == 4;
        size_t i = 0;
        for (size_t row = 0; row + 1 < c.ys.size(); ++row) {
            for (size_t column = 0; column + 1 < c.xs.size(); ++column, ++i) {
                const Quad2D& q = list.quads[i];
                EXPECT_EQ(q.texture, face->sprite);
                EXPECT_NEAR(q.rect.x, c.xs[column], 1e-3f);
                EXPECT_NEAR(q.rect.width, c.xs[column + 1] - c.xs[column], 1e-3f);
                EXPECT_NEAR(q.rect.y, c.ys[row], 1e-3f);
                EXPECT_NEAR(q.rect.height, c.ys[row + 1] - c.ys[row], 1e-3f);
                const size_t uc = allColumns ? column : column * 2, vr = allRows ? row : row * 2;
                EXPECT_NEAR(q.uv.x, u[uc], 1e-6f);
                EXPECT_NEAR(q.uv.width, u[uc + 1] - u[uc], 1e-6f);
                EXPECT_NEAR(q.uv.y, v[vr], 1e-6f);
                EXPECT_NEAR(q.uv.height, v[vr + 1] - v[vr], 1e-6f);
            }
        }
    }

    // A picture swapped in without a border is drawn whole, its aspect kept as asked.
    face->GetTransform().SetLocalScale({1, 1, 1});
    UiFactory::RectOf(*face).Place({0, 1}, {0, 0}, {200, 100});
    face->overrideSprite = Texture::Create(50, 50);
    face->preserveAspect = true;
    const DrawList2D whole = Draw();
    ASSERT_EQ(whole.quads.size(), 1u);
    EXPECT_EQ(whole.quads[0].rect, (Rect{50, 0, 100, 100}));
    EXPECT_EQ(whole.quads[0].uv, (Rect{0, 0, 1, 1}));
}

TEST_F(ImageDrawTest, CanvasesDrawBySortingOrderAndElementsParentFirstInSiblingOrder) {
    const Color top{1, 0, 0, 1}, panel{0, 1, 0, 1}, first{0, 0, 1, 1}, inner{1, 1, 0, 1},
        second{0, 1, 1, 1};
    Canvas* upper = MakeCanvas(5);
    UiFactory::CreateImage(At(*upper), "Top", top);
    Canvas* lower = MakeCanvas(0);  // made later, but drawn first
    Image* p = UiFactory::CreateImage(At(*lower), "Panel", panel);
    Image* a = UiFactory::CreateImage(At(*p), "First", first);
    UiFactory::CreateImage(At(*a), "Inner", inner);
    UiFactory::CreateImage(At(*p), "Second", second);

    auto colours = [] {
        std::vector<Color> out;
        for (const Quad2D& q : Draw().quads) out.push_back(q.color);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<Color>{panel, first, inner, second, top}));

    a->GetTransform().SetAsLastSibling();
    upper->sortingOrder = -1;
    EXPECT_EQ(colours(), (std::vector<Color>{top, panel, second, first, inner}));
}

TEST_F(ImageDrawTest, HiddenObjectsAndDisabledImagesDrawNothing) {
    const Color panelColour{0, 1, 0, 1}, childColour{0, 0, 1, 1};
    Image* panel = UiFactory::CreateImage(At(*MakeCanvas()), "Panel", panelColour);
    UiFactory::CreateImage(At(*panel), "Child", childColour);
    ASSERT_EQ(Draw().quads.size(), 2u);

    // A disabled image hides itself only; its children still draw.
    panel->SetEnabled(false);
    DrawList2D list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].color, childColour);

    panel->SetEnabled(true);
    panel->GetGameObject().SetActive(false);
    EXPECT_TRUE(Draw().quads.empty());

    // A fully transparent image draws nothing (but still catches touches).
    panel->GetGameObject().SetActive(true);
    panel->color.a = 0;
    EXPECT_EQ(Draw().quads.size(), 1u);
}

TEST_F(ImageDrawTest, InstallRegistersTheOverlayOnce) {
    UiFactory::CreateImage(At(*MakeCanvas()), "Panel");
    UiSystem::Install();
    UiSystem::Install();
    EXPECT_EQ(Draw().quads.size(), 1u);
    Overlay2D::SetProvider(nullptr);
    EXPECT_TRUE(Draw().quads.empty());
}

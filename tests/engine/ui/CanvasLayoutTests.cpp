// Layout: anchors, pivot, position and size give the element's rect; Transform offsets and
// scales carry to children; the canvas scaler's match weight sets the canvas scale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Checks how layout settings turn into rectangles, in canvas units and in screen pixels. Tests
// build elements under a canvas from the fixture, set anchors, transforms or scaler fields, and
// read the resulting rects straight away without running a frame, so layout has to follow the
// current fields at the time of the call. Canvas rects have y going up from the bottom, screen
// rects y going down from the top. This helper compares the four fields separately, so a failure
// shows which of them differ, with a tolerance of a few float steps.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

}  // namespace

class CanvasLayoutTest : public testsupport::UiTest {};

TEST_F(CanvasLayoutTest, AnchorsPivotPositionAndSizeGiveTheRect) {
    // On each axis the size is (anchorMax - anchorMin) x parent size + size. The pivot point lies
    // at the pivot's fraction between the two anchors, plus position, and the rect starts pivot x
    // size before that point.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect canvas;  // y up from the bottom of the 720x1280 canvas
        // At one pixel a unit, screen y = 1280 - canvas y - height.
        Rect screen;  // pixels, y down from the top
    };
    // Take the top bar: the width is 1 x 720 + 0 = 720 and the height 0 x 1280 + 200 = 200. Its
    // pivot point is at y = 1280 - 100 = 1180, and with pivot 1 the rect starts at 1180 - 200 =
    // 980. On the screen that is 1280 - 980 - 200 = 100.
    const Case cases[] = {
        {"centred default",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {310, 590, 100, 100},
         {310, 590, 100, 100}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50},
         {10, 1210, 100, 50}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {610, 1210, 100, 50},
         {610, 20, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -60},
         {20, 30, 680, 1220},
         {20, 30, 680, 1220}},
        {"top bar",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, -100},
         {0, 200},
         {0, 980, 720, 200},
         {0, 100, 720, 200}},
        {"off-centre pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.25f, .75f},
         {0, 0},
         {200, 100},
         {310, 565, 200, 100},
         {310, 615, 200, 100}},
        {"anchors spanning the right half",
         {.5f, 0},
         {1, 1},
         {0, 0},
         {5, 0},
         {0, -280},
         {365, 0, 360, 1000},
         {365, 280, 360, 1000}},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements from earlier cases stay on the canvas; siblings do not influence each other's
        // rect.
        RectTransform* rt = UiFactory::CreateRect(At(*canvas), c.name);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        ExpectRect(rt->CanvasRect(), c.canvas);
        ExpectRect(rt->ScreenRect(), c.screen);
    }
}

TEST_F(CanvasLayoutTest, TransformOffsetAndScaleCarryToChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = UiFactory::CreateRect(At(*canvas), "Panel");
    panel->sizeDelta = {200, 100};  // centred: (260, 590) to (460, 690), pivot at (360, 640)
    // Scaling works around the pivot, so the panel shrinks to 100x50 about (360, 640) and starts
    // at (310, 615).
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform* filler = UiFactory::CreateRect(&panel->GetTransform(), "Filler");
    filler->FillParent();
    RectTransform* corner = UiFactory::CreateRect(&panel->GetTransform(), "Corner");
    // Offset and size are in the panel's own units and are halved with it: 310 + 10 x 0.5 = 315,
    // and 20 x 0.5 = 10 wide.
    corner->Place({0, 0}, {10, 10}, {20, 20});

    ExpectRect(panel->CanvasRect(), {310, 615, 100, 50});
    ExpectRect(filler->CanvasRect(), {310, 615, 100, 50});
    ExpectRect(corner->CanvasRect(), {315, 620, 10, 10});

    // The local position moves the element (and its children) in the parent's units.
    panel->GetTransform().SetLocalPosition({40, -20, 0});
    // The panel's own scale does not apply to its offset: 310 + 40 = 350, not 330. The corner
    // moves by the same 40 and -20.
    ExpectRect(panel->CanvasRect(), {350, 595, 100, 50});
    ExpectRect(corner->CanvasRect(), {355, 600, 10, 10});
}

// A plain object between two elements hands its parent's rect on, so grouping objects without a
// RectTransform does not break the layout below them.
TEST_F(CanvasLayoutTest, ObjectWithoutRectTransformFillsItsParent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = UiFactory::CreateRect(At(*canvas), "Panel");
    panel->Place({0, 0}, {100, 100}, {300, 200});
    GameObject* plain = GameObject::Create("Plain", &panel->GetTransform());
    RectTransform* inner = UiFactory::CreateRect(&plain->GetTransform(), "Inner");
    inner->FillParent();
    ExpectRect(inner->CanvasRect(), {100, 100, 300, 200});
}

TEST_F(CanvasLayoutTest, ElementOutsideAnyCanvasHasNoRect) {
    GameObject* loose = GameObject::Create("Loose");
    RectTransform* rt = loose->AddComponent<RectTransform>();
    // Without a canvas there is nothing to measure against, so the result is a default Rect and a
    // null root canvas, which callers have to expect.
    ExpectRect(rt->ScreenRect(), {});
    EXPECT_EQ(rt->RootCanvas(), nullptr);
}

TEST_F(CanvasLayoutTest, ScalerFollowsTheMatchWeight) {
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    const float tabletWidthFit = 1536.0f / 720.0f;
    const float tabletHeightFit = 2048.0f / 1280.0f;
    // On the 1536x2048 screen the fits are about 2.133 for width and 1.6 for height. Weight 0.5
    // gives their geometric mean, about 1.848; a plain average would give 1.867 and fail. The
    // other two screens have the same proportions as the 720x1280 reference, so the weight makes
    // no difference there.
    const Case cases[] = {
        {1536, 2048, 0.0f, tabletWidthFit},
        {1536, 2048, 1.0f, tabletHeightFit},
        {1536, 2048, 0.5f, std::sqrt(tabletWidthFit * tabletHeightFit)},
        {1080, 1920, 0.0f, 1.5f},
        {1080, 1920, 1.0f, 1.5f},
        {720, 1280, 0.3f, 1.0f},
    };
    CanvasScaler& scaler = *MakeCanvas()->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.width, c.height), c.expected, 1e-5f);
    }
    // In this mode the screen size and the match weight no longer count; scaleFactor is returned
    // as it is.
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(1536, 2048), 2.0f);
}

TEST_F(CanvasLayoutTest, MatchWeightChangedAtRunTimeRescalesTheLayout) {
    // The proportions differ from 720x1280, as otherwise both weights would give the same scale
    // and the change would not show.
    Screen::SetSize(1536, 2048);
    Canvas* canvas = MakeCanvas();
    RectTransform* box = UiFactory::CreateRect(At(*canvas), "Box");
    box->Place({0, 1}, {0, 0}, {100, 100});  // top-left corner, 100 canvas units square

    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1.0f;  // fit the height: 1.6 pixels a unit
    ExpectRect(box->ScreenRect(), {0, 0, 160, 160});
    // 2048 / 1.6 = 1280: the fitted axis keeps its reference length in units, while the width
    // becomes 1536 / 1.6 = 960.
    EXPECT_NEAR(canvas->Size(1536, 2048).y, 1280.0f, 1e-3f);

    scaler->matchWidthOrHeight = 0.0f;  // fit the width
    const float k = 1536.0f / 720.0f;
    // The same 100 units now cover about 213.3 pixels, with no frame run since the weight changed.
    EXPECT_NEAR(box->ScreenRect().width, 100 * k, 1e-3f);
    EXPECT_NEAR(canvas->Size(1536, 2048).x, 720.0f, 1e-3f);
}

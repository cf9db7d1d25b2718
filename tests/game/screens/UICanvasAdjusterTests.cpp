// The phone-or-tablet scaling rule of both orientations at its edges, and the one write of the
// chosen weight into the canvas scaler when the component starts.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/screens/UICanvasAdjuster.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using Orientation = UICanvasAdjuster::GameOrientation;

class UICanvasAdjusterTest : public testsupport::EngineTest {
protected:
    // The screen size is set through static calls, so a size chosen by one test would otherwise
    // reach the next.
    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }
};

TEST_F(UICanvasAdjusterTest, TabletsAndPhonesGetTheirWeightsAtTheEdgesOfTheRule) {
    struct Case {
        Orientation orientation;
        int width, height;
        bool tablet;
    };
    const Case cases[] = {
        {Orientation::Portrait, 1500, 2000, false},  // exactly 1500 pixels: a phone
        {Orientation::Portrait, 1501, 2000, true},   // one wider: a tablet
        {Orientation::Portrait, 720, 1280, false},
        {Orientation::Landscape, 1280, 720, true},   // 16:9, quotient 1
        {Orientation::Landscape, 1000, 1000, true},  // square, quotient 1
        {Orientation::Landscape, 1439, 720, true},   // just under 2:1, still quotient 1
        {Orientation::Landscape, 1440, 720, false},  // 2:1, quotient 2
        {Orientation::Landscape, 2400, 1080, false},
    };
    // No frame runs in this test, so the component does not start and needs no CanvasScaler; the
    // rule is asked directly with each size.
    UICanvasAdjuster& adjuster = *GameObject::Create("Rule")->AddComponent<UICanvasAdjuster>();
    // Weights other than the defaults 0 and 1, so the results must come from these fields.
    adjuster.matchWidthHieght_Pad = 0.25f;
    adjuster.matchWidthHieght_Phone = 0.75f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        adjuster.gameOrientation = c.orientation;
        EXPECT_EQ(adjuster.IsTablet(c.width, c.height), c.tablet);
        EXPECT_FLOAT_EQ(adjuster.MatchFor(c.width, c.height), c.tablet ? 0.25f : 0.75f);
    }
}

TEST_F(UICanvasAdjusterTest, TheDefaultsAreTabletZeroAndPhoneOneInPortrait) {
    const UICanvasAdjuster& adjuster =
        *GameObject::Create("Rule")->AddComponent<UICanvasAdjuster>();
    EXPECT_EQ(adjuster.gameOrientation, Orientation::Portrait);
    // The two widths on either side of the 1500-pixel edge bring out both default weights.
    EXPECT_FLOAT_EQ(adjuster.MatchFor(1501, 2000), 0.0f);
    EXPECT_FLOAT_EQ(adjuster.MatchFor(1500, 2000), 1.0f);
}

TEST_F(UICanvasAdjusterTest, StartWritesTheWeightOnceAndLaterSizesAreNotFollowed) {
    // Set before the component starts, since that is when the size is read; 1501 pixels in
    // portrait counts as a tablet.
    Screen::SetSize(1501, 2000);
    GameObject* canvas = GameObject::Create("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    // Neither default weight is 0.5, so an untouched scaler can be told from one that was written.
    scaler->matchWidthOrHeight = 0.5f;
    auto* adjuster = canvas->AddComponent<UICanvasAdjuster>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);  // nothing before it starts
    Run(1);
    // The test never assigns canvasScaler; the adjuster has to find it on its own object.
    EXPECT_EQ(adjuster->canvasScaler.Get(), scaler);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.0f);
    // This size is a phone and would give weight 1, so the 0 that remains after three frames shows
    // that the size is not read again.
    Screen::SetSize(720, 1280);
    Run(3);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.0f);
}

TEST_F(UICanvasAdjusterTest, WithoutAScalerItLogsAnError) {
    // The capture must exist before the frame in which the component starts and logs.
    engine::LogCapture log;
    GameObject::Create("Bare")->AddComponent<UICanvasAdjuster>();
    Run(1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "'Bare' has no CanvasScaler"));
}

}  // namespace
}  // namespace game

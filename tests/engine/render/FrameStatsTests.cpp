// Frame statistics: nearest-rank percentiles, the run's and the recent summaries with scene-load
// frames set apart, the summary's text, and a display timing the frames of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OffscreenSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/FrameStats.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// 1 ms, 2 ms ... n ms, given in reverse so the summary has to sort them.
std::vector<float> Milliseconds(int n) {
    std::vector<float> out;
    for (int i = n; i >= 1; --i) out.push_back(static_cast<float>(i) * 1e-3f);
    return out;
}

TEST(FrameStatsTest, PercentilesAreTheNearestRankOfTheSortedSamples) {
    struct Case {
        std::vector<float> samples;
        double p50, p95, p99, max;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{0.004f}, 0.004, 0.004, 0.004, 0.004},
        {Milliseconds(4), 0.002, 0.004, 0.004, 0.004},
        {Milliseconds(100), 0.050, 0.095, 0.099, 0.100},
        // One slow frame in a thousand shows in the maximum only.
        {[] {
             std::vector<float> s(999, 0.001f);
             s.push_back(0.5f);
             return s;
         }(),
         0.001, 0.001, 0.001, 0.5},
    };
    for (const Case& c : cases) {
        const DurationSummary s = DurationSummary::Of(c.samples);
        SCOPED_TRACE(std::to_string(c.samples.size()) + " samples");
        EXPECT_EQ(s.count, c.samples.size());
        EXPECT_NEAR(s.p50, c.p50, 1e-7);
        EXPECT_NEAR(s.p95, c.p95, 1e-7);
        EXPECT_NEAR(s.p99, c.p99, 1e-7);
        EXPECT_NEAR(s.max, c.max, 1e-7);
    }
}

TEST(FrameStatsTest, SceneLoadFramesCountInTheWholeRunButNotOutsideLoads) {
    FrameStats stats(true);
    for (int i = 1; i <= 100; ++i)
        stats.Add({static_cast<float>(i) * 1e-3f, static_cast<float>(i) * 1e-4f, i % 7, false});
    stats.Add({0.9f, 0.8f, 40, true});  // a level being built
    const FrameStats::Summary s = stats.Run();
    EXPECT_EQ(s.frames, 101);
    EXPECT_EQ(s.sceneLoadFrames, 1);
    EXPECT_NEAR(s.frame.max, 0.9, 1e-6);
    EXPECT_NEAR(s.frameOutsideLoads.max, 0.100, 1e-6);
    EXPECT_NEAR(s.frameOutsideLoads.p99, 0.099, 1e-6);
    EXPECT_NEAR(s.game.p50, 0.0051, 1e-6);
    EXPECT_EQ(s.drawCallsLast, 40);
    EXPECT_EQ(s.drawCallsMax, 40);
    int total = 40;
    for (int i = 1; i <= 100; ++i) total += i % 7;
    EXPECT_EQ(s.drawCallsTotal, total);
    EXPECT_GT(s.peakResidentBytes, 1u << 20);
}

TEST(FrameStatsTest, RecentSummaryCoversTheLastFramesAndARunNotKeptIsTheRecentOne) {
    FrameStats kept(true), live(false);
    const int frames = static_cast<int>(FrameStats::RecentFrames) + 50;
    for (int i = 0; i < frames; ++i) {
        // The first 50 frames are slow; the recent ones are all 2 ms.
        const FrameStats::Frame f{i < 50 ? 0.040f : 0.002f, 0.001f, 3, false};
        kept.Add(f);
        live.Add(f);
    }
    EXPECT_EQ(kept.Run().frames, frames);
    EXPECT_NEAR(kept.Run().frame.max, 0.040, 1e-6);
    EXPECT_EQ(kept.Recent().frames, static_cast<int64_t>(FrameStats::RecentFrames));
    EXPECT_NEAR(kept.Recent().frame.max, 0.002, 1e-6);
    EXPECT_EQ(live.FrameCount(), frames);
    EXPECT_EQ(live.Run().frames, static_cast<int64_t>(FrameStats::RecentFrames));
    EXPECT_NEAR(live.Run().frame.max, 0.002, 1e-6);
}

TEST(FrameStatsTest, DescriptionGivesEveryFigure) {
    FrameStats stats(true);
    for (float ms : {1.0f, 2.0f, 3.0f, 30.0f}) stats.Add({ms * 1e-3f, ms * 0.5e-3f, 12, false});
    stats.Add({0.2f, 0.1f, 20, true});
    FrameStats::Summary s = stats.Run();
    s.peakResidentBytes = 150u << 20;
    const std::string text = FrameStats::Describe(s);
    EXPECT_EQ(text,
              "frames                 5, 1 with a scene load\n"
              "whole frame            p50 3.00 ms, p95 200.00 ms, p99 200.00 ms, max 200.00 ms\n"
              "game's work            p50 1.50 ms, p95 100.00 ms, p99 100.00 ms, max 100.00 ms\n"
              "frame outside loads    p50 2.00 ms, p95 30.00 ms, p99 30.00 ms, max 30.00 ms\n"
              "peak memory (RSS)      150.0 MB\n"
              "draw calls             20 in the last frame, 13.6 a frame, 20 at most, 68 in all");
}

// A display with stats on times every frame, marks the frame in which a scene is built and
// logs when that scene is first drawn with its components started.
TEST(FrameStatsTest, DisplayRecordsEveryFrameAndWhenEachSceneIsFirstDrawn) {
    struct ModeCase {
        DisplayMode mode;
        bool drawsCalls;
    };
    for (const ModeCase& m :
         {ModeCase{DisplayMode::Headless, false}, ModeCase{DisplayMode::Offscreen, true}}) {
        SCOPED_TRACE(m.mode == DisplayMode::Headless ? "headless" : "offscreen");
        SceneManager::ClearBuildList();
        SceneManager::AddToBuildList("Box", [] {
            GameObject* eye = GameObject::Create("camera");
            eye->GetTransform().SetPosition({0, 0, -3});
            eye->AddComponent<Camera>();
            GameObject::Create("box")->AddComponent<MeshRenderer>(PrimitiveType::Box,
                                                                  Color::White());
        });
        DisplayOptions options = rendertest::DisplayOf(m.mode, 64, 96);
        options.stats = true;
        auto display = Display::Open(options);
        if (display == nullptr) {
            SceneManager::ClearBuildList();
            SKIP_OR_FAIL_WITHOUT_GL();
        }
        LogCapture log;
        {
            Engine engine;
            display->Attach(engine);
            SceneManager::LoadScene("Box");
            engine.RunFrames(4);
        }
        SceneManager::ClearBuildList();
        ASSERT_NE(display->Stats(), nullptr);
        const FrameStats::Summary s = display->Stats()->Run();
        EXPECT_EQ(s.frames, 4);
        EXPECT_EQ(s.sceneLoadFrames, 1);
        EXPECT_GT(s.frame.max, 0.0);
        EXPECT_LE(s.game.max, s.frame.max);
        EXPECT_EQ(s.drawCallsLast > 0, m.drawsCalls);
        // Built at the end of frame 1, started in frame 2.
        EXPECT_TRUE(log.HasFragment(LogLevel::Info, "Scene 'Box' first drawn in frame 2, "));
        EXPECT_FALSE(log.HasFragment(LogLevel::Info, "first drawn in frame 1,"));
    }
}

// F3 shows the recent figures in the top-left corner over the UI, and F3 again hides them.
TEST(FrameStatsTest, F3TogglesTheLivePanelOverTheUi) {
    SceneManager::ClearBuildList();
    auto display = Display::Open(rendertest::DisplayOf(DisplayMode::Offscreen, 360, 640));
    if (display == nullptr) SKIP_OR_FAIL_WITHOUT_GL();
    Quad2D ui;
    ui.rect = {0, 0, 360, 640};
    Overlay2D::SetProvider([ui](int, int, DrawList2D& out) { out.quads.push_back(ui); });
    std::vector<size_t> quads;
    {
        Engine engine;
        display->Attach(engine);
        for (int frame = 0; frame < 4; ++frame) {
            // Pressed before frames 1 and 3.
            if (frame == 1 || frame == 3) Input::FeedKey(KeyCode::F3, true);
            engine.RunFrame();
            Input::FeedKey(KeyCode::F3, false);
            quads.push_back(display->GetRenderer().LastOverlay().quads.size());
            if (frame == 1) {
                EXPECT_TRUE(display->StatsPanelShown());
                const auto& shown = display->GetRenderer().LastOverlay().quads;
                ASSERT_GT(shown.size(), 2u);
                EXPECT_EQ(shown[0].rect, ui.rect) << "the UI comes first, the panel over it";
                EXPECT_LT(shown[1].rect.x, 20.0f);
                EXPECT_LT(shown[1].rect.y, 20.0f);
                EXPECT_TRUE(shown.back().alphaFromTexture) << "the figures' glyphs";
            }
        }
    }
    Overlay2D::SetProvider(nullptr);
    EXPECT_EQ(quads[0], 1u);
    EXPECT_GT(quads[1], 10u);
    EXPECT_EQ(quads[2], quads[1]);
    EXPECT_EQ(quads[3], 1u);
    EXPECT_FALSE(display->StatsPanelShown());
}

}  // namespace

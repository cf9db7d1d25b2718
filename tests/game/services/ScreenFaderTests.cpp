// The screen fader: fades, the fade-in-out timing, and the one-fader rule.
#include <gtest/gtest.h>

#include "game/services/ScreenFader.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::ScreenFader;

namespace {

// Checks the fader against an engine that advances 1/60 s per frame. A test builds a layer with a
// fader under it, starts a fade, steps frames with Run and reads the image's alpha and enabled
// state. The static Instance is what faders share: the first one claims it and lives on in the
// survivor scene, and a later one removes itself together with its layer.
class ScreenFaderTest : public testsupport::EngineTest {
protected:
    // A screen layer with the fader's image under it, as scenes author it.
    ScreenFader* MakeFader(const char* layerName = "Fader Layer") {
        ConstructionScope scope;
        GameObject* layer = GameObject::Create(layerName);
        GameObject* go = GameObject::Create("Fader", &layer->GetTransform());
        go->AddComponent<Image>()->color = Color(0, 0, 0, 1);
        return go->AddComponent<ScreenFader>();
    }
    float Alpha(ScreenFader* f) { return f->_image->color.a; }
};

}  // namespace

TEST_F(ScreenFaderTest, FirstFaderWinsAndItsImageStartsDisabled) {
    ScreenFader* first = MakeFader();
    EXPECT_EQ(ScreenFader::Instance.Get(), first);
    ASSERT_TRUE(first->_image);
    EXPECT_FALSE(first->_image->Enabled());
    EXPECT_EQ(first->GetTransform().Parent()->GetGameObject().GetScene(),
              &SceneManager::SurvivorScene());

    ScreenFader* copy = MakeFader("Second Layer");
    // Taken before the frame runs, because copy can't be used to reach its layer once both are
    // gone.
    Ref<GameObject> copyLayer = &copy->GetTransform().Parent()->GetGameObject();
    Run();
    EXPECT_FALSE(copyLayer) << "the copy removes its whole screen layer";
    EXPECT_EQ(ScreenFader::Instance.Get(), first);
}

TEST_F(ScreenFaderTest, DoFadeShowsTweensAndDisablesAtTheEnd) {
    ScreenFader* fader = MakeFader();
    int ended = 0;
    fader->FadeOut(0.5f, [&] { ++ended; });
    EXPECT_TRUE(fader->_image->Enabled());
    EXPECT_EQ(Alpha(fader), 1.0f);
    // A 0.5 s fade takes 30 frames: 15 land midway, and the 16 after them pass the end by one
    // frame.
    Run(15);
    EXPECT_GT(Alpha(fader), 0.0f);
    EXPECT_LT(Alpha(fader), 1.0f);
    Run(16);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(fader->_image->Enabled());
    EXPECT_NEAR(Alpha(fader), 0.0f, 1e-5f);

    fader->FadeIn(0.2f, nullptr, false);
    Run(13);
    EXPECT_TRUE(fader->_image->Enabled()) << "left showing when asked";
    EXPECT_NEAR(Alpha(fader), 1.0f, 1e-5f);
}

TEST_F(ScreenFaderTest, FadeInOutRunsTheActionWhenDarkAndEndsWhenClear) {
    ScreenFader* fader = MakeFader();
    std::vector<double> actionAt, endAt;
    fader->FadeInOut(
        1.0f, 0.1f, [&] { actionAt.push_back(Time::RealTimeAsDouble()); },
        [&] { endAt.push_back(Time::RealTimeAsDouble()); });
    // The 1.0 s splits into 0.5 s in and 0.5 s out around a 0.1 s hold, so it is dark at 0.5 s and
    // clear at 1.1 s. 90 frames cover 1.5 s.
    Run(90);
    ASSERT_EQ(actionAt.size(), 1u);
    ASSERT_EQ(endAt.size(), 1u);
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(actionAt[0], 0.5, frame + 1e-6);
    EXPECT_NEAR(endAt[0], 1.1, frame + 1e-6);
    EXPECT_FALSE(fader->_image->Enabled());
}

TEST_F(ScreenFaderTest, FadesStandStillWhileTheGameIsPaused) {
    ScreenFader* fader = MakeFader();
    fader->FadeOut(0.5f);
    Time::SetTimeScale(0);
    // Twice the fade's length, so progress during the pause would show.
    Run(60);
    EXPECT_EQ(Alpha(fader), 1.0f);
    EXPECT_TRUE(fader->_image->Enabled());
}

// The splash: the bar fills linearly over the starting delay with the percentage rounded half to
// even and "100%" at the end; then the menu banner, a second later the second banner, a second
// later the next scene with the app-open ad and MAX told to skip its own; time scale and frame
// rate set at the start.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/ExtraBannerAd.h"
#include "game/ads/MaxMediationManager.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/SplashScreen.h"
#include "sdk/max/MaxSdk.h"

namespace game {
namespace {

using ZentariStudio::ExtraBannerAd;

TEST(SplashPercentTest, RoundsToTheNearestWholeNumberWithHalvesToTheEvenNeighbour) {
    struct Case {
        float percent;
        const char* label;
    };
    // The halves tell this rule from rounding up: 0.5 gives 0 and 2.5 gives 2, where rounding up
    // would give 1 and 3. Since 99 is odd, 99.5 becomes "100%" slightly before the bar is full.
    for (const Case c :
         {Case{0, "0%"}, Case{0.5f, "0%"}, Case{1.4f, "1%"}, Case{1.5f, "2%"}, Case{2.5f, "2%"},
          Case{3.5f, "4%"}, Case{49.6f, "50%"}, Case{99.5f, "100%"}, Case{100, "100%"}}) {
        EXPECT_EQ(SplashScreen::RoundedPercent(c.percent), c.label) << c.percent;
    }
}

class SplashScreenTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        // The splash scene has an empty builder because each test puts the splash together itself
        // with Build().
        SceneManager::AddToBuildList("SplashScreen", [] {});
        SceneManager::AddToBuildList("MainMenu", [] { GameObject::Create("Menu Root"); });
        SceneManager::LoadScene("SplashScreen");
        Run(1);
        sdk::max::MaxSdk::ResetForTests();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        // The SDK state and the frame rate are set through static calls and outlive the test, so
        // both are put back here.
        sdk::max::MaxSdk::ResetForTests();
        Time::SetTargetFrameRate(60);
    }
    SplashScreen& Build() {
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        Image* bar = UiFactory::CreateImage(&canvas->GetTransform(), "Bar");
        // The fill amount shows only on an image of the Filled type; the bar starts empty.
        bar->type = Image::Type::Filled;
        bar->fillAmount = 0;
        auto* splash = canvas->GetGameObject().AddComponent<SplashScreen>();
        splash->loadingBar = bar;
        splash->loadingPercentage = UiFactory::CreateText(&canvas->GetTransform(), "Label", "");
        return *splash;
    }
};

TEST_F(SplashScreenTest, TheBarFillsOverTheStartingDelayAndReadsExactly100PercentAtTheEnd) {
    // Deliberately wrong values, so that the 1 and 60 below can only have been written when the
    // splash started.
    Time::SetTimeScale(0);
    Time::SetTargetFrameRate(30);
    SplashScreen& splash = Build();
    Run(1);  // starts
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    RunSeconds(1);
    Image* bar = splash.loadingBar.Get();
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f);
    // Compared with the bar's actual fill and not with "50%", because the fill may be up to 0.01
    // away from one half.
    EXPECT_EQ(splash.loadingPercentage->text, SplashScreen::RoundedPercent(bar->fillAmount * 100));
    // Brings the total to 2.05 seconds, just past the two-second delay but well before the scene
    // changes.
    RunSeconds(1.05);
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(splash.loadingPercentage->text, "100%");
}

TEST_F(SplashScreenTest, TheBannersComeASecondApartAndTheNextSceneBringsTheAppOpenAd) {
    StartFakeAds().appOpenLoaded = true;
    auto* banner = GameObject::Create("Extra")->AddComponent<ExtraBannerAd>();
    auto* max = GameObject::Create("Max")->AddComponent<MaxMediationManager>();
    // Starts as true so that the false at the end proves the splash cleared it.
    max->canShowAppOpenAd = true;
    SplashScreen& splash = Build();
    splash.startingDelay = 2;
    Run(1);
    // The checks straddle each step. At 1.9 seconds the delay of 2 is still running; 2.1 is past
    // the menu banner, 3.1 past the second banner at 3, and 4.1 past the scene change at 4.
    RunSeconds(1.9);
    EXPECT_EQ(Calls("ShowBanner 0 StandardBanner Bottom"), 0);
    RunSeconds(0.2);
    EXPECT_EQ(Calls("ShowBanner 0 StandardBanner Bottom"), 1);
    EXPECT_EQ(banner->View(), nullptr);
    RunSeconds(1);
    EXPECT_NE(banner->View(), nullptr);
    EXPECT_EQ(ActiveScene(), "SplashScreen");
    EXPECT_EQ(Calls("ShowAppOpenAd"), 0);
    RunSeconds(1);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(Calls("ShowAppOpenAd"), 1);
    EXPECT_FALSE(max->canShowAppOpenAd);
}

TEST_F(SplashScreenTest, WithoutAdServicesItStillGoesOn) {
    Build();
    // The delay of 2 seconds and the two one-second waits make 4; the rest is slack. No ad object
    // exists here, so the sequence must not depend on one.
    RunSeconds(4.2);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

}  // namespace
}  // namespace game

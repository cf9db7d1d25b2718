// Tests for the second AdMob banner against the AdMob stand-in on the fixed 1/60 s clock:
// showing, hiding, replacing and destroying its one view with the log lines, the mediation
// controller's stop switch and test-ad choice, and a single instance across scene loads. The
// controller's start-up asks no server (empty server address, network reachable).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/ads/ExtraBannerAd.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "support/EngineFixture.h"

namespace game::ZentariStudio {
namespace {

using engine::LogLevel;
namespace admob = sdk::admob;

// The constructor sets the process-wide state before any component exists, and each test then
// builds what it needs through Controller() and Banner(). Both scene builders only run when a test
// loads the scene, and their two different ids show afterwards which component survived.
class ExtraBannerAdTest : public testsupport::EngineTest {
protected:
    ExtraBannerAdTest() {
        // With the network unreachable the controller would switch its ads off by itself, so a
        // test machine without a connection would change the results.
        Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        ServerCommunicator::SetLinkBaseOverride(std::string());
        admob::MobileAds::ResetForTests();
        // A request is answered one frame after it is made, which is why the tests run a few
        // frames before they look at a banner.
        admob::MobileAds::Configure(sdk::common::AdSimulation{.latencyFrames = 1});
        SceneManager::AddToBuildList("First", [] {
            ExtraBannerAd* banner = GameObject::Create("Banner")->AddComponent<ExtraBannerAd>();
            banner->bannerId = "first-banner";
        });
        SceneManager::AddToBuildList("Second", [] {
            ExtraBannerAd* banner = GameObject::Create("Banner")->AddComponent<ExtraBannerAd>();
            banner->bannerId = "second-banner";
        });
    }
    void TearDown() override {
        admob::MobileAds::ResetForTests();
        // The address and network overrides are cleared after the base teardown, so whatever it
        // still runs sees the test's values.
        testsupport::EngineTest::TearDown();
        ServerCommunicator::SetLinkBaseOverride(std::nullopt);
        Application::SetReachabilityOverride(std::nullopt);
    }
    // A controller with these switches, started.
    void Controller(bool useTestAds, bool stopShowingAds = false) {
        ZentariAds* ads = GameObject::Create("Ads")->AddComponent<ZentariAds>();
        // The switches are set before the first frame runs, so the controller's start-up already
        // finds them.
        ads->useTestAds = useTestAds;
        ads->stopShowingAds = stopShowingAds;
        Run(1);
    }
    ExtraBannerAd& Banner() {
        ExtraBannerAd& banner = ExtraBannerAd::Instance();
        // Each call writes the id and position again. A test that expects the id to change must
        // keep the reference instead of calling this a second time.
        banner.bannerId = "real-banner";
        banner.adPosition = admob::AdPosition::BottomRight;
        return banner;
    }
    // Counts the boxes of every banner, so a view left behind shows up here even when View() no
    // longer points at it.
    static size_t Boxes() { return FindObjectsOfType<sdk::common::TestAdBox>().size(); }
};

TEST_F(ExtraBannerAdTest, ShowHideAndDestroyTheOneBanner) {
    Controller(/*useTestAds=*/false);
    ExtraBannerAd& banner = Banner();
    banner.adSize = admob::AdSize::MediumRectangle();
    engine::LogCapture log;
    banner.ShowBanner();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Showing Banner ad..."));
    Run(3);
    admob::BannerView* view = banner.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->AdUnitId(), "real-banner");
    EXPECT_EQ(view->Size(), admob::AdSize::MediumRectangle());
    EXPECT_EQ(view->Position(), admob::AdPosition::BottomRight);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Loaded event")) << "it subscribes no events";

    log.Clear();
    banner.HideBanner();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Hiding Banner ad..."));
    Run(1);
    EXPECT_FALSE(view->IsVisible());

    log.Clear();
    banner.ShowBanner();
    Run(1);
    EXPECT_EQ(banner.View(), view) << "an existing banner is shown, not rebuilt";
    EXPECT_TRUE(view->IsVisible());
    // The line belongs to building a banner; showing the existing one again does not write it.
    EXPECT_FALSE(log.Has(LogLevel::Info, "Showing Banner ad..."));

    // Unlike ShowBanner, this builds a new banner although one exists. The local view pointer must
    // not be used from here on, because its banner is destroyed.
    banner.LoadAndShowBanner();
    Run(3);
    ASSERT_NE(banner.View(), nullptr);
    EXPECT_EQ(Boxes(), 1u) << "the previous banner was destroyed";
    EXPECT_TRUE(banner.View()->IsVisible());

    log.Clear();
    banner.DestroyBanner();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Destroying Banner ad..."));
    // The pointer is cleared within the call, while the box on screen is only checked a frame
    // later.
    EXPECT_EQ(banner.View(), nullptr);
    Run(1);
    EXPECT_EQ(Boxes(), 0u);

    log.Clear();
    banner.HideBanner();
    banner.DestroyBanner();
    // With no view left, hiding and destroying do nothing and log nothing.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ExtraBannerAdTest, TestAdsReplaceTheAuthoredId) {
    Controller(/*useTestAds=*/true);
    ExtraBannerAd& banner = Banner();
    banner.ShowBanner();
    ASSERT_NE(banner.View(), nullptr);
    // The test id is written into the public field itself, not just passed to the view.
    EXPECT_EQ(banner.bannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(banner.View()->AdUnitId(), "ca-app-pub-3940256099942544/6300978111");
}

TEST_F(ExtraBannerAdTest, StoppedAdsShowNothing) {
    Controller(/*useTestAds=*/true, /*stopShowingAds=*/true);
    ExtraBannerAd& banner = Banner();
    engine::LogCapture log;
    banner.ShowBanner();
    Run(3);
    EXPECT_EQ(banner.View(), nullptr);
    // Test ads are on here too, so the unchanged id shows that the stop switch is obeyed before
    // the id is replaced.
    EXPECT_EQ(banner.bannerId, "real-banner");
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ExtraBannerAdTest, OneInstanceAndItsBannerSurviveSceneLoads) {
    Controller(/*useTestAds=*/false);
    SceneManager::LoadScene("First");
    Run(1);
    ExtraBannerAd& first = ExtraBannerAd::Instance();
    EXPECT_EQ(first.bannerId, "first-banner") << "the scene's component is the instance";
    first.ShowBanner();
    Run(3);
    admob::BannerView* view = first.View();
    ASSERT_NE(view, nullptr);
    // Unlike a plain reference, the Ref can be checked after the second load before it is
    // followed.
    const Ref<ExtraBannerAd> firstRef = &first;

    SceneManager::LoadScene("Second");
    Run(2);
    ASSERT_TRUE(firstRef);
    EXPECT_EQ(&ExtraBannerAd::Instance(), firstRef.Get());
    // The second scene creates its own component, which must be gone by now, leaving the first
    // with its id and its view.
    EXPECT_EQ(FindObjectsOfType<ExtraBannerAd>(true).size(), 1u);
    EXPECT_EQ(ExtraBannerAd::Instance().bannerId, "first-banner");
    EXPECT_EQ(ExtraBannerAd::Instance().View(), view);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(Boxes(), 1u);
}

}  // namespace
}  // namespace game::ZentariStudio

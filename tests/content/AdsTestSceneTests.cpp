// The ad test scene, played headless through the same input a person uses: the rewarded
// button's toasts (no video yet; the reward only after the countdown), the MAX banner, an
// interstitial closed with its close button, the ZentariAds console's index check, and the
// configuration fetched from and pushed to the developer's ad-configuration server on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "content/BuildList.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/AdSettings.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/max/MaxSdk.h"
#include "support/EngineFixture.h"
#include "support/StandInAds.h"
#include "tools/adserver/AdConfigServer.h"

using namespace engine;
using sdk::common::TestAdScreen;

class AdsTestSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("ads-test-" + std::to_string(::getpid()));
        DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        // The scene takes the run's ad behaviour; these tests want ads that always fill.
        testsupport::standinads::Prepare(sdk::common::AdSimulation{});
        BeforeLoad();
        Input::Reset();
        UiSystem::Install();
        content::RegisterBuildList();
        SceneManager::LoadScene("AdsTest");
        Run(2);
    }
    // What a test needs in place before the scene starts.
    virtual void BeforeLoad() {}
    void TearDown() override {
        EngineTest::TearDown();
        Overlay2D::SetProvider(nullptr);
        testsupport::standinads::Restore();
        game::GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // A finger down and up on the centre of the element, a frame each.
    void Tap(Component& element) {
        Rect r = element.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        Input::FeedPointer(centre, true);
        Run();
        Input::FeedPointer(centre, false);
        Run();
    }
    void Tap(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        Tap(*go->GetComponent<RectTransform>());
    }
    static std::string ToastText() {
        game::Toaster* toaster = game::Toaster::Instance.Get();
        if (!toaster || !toaster->toastObj->ActiveSelf()) return "";
        return toaster->toastText->text;
    }
    std::filesystem::path folder_;
};

TEST_F(AdsTestSceneTest, RewardedButtonToastsNoVideoThenGrantsOnlyAfterTheCountdown) {
    // MAX starts three seconds in: nothing is ready yet, the screen's own toast says so.
    Tap("Rewarded For Coins");
    EXPECT_EQ(ToastText(), "No video is available right now. Try again later!");
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    Frames().RunSeconds(2);  // the 1.5 s toast has gone

    // Start-up (3 s), the SDK's initialisation and the first load (0.5 s each).
    Frames().RunSeconds(3);
    ASSERT_TRUE(game::MaxMediationManager::Instance().IsRewardedVideoLoaded());

    // Closed during the countdown: no reward.
    Tap("Rewarded For Coins");
    Run(2);
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    ASSERT_NE(TestAdScreen::Showing()->CloseButton(), nullptr);
    Tap(*TestAdScreen::Showing()->CloseButton());
    Run(3);
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    EXPECT_NE(ToastText(), "Reward granted: 10 coins!");

    // Watched to the end: the reward toast appears once the countdown has run out.
    Frames().RunSeconds(1);
    ASSERT_TRUE(game::MaxMediationManager::Instance().IsRewardedVideoLoaded());
    Tap("Rewarded For Coins");
    Run(2);
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    Frames().RunSeconds(4.5);
    EXPECT_TRUE(TestAdScreen::Showing()->IsCountingDown());
    EXPECT_NE(ToastText(), "Reward granted: 10 coins!");
    Frames().RunSeconds(0.7);
    EXPECT_EQ(ToastText(), "Reward granted: 10 coins!");
    Tap(*TestAdScreen::Showing()->CloseButton());
    Run(3);
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
}

TEST_F(AdsTestSceneTest, MaxConsoleShowsABannerAndAnInterstitialThatClosesWithItsButton) {
    Frames().RunSeconds(5);
    game::MaxMediationManager& max = game::MaxMediationManager::Instance();
    Tap("Max Show Banner");
    Frames().RunSeconds(1);
    EXPECT_TRUE(sdk::max::MaxSdk::IsAdViewVisible(max.BannerAdUnitId));
    ASSERT_NE(sdk::max::MaxSdk::AdViewBox(max.BannerAdUnitId), nullptr);
    Tap("Max Hide Banner");
    EXPECT_FALSE(sdk::max::MaxSdk::IsAdViewVisible(max.BannerAdUnitId));

    Tap("Max Show Interstitial");
    Run(2);
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(TestAdScreen::Showing()->GetOptions().kind,
              sdk::common::FullScreenKind::Interstitial);
    Tap(*TestAdScreen::Showing()->CloseButton());
    Run(3);
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);

    // The notice covers the screen for a second, then the (reloaded) interstitial opens.
    Frames().RunSeconds(1);
    Tap("Interstitial With Notice");
    GameObject* panel = GameObject::Find("Ad Loading Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    Frames().RunSeconds(1.1);
    EXPECT_FALSE(panel->ActiveSelf());
    Run(2);
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(TestAdScreen::Showing()->GetOptions().kind,
              sdk::common::FullScreenKind::Interstitial);
}

TEST_F(AdsTestSceneTest, ZentariConsoleRefusesATypedIndexOutsideThePlacements) {
    GameObject* field = GameObject::Find("Placement Index");
    ASSERT_NE(field, nullptr);
    field->GetComponent<InputField>()->text = "7";
    LogCapture log;
    Tap("Zentari Show Banner");
    EXPECT_TRUE(log.Has(LogLevel::Error, "Demo: \"7\" is not a placement index (0 to 0)"));
}

TEST_F(AdsTestSceneTest, ReloadingKeepsOneOfEachAdServiceAndTheNoticeStillWorks) {
    game::MaxMediationManager* max = &game::MaxMediationManager::Instance();
    SceneManager::LoadScene("AdsTest");
    Run(2);
    EXPECT_EQ(&game::MaxMediationManager::Instance(), max);
    EXPECT_EQ(FindObjectsOfType<game::MaxMediationManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<game::ZentariStudio::ZentariAds>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<game::AdLoadingNotifier>().size(), 1u);

    Tap("Interstitial With Notice");
    GameObject* panel = GameObject::Find("Ad Loading Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
}

// The developer's ad-configuration server on a loopback port, with a document for the game's
// bundle identifier, and the run's ad settings pointing at it in plain http.
class AdsTestSceneServerTest : public AdsTestSceneTest {
protected:
    void BeforeLoad() override {
        serverFolder_ = std::filesystem::temp_directory_path() /
                        ("ads-test-server-" + std::to_string(std::random_device{}()));
        server_ = std::make_unique<tools::AdConfigServer>(serverFolder_);
        ASSERT_GT(server_->Start("127.0.0.1", 0), 0);
        const auto served = server_->DocumentPath(kBundle, "Google");
        ASSERT_TRUE(served);
        std::filesystem::create_directories(served->parent_path());
        std::ofstream(*served) << R"({"hide_ads": 1, "serving_affected_version": 0,
                                      "ad_show_mechanism": "RoundRobin"})";
        game::ZentariStudio::ServerCommunicator::SetLinkBaseOverride(server_->BaseUrl());
        // The scene's controller takes the run's identity from the ad settings.
        savedSettings_ = game::ZentariStudio::AdSettings::Current();
        game::ZentariStudio::AdSettings settings = savedSettings_;
        settings.bundleIdentifier = kBundle;
        settings.platform = game::ZentariStudio::Platform::Google;
        game::ZentariStudio::AdSettings::SetCurrent(settings);
    }
    void TearDown() override {
        AdsTestSceneTest::TearDown();
        game::ZentariStudio::AdSettings::SetCurrent(savedSettings_);
        server_->Stop();
        std::filesystem::remove_all(serverFolder_);
    }
    static constexpr const char* kBundle = "com.zentaristudio.schoolday";
    std::filesystem::path serverFolder_;
    std::unique_ptr<tools::AdConfigServer> server_;
    game::ZentariStudio::AdSettings savedSettings_;
};

TEST_F(AdsTestSceneServerTest, ConsoleTakesTheServersConfigurationAndPushesItBack) {
    const auto fetch = server_->LastFetch();
    ASSERT_TRUE(fetch);
    EXPECT_EQ(fetch->bundleId, kBundle);
    EXPECT_EQ(fetch->platform, "Google");
    game::ZentariStudio::ZentariAds& ads = game::ZentariStudio::ZentariAds::Instance();
    EXPECT_EQ(ads.adShowMechanism, game::ZentariStudio::AdShowMechanism::RoundRobin);
    EXPECT_TRUE(ads.stopShowingAds);

    LogCapture log;
    Tap("Zentari Sync App");
    EXPECT_TRUE(log.HasFragment(LogLevel::Info, R"("success":true)"));
    const auto pushed = server_->PushedPath(kBundle, "Google");
    ASSERT_TRUE(pushed);
    std::ifstream in(*pushed);
    const auto document = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document["adShowMechanism"], "RoundRobin");
    EXPECT_EQ(document["stopShowingAds"], true);
    EXPECT_EQ(document["bundleIdentifier"], kBundle);
}

TEST_F(AdsTestSceneTest, SyncAppWithoutAServerSaysSo) {
    LogCapture log;
    Tap("Zentari Sync App");
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Demo: the configuration push got no answer from the "
                        "ad-configuration server"));
}

// The ad start-up of the boot scene: the mediation controller is built and started there, from
// the ad settings, before the gameplay scene exists; the gameplay scene's copy removes itself;
// the MAX manager takes the ad switch the controller's start-up decided; and a rewarded request
// MAX cannot serve is served by the controller's placement Gameplay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "content/BuildList.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/FirebaseManager.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/max/MaxSdk.h"
#include "support/EngineFixture.h"
#include "support/StandInAds.h"

using namespace engine;
using game::ZentariStudio::AdSettings;
using game::ZentariStudio::ZentariAds;

class BootSceneAdsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("boot-ads-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        game::FirebaseManager::ResetForTests();
        sdk::firebase::FirebaseApp::ResetForTests();
        sdk::firebase::FirebaseApp::SetCheckDelay(std::chrono::milliseconds(1));
        testsupport::standinads::Prepare(testsupport::standinads::Quick());
        game::ZentariStudio::AdmobAdsController::Register();
        // Settings no other test uses, so the controller visibly took them.
        saved_ = AdSettings::Current();
        AdSettings settings = saved_;
        settings.appName = "Boot Test";
        settings.bundleIdentifier = "com.example.boottest";
        settings.adIds.admobRewardedVideoId = "boot-rewarded";
        AdSettings::SetCurrent(settings);
        Physics::Install(Frames());
        Animation::Install(Frames());
        UiSystem::Install();
        content::RegisterBuildList();
    }
    void TearDown() override {
        game::FirebaseManager::ResetForTests();
        sdk::firebase::FirebaseApp::ResetForTests();
        EngineTest::TearDown();
        Overlay2D::SetProvider(nullptr);
        testsupport::standinads::Restore();
        AdSettings::SetCurrent(saved_);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // Loads the boot scene and runs the frame in which it starts; returns the scene the
    // controller was built in, empty when there was none or it did not start up.
    std::string Boot() {
        SceneManager::LoadScene("Boot");
        Run(1);  // the boot scene is built at the end of this frame
        const std::string scene = SceneManager::GetActiveScene().Name();
        const auto built = FindObjectsOfType<ZentariAds>();
        if (built.size() != 1) return {};
        Ref<ZentariAds> controller = built.front();
        Run(1);  // its start-up runs as the boot asks for the level
        return controller && controller->StartUpSettled() ? scene : std::string();
    }

    std::filesystem::path folder_;
    AdSettings saved_;
};

TEST_F(BootSceneAdsTest, TheControllerStartsAtBootFromTheAdSettingsAndServesTheFallBack) {
    // MAX never fills, so its rewarded requests go to the controller.
    sdk::common::AdSimulation never = sdk::common::AdSimulation::Global();
    never.fillRate = 0;
    sdk::max::MaxSdk::Configure(never);

    EXPECT_EQ(Boot(), "Boot");
    ZentariAds* boot = &ZentariAds::Instance();
    EXPECT_EQ(boot->appName, "Boot Test");
    EXPECT_EQ(boot->bundleIdentifier, "com.example.boottest");
    EXPECT_EQ(boot->adIds, AdSettings::Current().adIds);
    EXPECT_FALSE(boot->stopShowingAds);
    const auto gameplay =
        std::find_if(boot->placements.begin(), boot->placements.end(), [](const auto& placement) {
            return placement.name == game::ZentariStudio::PlacementName::Gameplay;
        });
    ASSERT_NE(gameplay, boot->placements.end());
    ASSERT_NE(boot->FindAdnetworkFromNetworksList<game::ZentariStudio::AdmobAdsController>(),
              nullptr);

    // Into the level: one controller, the boot's, and the MAX manager up with ads running.
    Frames().RunSeconds(4);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Gameplay");
    EXPECT_EQ(FindObjectsOfType<ZentariAds>().size(), 1u);
    EXPECT_EQ(&ZentariAds::Instance(), boot);
    game::MaxMediationManager& max = game::MaxMediationManager::Instance();
    EXPECT_FALSE(max.AdsStopped());

    // The controller loaded a rewarded video after its start-up; MAX hands it the request.
    ASSERT_FALSE(max.IsRewardedVideoLoaded());
    ASSERT_TRUE(boot->IsRewardedVideoLoaded(game::ZentariStudio::PlacementName::Gameplay));
    bool rewarded = false;
    max.ShowRewardedVideo([&] { rewarded = true; });
    Run(2);
    sdk::common::TestAdScreen* screen = sdk::common::TestAdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetOptions().kind, sdk::common::FullScreenKind::Rewarded);
    screen->FinishCountdown();
    Run(2);
    EXPECT_TRUE(rewarded);
}

TEST_F(BootSceneAdsTest, ANetworkUnreachableAtBootStopsTheMaxManagerToo) {
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Boot(), "Boot");
    EXPECT_TRUE(ZentariAds::Instance().stopShowingAds);
    Frames().RunSeconds(4);
    game::MaxMediationManager& max = game::MaxMediationManager::Instance();
    EXPECT_TRUE(max.AdsStopped());
    EXPECT_FALSE(sdk::max::MaxSdk::IsInterstitialReady(max.InterstitialAdUnitId));
}

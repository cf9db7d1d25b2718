// The level controller with the ad services present: the MREC taken down at level start and
// shown on the end screens, the ad-loading notice and its interstitial after a failure, and a
// skip paid by a finished rewarded video.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Application.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "game/level/LevelFixture.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/max/MaxSdk.h"
#include "support/StandInAds.h"
#include "tests/game/ads/FakeAdNetwork.h"

namespace game {
namespace {

using namespace ZentariStudio;
using sdk::common::TestAdScreen;
using testsupport::LevelDescription;

// ZentariAds with the fake network as AdMob serving the MainMenu MREC, a MAX manager whose
// units fill on the next frame, and the ad-loading notice with its panel.
class LevelAdsTest : public testsupport::LevelTest {
protected:
    LevelAdsTest() {
        sdk::common::AdSimulation quick;
        quick.latencyFrames = 1;
        testsupport::standinads::Prepare(quick);
        ZentariAds::RegisterAdapter<FakeAdNetwork>("Admob");
    }
    void TearDown() override {
        testsupport::LevelTest::TearDown();
        testsupport::standinads::Restore();
    }
    // Builds the ad services and lets MAX start and load (it starts 3 s in).
    void BuildAds() {
        ASSERT_EQ(ads_.Get(), nullptr);
        ads_ = GameObject::Create("Ads")->AddComponent<ZentariAds>();
        ads_->placements = {
            Placement{.name = PlacementName::MainMenu, .mrecAd = MRECAdNetwork::Admob},
            Placement{.name = PlacementName::Gameplay,
                      .interstitialAdSequence = {InterstitialAdNetwork::Admob},
                      .rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob}}};
        auto* manager = GameObject::Create("Max")->AddComponent<MaxMediationManager>();
        manager->InterstitialAdUnitId = "inter-unit";
        manager->RewardedAdUnitId = "rewarded-unit";
        manager->BannerAdUnitId = "banner-unit";
        manager->MRecAdUnitId = "mrec-unit";
        // The panel lives under the notifier, so it survives the load of the gameplay scene.
        GameObject* notifier = GameObject::Create("Notifier");
        panel_ = GameObject::Create("Ad Loading Panel", &notifier->GetTransform());
        panel_->SetActive(false);
        notifier->AddComponent<AdLoadingNotifier>()->adLoadingPanel = panel_;
        Frames().RunSeconds(3.2);
        ASSERT_NE(ads_->FindAdnetworkFromNetworksList<FakeAdNetwork>(), nullptr);
    }
    FakeAdNetwork& Fake() { return *ads_->FindAdnetworkFromNetworksList<FakeAdNetwork>(); }
    int Calls(const std::string& call) {
        return static_cast<int>(std::count(Fake().calls.begin(), Fake().calls.end(), call));
    }

    Ref<ZentariAds> ads_;
    Ref<GameObject> panel_;
};

TEST_F(LevelAdsTest, TheMrecGoesAtStartAndComesBackOnTheEndScreens) {
    BuildAds();
    Fake().calls.clear();
    GameplayController* c = StartLevel();
    EXPECT_EQ(Calls("DestroyMREC"), 1);
    EXPECT_EQ(Calls("ShowMREC Top"), 0);
    c->LevelComplete(0);
    EXPECT_EQ(Calls("ShowMREC Top"), 1);
}

TEST_F(LevelAdsTest, AFailureShowsTheMrecThenTheNoticeAndAnInterstitialOnRealTime) {
    BuildAds();
    ASSERT_TRUE(sdk::max::MaxSdk::IsInterstitialReady("inter-unit"));
    GameplayController* c = StartLevel();
    Fake().calls.clear();
    c->LevelFailed(0, 0);
    EXPECT_EQ(Calls("ShowMREC Top"), 1);
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Frames().RunSeconds(1.4);
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    Frames().RunSeconds(0.2);
    EXPECT_FALSE(panel_->ActiveSelf()) << "the notice runs on real time while time is frozen";
    Run(2);
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(TestAdScreen::Showing()->GetOptions().kind,
              sdk::common::FullScreenKind::Interstitial);
}

TEST_F(LevelAdsTest, SkipGoesToTheNextLevelOnlyOnceTheVideoRewards) {
    careerLevels = std::vector<LevelDescription>(3);
    BuildAds();
    GameplayController* c = StartLevel();
    ASSERT_TRUE(MaxMediationManager::Instance().IsRewardedVideoLoaded());
    c->SkipLevel();
    Run(2);
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(Session().selectedLevelIndex, 0);
    EXPECT_FALSE(Shown(c->loadingScreen));
    TestAdScreen::Showing()->FinishCountdown();
    Run(1);
    EXPECT_EQ(Session().selectedLevelIndex, 1);
    EXPECT_EQ(GameplayController::rateUsCount, 1);
    EXPECT_TRUE(Shown(c->loadingScreen));
}

}  // namespace
}  // namespace game

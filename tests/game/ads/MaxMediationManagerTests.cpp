// Tests for MaxMediationManager against the MAX, Mintegral and SolarEngine stand-ins, with a
// fake adapter as ZentariAds' AdMob network for the fall-back: start-up three seconds in, the
// stop flag read once the controller's start-up has decided it, the reward callback only on a
// reward, the hand-over to ZentariAds when MAX has nothing ready, app-open arming and skipping
// (also after an ad shown through the fall-back), the load back-off and its reset, banner hide
// and destroy, and every paid impression and click reported with its ad-type code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/time/Time.h"
#include "game/ads/AdSettings.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/SolarEngineAnalytics.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/max/MaxSdk.h"
#include "sdk/mintegral/Mintegral.h"
#include "sdk/solarengine/SolarEngine.h"
#include "support/EngineFixture.h"
#include "support/StandInAds.h"
#include "tests/game/ads/FakeAdNetwork.h"

namespace game {
namespace {

using engine::LogLevel;
using sdk::common::TestAdScreen;
using sdk::max::MaxSdk;
using namespace ZentariStudio;

constexpr const char* kSolarKey = "5e1a2b3c4d5e6f708192a3b4c5d6e7f8";

class MaxMediationManagerTest : public testsupport::EngineTest {
protected:
    MaxMediationManagerTest() {
        // The process id and the test name make the path unique, so test processes running side by
        // side do not read each other's event files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("max-manager-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        testsupport::standinads::Prepare(testsupport::standinads::Quick());
        // Has to happen before a controller is created, so that the AdMob entries in its
        // placements resolve to the fake.
        ZentariAds::RegisterAdapter<FakeAdNetwork>("Admob");
        // The event is static and outlives a test, while its listeners capture the test's locals
        // by reference. It is cleared here and again in TearDown so that no listener runs after
        // its locals are gone.
        MaxMediationManager::OnRewardedVideoCompleted.Clear();
    }
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        testsupport::standinads::Restore();
        MaxMediationManager::OnRewardedVideoCompleted.Clear();
        DataFolder::SetOverride({});
        // The folder goes last, once the objects are torn down and the override no longer points
        // at it.
        std::filesystem::remove_all(folder_);
    }
    // ZentariAds with one Gameplay placement served by the fake, SolarEngine, and the manager,
    // run past the manager's three-second start-up and the SDK's initialisation.
    MaxMediationManager& Started(bool stopShowingAds = false, float maxFillRate = 1.0f) {
        // A copy of the shared settings is changed, so the fill rate applies to MAX alone. At 1
        // its loads succeed; at 0 each one fails with NoFill, which is how tests reach the
        // fall-back and the back-off.
        sdk::common::AdSimulation max = sdk::common::AdSimulation::Global();
        max.fillRate = maxFillRate;
        MaxSdk::Configure(max);
        ads_ = GameObject::Create("Ads")->AddComponent<ZentariAds>();
        ads_->placements = {Placement{.name = PlacementName::Gameplay,
                                      .interstitialAdSequence = {InterstitialAdNetwork::Admob},
                                      .rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob}}};
        ads_->appOpenAd = AppOpenAdNetwork::Admob;
        ads_->stopShowingAds = stopShowingAds;
        auto* solar = GameObject::Create("SolarEngine")->AddComponent<SolarEngineAnalytics>();
        solar->solarAppKey = kSolarKey;
        // SolarEngine is left for the manager to initialise, so the tests cover that step of its
        // start-up as well.
        solar->autoInitializeOnStart = false;
        manager_ = GameObject::Create("Max")->AddComponent<MaxMediationManager>();
        manager_->InterstitialAdUnitId = "inter-unit";
        manager_->RewardedAdUnitId = "rewarded-unit";
        manager_->AppOpenAdUnitId = "appopen-unit";
        manager_->BannerAdUnitId = "banner-unit";
        manager_->MRecAdUnitId = "mrec-unit";
        manager_->MTG_USER_ID = "12345";
        // The ids above are assigned before any frame has run. At 1/60 s a frame this is 186
        // frames, six more than the 180 of the three-second wait, which leaves room for the SDK to
        // initialise.
        Frames().RunSeconds(3.1);
        return *manager_;
    }
    FakeAdNetwork& Fake() {
        // Looks the adapter up by its type in the controller's own list, so it needs Started() to
        // have run.
        auto* fake = ads_->FindAdnetworkFromNetworksList<FakeAdNetwork>();
        EXPECT_NE(fake, nullptr);
        return *fake;
    }
    std::vector<nlohmann::json> SolarLines() const {
        std::vector<nlohmann::json> lines;
        // The file holds one JSON object per line. If nothing has been written yet the stream does
        // not open, the loop is skipped and the result is empty; a malformed line makes parse
        // throw and fails the test.
        std::ifstream in(folder_ / sdk::solarengine::SolarEngine::kFileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    static TestAdScreen& Screen() {
        // Finds whatever screen is up at this moment, so callers run frames after the show call
        // first.
        TestAdScreen* screen = TestAdScreen::Showing();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    void Resume() {
        // Leaves and returns without a frame in between, so the manager gets both notifications in
        // order; the two frames afterwards give an app-open ad time to appear.
        Frames().SetApplicationPaused(true);
        Frames().SetApplicationPaused(false);
        Run(2);
    }

    std::filesystem::path folder_;
    ZentariAds* ads_ = nullptr;
    MaxMediationManager* manager_ = nullptr;
};

TEST_F(MaxMediationManagerTest, StartsThreeSecondsInWithBridgeSolarEngineAndPreloads) {
    // Captures from before the first object exists, so the search for secrets at the end covers
    // the whole start-up.
    engine::LogCapture log;
    sdk::common::AdSimulation max = sdk::common::AdSimulation::Global();
    MaxSdk::Configure(max);
    GameObject::Create("Ads")->AddComponent<ZentariAds>();
    auto* solar = GameObject::Create("SolarEngine")->AddComponent<SolarEngineAnalytics>();
    solar->solarAppKey = kSolarKey;
    solar->autoInitializeOnStart = false;
    auto* manager = GameObject::Create("Max")->AddComponent<MaxMediationManager>();
    // Started() leaves the Mintegral app id and key alone, so the hand-over to the bridge is
    // checked in this test.
    manager->MTG_APP_ID = "123456";
    manager->MTG_APP_KEY = "0123456789abcdef0123456789abcdef";
    // Just short of the three seconds nothing may have started; the further 0.2 s below brings the
    // total to 3.1 s.
    Frames().RunSeconds(2.9);
    EXPECT_FALSE(log.Has(LogLevel::Info, "MAX SDK Initialized"));
    EXPECT_TRUE(sdk::mintegral::MBridgeSDKManager::InitJournal().empty());

    Frames().RunSeconds(0.2);
    EXPECT_TRUE(log.Has(LogLevel::Info, "MAX SDK Initialized"));
    ASSERT_EQ(sdk::mintegral::MBridgeSDKManager::InitJournal().size(), 1u);
    EXPECT_EQ(sdk::mintegral::MBridgeSDKManager::InitJournal()[0].appId, "123456");
    EXPECT_EQ(sdk::mintegral::MBridgeSDKManager::InitJournal()[0].appKey,
              "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(sdk::solarengine::SolarEngine::IsInitialized());
    Run(2);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial Ad loaded"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad loaded"));
    EXPECT_TRUE(manager->IsRewardedVideoLoaded());
    // The SDK key and the ids never reach the log.
    const AdSettings& settings = AdSettings::Current();
    for (const auto& entry : log.Entries()) {
        for (const std::string& secret : {manager->MaxSdkKey, manager->MTG_APP_KEY,
                                          manager->RewardedAdUnitId, settings.maxSdkKey}) {
            // An empty value is found at position 0 of every text, and a very short one could
            // appear in a line by chance, so values under six characters are left out.
            if (secret.size() >= 6) EXPECT_EQ(entry.text.find(secret), std::string::npos);
        }
    }
}

TEST_F(MaxMediationManagerTest, IdsDefaultFromTheAdSettings) {
    AdSettings settings = AdSettings::Current();
    const AdSettings saved = settings;
    settings.maxSdkKey = "key_of_the_build";
    settings.maxRewardedAdUnitId = "0123456789abcdef";
    settings.mintegralUserId = "54321";
    settings.minSecondsBetweenInterstitials = 90;
    settings.noInterstitialBeforeFirstCompletedLevel = true;
    AdSettings::SetCurrent(settings);
    auto* manager = GameObject::Create("Max")->AddComponent<MaxMediationManager>();
    // The settings are put back before the first check. The manager must therefore have copied its
    // values while the component was being added, and a failed check cannot leak the changed
    // settings into another test.
    AdSettings::SetCurrent(saved);
    EXPECT_EQ(manager->MaxSdkKey, "key_of_the_build");
    EXPECT_EQ(manager->RewardedAdUnitId, "0123456789abcdef");
    EXPECT_EQ(manager->MTG_USER_ID, "54321");
    EXPECT_EQ(manager->minSecondsBetweenInterstitials, 90.0f);
    EXPECT_TRUE(manager->noInterstitialBeforeFirstCompletedLevel);
    // This id was not altered above, so the check covers a field that simply passes through from
    // the settings.
    EXPECT_EQ(manager->AppOpenAdUnitId, settings.maxAppOpenAdUnitId);
    EXPECT_EQ(manager->bannerPos, sdk::max::AdViewPosition::BottomCenter);
    EXPECT_EQ(manager->mrecPosition, sdk::max::AdViewPosition::BottomLeft);
}

TEST_F(MaxMediationManagerTest, TheStopSwitchIsReadOnceTheControllersStartUpHasDecidedIt) {
    // No controller exists when the manager reads the switch three seconds in: the one it makes
    // starts a frame later and finds the network unreachable, which must stop MAX too.
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    engine::LogCapture log;
    // Started() is not used because it would create a controller beforehand, and this test is
    // about the one the manager makes itself.
    auto* manager = GameObject::Create("Max")->AddComponent<MaxMediationManager>();
    manager->InterstitialAdUnitId = "inter-unit";
    manager->RewardedAdUnitId = "rewarded-unit";
    manager->AppOpenAdUnitId = "appopen-unit";
    // The wait is over, but the new controller has not finished its start-up, so MAX must still be
    // held back.
    Frames().RunSeconds(3.0);
    EXPECT_FALSE(log.Has(LogLevel::Info, "MAX SDK Initialized"));
    // Half a second is 30 frames, enough for the controller to settle, MAX to initialise and the
    // rewarded video to load.
    Frames().RunSeconds(0.5);
    ASSERT_TRUE(log.Has(LogLevel::Info, "MAX SDK Initialized"));
    EXPECT_TRUE(ZentariAds::Instance().StartUpSettled());
    EXPECT_TRUE(ZentariAds::Instance().stopShowingAds);
    EXPECT_TRUE(manager->AdsStopped());
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("inter-unit"));
    EXPECT_FALSE(MaxSdk::IsAppOpenAdReady("appopen-unit"));
    // The stop switch does not cover rewarded videos, so this one is loaded all the same.
    EXPECT_TRUE(manager->IsRewardedVideoLoaded());
}

// ---------------------------------------------------------------- rewarded videos

TEST_F(MaxMediationManagerTest, RewardCallbackRunsOnlyWhenTheVideoIsWatchedToTheEnd) {
    MaxMediationManager& manager = Started();
    ASSERT_TRUE(manager.IsRewardedVideoLoaded());
    std::vector<std::string> order;
    // The listener and the callbacks write to the same vector, so it records their order as well
    // as their number.
    MaxMediationManager::OnRewardedVideoCompleted.Add([&] { order.push_back("event"); });

    // Closed during the countdown: no reward.
    manager.ShowRewardedVideo([&] { order.push_back("callback"); });
    Run(2);
    Screen().Close();
    // These frames deliver the close and let the next video load, which the check after them
    // depends on.
    Run(3);
    EXPECT_TRUE(order.empty());

    // Watched to the end: the request's callback, then the static event, once each.
    ASSERT_TRUE(manager.IsRewardedVideoLoaded());
    engine::LogCapture log;
    manager.ShowRewardedVideo([&] { order.push_back("callback"); });
    Run(2);
    // Being displayed is not enough for a reward; the countdown has to finish.
    EXPECT_TRUE(order.empty());
    // Here the countdown runs out on the clock instead of through FinishCountdown(), so this span
    // must stay longer than the countdown of the quick settings.
    Frames().RunSeconds(0.6);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "event"}));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad displayed"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad received reward"));
    Screen().Close();
    Run(3);
    // Still two entries: closing after the reward must not grant it a second time.
    EXPECT_EQ(order.size(), 2u);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad dismissed"));
    EXPECT_TRUE(manager.IsRewardedVideoLoaded());  // reloaded after the close

    // Without a callback only the static event hears of the reward.
    order.clear();
    manager.ShowRewardedVideo(nullptr);
    Run(2);
    Screen().FinishCountdown();
    Run(2);
    EXPECT_EQ(order, std::vector<std::string>{"event"});
}

TEST_F(MaxMediationManagerTest, RewardCallbackThatThrowsIsLoggedAndTheGameGoesOn) {
    MaxMediationManager& manager = Started();
    ASSERT_TRUE(manager.IsRewardedVideoLoaded());
    engine::LogCapture log;
    manager.ShowRewardedVideo([] { throw std::runtime_error("no coins today"); });
    Run(2);
    Screen().FinishCountdown();
    // An exception that escaped the callback would break out of the frame loop. Counting two more
    // frames from here shows that the loop keeps running.
    const int64_t frame = engine::Time::FrameCount();
    Run(2);
    EXPECT_EQ(engine::Time::FrameCount(), frame + 2);
    // The entry names the SDK event, the component and its object along with the exception's text,
    // so a failing game callback can be traced.
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Exception in OnAdReceivedRewardEvent listener of MaxMediationManager on "
                        "'Max', during SDK notification: no coins today"));

    // The manager goes on as after any reward: the close reloads the next video.
    Screen().Close();
    Run(3);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad dismissed"));
    EXPECT_TRUE(manager.IsRewardedVideoLoaded());
}

TEST_F(MaxMediationManagerTest, NothingReadyAtMaxHandsRequestsToZentariAdsForGameplay) {
    MaxMediationManager& manager = Started(false, 0.0f);
    FakeAdNetwork& fake = Fake();
    fake.rewardedLoaded = true;
    fake.interstitialLoaded = true;
    // The fall-back is not consulted by the query, and the manager shows no message.
    EXPECT_FALSE(manager.IsRewardedVideoLoaded());

    engine::LogCapture log;
    int rewards = 0;
    manager.ShowRewardedVideo([&] { ++rewards; });
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded Ad not ready"));
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(fake.calls.empty());
    // The fake writes this text only for a non-empty function, so the caller's callback did travel
    // through the controller.
    EXPECT_EQ(fake.calls.back(), "ShowRewardedVideo callback");
    // Handing the request over grants nothing; the callback waits until the fake reports the
    // reward.
    EXPECT_EQ(rewards, 0);
    fake.Reward();
    EXPECT_EQ(rewards, 1);

    manager.ShowInterstitial();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial Ad not ready!"));
    EXPECT_EQ(fake.calls.back(), "ShowInterstitial");
    // The fake opens no screen, so one showing here would have come from MAX.
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
}

TEST_F(MaxMediationManagerTest, StoppedAdsLeaveOnlyRewardedVideos) {
    engine::LogCapture log;
    MaxMediationManager& manager = Started(true);
    // Gives any load time to be answered, so that not ready below cannot just mean still loading.
    Run(3);
    EXPECT_TRUE(manager.AdsStopped());
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("inter-unit"));
    EXPECT_FALSE(MaxSdk::IsAppOpenAdReady("appopen-unit"));
    manager.ShowInterstitial();
    manager.ShowAppOpenAdIfReady();
    manager.ShowBannerAd();
    manager.ShowMrecAd();
    Run(2);
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    // No box at all is stricter than a hidden one: the banner was never created.
    EXPECT_EQ(MaxSdk::AdViewBox("banner-unit"), nullptr);
    EXPECT_EQ(MaxSdk::AdViewBox("mrec-unit"), nullptr);
    EXPECT_FALSE(manager.isBannerShowing);

    ASSERT_TRUE(manager.IsRewardedVideoLoaded());
    bool rewarded = false;
    manager.ShowRewardedVideo([&] { rewarded = true; });
    Run(2);
    Screen().FinishCountdown();
    Run(2);
    EXPECT_TRUE(rewarded);
}

// ---------------------------------------------------------------- app-open

TEST_F(MaxMediationManagerTest, AppOpenShowsFromTheSecondResumeAndAfterOwnFullScreenAdsSkips) {
    MaxMediationManager& manager = Started();
    Run(2);
    ASSERT_TRUE(MaxSdk::IsAppOpenAdReady("appopen-unit"));
    engine::LogCapture log;

    // The flag starts cleared: the first return only arms it.
    Resume();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Application Pause Status = True"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Application Pause Status = False"));
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    // The flag is tested before it is set, so a return that finds it cleared shows nothing and
    // arms the next one.
    EXPECT_TRUE(manager.canShowAppOpenAd);

    Resume();
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(Screen().GetOptions().kind, sdk::common::FullScreenKind::AppOpen);
    Screen().Close();
    // Covers the close and the load of the following ad, which the next steps need to have ready.
    Run(3);
    EXPECT_TRUE(MaxSdk::IsAppOpenAdReady("appopen-unit"));  // the next one, loaded at once

    // A MAX interstitial clears the flag: its return shows nothing, the next return does.
    manager.ShowInterstitial();
    Run(2);
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    Screen().Close();
    Run(3);
    Resume();
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    Resume();
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(Screen().GetOptions().kind, sdk::common::FullScreenKind::AppOpen);
    Screen().Close();
    Run(3);

    // Skipping has the same effect for a full-screen ad shown by another path.
    manager.SkipNextAppOpenAdShowCall();
    Resume();
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    // The skipped return has already armed the flag again, so a skip costs exactly one app-open
    // ad.
    EXPECT_TRUE(manager.canShowAppOpenAd);
    Resume();
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(Screen().GetOptions().kind, sdk::common::FullScreenKind::AppOpen);
}

TEST_F(MaxMediationManagerTest, AppOpenNotReadyAtMaxGoesToZentariAdsAndLoads) {
    MaxMediationManager& manager = Started(false, 0.0f);
    FakeAdNetwork& fake = Fake();
    fake.appOpenLoaded = true;
    // The flag starts cleared and no return has armed it, yet the request is served. Only the
    // return to the game depends on the flag; a direct call does not.
    manager.ShowAppOpenAdIfReady();
    EXPECT_EQ(fake.calls.back(), "ShowAppOpenAd");
    EXPECT_FALSE(manager.canShowAppOpenAd);
}

TEST_F(MaxMediationManagerTest, AFullScreenAdShownThroughTheFallBackSkipsTheNextAppOpenAd) {
    // Each case combines the kind of ad requested with whether the fall-back can serve it. The
    // last field says whether the following return should bring an app-open ad.
    struct Case {
        const char* what;
        bool rewarded;
        bool fallBackHasOne;  // ZentariAds serves the request
        bool appOpenOnReturn;
    };
    const Case cases[] = {
        {"interstitial served by the fall-back", false, true, false},
        {"rewarded video served by the fall-back", true, true, false},
        // Nothing was shown, so the next return is an ordinary one.
        {"interstitial the fall-back has none of", false, false, true},
        {"rewarded video the fall-back has none of", true, false, true},
    };
    // With no fill MAX has nothing to show, so every request in the loop goes to the fall-back.
    MaxMediationManager& manager = Started(false, 0.0f);
    FakeAdNetwork& fake = Fake();
    fake.appOpenLoaded = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.canShowAppOpenAd = true;  // as after an earlier return
        fake.interstitialLoaded = fake.rewardedLoaded = c.fallBackHasOne;
        // Only calls made by this case's request may count, so the record is emptied here and
        // again before the return.
        fake.calls.clear();
        if (c.rewarded)
            manager.ShowRewardedVideo([] {});
        else
            manager.ShowInterstitial();
        // The fake records a show only when it reports one loaded.
        EXPECT_EQ(!fake.calls.empty(), c.fallBackHasOne);
        // An ad served by the fall-back clears the flag just as one from MAX does. If the
        // fall-back had nothing, the flag stays set as it was.
        EXPECT_EQ(manager.canShowAppOpenAd, !c.fallBackHasOne);

        // Back from the ad: an app-open ad (here through the fall-back) only when none was shown.
        fake.calls.clear();
        Resume();
        const bool appOpen =
            std::find(fake.calls.begin(), fake.calls.end(), "ShowAppOpenAd") != fake.calls.end();
        EXPECT_EQ(appOpen, c.appOpenOnReturn);
        // True on both paths: after a served ad the return arms the flag again, and otherwise it
        // was never cleared.
        EXPECT_TRUE(manager.canShowAppOpenAd);
    }
}

// ---------------------------------------------------------------- back-off

TEST_F(MaxMediationManagerTest, FailedLoadsRetryAfterDoublingDelaysUpTo64SecondsThenReset) {
    // The delay is two to the power of the failures, with the exponent capped at six: 0 gives 1 s,
    // 3 gives 8 s, 5 gives 32 s, and 6, 7 and 8 all give 64 s.
    for (int failures = 0; failures <= 8; ++failures)
        EXPECT_FLOAT_EQ(MaxMediationManager::RetryDelaySeconds(failures),
                        failures >= 6 ? 64.0f : static_cast<float>(1 << failures));

    std::vector<double> interFailures, rewardedFailures;
    // Subscribed before Started(), because the first load already fails during start-up and its
    // time is the base of the first interval.
    sdk::max::MaxSdkCallbacks::Interstitial.OnAdLoadFailedEvent.Add(
        [&](const std::string&, const sdk::max::ErrorInfo&) {
            interFailures.push_back(Time::GameTimeAsDouble());
        });
    sdk::max::MaxSdkCallbacks::Rewarded.OnAdLoadFailedEvent.Add(
        [&](const std::string&, const sdk::max::ErrorInfo&) {
            rewardedFailures.push_back(Time::GameTimeAsDouble());
        });
    engine::LogCapture log;
    MaxMediationManager& manager = Started(false, 0.0f);
    // The first failure arrives during start-up; seven retries follow.
    Frames().RunSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial failed to load with error code: NoFill"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad failed to load with error code: NoFill"));
    // The first failure raises the counter to 1 before the delay is worked out, so the series
    // begins at 2 s and not at 1 s. The waits add up to 190 s, and the extra second run above lets
    // the seventh retry fail while the eighth is still about a minute away.
    const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64};
    for (const auto* times : {&interFailures, &rewardedFailures}) {
        // Eight failures enclose seven intervals. The check also keeps the index i + 1 below
        // within the vector.
        ASSERT_EQ(times->size(), expected.size() + 1);
        // The tolerance of 0.05 s is three frames, which allows for the answer's latency and for
        // waits ending on a frame.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR((*times)[i + 1] - (*times)[i], expected[i], 0.05) << "retry " << i + 1;
    }
    EXPECT_EQ(manager.interstitialRetryAttempt, 8);

    // A success resets the series: the next failure retries after 2 seconds.
    sdk::common::AdSimulation fill = sdk::common::AdSimulation::Global();
    MaxSdk::Configure(fill);
    // The last failure left a 64 s wait pending, so 65 s is long enough for that retry to run and
    // now succeed.
    Frames().RunSeconds(65);
    ASSERT_TRUE(MaxSdk::IsInterstitialReady("inter-unit"));
    EXPECT_EQ(manager.interstitialRetryAttempt, 0);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial Ad loaded"));
    // The loaded interstitial stays ready and can still be shown; only the load after its
    // dismissal fails.
    fill.fillRate = 0;
    MaxSdk::Configure(fill);
    interFailures.clear();
    manager.ShowInterstitial();
    Run(2);
    Screen().Close();  // dismissed: loads again at once, and that load fails
    // The reload fails right after the close and once more 2 s later. The next wait would be 4 s,
    // so exactly two failures fall within 2.5 s.
    Frames().RunSeconds(2.5);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial dismissed"));
    ASSERT_EQ(interFailures.size(), 2u);
    EXPECT_NEAR(interFailures[1] - interFailures[0], 2.0, 0.05);
}

// ---------------------------------------------------------------- banner and MREC

TEST_F(MaxMediationManagerTest, BannerShowsOnBlackAndAHiddenBannerCanBeDestroyed) {
    MaxMediationManager& manager = Started();
    engine::LogCapture log;
    manager.ShowBannerAd();
    Run(2);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Banner ad loaded"));
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("banner-unit"));
    EXPECT_EQ(MaxSdk::BannerBackgroundColor("banner-unit"), Color(0, 0, 0, 1));

    // Hidden, then destroyed: it is gone, and the next show creates a new one.
    manager.HideBannerAd();
    // Hiding takes effect within the call, whereas the box of a destroyed banner is checked a
    // frame later.
    EXPECT_FALSE(MaxSdk::IsAdViewVisible("banner-unit"));
    manager.DestroyBannerAd();
    Run(1);
    EXPECT_EQ(MaxSdk::AdViewBox("banner-unit"), nullptr);
    EXPECT_FALSE(manager.bannerInitialized);
    EXPECT_FALSE(manager.isBannerShowing);
    // Emptied so that the count below sees only lines written for the new banner.
    log.Clear();
    manager.ShowBannerAd();
    Run(2);
    EXPECT_TRUE(manager.bannerInitialized);
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("banner-unit"));
    // The new banner's handlers are subscribed once.
    const auto entries = log.Entries();
    // Handlers left over from the first banner would write the line twice, which Has() could not
    // tell apart, so the entries are counted.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) { return entry.text == "Banner ad loaded"; }),
              1);

    // This time the banner is visible when it is destroyed, and the result has to be the same as
    // for the hidden one.
    manager.DestroyBannerAd();
    Run(1);
    EXPECT_EQ(MaxSdk::AdViewBox("banner-unit"), nullptr);
    EXPECT_FALSE(manager.bannerInitialized);
    EXPECT_FALSE(manager.isBannerShowing);
    // Nothing left to destroy.
    manager.DestroyBannerAd();
    // A repeated destroy changes nothing and needs no check by the caller.
    EXPECT_FALSE(manager.bannerInitialized);

    // MREC: hide and destroy act whatever the showing state.
    manager.ShowMrecAd();
    Run(2);
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("mrec-unit"));
    manager.HideMrecAd();
    // The MREC is already hidden here, so destroying it must not depend on it being shown.
    manager.DestroyMrecAd();
    Run(1);
    EXPECT_EQ(MaxSdk::AdViewBox("mrec-unit"), nullptr);
}

// ---------------------------------------------------------------- reports

TEST_F(MaxMediationManagerTest, PaidImpressionsAndClicksReachSolarEngineAndMintegral) {
    MaxMediationManager& manager = Started();
    Run(2);
    // One row per ad format: the name Mintegral receives, the ad-type code SolarEngine receives,
    // the unit, how to show it and the start of its log line. The fullScreen field decides how the
    // ad is clicked and whether it has to be closed.
    struct Case {
        const char* format;
        int code;
        const char* unit;
        std::function<void()> show;
        bool fullScreen;
        const char* revenueLine;
    };
    // The rows run in order on one manager, so each full-screen ad must be closed before the next
    // row. The app-open row works although the ads before it cleared the flag, because it is
    // requested directly.
    const std::vector<Case> cases = {
        {"INTER", 3, "inter-unit", [&] { manager.ShowInterstitial(); }, true,
         "Interstitial revenue paid"},
        {"REWARDED", 1, "rewarded-unit", [&] { manager.ShowRewardedVideo({}); }, true,
         "Rewarded ad revenue paid"},
        {"APPOPEN", 2, "appopen-unit", [&] { manager.ShowAppOpenAdIfReady(); }, true,
         "AppOpen Ad revenue paid"},
        {"BANNER", 5, "banner-unit", [&] { manager.ShowBannerAd(); }, false,
         "Banner ad revenue paid"},
        {"MREC", 10, "mrec-unit", [&] { manager.ShowMrecAd(); }, false, "MRec ad revenue paid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        engine::LogCapture log;
        // The event file and the journal keep growing over the rows, so each row compares against
        // the counts taken before it.
        const size_t linesBefore = SolarLines().size();
        const size_t mintegralBefore = sdk::mintegral::MBridgeRevenueManager::Journal().size();
        c.show();
        Run(3);
        if (c.fullScreen) {
            // A full-screen ad is clicked on its screen and then closed; a banner or MREC has no
            // such screen and is clicked through its unit id.
            Screen().ClickAd();
            Run(2);
            Screen().Close();
        } else {
            MaxSdk::ClickAdViewForTests(c.unit);
        }
        Run(3);
        const std::vector<nlohmann::json> lines = SolarLines();
        // Exactly two new lines, the impression first and then the click. Stopping here on a
        // mismatch keeps the indexing below within range.
        ASSERT_EQ(lines.size(), linesBefore + 2);
        const nlohmann::json& impression = lines[linesBefore];
        const nlohmann::json& click = lines[linesBefore + 1];
        EXPECT_EQ(impression["event"], "ad_impression");
        EXPECT_EQ(impression["mediationPlatform"], "max");
        EXPECT_EQ(impression["adNetworkPlatform"], "AppLovin");
        EXPECT_EQ(impression["adType"], c.code);
        EXPECT_EQ(impression["adNetworkADID"], c.unit);
        EXPECT_EQ(impression["currencyType"], "USD");
        EXPECT_EQ(impression["isRenderSuccess"], true);
        EXPECT_EQ(click["event"], "ad_click");
        EXPECT_EQ(click["adType"], c.code);
        EXPECT_EQ(click["mediationPlatform"], "max");

        const auto& journal = sdk::mintegral::MBridgeRevenueManager::Journal();
        // Mintegral hears of the paid impression alone; the click adds no report.
        ASSERT_EQ(journal.size(), mintegralBefore + 1);
        const auto& report = journal.back();
        EXPECT_EQ(report.AttributionPlatformName(), "SolarEngine");
        // This is the MTG_USER_ID set in Started(), carried through to the report.
        EXPECT_EQ(report.AttributionUserId(), "12345");
        ASSERT_TRUE(report.MaxAdInfo().has_value());
        EXPECT_EQ(report.MaxAdInfo()->adFormat, c.format);
        // SolarEngine is given the revenue per thousand impressions: a revenue of 0.005 for one
        // impression is reported as 5.
        EXPECT_NEAR(impression["ecpm"].get<double>(), report.MaxAdInfo()->revenue * 1000, 1e-9);

        // The revenue line: the format's text, then the SDK's text of the record (rewarded:
        // the text alone).
        const std::string expectedLine =
            std::string(c.revenueLine) +
            (std::string(c.format) == "REWARDED" ? "" : report.MaxAdInfo()->ToString());
        EXPECT_TRUE(log.Has(LogLevel::Info, expectedLine)) << expectedLine;
    }
}

}  // namespace
}  // namespace game

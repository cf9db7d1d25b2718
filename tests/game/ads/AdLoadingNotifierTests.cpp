// Tests for the ad-loading notice and the two ad test consoles: the notice's panel and the
// interstitial after it (on game or real time, not at all while ads are stopped, and neither
// while interstitial pacing holds the interstitial back), the
// ZentariAds console's placement-index check and drop-down, and the MAX console's buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/time/Time.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/Demo.h"
#include "game/ads/MaxMediationDemo.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "game/state/GameDataManager.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/max/MaxSdk.h"
#include "support/EngineFixture.h"
#include "support/StandInAds.h"
#include "tests/game/ads/FakeAdNetwork.h"

namespace game {
namespace {

using engine::LogLevel;
using namespace ZentariStudio;

// ZentariAds with the fake as AdMob for every format of one Gameplay placement, and a
// MaxMediationManager whose MAX units always fill on the next frame.
class AdsConsoleTest : public testsupport::EngineTest {
protected:
    AdsConsoleTest() {
        // A latency of one frame lets a test wait for a fill with Run(2) instead of running for
        // seconds.
        sdk::common::AdSimulation quick;
        quick.latencyFrames = 1;
        testsupport::standinads::Prepare(quick);
        // Registered before Build() adds ZentariAds, so the Admob entries of the placement are
        // served by the fake that Fake() looks up afterwards.
        ZentariAds::RegisterAdapter<FakeAdNetwork>("Admob");
        Time::SetTimeScale(1);
    }
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        // The time scale is shared by the whole process, and a test may end with it at 0, as the
        // least-interval test does. Without this line the next test could start with game time
        // standing still.
        Time::SetTimeScale(1);
        testsupport::standinads::Restore();
    }
    // Kept apart from the constructor so that a test can choose whether ads are stopped. All
    // fields are filled in before Run(1), so the first frame of both components already sees them.
    void Build(bool stopShowingAds = false) {
        ads_ = GameObject::Create("Ads")->AddComponent<ZentariAds>();
        // There is a single placement, which makes 0 the one valid index for the console tests
        // below.
        ads_->placements = {Placement{.name = PlacementName::Gameplay,
                                      .bannerAd = BannerAdNetwork::Admob,
                                      .interstitialAdSequence = {InterstitialAdNetwork::Admob},
                                      .rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob},
                                      .mrecAd = MRECAdNetwork::Admob}};
        ads_->appOpenAd = AppOpenAdNetwork::Admob;
        ads_->stopShowingAds = stopShowingAds;
        manager_ = GameObject::Create("Max")->AddComponent<MaxMediationManager>();
        manager_->InterstitialAdUnitId = "inter-unit";
        manager_->RewardedAdUnitId = "rewarded-unit";
        manager_->BannerAdUnitId = "banner-unit";
        manager_->MRecAdUnitId = "mrec-unit";
        Run(1);
    }
    // Needs Build() to have run, since ads_ is null until then. It returns a reference, so later
    // calls can set what is loaded and read the recorded calls on the same object.
    FakeAdNetwork& Fake() {
        auto* fake = ads_->FindAdnetworkFromNetworksList<FakeAdNetwork>();
        EXPECT_NE(fake, nullptr);
        return *fake;
    }

    ZentariAds* ads_ = nullptr;
    MaxMediationManager* manager_ = nullptr;
};

// ---------------------------------------------------------------- ad-loading notice

class AdLoadingNotifierTest : public AdsConsoleTest {
protected:
    // Hides the base version instead of overriding it, as Build is not virtual. Tests and fixtures
    // from here down get the panel and the notifier as well; DemoTest derives from the base and
    // gets neither.
    void Build(bool stopShowingAds = false) {
        AdsConsoleTest::Build(stopShowingAds);
        panel_ = GameObject::Create("Ad Loading Panel");
        // The panel starts hidden, so a test that finds it active knows that the notifier showed
        // it.
        panel_->SetActive(false);
        notifier_ = GameObject::Create("Notifier")->AddComponent<AdLoadingNotifier>();
        notifier_->adLoadingPanel = panel_;
    }
    GameObject* panel_ = nullptr;
    AdLoadingNotifier* notifier_ = nullptr;
};

TEST_F(AdLoadingNotifierTest, ShowsThePanelThenTheMaxInterstitial) {
    Build();
    Frames().RunSeconds(3.2);  // the manager is up and its interstitial loaded
    ASSERT_TRUE(sdk::max::MaxSdk::IsInterstitialReady("inter-unit"));
    engine::LogCapture log;
    // The second argument chooses the clock: false counts game time, true counts real time. At
    // time scale 1, as here, both run alike.
    notifier_->ShowAdLoadingPanelWithAd(1.0f, false);
    EXPECT_TRUE(panel_->ActiveSelf());
    // 0.9 seconds is just short of the one second asked for, and the 0.2 below pass it at 1.1. The
    // interstitial must wait for the panel's time to end, so no ad screen may be up yet.
    Frames().RunSeconds(0.9);
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_EQ(sdk::common::TestAdScreen::Showing(), nullptr);
    Frames().RunSeconds(0.2);
    EXPECT_FALSE(panel_->ActiveSelf());
    // The text is compared as a whole, so it has to be spelled here exactly as it is logged.
    EXPECT_TRUE(log.Has(LogLevel::Info, "Showing Interstital Ad..."));
    Run(2);
    ASSERT_NE(sdk::common::TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(sdk::common::TestAdScreen::Showing()->GetOptions().kind,
              sdk::common::FullScreenKind::Interstitial);

    // The panel alone asks for nothing.
    sdk::common::TestAdScreen::Showing()->Close();
    Run(3);
    // The first half of the test logged lines about an interstitial. They have to go, or the last
    // check would find them. The ad screen is closed above for the same reason: Showing() must be
    // null at the end.
    log.Clear();
    notifier_->ShowAdLoadingPanel(0.5f, false);
    EXPECT_TRUE(panel_->ActiveSelf());
    Frames().RunSeconds(0.6);
    EXPECT_FALSE(panel_->ActiveSelf());
    Run(2);
    EXPECT_EQ(sdk::common::TestAdScreen::Showing(), nullptr);
    // The fragment stops before the part where the spellings in the log differ, so it covers
    // "Interstital" as well as "Interstitial".
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Interstit"));
}

TEST_F(AdLoadingNotifierTest, StoppedAdsOrNoPanelShowNothing) {
    Build(true);
    engine::LogCapture log;
    notifier_->ShowAdLoadingPanelWithAd(0.5f, true);
    EXPECT_FALSE(panel_->ActiveSelf());
    // Four seconds are well past the half-second notice and also past the 3.2 seconds after which
    // the manager is ready elsewhere, so a late request would have had time to show up.
    Frames().RunSeconds(4);
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Interstit"));

    // Ads are allowed again, which leaves the null panel as the one reason to do nothing. The
    // interstitial is tied to the panel and is not asked for without it.
    ads_->stopShowingAds = false;
    notifier_->adLoadingPanel = nullptr;
    notifier_->ShowAdLoadingPanelWithAd(0.5f, true);
    Frames().RunSeconds(1);
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Interstit"));
}

TEST_F(AdLoadingNotifierTest, PausedGameWaitsOnRealTimeOnlyWhenAsked) {
    Build();
    Fake().interstitialLoaded = true;
    Time::SetTimeScale(0);
    engine::LogCapture log;
    // Before MAX is up nothing is ready: each request logs and goes to ZentariAds.
    const std::string request = "Interstitial Ad not ready!";
    // Counts whole log lines equal to the request text, so one log can be checked again and again
    // while the two notices end at different times.
    auto requests = [&] {
        int count = 0;
        for (const auto& entry : log.Entries()) count += entry.text == request;
        return count;
    };
    // Two notices run at once on the same panel: half a second of real time and one second of game
    // time. Neither cancels the other, so each makes its own request.
    notifier_->ShowAdLoadingPanelWithAd(0.5f, true);
    notifier_->ShowAdLoadingPanelWithAd(1.0f, false);
    Frames().RunSeconds(0.6);
    EXPECT_EQ(requests(), 1);
    EXPECT_FALSE(panel_->ActiveSelf());  // each call hides the panel at its own time
    // By now 2.6 real seconds have gone by, more than twice what the second notice asked for. If
    // it counted real time, the number would be 2.
    Frames().RunSeconds(2);
    EXPECT_EQ(requests(), 1);  // the game-time one stands still at scale 0

    Time::SetTimeScale(1);
    // Game time starts from zero here, so 0.9 seconds are still too few and 1.1 are enough.
    // Nothing of the paused time was counted.
    Frames().RunSeconds(0.9);
    EXPECT_EQ(requests(), 1);
    Frames().RunSeconds(0.2);
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(Fake().calls.back(), "ShowInterstitial");
}

// ---------------------------------------------------------------- pacing

// MAX never fills, so every interstitial comes from the fake through the fall-back.
class InterstitialPacingTest : public AdLoadingNotifierTest {
protected:
    InterstitialPacingTest() {
        // Copies the current simulation and changes the fill rate alone, so the other values stay
        // as they were. It is configured before Build(), so the manager's first loads already
        // fail.
        sdk::common::AdSimulation never = sdk::common::AdSimulation::Global();
        never.fillRate = 0;
        sdk::max::MaxSdk::Configure(never);
        // Process id and test name keep test processes that run side by side out of each other's
        // folder. A folder left by an earlier run with the same name is removed first, so the test
        // starts without saved progress.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ad-pacing-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        // The folder is set before the reset, so data loaded afterwards comes from the empty test
        // folder and not from the player's own. Build() follows both.
        GameDataManager::ResetForTests();
        Build();
        Fake().interstitialLoaded = true;
        // Calls recorded during start-up are dropped, so Interstitials() counts what the test
        // itself asked for.
        Fake().calls.clear();
    }
    void TearDown() override {
        AdLoadingNotifierTest::TearDown();
        // The game data is reset while the override still points to the test folder; the override
        // and the folder go last.
        GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    int Interstitials() {
        return static_cast<int>(
            std::count(Fake().calls.begin(), Fake().calls.end(), "ShowInterstitial"));
    }
    // A notice of half a second on real time, as a pause asks for one; true when it covered the
    // screen. Runs until its interstitial would have been asked for.
    bool Notice() {
        notifier_->ShowAdLoadingPanelWithAd(0.5f, true);
        // Has to be read before time runs, because the panel is hidden again after 0.5 seconds and
        // would look the same as one that was refused.
        const bool covered = panel_->ActiveSelf();
        Frames().RunSeconds(0.6);
        return covered;
    }
    std::filesystem::path folder_;
};

TEST_F(InterstitialPacingTest, WithPacingOffEveryRequestShowsOne) {
    EXPECT_EQ(manager_->minSecondsBetweenInterstitials, 0.0f);
    EXPECT_FALSE(manager_->noInterstitialBeforeFirstCompletedLevel);
    // The requests follow each other at about 0.6 seconds, so even a short interval left on by
    // default would make the second or third one fail.
    for (int request = 1; request <= 3; ++request) {
        EXPECT_TRUE(Notice());
        EXPECT_EQ(Interstitials(), request);
    }
}

TEST_F(InterstitialPacingTest, TheLeastIntervalSkipsTheNoticeWithItsInterstitial) {
    manager_->minSecondsBetweenInterstitials = 30;
    // The interstitial comes 0.5 seconds into the notice and Notice() runs for 0.6, so 0.1 seconds
    // of the interval have passed when it returns. The times in the comments below build on that.
    EXPECT_TRUE(Notice());
    ASSERT_EQ(Interstitials(), 1);

    engine::LogCapture log;
    Frames().RunSeconds(28.5);  // 28.6 s after the interstitial
    // False means that the panel did not appear either. The pacing is asked before the notice, so
    // the player is not shown a loading panel with no ad after it.
    EXPECT_FALSE(Notice());
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_TRUE(
        log.Has(LogLevel::Info, "Interstitial skipped: the last one was less than 30 seconds ago"));
    // A request that reaches the manager itself is held back the same way.
    manager_->ShowInterstitial();
    // The refused notice took another 0.6 seconds, so this is at 29.2 seconds. One more second
    // gives 30.2 and is enough, which also shows that refused requests do not start the interval
    // again.
    EXPECT_EQ(Interstitials(), 1);

    Frames().RunSeconds(1.0);  // 30.2 s after it
    EXPECT_TRUE(Notice());
    EXPECT_EQ(Interstitials(), 2);
    // The interval counts from the newest interstitial, on real time also while time stands.
    Time::SetTimeScale(0);
    // The newest interstitial was 0.1 seconds before this, so the refusal comes at 10.1 seconds.
    // That notice takes 0.6 and the next wait 20, which makes 30.7 seconds and lets the last one
    // through.
    Frames().RunSeconds(10);
    EXPECT_FALSE(Notice());
    Frames().RunSeconds(20);
    EXPECT_TRUE(Notice());
    EXPECT_EQ(Interstitials(), 3);
}

TEST_F(InterstitialPacingTest, NoneBeforeThePlayersFirstCompletedLevel) {
    manager_->noInterstitialBeforeFirstCompletedLevel = true;
    struct Case {
        int careerOpen;
        int highSchoolOpen;
        bool shown;
    };
    // Completing a level opens the next one of its mode.
    const Case cases[] = {{1, 1, false}, {2, 1, true}, {1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.careerOpen) + " " + std::to_string(c.highSchoolOpen));
        GameData& data = GameDataManager::Instance().gameData;
        data.unlockedCareerModeLevels = c.careerOpen;
        data.unlockedHighSchoolLevels = c.highSchoolOpen;
        engine::LogCapture log;
        // The fake's calls add up over the cases, so each case compares with the count at its own
        // start.
        const int before = Interstitials();
        EXPECT_EQ(Notice(), c.shown);
        EXPECT_EQ(Interstitials(), before + (c.shown ? 1 : 0));
        // The reason is logged exactly when the notice is refused. A refusal for another reason
        // would fail here even though no ad was shown.
        EXPECT_EQ(log.Has(LogLevel::Info, "Interstitial skipped: no level completed yet"),
                  !c.shown);
    }
}

// ---------------------------------------------------------------- consoles

class DemoTest : public AdsConsoleTest {
protected:
    // Builds with ads running and lets the adapters start before the console exists, so a call
    // that fails to arrive is the console's doing. The input field and the drop-down are assigned
    // before the last frame, the first one the console lives through.
    void SetUp() override {
        Build();
        Frames().RunSeconds(1);  // ZentariAds' adapters are initialised
        Transform* root = &UiFactory::CreateCanvas("Console")->GetTransform();
        demo_ = GameObject::Create("Demo")->AddComponent<Demo>();
        input_ = UiFactory::CreateInputField(root, "Index", "index");
        dropdown_ = UiFactory::CreateDropdown(root, "Mechanism", {"Priority", "RoundRobin"});
        demo_->sceneIndexInput = input_;
        demo_->adShowMechanismDropdown = dropdown_;
        Run(1);
    }
    Demo* demo_ = nullptr;
    InputField* input_ = nullptr;
    Dropdown* dropdown_ = nullptr;
};

TEST_F(DemoTest, TextThatIsNotAPlacementIndexIsRefusedWithALogLine) {
    // Each text is wrong in its own way: "1" is one past the only placement, "0x" starts with a
    // valid digit, " 0" has a space before one, and "99999999999" does not fit in a 32-bit int.
    // The whole text has to be a number in range.
    const std::vector<std::string> bad = {"", "abc", "-1", "1", "0x", " 0", "99999999999"};
    for (const std::string& text : bad) {
        SCOPED_TRACE("'" + text + "'");
        input_->text = text;
        const size_t callsBefore = Fake().calls.size();
        engine::LogCapture log;
        demo_->ShowBanner();
        demo_->ShowInterstitial();
        demo_->ShowRewarded();
        demo_->DestroyMREC();
        // Four buttons were pressed and each has to report for itself. They cover showing and
        // destroying, so the index check is not limited to one kind of request.
        EXPECT_EQ(log.Count(LogLevel::Error), 4);
        EXPECT_TRUE(
            log.Has(LogLevel::Error, "Demo: \"" + text + "\" is not a placement index (0 to 0)"));
        EXPECT_EQ(Fake().calls.size(), callsBefore);
    }
    // Without placements even "0" is out of range. The message then has words in place of a range,
    // because the last index would be -1.
    ads_->placements.clear();
    input_->text = "0";
    engine::LogCapture log;
    demo_->HideBanner();
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Demo: \"0\" is not a placement index (there are no placements)"));
}

TEST_F(DemoTest, AValidIndexReachesZentariAdsAndTheRewardIsLogged) {
    input_->text = "0";
    FakeAdNetwork& fake = Fake();
    fake.interstitialLoaded = true;
    fake.rewardedLoaded = true;
    engine::LogCapture log;
    demo_->ShowInterstitial();
    EXPECT_EQ(fake.calls.back(), "ShowInterstitial");
    demo_->ShowRewarded();
    EXPECT_EQ(fake.calls.back(), "ShowRewardedVideo callback");
    // Showing the video must not give the reward. The console hands over a callback, and the line
    // appears once the fake calls it in Reward().
    EXPECT_FALSE(log.Has(LogLevel::Info, "Rewarded Video Completed! Here is the Reward!"));
    fake.Reward();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded Video Completed! Here is the Reward!"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The drop-down's entries are "Priority" and "RoundRobin", so index 1 picks the second. The
    // change goes straight to ZentariAds without another button.
    dropdown_->SetValue(1);
    EXPECT_EQ(ads_->adShowMechanism, AdShowMechanism::RoundRobin);
    EXPECT_TRUE(log.Has(LogLevel::Info, "RoundRobin"));
}

TEST_F(AdsConsoleTest, MaxConsoleButtonsDriveTheManager) {
    Build();
    Frames().RunSeconds(3.2);
    auto* console = GameObject::Create("Max Console")->AddComponent<MaxMediationDemo>();
    int rewards = 0;
    // The event is static and outlives this test, while the handler refers to a local counter. It
    // is cleared at the end so that no later reward calls it with the counter gone.
    MaxMediationManager::OnRewardedVideoCompleted.Add([&] { ++rewards; });
    console->ShowBanner();
    console->ShowMrec();
    Run(2);
    EXPECT_TRUE(sdk::max::MaxSdk::IsAdViewVisible("banner-unit"));
    EXPECT_TRUE(sdk::max::MaxSdk::IsAdViewVisible("mrec-unit"));
    console->HideBanner();
    EXPECT_FALSE(sdk::max::MaxSdk::IsAdViewVisible("banner-unit"));
    // Shown again first, so that destroying is tried on a visible banner and not on one already
    // hidden.
    console->ShowBanner();
    console->DestroyBanner();
    console->DestroyMrec();
    Run(1);
    // Destroying goes further than hiding: the ad view's box itself is gone, where HideBanner just
    // made it invisible.
    EXPECT_EQ(sdk::max::MaxSdk::AdViewBox("banner-unit"), nullptr);
    EXPECT_EQ(sdk::max::MaxSdk::AdViewBox("mrec-unit"), nullptr);

    console->ShowRewarded();
    Run(2);
    ASSERT_NE(sdk::common::TestAdScreen::Showing(), nullptr);
    // The reward depends on the countdown having run out. Finishing it by hand saves the test from
    // waiting through the video's seconds.
    sdk::common::TestAdScreen::Showing()->FinishCountdown();
    Run(1);
    EXPECT_EQ(rewards, 1);
    MaxMediationManager::OnRewardedVideoCompleted.Clear();
}

}  // namespace
}  // namespace game

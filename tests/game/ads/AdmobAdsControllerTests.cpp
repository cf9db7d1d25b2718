// Tests for the AdMob adapter against the AdMob stand-in on the fixed 1/60 s clock, with the
// simulation set to fill or not and to deliver results on the next frame: initialisation and
// test-mode ids, loads and ready queries per format, showing each format and closing its test
// screen, the reward callback only for a video watched to its end, the app-open ad's four-hour
// life (moved on through the adapter's replaceable clock), banners per placement index, the
// MREC, the failure log lines, and creation through the mediation controller.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "support/EngineFixture.h"

namespace game::ZentariStudio {
namespace {

using engine::LogLevel;
using namespace std::chrono_literals;
namespace admob = sdk::admob;
using sdk::common::TestAdScreen;

// Tail of the expected failure lines: a test puts the adapter's own prefix in front, as in "Banner
// Failed to load: " + kNoFill.
const std::string kNoFill = "Code: 3, Message: No fill., Domain: com.google.android.gms.ads";
const std::string kAnotherShowing =
    "Code: 12, Message: Another full-screen ad is showing., Domain: com.google.android.gms.ads";

// Counts log entries, not occurrences, so an entry holding the fragment twice still counts once.
// It looks at entries of every level, and only at what the capture has held since it was made or
// last cleared. Tests place their capture accordingly, to count just the loads that one action
// causes.
int CountFragment(const engine::LogCapture& log, const std::string& fragment) {
    int count = 0;
    for (const auto& entry : log.Entries())
        if (entry.text.find(fragment) != std::string::npos) ++count;
    return count;
}

class AdmobTest : public testsupport::EngineTest {
protected:
    // The SDK state is static and outlives a test, so it is reset before the simulation is
    // configured and before the adapter exists. The adapter's time source reads the fixture's
    // clock at each call, so a test ages an ad simply by adding to clock.
    AdmobTest() {
        admob::MobileAds::ResetForTests();
        Fill(true);
        adapter = std::make_unique<AdmobAdsController>();
        adapter->now = [this] { return clock; };
    }
    // The adapter goes first, while the SDK and the engine it works with are still up. The
    // engine's own teardown comes last.
    void TearDown() override {
        adapter.reset();
        admob::MobileAds::ResetForTests();
        testsupport::EngineTest::TearDown();
    }
    // Every load from now on fills (or fails with no fill); results arrive next frame.
    static void Fill(bool filled) {
        // A rate of 1 or 0 leaves nothing to chance. The one-second rewarded countdown lasts 60
        // frames at 1/60 s, and tests that wait it out must run more frames than that.
        admob::MobileAds::Configure(sdk::common::AdSimulation{
            .fillRate = filled ? 1.0f : 0.0f, .latencyFrames = 1, .rewardedSeconds = 1.0f});
    }
    // Enough frames for a result and the notifications it causes.
    void Settle() { Run(4); }
    // Null while no full-screen test ad is open, which is how the tests check that nothing was
    // shown.
    static TestAdScreen* Screen() { return TestAdScreen::Showing(); }
    // Taps the open test screen's close button.
    void CloseScreen() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // carries on after the failure is recorded.
        ASSERT_NE(Screen(), nullptr);
        Screen()->CloseButton()->onClick.Invoke();
        Settle();
    }

    // Running frames does not move this clock; only a test that adds to it does. An expiry can
    // therefore be compared exactly, even after several frames have passed since the load.
    AdmobAdsController::TimePoint clock = AdmobAdsController::TimePoint{} + 1000h;
    std::unique_ptr<AdmobAdsController> adapter;
};

// ---------------------------------------------------------------- initialisation

TEST_F(AdmobTest, InitInTestModeUsesTheSampleIdsAndPreloadsAppOpenAndInterstitial) {
    // Each id gets a value of its own before Init, so that its replacement can be seen. isTestMode
    // is not set here: the test relies on it being on by default.
    adapter->bannerId = "real-banner";
    adapter->interstitialId = "real-inter";
    adapter->rewardedVideoId = "real-rewarded";
    adapter->appOpenAdId = "real-open";
    adapter->mrecId = "real-mrec";
    engine::LogCapture log;
    adapter->Init();
    EXPECT_TRUE(log.Has(LogLevel::Info, "AdmobAdsController Init() Called!"));
    EXPECT_EQ(adapter->bannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(adapter->interstitialId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(adapter->rewardedVideoId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(adapter->appOpenAdId, "ca-app-pub-3940256099942544/9257395921");
    EXPECT_EQ(adapter->mrecId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_TRUE(admob::MobileAds::IOSAppPauseOnBackground());
    EXPECT_TRUE(admob::MobileAds::RaiseAdEventsOnMainThread());
    // Init only starts the SDK. The success line, and the preloads that follow it, need frames to
    // run, so nothing may be reported yet.
    EXPECT_FALSE(log.Has(LogLevel::Info, "ADMOB INITIALIZATION SUCCESS..."));

    Settle();
    EXPECT_TRUE(log.Has(LogLevel::Info, "ADMOB INITIALIZATION SUCCESS..."));
    // ASSERT rather than EXPECT, because the next checks dereference the held ad.
    ASSERT_TRUE(adapter->IsAppOpenAdLoaded());
    EXPECT_TRUE(
        log.Has(LogLevel::Info, "App open ad loaded with response : " +
                                    adapter->HeldAppOpenAd()->GetResponseInfo()->ToString()));
    EXPECT_EQ(adapter->HeldAppOpenAd()->GetAdUnitID(), "ca-app-pub-3940256099942544/9257395921");
    ASSERT_TRUE(adapter->IsInterstitialLoaded());
    EXPECT_EQ(adapter->HeldInterstitial()->GetAdUnitID(), "ca-app-pub-3940256099942544/1033173712");
    EXPECT_FALSE(adapter->IsRewardedVideoLoaded()) << "rewarded videos load on demand";
    EXPECT_EQ(CountFragment(log, "AdMob: loading Rewarded"), 0);
}

TEST_F(AdmobTest, InitOutsideTestModeKeepsTheAssignedIds) {
    // Must be switched off before Init, since Init is where the sample ids overwrite the assigned
    // ones.
    adapter->isTestMode = false;
    adapter->interstitialId = "real-inter";
    adapter->appOpenAdId = "real-open";
    adapter->Init();
    Settle();
    EXPECT_EQ(adapter->interstitialId, "real-inter");
    ASSERT_NE(adapter->HeldInterstitial(), nullptr);
    EXPECT_EQ(adapter->HeldInterstitial()->GetAdUnitID(), "real-inter");
    EXPECT_EQ(adapter->HeldAppOpenAd()->GetAdUnitID(), "real-open");
}

TEST_F(AdmobTest, AnAdapterGoneBeforeTheSdkAnswersGetsNoResult) {
    engine::LogCapture log;
    adapter->Init();
    adapter->LoadRewardedVideo();
    // Both the initialisation answer and the rewarded load are still pending when the adapter is
    // destroyed. The frames that follow are when they would arrive, so a late result must not
    // reach into the destroyed adapter.
    adapter.reset();
    Settle();
    EXPECT_FALSE(log.Has(LogLevel::Info, "ADMOB INITIALIZATION SUCCESS..."));
}

// ---------------------------------------------------------------- loads per format

struct FullScreenCase {
    const char* name;
    // The functions take the adapter as an argument because the cases are built once, while each
    // test run makes an adapter of its own.
    std::function<void(AdmobAdsController&)> load;
    std::function<bool(AdmobAdsController&)> loaded;
    // Only the adapter's prefix; the test appends the SDK's error text to it.
    std::string failureLine;
    // Part of the line logged when a load of this format starts. Counting it shows how many loads
    // were really requested.
    const char* sdkLoadLine;
};

// GoogleTest finds this function through the argument's namespace, so it has to stay beside the
// struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const FullScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class AdmobLoadTest : public AdmobTest, public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(AdmobLoadTest, FilledLoadIsReadyAndUnfilledLoadLogsAnErrorWithoutRetry) {
    const FullScreenCase& c = GetParam();
    c.load(*adapter);
    EXPECT_FALSE(c.loaded(*adapter)) << "results never arrive inside the call";
    Settle();
    EXPECT_TRUE(c.loaded(*adapter));

    Fill(false);
    // Opened after the first, filled load, so the count below covers only the failing request.
    engine::LogCapture log;
    c.load(*adapter);
    // 120 frames are two seconds, far more than the one frame a result takes, so a retry started
    // after the failure would have time to appear in the count.
    Run(120);
    EXPECT_TRUE(log.Has(LogLevel::Error, c.failureLine + kNoFill));
    EXPECT_EQ(CountFragment(log, c.sdkLoadLine), 1) << "a failed load is not retried";

    Fill(true);
    c.load(*adapter);
    Settle();
    EXPECT_TRUE(c.loaded(*adapter)) << "the adapter stays ready for the next request";
}

// The last argument turns each case's name into the end of its test name, for example
// Formats/AdmobLoadTest.FilledLoadIsReadyAndUnfilledLoadLogsAnErrorWithoutRetry/Interstitial.
// GoogleTest needs these names to be unique and made of plain letters and digits, so a new case
// must not have spaces in its name.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdmobLoadTest,
    ::testing::Values(
        FullScreenCase{
            "Interstitial", [](AdmobAdsController& a) { a.LoadInterstitial(); },
            [](AdmobAdsController& a) { return a.IsInterstitialLoaded(); },
            "Interstitial ad failed to load an ad with error : ", "AdMob: loading Interstitial"},
        FullScreenCase{"Rewarded", [](AdmobAdsController& a) { a.LoadRewardedVideo(); },
                       [](AdmobAdsController& a) { return a.IsRewardedVideoLoaded(); },
                       "Rewarded ad failed to load an ad with error : ", "AdMob: loading Rewarded"},
        FullScreenCase{"AppOpen", [](AdmobAdsController& a) { a.LoadAppOpenAd(); },
                       [](AdmobAdsController& a) { return a.IsAppOpenAdLoaded(); },
                       "App open ad failed to load an ad with error : ", "AdMob: loading AppOpen"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- interstitial

TEST_F(AdmobTest, InterstitialShowsAndReloadsAfterItCloses) {
    adapter->LoadInterstitial();
    Settle();
    adapter->ShowInterstitial();
    Settle();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->GetOptions().kind, sdk::common::FullScreenKind::Interstitial);
    EXPECT_FALSE(adapter->IsInterstitialLoaded()) << "a shown ad cannot be shown again";

    // Capturing starts only now, which leaves out the first load: the single load counted below is
    // the one that closing the ad sets off.
    engine::LogCapture log;
    CloseScreen();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial Closed event received."));
    EXPECT_EQ(CountFragment(log, "AdMob: loading Interstitial"), 1);
    EXPECT_TRUE(adapter->IsInterstitialLoaded());
}

TEST_F(AdmobTest, InterstitialShowWithNothingLoadedStartsALoadAndShowsNothing) {
    engine::LogCapture log;
    adapter->ShowInterstitial();
    Settle();
    // The load has finished by now, yet no screen opened. An ad that arrives late is kept for the
    // next show and does not pop up by itself.
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(CountFragment(log, "AdMob: loading Interstitial"), 1);
    EXPECT_TRUE(adapter->IsInterstitialLoaded());
}

TEST_F(AdmobTest, FullScreenShowFailuresAreLogged) {
    adapter->LoadInterstitial();
    adapter->LoadRewardedVideo();
    adapter->LoadAppOpenAd();
    Settle();
    // Fetched while no ad is showing and used further down to call the SDK directly, so the
    // adapter has to keep both ads while the app-open ad is on screen.
    admob::InterstitialAd* interstitial = adapter->HeldInterstitial();
    admob::RewardedAd* rewarded = adapter->HeldRewardedVideo();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_NE(rewarded, nullptr);
    ASSERT_NE(adapter->HeldAppOpenAd(), nullptr);
    adapter->ShowAppOpenAd();
    Settle();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(adapter->IsInterstitialLoaded()) << "another full-screen ad is on screen";

    // Shown straight through the SDK, past the adapter's ready checks.
    engine::LogCapture log;
    interstitial->Show();
    // No reward callback is needed, as this show is meant to be refused.
    rewarded->Show(nullptr);
    Settle();
    // A refused show is logged at Info level, unlike a failed load, which is expected as an error.
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial Failed to load: " + kAnotherShowing));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded Ad Failed to load: " + kAnotherShowing));
}

// ---------------------------------------------------------------- rewarded video

TEST_F(AdmobTest, RewardIsGrantedOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watchToEnd;
    };
    for (const Case c : {Case{"watched", true}, Case{"closed early", false}}) {
        SCOPED_TRACE(c.name);
        adapter->LoadRewardedVideo();
        Settle();
        ASSERT_TRUE(adapter->IsRewardedVideoLoaded());
        // Each pass has its own counter and hands in its own callback, which takes the place of
        // the one stored by the pass before.
        int rewards = 0;
        adapter->ShowRewardedVideo([&] { ++rewards; });
        Settle();
        ASSERT_NE(Screen(), nullptr);
        EXPECT_EQ(Screen()->GetOptions().kind, sdk::common::FullScreenKind::Rewarded);
        // 90 frames are 1.5 s. The pass that closes early has run only the four frames of Settle,
        // about 0.07 s of the countdown.
        if (c.watchToEnd) Run(90);  // the 1 s countdown runs out
        EXPECT_EQ(rewards, c.watchToEnd ? 1 : 0);
        engine::LogCapture log;
        CloseScreen();
        // The reward falls due when the countdown ends, not when the screen closes. Checking again
        // after closing shows that closing neither grants a missing reward nor repeats one already
        // given.
        EXPECT_EQ(rewards, c.watchToEnd ? 1 : 0);
        EXPECT_EQ(CountFragment(log, "AdMob: loading Rewarded"), 1) << "closing reloads";
        EXPECT_TRUE(adapter->IsRewardedVideoLoaded());
    }
}

TEST_F(AdmobTest, RewardedShowWithNothingLoadedLoadsAndNeverCallsTheCallback) {
    // Two counters tell the callback that was dropped from the one that was kept.
    int first = 0;
    int second = 0;
    engine::LogCapture log;
    adapter->ShowRewardedVideo([&] { ++first; });
    Settle();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(CountFragment(log, "AdMob: loading Rewarded"), 1);
    ASSERT_TRUE(adapter->IsRewardedVideoLoaded());

    // The callback was not stored: a later show without one rewards nobody.
    adapter->ShowRewardedVideo();
    Settle();
    // Takes the place of running the 60 frames of the countdown.
    Screen()->FinishCountdown();
    CloseScreen();
    EXPECT_EQ(first, 0);

    // A stored callback is kept for a later show without its own.
    adapter->ShowRewardedVideo([&] { ++second; });
    Settle();
    Screen()->FinishCountdown();
    CloseScreen();
    adapter->ShowRewardedVideo();
    Settle();
    Screen()->FinishCountdown();
    CloseScreen();
    EXPECT_EQ(first, 0);
    // One reward comes from the show that brought this callback and one from the later show
    // without a callback, which fell back on the stored one.
    EXPECT_EQ(second, 2);
}

TEST_F(AdmobTest, AThrowingRewardCallbackIsLoggedAndTheAdapterGoesOn) {
    adapter->LoadRewardedVideo();
    Settle();
    engine::LogCapture log;
    // The exception's text ends up in the logged line. It must be caught inside the adapter,
    // because closing the screen afterwards still has to start the next load.
    adapter->ShowRewardedVideo([] { throw std::runtime_error("boom"); });
    Settle();
    Screen()->FinishCountdown();
    Settle();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Rewarded callback failed: boom"));
    CloseScreen();
    EXPECT_TRUE(adapter->IsRewardedVideoLoaded());
}

// ---------------------------------------------------------------- app-open ad

TEST_F(AdmobTest, AppOpenShowOpenCloseAndReload) {
    adapter->LoadAppOpenAd();
    Settle();
    engine::LogCapture log;
    adapter->ShowAppOpenAd();
    Settle();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->GetOptions().kind, sdk::common::FullScreenKind::AppOpen);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Displayed app open ad"));
    EXPECT_TRUE(adapter->IsShowingAppOpenAd());

    // Cleared so that the checks below see only what the second show does.
    log.Clear();
    adapter->ShowAppOpenAd();
    EXPECT_TRUE(log.Has(LogLevel::Info, "App Open Ad already showing..."));
    // The fragment names no format, so it matches a load of any kind: asking again while the ad is
    // up must not start one.
    EXPECT_EQ(CountFragment(log, "AdMob: loading"), 0);

    log.Clear();
    CloseScreen();
    EXPECT_TRUE(log.Has(LogLevel::Info, "App-Open ad closed."));
    EXPECT_FALSE(adapter->IsShowingAppOpenAd());
    EXPECT_EQ(CountFragment(log, "AdMob: loading AppOpen"), 1);
    EXPECT_TRUE(adapter->IsAppOpenAdLoaded());
}

TEST_F(AdmobTest, AppOpenAdLivesFourHoursAfterItLoaded) {
    struct Case {
        const char* name;
        // Whole seconds are enough for the closest case: 4h - 1s is 14,399 s against a limit of
        // 14,400 s.
        std::chrono::seconds age;
        bool shown;
    };
    // The two middle cases fix the limit from both sides: an ad may be shown while the time is
    // before its expiry, and no longer once the two are equal.
    const Case cases[] = {{"just loaded", 0s, true},
                          {"a second before four hours", 4h - 1s, true},
                          {"exactly four hours", 4h, false},
                          {"five hours", 5h, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads afresh in each pass, so the ad's life is counted from the clock as this case finds
        // it, whatever the pass before left behind.
        adapter->LoadAppOpenAd();
        Settle();
        ASSERT_TRUE(adapter->IsAppOpenAdLoaded());
        ASSERT_TRUE(adapter->AppOpenExpireTime().has_value());
        EXPECT_EQ(*adapter->AppOpenExpireTime(), clock + AdmobAdsController::APP_OPEN_TIMEOUT);
        // The clock is not set back between cases. The second case loads at 1000 h with expiry at
        // 1004 h, and moves on to 3 h 59 min 59 s after loading, so the ad shows. The third loads
        // at that moment and moves on exactly four hours, which lands on its own expiry, so the ad
        // is refused.
        clock += c.age;
        EXPECT_TRUE(adapter->IsAppOpenAdLoaded()) << "only showing looks at the expiry";

        engine::LogCapture log;
        adapter->ShowAppOpenAd();
        Settle();
        EXPECT_EQ(Screen() != nullptr, c.shown);
        EXPECT_EQ(log.Has(LogLevel::Info,
                          "App Open Ad is not available or expired! Attempting to load new ad."),
                  !c.shown);
        if (c.shown)
            CloseScreen();  // closing reloads; the next case loads again anyway
        else
            EXPECT_EQ(CountFragment(log, "AdMob: loading AppOpen"), 1);
    }
}

TEST_F(AdmobTest, AppOpenShowWithNothingLoadedStartsALoad) {
    engine::LogCapture log;
    adapter->ShowAppOpenAd();
    // Checked before any frame runs: the adapter decides inside the call, and only the load's
    // result comes later.
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "App Open Ad is not available or expired! Attempting to load new ad."));
    Settle();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_TRUE(adapter->IsAppOpenAdLoaded());
}

TEST_F(AdmobTest, AppOpenShowFailureDropsTheAdAndLoadsNoOther) {
    adapter->LoadAppOpenAd();
    adapter->LoadInterstitial();
    Settle();
    adapter->ShowInterstitial();
    Settle();
    ASSERT_NE(Screen(), nullptr);
    engine::LogCapture log;
    // The interstitial already on screen makes the SDK refuse this show, which drives the
    // adapter's failure handling.
    adapter->HeldAppOpenAd()->Show();  // past the adapter's ready check
    Settle();
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "Failed to present the ad (reason: Another full-screen ad is showing.)"));
    EXPECT_EQ(adapter->HeldAppOpenAd(), nullptr);
    EXPECT_FALSE(adapter->IsAppOpenAdLoaded());
    EXPECT_FALSE(adapter->IsShowingAppOpenAd());
    // Another second of frames gives a delayed reload the chance to appear. Unlike closing, a
    // failed show leaves the adapter without an app-open ad until something asks for one; a later
    // ShowAppOpenAd with nothing held starts that load.
    Run(60);
    EXPECT_EQ(CountFragment(log, "AdMob: loading AppOpen"), 0);
}

// ---------------------------------------------------------------- banners

TEST_F(AdmobTest, OneBannerPerPlacementIndex) {
    engine::LogCapture log;
    adapter->ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Top, false);
    Settle();
    admob::BannerView* first = adapter->BannerAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(log.Entries().back().text, "Banner Loaded event received.");

    adapter->ShowBanner(0, BannerAdSize::LargeBanner, AdPosition::Bottom, false);
    adapter->ShowBanner(1, BannerAdSize::StandardBanner, AdPosition::Top, false);
    Settle();
    // Index 0 was asked for twice but counts once, because a full request for an index in use
    // replaces its banner.
    EXPECT_EQ(adapter->BannerCount(), 2u);
    EXPECT_EQ(adapter->BannerAt(0)->Size(), admob::AdSize::MediumRectangle())
        << "the second request replaced the first";
    EXPECT_EQ(adapter->BannerAt(0)->Position(), admob::AdPosition::Bottom);
    // One box per living banner. A third one would mean that the replaced view had only been
    // dropped from the adapter's records and was still on screen.
    EXPECT_EQ(FindObjectsOfType<sdk::common::TestAdBox>().size(), 2u);
    // Three loads in all: the first banner, its replacement at index 0, and the one at index 1.
    EXPECT_EQ(CountFragment(log, "Banner Loaded event received."), 3);

    admob::BannerView* zero = adapter->BannerAt(0);
    adapter->HideBanner(0);
    Run(1);
    EXPECT_FALSE(zero->IsVisible());
    EXPECT_TRUE(adapter->BannerAt(1)->IsVisible());
    adapter->ShowBanner(0);
    Run(1);
    EXPECT_EQ(adapter->BannerAt(0), zero) << "the short form shows the kept banner";
    EXPECT_TRUE(zero->IsVisible());

    adapter->DestroyBanner(0);
    Run(1);
    EXPECT_EQ(adapter->BannerAt(0), nullptr);
    EXPECT_EQ(adapter->BannerCount(), 1u);
    EXPECT_EQ(FindObjectsOfType<sdk::common::TestAdBox>().size(), 1u);

    log.Clear();
    // No banner was ever made at index 7. Hiding or destroying it must do nothing and log nothing,
    // and must leave the banner at index 1 alone.
    adapter->HideBanner(7);
    adapter->DestroyBanner(7);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(adapter->BannerCount(), 1u);

    // The short form with no banner creates one with the current settings (the last request's).
    adapter->ShowBanner(5);
    Settle();
    ASSERT_NE(adapter->BannerAt(5), nullptr);
    // The last full request was the standard banner for index 1, so index 5 gets that size and not
    // the larger one asked for earlier at index 0. The short calls in between did not change the
    // settings.
    EXPECT_EQ(adapter->BannerAt(5)->Size(), admob::AdSize::Banner());
    EXPECT_TRUE(adapter->BannerAt(5)->IsVisible());
}

TEST_F(AdmobTest, BannerRequestCarriesTheCollapsibleSideOfItsPosition) {
    struct Case {
        AdPosition position;
        bool collapsible;
        const char* expected;  // null: no extra
    };
    const Case cases[] = {
        {AdPosition::BottomLeft, true, "bottom"},  {AdPosition::Bottom, true, "bottom"},
        {AdPosition::BottomRight, true, "bottom"}, {AdPosition::Top, true, "top"},
        {AdPosition::TopLeft, true, "top"},        {AdPosition::TopRight, true, "top"},
        {AdPosition::BottomLeft, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.position) + (c.collapsible ? " collapsible" : ""));
        // Index 0 is reused, so each pass replaces the banner before it. The request can be read
        // without running a frame, because it is already made when ShowBanner returns.
        adapter->ShowBanner(0, BannerAdSize::StandardBanner, c.position, c.collapsible);
        const auto& extras = adapter->BannerAt(0)->LastRequest().extras;
        if (c.expected) {
            ASSERT_EQ(extras.size(), 1u);
            // The value names only the screen edge: TopLeft and TopRight both give "top", and the
            // three bottom positions give "bottom".
            EXPECT_EQ(extras.at("collapsible"), c.expected);
        } else {
            EXPECT_TRUE(extras.empty());
        }
    }
}

TEST(AdmobMappingTest, PositionsAndSizesMapToTheSdk) {
    using P = admob::AdPosition;
    // The last two entries are numbers that no named position has. They must come out as Top, so a
    // bad value still puts the banner in a known place.
    const std::pair<AdPosition, P> positions[] = {{AdPosition::Top, P::Top},
                                                  {AdPosition::TopLeft, P::TopLeft},
                                                  {AdPosition::TopRight, P::TopRight},
                                                  {AdPosition::Bottom, P::Bottom},
                                                  {AdPosition::BottomLeft, P::BottomLeft},
                                                  {AdPosition::BottomRight, P::BottomRight},
                                                  {static_cast<AdPosition>(6), P::Top},
                                                  {static_cast<AdPosition>(-1), P::Top}};
    for (const auto& [ours, sdk] : positions)
        EXPECT_EQ(AdmobAdsController::ToSdkPosition(ours), sdk) << static_cast<int>(ours);

    EXPECT_EQ(AdmobAdsController::ToSdkSize(BannerAdSize::StandardBanner), admob::AdSize::Banner());
    EXPECT_EQ(AdmobAdsController::ToSdkSize(BannerAdSize::LargeBanner),
              admob::AdSize::MediumRectangle());
    EXPECT_EQ(AdmobAdsController::ToSdkSize(BannerAdSize::AdaptiveBanner),
              admob::AdSize::AnchoredAdaptiveBanner(admob::AdSize::FullWidth));
    // A size outside the enumeration falls back to the standard banner in the same way.
    EXPECT_EQ(AdmobAdsController::ToSdkSize(static_cast<BannerAdSize>(9)), admob::AdSize::Banner());
}

TEST_F(AdmobTest, BannerAndMrecLoadFailuresAreLoggedAsErrors) {
    Fill(false);
    engine::LogCapture log;
    adapter->ShowBanner(0, BannerAdSize::StandardBanner, AdPosition::Top, false);
    adapter->ShowMREC(AdPosition::Top);
    Settle();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Banner Failed to load: " + kNoFill));
    EXPECT_TRUE(log.Has(LogLevel::Error, "MREC Ad Failed to load: " + kNoFill));
    // A failed load does not remove the banner: the view stays under its index, only unloaded,
    // which is why it can be dereferenced here.
    EXPECT_FALSE(adapter->BannerAt(0)->IsLoaded());
}

// ---------------------------------------------------------------- MREC

TEST_F(AdmobTest, OneMrecKeepsThePositionItWasCreatedWith) {
    engine::LogCapture log;
    adapter->ShowMREC(AdPosition::Bottom);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Showing MREC ad..."));
    Settle();
    EXPECT_TRUE(log.Has(LogLevel::Info, "MREC Ad Loaded event received."));
    admob::BannerView* mrec = adapter->MrecView();
    ASSERT_NE(mrec, nullptr);
    EXPECT_EQ(mrec->Size(), admob::AdSize::MediumRectangle());
    EXPECT_EQ(mrec->Position(), admob::AdPosition::Bottom);
    EXPECT_TRUE(mrec->IsVisible());

    log.Clear();
    adapter->HideMREC();
    EXPECT_EQ(log.Entries().back().text, "Hiding Large Banner ad...");
    Run(1);
    EXPECT_FALSE(mrec->IsVisible());
    adapter->ShowMREC(AdPosition::Top);
    Run(1);
    // The same view comes back, and the Top just asked for does not move it. To change the
    // position, the MREC has to be destroyed and then shown again.
    EXPECT_EQ(adapter->MrecView(), mrec);
    EXPECT_EQ(mrec->Position(), admob::AdPosition::Bottom);
    EXPECT_TRUE(mrec->IsVisible());

    log.Clear();
    adapter->DestroyMREC();
    EXPECT_EQ(log.Entries().back().text, "Destroying Large Banner ad...");
    // The adapter lets go of the view inside the call, with no frame needed.
    EXPECT_EQ(adapter->MrecView(), nullptr);
    log.Clear();
    // With no view held, hiding and destroying do nothing, and even their usual log lines are left
    // out.
    adapter->HideMREC();
    adapter->DestroyMREC();
    EXPECT_TRUE(log.Entries().empty());

    // A new view takes the last position asked for.
    adapter->ShowMREC(AdPosition::TopLeft);
    // The view exists as soon as ShowMREC returns, before its load has an answer.
    ASSERT_NE(adapter->MrecView(), nullptr);
    EXPECT_EQ(adapter->MrecView()->Position(), admob::AdPosition::TopLeft);
}

// ---------------------------------------------------------------- with the controller

class AdmobWithControllerTest : public AdmobTest {
protected:
    // Runs after the base constructor, whose own adapter stays unused by the test below.
    // Registrations are cleared before AdMob is registered, which leaves it as the only adapter
    // the controller can create.
    AdmobWithControllerTest() {
        Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        ServerCommunicator::SetLinkBaseOverride(std::string());
        ZentariAds::ClearAdapterRegistrations();
        AdmobAdsController::Register();
    }
    // The overrides and registrations are static and would leak into later tests if left set. They
    // are undone only after the base teardown, so they still hold while the engine is being taken
    // down.
    void TearDown() override {
        AdmobTest::TearDown();
        ZentariAds::ClearAdapterRegistrations();
        ServerCommunicator::SetLinkBaseOverride(std::nullopt);
        Application::SetReachabilityOverride(std::nullopt);
    }
};

TEST_F(AdmobWithControllerTest, TheControllerCreatesAndInitialisesTheAdapterForAdmob) {
    engine::LogCapture log;
    ZentariAds* ads = GameObject::Create("Ads")->AddComponent<ZentariAds>();
    // The placements and ids are filled in between AddComponent and the first frame. The
    // controller passes them on during that frame, so a setting made after Run(1) would come too
    // late for the adapter.
    ads->placements = {Placement{.name = PlacementName::MainMenu,
                                 .bannerAd = BannerAdNetwork::Admob,
                                 .interstitialAdSequence = {InterstitialAdNetwork::Admob},
                                 .rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob}}};
    ads->useTestAds = false;
    ads->adIds.admobBannerId = "banner";
    ads->adIds.admobInterstitialId = "inter";
    ads->adIds.admobRewardedVideoId = "rewarded";
    ads->adIds.admobAppOpenId = "open";
    ads->adIds.admobMrecId = "mrec";
    Run(1);
    auto* admobAdapter = ads->FindAdnetworkFromNetworksList<AdmobAdsController>();
    ASSERT_NE(admobAdapter, nullptr);
    // Both lookups give the same object: the adapter found by type is also the one that serves the
    // placement's banners.
    EXPECT_EQ(ads->FindBannerAdNetwork(BannerAdNetwork::Admob), admobAdapter);
    EXPECT_EQ(admobAdapter->FullTypeName(), "ZentariStudio.AdmobAdsController");
    // useTestAds reaches the adapter as isTestMode. Were it on, Init would have replaced the ids
    // checked below with the sample ones.
    EXPECT_FALSE(admobAdapter->isTestMode);
    EXPECT_EQ(admobAdapter->bannerId, "banner");
    EXPECT_EQ(admobAdapter->interstitialId, "inter");
    EXPECT_EQ(admobAdapter->rewardedVideoId, "rewarded");
    EXPECT_EQ(admobAdapter->appOpenAdId, "open");
    EXPECT_EQ(admobAdapter->mrecId, "mrec");
    Settle();
    EXPECT_TRUE(log.Has(LogLevel::Info, "AdmobAdsController Init() Called!"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "ADMOB INITIALIZATION SUCCESS..."));
    // Ready without a request, because the adapter preloads an interstitial once the SDK has
    // started. The rewarded video is not preloaded, so it has to be asked for next.
    EXPECT_TRUE(ads->IsInterstitialLoaded(0));

    // A rewarded request through the controller reaches the adapter's reward callback.
    ads->LoadRewardedVideo();
    Settle();
    ASSERT_TRUE(ads->IsRewardedVideoLoaded(0));
    int rewards = 0;
    ads->ShowRewardedVideo(0, [&] { ++rewards; });
    Settle();
    ASSERT_NE(Screen(), nullptr);
    Screen()->FinishCountdown();
    CloseScreen();
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace game::ZentariStudio

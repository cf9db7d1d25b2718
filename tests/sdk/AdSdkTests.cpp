// Tests of the ad SDK stand-ins (AdMob, MAX, Mintegral and their shared simulation): results on
// later frames through the main-thread queue, fills by the seeded simulation, the test-ad
// screens and boxes clicked with engine::Input, rewards, revenue records and masked secrets.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFactory.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/max/MaxSdk.h"
#include "sdk/mintegral/Mintegral.h"

namespace sdk::adtests {
namespace {

// Shared base of the three SDK fixtures. It owns a running engine whose frames advance only when a
// test calls Run or RunSeconds, so a result delivered on a later frame cannot arrive between two
// plain statements. Tests rely on this: they issue a call, check that nothing has happened yet,
// run frames, then check the result.
class AdSdkTest : public ::testing::Test {
protected:
    // engine_ has a default initialiser, so the engine already exists when this body runs. The
    // build list and input state are cleared because they are static and would otherwise carry
    // over from an earlier test.
    AdSdkTest() {
        engine::SceneManager::ClearBuildList();
        engine::Input::Reset();
        // Starts from the default settings and changes three. The waits elsewhere depend on these
        // numbers: 0.15 s or 0.2 s outlasts the 0.1 s latency, and 0.6 s outlasts the 0.5 s
        // rewarded countdown. Change one and the waits must follow.
        common::AdSimulation quick;
        quick.latencySeconds = 0.1f;
        quick.rewardedSeconds = 0.5f;
        quick.seed = 1234;
        common::AdSimulation::Configure(quick);
    }
    // A derived fixture's destructor runs before this one, so the SDK resets happen while the
    // engine still exists. The engine is then ended by hand, because the member would otherwise be
    // destroyed only after this body, later than the cancelling of deliveries and the return to
    // default settings.
    ~AdSdkTest() override {
        engine_.reset();
        common::AdDelivery::CancelAll();
        common::AdSimulation::Configure(common::AdSimulation{});
        engine::SceneManager::ClearBuildList();
    }
    void Run(int frames = 1) { engine_->RunFrames(frames); }
    void RunSeconds(double seconds) { engine_->RunSeconds(seconds); }

    // Gives the point a tap should hit, in screen pixels. A 640x100 banner at (40, 1180) gives
    // (360, 1230).
    static engine::Vector2 Centre(engine::Component& c) {
        const engine::Rect r = engine::UiFactory::RectOf(c).ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A finger down and up on the element, a frame each.
    void Tap(engine::Component& c) {
        // Read once before the press, so the release lands on the same point even if the press
        // moves or removes the element.
        const engine::Vector2 p = Centre(c);
        engine::Input::FeedPointer(p, true);
        // The frame between down and up lets the engine see them as two separate states. With both
        // fed before a single frame, the press could be overwritten by the release.
        Run();
        engine::Input::FeedPointer(p, false);
        Run();
    }

    // Held by pointer so that the destructor can end the engine at a chosen moment instead of at
    // member destruction.
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

// ---- Shared simulation ----

TEST_F(AdSdkTest, SameSeedGivesTheSameFillsAndTheGameRandomIsUntouched) {
    // Configures the given simulator with this seed, then records 32 loads as pairs of fill and
    // revenue. Comparing whole sequences therefore checks the revenue draws as well as the fills,
    // and configuring again must restart the sequence for the comparisons below to hold.
    auto sequence = [](uint32_t seed, common::AdSimulator& sim) {
        common::AdSimulation s;
        s.fillRate = 0.5f;
        s.seed = seed;
        sim.Configure(s);
        std::vector<std::pair<bool, double>> out;
        for (int i = 0; i < 32; ++i) {
            const common::LoadOutcome o = sim.NextLoad();
            out.emplace_back(o.filled, o.revenue);
        }
        return out;
    };
    // The first two simulators differ only in name and the third also in its number. The
    // comparisons below show that the name has no effect on the draws, while the number and the
    // seed both do.
    common::AdSimulator a("A", 1), b("B", 1), other("C", 2);
    // Draws one game value, then seeds again with 77 to rewind. If the 32 simulated loads took
    // anything from the game's generator, the next game draw would no longer equal this first one.
    engine::Random::InitState(77);
    const float firstGameDraw = engine::Random::Value();
    engine::Random::InitState(77);
    const auto first = sequence(99, a);
    EXPECT_EQ(engine::Random::Value(), firstGameDraw);
    EXPECT_EQ(first, sequence(99, b));
    EXPECT_NE(first, sequence(100, b));
    EXPECT_NE(first, sequence(99, other));
    // At a fill rate of 0.5 both outcomes must occur among the 32 loads. Otherwise equal sequences
    // could simply mean that everything filled or nothing did.
    const auto fills = std::count_if(first.begin(), first.end(), [](auto& p) { return p.first; });
    EXPECT_GT(fills, 0);
    EXPECT_LT(fills, 32);
    for (const auto& [filled, revenue] : first) {
        // An unfilled load must carry exactly zero revenue, while a filled one lies between 0.001
        // and 0.01 dollars. The AdMob test sees the same range as 1000 to 10000 micros.
        if (!filled) {
            EXPECT_EQ(revenue, 0.0);
            continue;
        }
        EXPECT_GE(revenue, 0.001);
        EXPECT_LE(revenue, 0.01);
    }
}

// The visible part is a quarter of the length, rounded down and capped at four. Six characters
// show one (6 / 4 = 1), three show none, and the 38-character id would allow nine but is held to
// four. Empty input still gives the ellipsis.
TEST_F(AdSdkTest, MaskShowsAtMostFourCharactersAndAQuarter) {
    // Spelled as UTF-8 bytes so that the comparison does not depend on the encoding of this source
    // file.
    const std::string ellipsis = "\xE2\x80\xA6";
    EXPECT_EQ(common::Mask("ca-app-pub-3940256099942544/6300978111"), "ca-a" + ellipsis);
    EXPECT_EQ(common::Mask("123456"), "1" + ellipsis);
    EXPECT_EQ(common::Mask("abc"), ellipsis);
    EXPECT_EQ(common::Mask(""), ellipsis);
}

// The rewarded screen's caption, from the countdown to "Reward granted": each one line, whole
// inside its box, and the box clear of the close button and inside the screen.
TEST_F(AdSdkTest, RewardedCaptionStaysOnOneLineBesideTheCloseButton) {
    // Opens the screen directly, without an SDK or a loaded ad, so only its layout is under test.
    // Five seconds is long enough that the countdown is still running during the first pass of the
    // loop.
    common::TestAdScreen* screen = common::TestAdScreen::Open(
        {.kind = common::FullScreenKind::Rewarded, .network = "AppLovin", .rewardSeconds = 5});
    Run();
    engine::Text* caption = screen->SecondsLabel();
    ASSERT_NE(caption, nullptr);
    const engine::Rect box = engine::UiFactory::RectOf(*caption).ScreenRect();
    const engine::Rect close = engine::UiFactory::RectOf(*screen->CloseButton()).ScreenRect();
    // The caption's right edge may touch the button's left edge but not pass it, so the two cannot
    // overlap whatever their heights.
    EXPECT_LE(box.x + box.width, close.x);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    // The running countdown has to come first, because the second pass ends it. The check after
    // the loop then reads the caption that the second pass leaves behind.
    for (const bool granted : {false, true}) {
        if (granted) screen->FinishCountdown();
        SCOPED_TRACE(caption->text);
        // The screen's canvas is one unit per pixel at this screen size.
        const engine::TextLayout& layout =
            engine::TextLayoutAccess::LayoutFor(*caption, caption->fontSize, box.width);
        // Comparing the line list with the whole caption catches two failures at once: a wrapped
        // caption would give more than one line, and a shortened one would give different text.
        EXPECT_EQ(layout.lines, std::vector<std::string>{caption->text});
        EXPECT_LE(layout.width, box.width);
        EXPECT_LE(layout.height, box.height);
    }
    EXPECT_EQ(caption->text, "Reward granted");
    screen->Close();
    Run();
}

// The countdown shows the whole seconds left, rounded up; one longer than nine digits, up to the
// largest float or infinity (a recording may ask for it), shows nine nines.
TEST_F(AdSdkTest, RewardedCountdownShowsWholeSecondsAndCapsAnyLength) {
    // The last two lengths are far beyond the range of an integer, so the cap has to apply before
    // any conversion to one. Infinity also never shrinks as frames pass, so its caption can only
    // come from the cap.
    const std::pair<float, const char*> cases[] = {
        {5.0f, "5 s"},
        {1.0f, "1 s"},
        {123456.0f, "123456 s"},
        {std::numeric_limits<float>::max(), "999999999 s"},
        {std::numeric_limits<float>::infinity(), "999999999 s"},
    };
    for (const auto& [seconds, caption] : cases) {
        SCOPED_TRACE(caption);
        common::TestAdScreen* screen =
            common::TestAdScreen::Open({.kind = common::FullScreenKind::Rewarded,
                                        .network = "AppLovin",
                                        .rewardSeconds = seconds});
        // One frame passes before the caption is read. Even if that frame counts, about 4.98 s of
        // 5 s remain, which rounds up to "5 s".
        Run();
        ASSERT_NE(screen->SecondsLabel(), nullptr);
        EXPECT_EQ(screen->SecondsLabel()->text, caption);
        // The screen is closed and given a frame to go away before the next case opens its own.
        screen->Close();
        Run();
    }
}

// ---- AdMob ----

class AdmobStandInTest : public AdSdkTest {
protected:
    // The base constructor has already run, so the engine and the quick settings are in place when
    // the AdMob state is reset. Resetting at both ends keeps the static MobileAds state from
    // passing between tests.
    AdmobStandInTest() { admob::MobileAds::ResetForTests(); }
    ~AdmobStandInTest() override { admob::MobileAds::ResetForTests(); }

    // Builds settings without applying them; the caller passes the result to MobileAds::Configure.
    // It copies the global settings, so the fixture's seed and short rewarded countdown survive
    // unless changed. The default failure code 3 is what the banner failure test expects as
    // ERROR_CODE_NO_FILL.
    static common::AdSimulation Settings(float fillRate, float latency = 0.1f, int failure = 3) {
        common::AdSimulation s = common::AdSimulation::Global();
        s.fillRate = fillRate;
        s.latencySeconds = latency;
        s.failureCode = failure;
        return s;
    }
    // Loads an ad and waits 0.2 s, returning null if the load failed. The callback writes to a
    // local variable through a reference, so the configured latency must stay below 0.2 s for the
    // result to arrive before this returns.
    template <class Ad>
    std::shared_ptr<Ad> LoadNow(const std::string& id = "ca-app-pub-0000/1111") {
        std::shared_ptr<Ad> loaded;
        Ad::Load(
            id, admob::AdRequest{},
            [&loaded](std::shared_ptr<Ad> ad, std::optional<admob::LoadAdError>) { loaded = ad; });
        RunSeconds(0.2);
        return loaded;
    }
};

TEST_F(AdmobStandInTest, InitialiseCompletesOnALaterFrameThroughTheMainThreadQueue) {
    struct Case {
        const char* name;
        float seconds;
        int frames;
        int framesWithoutResult;  // frames run that must not deliver it yet
        int framesWithResult;     // frames run by which it has arrived
    };
    // Latency can be given in seconds or frames. At about 60 frames a second 0.25 s is 15 frames,
    // and the window of 14 to 18 leaves room for rounding. In the last case the frame count wins
    // over the seconds: nothing after two frames, the result by the third.
    const Case cases[] = {
        {"no latency", 0.0f, 0, 0, 1},
        {"a quarter second", 0.25f, 0, 14, 18},
        {"three frames", 0.25f, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a reset for each case, the SDK would still be initialised from the previous one
        // and the IsInitialized check below would fail.
        admob::MobileAds::ResetForTests();
        common::AdSimulation s = Settings(1.0f, c.seconds);
        s.latencyFrames = c.frames;
        admob::MobileAds::Configure(s);
        int calls = 0;
        std::string adapterState;
        admob::MobileAds::Initialize([&](const admob::InitializationStatus& status) {
            ++calls;
            adapterState = status.adapterStatusMap.begin()->second;
        });
        EXPECT_EQ(calls, 0);
        // With no latency the result is already waiting in the main-thread queue when Initialize
        // returns, yet the callback has not run. The other cases are not checked here because
        // their delay has still to pass.
        if (c.framesWithoutResult == 0) EXPECT_EQ(engine::MainThreadQueue::Pending(), 1u);
        Run(c.framesWithoutResult);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(admob::MobileAds::IsInitialized());
        // Runs only the difference, so the total since Initialize equals framesWithResult: for a
        // quarter second, 14 frames and then 4 more.
        Run(c.framesWithResult - c.framesWithoutResult);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(adapterState, "Ready");
        EXPECT_TRUE(admob::MobileAds::IsInitialized());
        // Twenty frames exceed the longest latency in the table, so a second delivery would have
        // shown up by now.
        Run(20);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(AdmobStandInTest, LoadFillsAfterTheLatencyOrFailsWithTheFailureCode) {
    struct Case {
        float fillRate;
        int failureCode;
        bool filled;
    };
    // The two failing cases differ only in their code, which shows that the configured code is
    // passed through to the error and not fixed in the loader.
    for (const Case& c : {Case{1.0f, 3, true}, Case{0.0f, 3, false}, Case{0.0f, 2, false}}) {
        SCOPED_TRACE(c.failureCode);
        admob::MobileAds::Configure(Settings(c.fillRate, 0.5f, c.failureCode));
        std::shared_ptr<admob::InterstitialAd> ad;
        std::optional<admob::LoadAdError> error;
        int calls = 0;
        admob::InterstitialAd::Load(
            "ca-app-pub-0000/1111", admob::AdRequest{},
            [&](std::shared_ptr<admob::InterstitialAd> a, std::optional<admob::LoadAdError> e) {
                ++calls;
                ad = a;
                error = e;
            });
        // The two waits bracket the 0.5 s latency: nothing at 0.45 s, the result by 0.55 s.
        RunSeconds(0.45);
        EXPECT_EQ(calls, 0);
        RunSeconds(0.1);
        // Fatal on purpose, because the branches below dereference the ad or the error, and
        // neither is set unless the callback ran.
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(ad != nullptr, c.filled);
        EXPECT_EQ(error.has_value(), !c.filled);
        if (c.filled) {
            EXPECT_TRUE(ad->CanShowAd());
            EXPECT_EQ(ad->GetAdUnitID(), "ca-app-pub-0000/1111");
        } else {
            EXPECT_EQ(error->GetCode(), c.failureCode);
            EXPECT_FALSE(error->GetMessage().empty());
        }
    }
}

TEST_F(AdmobStandInTest, InterstitialShowsItsScreenAndClosingRaisesClosedOnce) {
    auto ad = LoadNow<admob::InterstitialAd>();
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> events;
    std::vector<admob::AdValue> paid;
    ad->OnAdFullScreenContentOpened.Add([&] { events.push_back("opened"); });
    ad->OnAdFullScreenContentClosed.Add([&] { events.push_back("closed"); });
    ad->OnAdClicked.Add([&] { events.push_back("clicked"); });
    ad->OnAdFullScreenContentFailed.Add([&](const admob::AdError& e) {
        events.push_back("failed " + std::to_string(e.GetCode()));
    });
    ad->OnAdPaid.Add([&](const admob::AdValue& v) { paid.push_back(v); });

    ad->Show();
    EXPECT_TRUE(events.empty());  // nothing inside the call
    // The screen opens inside Show, whereas its events wait for the next frame. That is why the
    // screen can be fetched before any frame has run.
    common::TestAdScreen* screen = common::TestAdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Title()->text, "Test Ad\nAdMob\nInterstitial");
    EXPECT_EQ(screen->SecondsLabel(), nullptr);
    // The ad counts as used from the moment it is shown, not from when its screen closes.
    EXPECT_FALSE(ad->CanShowAd());
    Run();
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].adUnitId, "ca-app-pub-0000/1111");
    EXPECT_EQ(paid[0].adFormat, "Interstitial");
    EXPECT_EQ(paid[0].currencyCode, "USD");
    // Micros are millionths of the currency unit, so 1000 to 10000 stands for 0.001 to 0.01
    // dollars, the simulator's range for a filled load.
    EXPECT_GE(paid[0].valueMicros, 1000);
    EXPECT_LE(paid[0].valueMicros, 10000);

    Tap(*screen->Body());
    Tap(*screen->CloseButton());
    // The extra frames give a duplicate closed event time to arrive, so the exact comparison below
    // also proves that it is raised once.
    Run(3);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "clicked", "closed"}));
    EXPECT_EQ(common::TestAdScreen::Showing(), nullptr);

    ad->Show();  // an ad shows once
    Run();
    EXPECT_EQ(events.back(), "failed " + std::to_string(admob::ERROR_CODE_AD_REUSED));
}

TEST_F(AdmobStandInTest, SecondFullScreenAdCannotShowOverTheFirst) {
    auto first = LoadNow<admob::InterstitialAd>();
    // Both ads load before either is shown, and they are of different formats, so the test shows
    // that the one-at-a-time rule spans formats.
    auto second = LoadNow<admob::AppOpenAd>();
    ASSERT_TRUE(first && second);
    int failures = 0;
    second->OnAdFullScreenContentFailed.Add([&](const admob::AdError& e) {
        EXPECT_EQ(e.GetCode(), admob::ERROR_CODE_ANOTHER_AD_SHOWING);
        ++failures;
    });
    first->Show();
    EXPECT_FALSE(second->CanShowAd());
    second->Show();
    Run();
    // The code is checked inside the callback, which would pass silently if it never ran. The
    // counter closes that gap.
    EXPECT_EQ(failures, 1);
    common::TestAdScreen::Showing()->Close();
    Run();
    // Being refused must not use up the second ad: once the first screen has closed, it can still
    // be shown.
    EXPECT_TRUE(second->CanShowAd());
}

TEST_F(AdmobStandInTest, RewardedGrantsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watch;
        std::vector<std::string> events;
    };
    // The order in the list matters: the reward comes before the closed event. Closing early
    // yields the closed event alone.
    const Case cases[] = {
        {"watched", true, {"reward", "closed"}},
        {"closed early", false, {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ad = LoadNow<admob::RewardedAd>();
        ASSERT_NE(ad, nullptr);
        std::vector<std::string> events;
        ad->OnAdFullScreenContentClosed.Add([&] { events.push_back("closed"); });
        ad->Show([&](admob::Reward r) {
            EXPECT_GT(r.amount, 0);
            events.push_back("reward");
        });
        common::TestAdScreen* screen = common::TestAdScreen::Showing();
        ASSERT_NE(screen, nullptr);
        Run();
        EXPECT_TRUE(screen->IsCountingDown());
        // The countdown lasts 0.5 s, so after one frame a little under half a second is left,
        // which rounds up to "1 s".
        EXPECT_EQ(screen->SecondsLabel()->text, "1 s");
        // One frame of about 1/60 s out of 0.5 s fills roughly 0.03 of the bar, so it must have
        // started moving but still be well below 0.2.
        EXPECT_GT(screen->ProgressBar()->fillAmount, 0.0f);
        EXPECT_LT(screen->ProgressBar()->fillAmount, 0.2f);
        if (c.watch) {
            // Runs past the 0.5 s countdown with the screen still open. The reward must already be
            // there, which shows that it is granted when the countdown ends and not when the
            // screen closes. The bar must stop at exactly 1 despite the extra time.
            RunSeconds(0.6);
            EXPECT_FALSE(screen->IsCountingDown());
            EXPECT_EQ(screen->ProgressBar()->fillAmount, 1.0f);
            EXPECT_EQ(events, std::vector<std::string>{"reward"});
        }
        Tap(*screen->CloseButton());
        Run();
        EXPECT_EQ(events, c.events);
        // This wait is longer than the whole countdown, so a countdown still running after an
        // early close would have granted its reward by now.
        RunSeconds(0.6);  // nothing more arrives after closing
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(AdmobStandInTest, UnskippableRewardedShowsNoCloseButtonDuringTheCountdown) {
    common::AdSimulation s = Settings(1.0f);
    s.rewardedCanBeSkipped = false;
    admob::MobileAds::Configure(s);
    auto ad = LoadNow<admob::RewardedAd>();
    ASSERT_NE(ad, nullptr);
    // No reward callback is given, so reaching the end of the countdown below also exercises a
    // grant with nobody to tell.
    ad->Show(nullptr);
    common::TestAdScreen* screen = common::TestAdScreen::Showing();
    Run();
    // The button object exists from the start and is only inactive, so it can be fetched here and
    // checked again after the countdown.
    EXPECT_FALSE(screen->CloseButton()->GetGameObject().ActiveInHierarchy());
    RunSeconds(0.6);
    EXPECT_TRUE(screen->CloseButton()->GetGameObject().ActiveInHierarchy());
}

TEST_F(AdmobStandInTest, BannerBoxesSitAtTheirPositionsAndFollowShowHideDestroy) {
    struct Case {
        admob::AdPosition position;
        admob::AdSize size;
        const char* label;
        // Expected edges in pixels on the default 720x1280 screen (2 pixels per unit).
        float x, y;
    };
    const float w = 720, h = 1280;
    // The short side of 720 pixels is 360 units, so each unit is 2 pixels: a 320x50 banner is
    // 640x100 and a 300x250 MREC is 600x500. A centred banner starts at (720 - 640) / 2 = 40, and
    // a bottom one at 1280 - 100 = 1180.
    const Case cases[] = {
        {admob::AdPosition::Top, admob::AdSize::Banner(), "Test banner 320x50", (w - 640) / 2, 0},
        {admob::AdPosition::Bottom, admob::AdSize::Banner(), "Test banner 320x50", (w - 640) / 2,
         h - 100},
        {admob::AdPosition::TopLeft, admob::AdSize::MediumRectangle(), "Test MREC 300x250", 0, 0},
        {admob::AdPosition::BottomRight, admob::AdSize::MediumRectangle(), "Test MREC 300x250",
         w - 600, h - 500},
        {admob::AdPosition::Center, admob::AdSize::MediumRectangle(), "Test MREC 300x250",
         (w - 600) / 2, (h - 500) / 2},
        {admob::AdPosition::Bottom, admob::AdSize::AnchoredAdaptiveBanner(admob::AdSize::FullWidth),
         "Test adaptive banner 360x50", 0, h - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        admob::BannerView view("ca-app-pub-0000/2222", c.size, c.position);
        int loaded = 0, paid = 0;
        view.OnBannerAdLoaded.Add([&] { ++loaded; });
        view.OnAdPaid.Add([&](const admob::AdValue&) { ++paid; });
        view.LoadAd(admob::AdRequest{}.AddExtra("collapsible", "bottom"));
        // The box is created only when the load result arrives, so there is none straight after
        // the call.
        EXPECT_EQ(view.Box(), nullptr);
        RunSeconds(0.2);
        EXPECT_EQ(loaded, 1);
        // An AdMob banner shows itself once loaded, so the first impression is paid without a call
        // to Show. The MAX test below expects the opposite: its views stay hidden until shown.
        EXPECT_EQ(paid, 1);
        ASSERT_NE(view.Box(), nullptr);
        EXPECT_EQ(view.Box()->Label()->text, c.label);
        EXPECT_EQ(view.LastRequest().extras.at("collapsible"), "bottom");
        const engine::Rect r = engine::UiFactory::RectOf(*view.Box()->Body()).ScreenRect();
        EXPECT_NEAR(r.x, c.x, 0.5f);
        EXPECT_NEAR(r.y, c.y, 0.5f);
        // FullWidth is a marker and not a width in units, so it must not be doubled. It stands for
        // the whole screen width.
        EXPECT_NEAR(r.width, c.size.width == admob::AdSize::FullWidth ? w : c.size.width * 2.0f,
                    0.5f);
        EXPECT_NEAR(r.height, c.size.height * 2.0f, 0.5f);

        view.Hide();
        EXPECT_FALSE(view.IsVisible());
        view.Show();
        Run();
        EXPECT_TRUE(view.IsVisible());
        EXPECT_EQ(paid, 2);  // each show is an impression
        view.Destroy();
        // The frame lets the destruction finish before the scene is searched by name for a
        // leftover box.
        Run();
        EXPECT_EQ(view.Box(), nullptr);
        EXPECT_EQ(engine::GameObject::Find("TestAdBox"), nullptr);
    }
}

// A unit is 1/360 of the shorter side, so a landscape screen shows a banner of the size its
// portrait twin shows instead of one stretched by the long side.
TEST_F(AdmobStandInTest, InLandscapeABannerBoxKeepsThePortraitPhonesSize) {
    // The shorter side is still 720, so a unit stays 2 pixels and the banner 640x100. Taking the
    // unit from the 1280-pixel side would give 1280 / 360, about 3.56 pixels, and a banner some
    // 1138 wide.
    engine::Screen::SetSize(1280, 720);
    for (admob::AdSize size : {admob::AdSize::Banner(),
                               admob::AdSize::AnchoredAdaptiveBanner(admob::AdSize::FullWidth)}) {
        admob::BannerView view("ca-app-pub-0000/2222", size, admob::AdPosition::Top);
        view.LoadAd(admob::AdRequest{});
        RunSeconds(0.2);
        ASSERT_NE(view.Box(), nullptr);
        const engine::Rect r = engine::UiFactory::RectOf(*view.Box()->Body()).ScreenRect();
        const bool full = size.width == admob::AdSize::FullWidth;
        // The fixed banner is centred, (1280 - 640) / 2 = 320 from the left, while the adaptive
        // one spans all 1280 pixels. Both keep the same height of 100.
        EXPECT_NEAR(r.width, full ? 1280 : 640, 0.5f);
        EXPECT_NEAR(r.height, 100, 0.5f);
        EXPECT_NEAR(r.x, full ? 0 : 320, 0.5f);
        EXPECT_NEAR(r.y, 0, 0.5f);
        view.Destroy();
        Run();
    }
    // The fixture does not set a screen size, and the tests above assume 720x1280, so the default
    // is put back here.
    engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
}

TEST_F(AdmobStandInTest, BannerLoadFailureAndHiddenBeforeLoad) {
    admob::MobileAds::Configure(Settings(0.0f));
    admob::BannerView failing("ca-app-pub-0000/2222", admob::AdSize::Banner(),
                              admob::AdPosition::Top);
    std::optional<admob::LoadAdError> error;
    failing.OnBannerAdLoadFailed.Add([&](const admob::LoadAdError& e) { error = e; });
    failing.LoadAd({});
    RunSeconds(0.2);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), admob::ERROR_CODE_NO_FILL);
    // A failed load leaves no empty box behind.
    EXPECT_EQ(failing.Box(), nullptr);

    admob::MobileAds::Configure(Settings(1.0f));
    admob::BannerView hidden("ca-app-pub-0000/2222", admob::AdSize::Banner(),
                             admob::AdPosition::Top);
    int paid = 0;
    hidden.OnAdPaid.Add([&](const admob::AdValue&) { ++paid; });
    hidden.LoadAd({});
    // Hide comes after the request but before its result. The view must remember it: the load
    // still creates the box, but it stays invisible and pays no impression.
    hidden.Hide();
    RunSeconds(0.2);
    ASSERT_NE(hidden.Box(), nullptr);
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_EQ(paid, 0);
}

TEST_F(AdmobStandInTest, AdUnitIdsNeverReachTheLog) {
    engine::LogCapture log;
    const std::string id = "ca-app-pub-7777777777777777/5555555555";
    LoadNow<admob::InterstitialAd>(id);
    admob::BannerView view(id, admob::AdSize::Banner(), admob::AdPosition::Top);
    view.LoadAd({});
    RunSeconds(0.2);
    // Proves that the load lines were captured at all. Without it the loop below would pass on an
    // empty log.
    ASSERT_TRUE(log.HasFragment(engine::LogLevel::Info, "AdMob: loading Interstitial ad for ca-a"));
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.text.find("7777"), std::string::npos) << entry.text;
}

// ---- MAX ----

class MaxStandInTest : public AdSdkTest {
protected:
    MaxStandInTest() { max::MaxSdk::ResetForTests(); }
    ~MaxStandInTest() override { max::MaxSdk::ResetForTests(); }

    // Like Settings in the AdMob fixture, but applied at once. It copies the global settings, so
    // the seed and the rewarded length are kept.
    static void Configure(float fillRate, float latency = 0.1f, int failure = 3) {
        common::AdSimulation s = common::AdSimulation::Global();
        s.fillRate = fillRate;
        s.latencySeconds = latency;
        s.failureCode = failure;
        max::MaxSdk::Configure(s);
    }
    // Subscribes to every notification of the format, writing "<event> <ad unit>" lines.
    void Record(max::MaxSdkCallbacks::FullScreenEvents& e) {
        // Makes one handler for each event name. The name is kept as a bare pointer, which is
        // valid because the callers below pass string literals.
        auto note = [this](const char* what) {
            return [this, what](const std::string& id, const max::AdInfo& info) {
                events.push_back(std::string(what) + " " + id);
                infos.push_back(info);
            };
        };
        e.OnAdLoadedEvent.Add(note("loaded"));
        e.OnAdDisplayedEvent.Add(note("displayed"));
        e.OnAdHiddenEvent.Add(note("hidden"));
        e.OnAdClickedEvent.Add(note("clicked"));
        e.OnAdRevenuePaidEvent.Add(note("paid"));
        // Failures add the code's name to the line and leave infos alone. infos therefore matches
        // the successful notifications only, and its indexes can differ from those of events.
        e.OnAdLoadFailedEvent.Add([this](const std::string& id, const max::ErrorInfo& err) {
            events.push_back("load failed " + id + " " + max::ErrorCodeName(err.code));
        });
        e.OnAdDisplayFailedEvent.Add(
            [this](const std::string& id, const max::ErrorInfo& err, const max::AdInfo&) {
                events.push_back("display failed " + id + " " + max::ErrorCodeName(err.code));
            });
    }
    std::vector<std::string> events;
    std::vector<max::AdInfo> infos;
};

TEST_F(MaxStandInTest, InitialiseRaisesInitialisedOnceOnALaterFrame) {
    std::vector<max::SdkConfiguration> configurations;
    max::MaxSdkCallbacks::OnSdkInitializedEvent.Add(
        [&](const max::SdkConfiguration& c) { configurations.push_back(c); });
    max::MaxSdk::InitializeSdk();
    // The second call comes while the first is still pending and must not lead to a second event.
    max::MaxSdk::InitializeSdk();
    // One frame is about 0.017 s, well short of the 0.1 s latency. The wait that follows passes
    // it.
    Run();
    EXPECT_TRUE(configurations.empty());
    EXPECT_FALSE(max::MaxSdk::IsInitialized());
    RunSeconds(0.15);
    ASSERT_EQ(configurations.size(), 1u);
    EXPECT_TRUE(configurations[0].isSuccessfullyInitialized);
    EXPECT_EQ(configurations[0].countryCode, "US");
    EXPECT_TRUE(max::MaxSdk::IsInitialized());
}

TEST_F(MaxStandInTest, LoadBecomesReadyAfterTheLatencyOrFailsWithTheCodeName) {
    struct Case {
        std::string id;
        float fillRate;
        int failureCode;
        std::string event;
    };
    const Case cases[] = {
        {"inter-1", 1.0f, 3, "loaded inter-1"},
        {"inter-2", 0.0f, 3, "load failed inter-2 NoFill"},
        {"inter-3", 0.0f, -1001, "load failed inter-3 NetworkTimeout"},
    };
    // Subscribed once outside the loop; the loop only clears the recorded lines.
    Record(max::MaxSdkCallbacks::Interstitial);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        events.clear();
        Configure(c.fillRate, 0.5f, c.failureCode);
        max::MaxSdk::LoadInterstitial(c.id);
        // The exact comparison below would show a second line if this call had started another
        // load.
        max::MaxSdk::LoadInterstitial(c.id);  // already loading: no second result
        RunSeconds(0.45);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(max::MaxSdk::IsInterstitialReady(c.id));
        RunSeconds(0.1);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(max::MaxSdk::IsInterstitialReady(c.id), c.fillRate > 0);
        // Readiness is kept by format: an id loaded as an interstitial is not ready as a rewarded
        // ad.
        EXPECT_FALSE(max::MaxSdk::IsRewardedAdReady(c.id));
    }
}

TEST_F(MaxStandInTest, SameSeedReplaysTheSameFills) {
    // One full replay: the reset followed by Configure restarts the draws from the same seed, and
    // the zero latency lets a single frame deliver each load. A fresh id for each load avoids
    // asking for one that is already loaded.
    auto run = [this] {
        max::MaxSdk::ResetForTests();
        events.clear();
        Configure(0.5f, 0.0f);
        Record(max::MaxSdkCallbacks::Rewarded);
        std::vector<std::pair<std::string, double>> out;
        for (int i = 0; i < 24; ++i) {
            infos.clear();
            events.clear();
            const std::string id = "rw-" + std::to_string(i);
            max::MaxSdk::LoadRewardedAd(id);
            Run();
            // at(0) throws if no result arrived, so a missing delivery fails the test instead of
            // being recorded. An unfilled load adds no info and is stored with zero revenue.
            out.emplace_back(events.at(0), infos.empty() ? 0.0 : infos[0].revenue);
        }
        return out;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    const auto filled = std::count_if(first.begin(), first.end(),
                                      [](auto& e) { return e.first.rfind("loaded", 0) == 0; });
    // Both outcomes must occur, or two equal replays would say nothing about the draws.
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 24);
}

TEST_F(MaxStandInTest, ShowingANotReadyAdFailsToDisplay) {
    Record(max::MaxSdkCallbacks::Interstitial);
    max::MaxSdk::ShowInterstitial("inter-1");
    // Even an immediate refusal is reported on the next frame, so callers never get the event
    // inside their own Show call.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(common::TestAdScreen::Showing(), nullptr);
    Run();
    EXPECT_EQ(events, std::vector<std::string>{"display failed inter-1 FullscreenAdNotReady"});
}

TEST_F(MaxStandInTest, InterstitialScreenReportsDisplayRevenueClickAndOneHidden) {
    Record(max::MaxSdkCallbacks::Interstitial);
    max::MaxSdk::LoadInterstitial("inter-1");
    RunSeconds(0.15);
    // Drops the loaded notification, so the index into infos below counts from the show.
    events.clear();
    infos.clear();
    max::MaxSdk::ShowInterstitial("inter-1", "Gameplay");
    common::TestAdScreen* screen = common::TestAdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Title()->text, "Test Ad\nAppLovin MAX\nInterstitial");
    EXPECT_FALSE(max::MaxSdk::IsInterstitialReady("inter-1"));
    Run();
    EXPECT_EQ(events, (std::vector<std::string>{"displayed inter-1", "paid inter-1"}));
    ASSERT_EQ(infos.size(), 2u);
    // Entry 0 belongs to the displayed event and entry 1 to the paid one, the order checked just
    // above. The placement in it comes from the Show call, not from the load.
    const max::AdInfo& paid = infos[1];
    EXPECT_EQ(paid.adUnitIdentifier, "inter-1");
    EXPECT_EQ(paid.adFormat, "INTER");
    EXPECT_EQ(paid.networkName, "AppLovin");
    EXPECT_EQ(paid.placement, "Gameplay");
    EXPECT_EQ(paid.revenuePrecision, "exact");
    EXPECT_EQ(paid.countryCode, "US");
    EXPECT_GE(paid.revenue, 0.001);
    EXPECT_LE(paid.revenue, 0.01);

    Tap(*screen->Body());
    Tap(*screen->CloseButton());
    Run(3);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed inter-1", "paid inter-1",
                                                "clicked inter-1", "hidden inter-1"}));
}

TEST_F(MaxStandInTest, RewardedRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watch;
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"watched", true, {"reward rw", "hidden rw"}},
        {"closed early", false, {"hidden rw"}},
    };
    Record(max::MaxSdkCallbacks::Rewarded);
    // Subscribed separately because Record leaves the reward event out. It writes into the same
    // list, so its order against the hidden event can be checked.
    max::MaxSdkCallbacks::Rewarded.OnAdReceivedRewardEvent.Add(
        [this](const std::string& id, const max::Reward& r, const max::AdInfo& info) {
            EXPECT_GT(r.amount, 0);
            EXPECT_EQ(info.adFormat, "REWARDED");
            events.push_back("reward " + id);
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same ad unit, which also shows that a unit can be loaded again after
        // its ad has been shown.
        max::MaxSdk::LoadRewardedAd("rw");
        RunSeconds(0.15);
        ASSERT_TRUE(max::MaxSdk::IsRewardedAdReady("rw"));
        max::MaxSdk::ShowRewardedAd("rw");
        common::TestAdScreen* screen = common::TestAdScreen::Showing();
        ASSERT_NE(screen, nullptr);
        Run();
        // Removes the loaded, displayed and paid lines, leaving only what follows from watching or
        // closing.
        events.clear();
        if (c.watch) RunSeconds(0.6);
        Tap(*screen->CloseButton());
        // Longer than the 0.5 s countdown, so after an early close a late reward would appear
        // here.
        RunSeconds(0.6);
        EXPECT_EQ(events, c.tail);
    }
}

TEST_F(MaxStandInTest, BannerAndMrecBoxesShowHideAndDestroyAtTheirPositions) {
    struct Case {
        bool mrec;
        max::AdViewPosition position;
        const char* label;
        float x, y, width, height;  // pixels on the 720x1280 screen
    };
    // At 2 pixels a unit, BottomLeft puts the 600x500 MREC at y = 1280 - 500 = 780, and
    // CenterRight puts it at x = 720 - 600 = 120, y = (1280 - 500) / 2 = 390.
    const Case cases[] = {
        {false, max::AdViewPosition::BottomCenter, "Test banner 320x50", 40, 1180, 640, 100},
        {false, max::AdViewPosition::TopCenter, "Test banner 320x50", 40, 0, 640, 100},
        {true, max::AdViewPosition::BottomLeft, "Test MREC 300x250", 0, 780, 600, 500},
        {true, max::AdViewPosition::CenterRight, "Test MREC 300x250", 120, 390, 600, 500},
    };
    std::vector<std::string> viewEvents;
    // One set of handlers serves both formats. The ad unit and format in the lines tell them
    // apart.
    for (auto* e : {&max::MaxSdkCallbacks::Banner, &max::MaxSdkCallbacks::MRec}) {
        e->OnAdLoadedEvent.Add([&](const std::string& id, const max::AdInfo&) {
            viewEvents.push_back("loaded " + id);
        });
        e->OnAdRevenuePaidEvent.Add([&](const std::string& id, const max::AdInfo& info) {
            EXPECT_EQ(info.adUnitIdentifier, id);
            viewEvents.push_back("paid " + id + " " + info.adFormat);
        });
        e->OnAdClickedEvent.Add([&](const std::string& id, const max::AdInfo&) {
            viewEvents.push_back("clicked " + id);
        });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        viewEvents.clear();
        // The ids repeat across cases, which works because each pass destroys its view before the
        // next creates it.
        const std::string id = c.mrec ? "mrec-1" : "banner-1";
        const std::string format = c.mrec ? "MREC" : "BANNER";
        if (c.mrec)
            max::MaxSdk::CreateMRec(id, {c.position});
        else
            max::MaxSdk::CreateBanner(id, {c.position});
        RunSeconds(0.15);
        // Only the loaded event is expected: a view that is still hidden has made no impression,
        // so no revenue is paid until it is shown.
        EXPECT_EQ(viewEvents, std::vector<std::string>{"loaded " + id});
        ASSERT_NE(max::MaxSdk::AdViewBox(id), nullptr);
        EXPECT_FALSE(max::MaxSdk::IsAdViewVisible(id));  // created hidden until shown

        if (c.mrec)
            max::MaxSdk::ShowMRec(id);
        else
            max::MaxSdk::ShowBanner(id);
        Run();
        EXPECT_TRUE(max::MaxSdk::IsAdViewVisible(id));
        common::TestAdBox* box = max::MaxSdk::AdViewBox(id);
        EXPECT_EQ(box->Label()->text, c.label);
        const engine::Rect r = engine::UiFactory::RectOf(*box->Body()).ScreenRect();
        EXPECT_NEAR(r.x, c.x, 0.5f);
        EXPECT_NEAR(r.y, c.y, 0.5f);
        EXPECT_NEAR(r.width, c.width, 0.5f);
        EXPECT_NEAR(r.height, c.height, 0.5f);
        Tap(*box->Body());
        Run();
        EXPECT_EQ(viewEvents, (std::vector<std::string>{"loaded " + id, "paid " + id + " " + format,
                                                        "clicked " + id}));

        if (c.mrec)
            max::MaxSdk::HideMRec(id);
        else
            max::MaxSdk::HideBanner(id);
        EXPECT_FALSE(max::MaxSdk::IsAdViewVisible(id));
        if (c.mrec)
            max::MaxSdk::DestroyMRec(id);
        else
            max::MaxSdk::DestroyBanner(id);
        Run();
        EXPECT_EQ(max::MaxSdk::AdViewBox(id), nullptr);
        EXPECT_EQ(engine::GameObject::Find("TestAdBox"), nullptr);
    }
}

TEST_F(MaxStandInTest, BannerBackgroundColourIsKeptAndPainted) {
    max::MaxSdk::CreateBanner("banner-1", {max::AdViewPosition::BottomCenter});
    max::MaxSdk::SetBannerBackgroundColor("banner-1", engine::Color(0, 0, 0, 1));
    // The colour and the show request both come before the load result, so they have to be kept
    // and applied when it arrives.
    max::MaxSdk::ShowBanner("banner-1");
    RunSeconds(0.15);
    ASSERT_TRUE(max::MaxSdk::BannerBackgroundColor("banner-1"));
    EXPECT_EQ(max::MaxSdk::BannerBackgroundColor("banner-1")->a, 1.0f);
    const engine::Image* body =
        max::MaxSdk::AdViewBox("banner-1")->Body()->GetComponent<engine::Image>();
    EXPECT_EQ(body->color.r + body->color.g + body->color.b, 0.0f);
}

TEST_F(MaxStandInTest, KeysAndAdUnitIdsNeverReachTheLog) {
    engine::LogCapture log;
    // The key is a single repeated letter because a mask may show up to four characters. The
    // search below looks for five in a row, so a masked key passes and any longer piece of it
    // fails.
    const std::string key(86, 'K');
    const std::string unit = "0123456789abcdef";
    max::MaxSdk::SetSdkKey(key);
    max::MaxSdk::LoadInterstitial(unit);
    max::MaxSdk::CreateBanner(unit, {});
    RunSeconds(0.15);
    ASSERT_TRUE(log.Has(engine::LogLevel::Info, "MAX: loading INTER ad unit 0123\xE2\x80\xA6"));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("KKKKK"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(unit), std::string::npos) << entry.text;
    }
    // Callers may print an AdInfo themselves, so its text form has to mask the ad unit too.
    max::AdInfo info;
    info.adUnitIdentifier = unit;
    EXPECT_EQ(info.ToString().find(unit), std::string::npos);
}

// ---- Mintegral ----

class MintegralStandInTest : public AdSdkTest {
protected:
    MintegralStandInTest() { mintegral::ResetForTests(); }
    ~MintegralStandInTest() override { mintegral::ResetForTests(); }
};

TEST_F(MintegralStandInTest, DataBridgeInitialisationIsRecordedAndLoggedMasked) {
    engine::LogCapture log;
    EXPECT_FALSE(mintegral::MBridgeSDKManager::IsInitialized());
    mintegral::MBridgeSDKManager::InitSDK("246810", "0123456789abcdef0123456789abcdef");
    // Initialisation takes effect inside the call: no frame is run here, unlike with AdMob and
    // MAX.
    EXPECT_TRUE(mintegral::MBridgeSDKManager::IsInitialized());
    ASSERT_EQ(mintegral::MBridgeSDKManager::InitJournal().size(), 1u);
    EXPECT_EQ(mintegral::MBridgeSDKManager::InitJournal()[0].appId, "246810");
    // The journal keeps the full key so tests can check what was passed, while the log line shows
    // only the masked form: one of six characters for the app, four of 32 for the key.
    EXPECT_EQ(mintegral::MBridgeSDKManager::InitJournal()[0].appKey,
              "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(log.Has(
        engine::LogLevel::Info,
        "Mintegral: data bridge initialised for app 2\xE2\x80\xA6 with key 0123\xE2\x80\xA6"));
}

TEST_F(MintegralStandInTest, RevenueReportsAreJournalledAndIncompleteOnesRefused) {
    engine::LogCapture log;
    max::AdInfo info;
    info.adUnitIdentifier = "0123456789abcdef";
    info.adFormat = "REWARDED";
    info.placement = "Gameplay";
    info.revenue = 0.0042;

    // Two incomplete reports, one without ad info and one with an empty user id. Each must return
    // false, log one warning and stay out of the journal.
    mintegral::MBridgeRevenueParamsEntity noInfo("SolarEngine", "13579");
    EXPECT_FALSE(mintegral::MBridgeRevenueManager::Track(noInfo));
    mintegral::MBridgeRevenueParamsEntity noUser("SolarEngine", "");
    noUser.SetMaxAdInfo(info);
    EXPECT_FALSE(mintegral::MBridgeRevenueManager::Track(noUser));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(mintegral::MBridgeRevenueManager::Journal().empty());

    mintegral::MBridgeRevenueParamsEntity params("SolarEngine", "13579");
    params.SetMaxAdInfo(info);
    EXPECT_TRUE(mintegral::MBridgeRevenueManager::Track(params));
    ASSERT_EQ(mintegral::MBridgeRevenueManager::Journal().size(), 1u);
    const auto& entry = mintegral::MBridgeRevenueManager::Journal()[0];
    EXPECT_EQ(entry.AttributionPlatformName(), "SolarEngine");
    EXPECT_EQ(entry.AttributionUserId(), "13579");
    EXPECT_EQ(entry.MaxAdInfo()->revenue, 0.0042);
    EXPECT_EQ(entry.MaxAdInfo()->placement, "Gameplay");
    // The revenue is printed with six decimals, so 0.0042 becomes 0.004200. The five-character
    // user id shows one character (5 / 4 = 1). This test never sets the network name, so
    // "AppLovin" here is the AdInfo default.
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info,
                "Mintegral: revenue 0.004200 USD tracked for REWARDED from AppLovin (ad unit "
                "0123\xE2\x80\xA6, SolarEngine user 1\xE2\x80\xA6)"));
}

}  // namespace
}  // namespace sdk::adtests

// Tests of the ad SDK stand-ins (AdMob, MAX, Mintegral and their shared simulation): results on
// later frames through the main-thread queue, fills by the seeded simulation, the test-ad
// screens and boxes clicked with engine::Input, rewards, revenue records and masked secrets.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/admob/MobileAds.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Random.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::adtests {
namespace {

class AdSdkTest : public ::testing::Test {
protected:
    AdSdkTest() {
        engine::SceneManager::ClearBuildList();
        engine::Input::Reset();
        common::AdSimulation quick;
        quick.latencySeconds = 0.1f;
        quick.rewardedSeconds = 0.5f;
        quick.seed = 1234;
        common::AdSimulation::Configure(quick);
    }
    ~AdSdkTest() override {
        engine_.reset();
        common::AdDelivery::CancelAll();
        common::AdSimulation::Configure(common::AdSimulation{});
        engine::SceneManager::ClearBuildList();
    }
    void Run(int frames = 1) { engine_->RunFrames(frames); }
    void RunSeconds(double seconds) { engine_->RunSeconds(seconds); }

    static engine::Vector2 Centre(engine::Component& c) {
        const engine::Rect r = engine::UiFactory::RectOf(c).ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A finger down and up on the element, a frame each.
    void Tap(engine::Component& c) {
        const engine::Vector2 p = Centre(c);
        engine::Input::FeedPointer(p, true);
        Run();
        engine::Input::FeedPointer(p, false);
        Run();
    }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};


// ---- Shared simulation ----

TEST_F(AdSdkTest, SameSeedGivesTheSameFillsAndTheGameRandomIsUntouched) {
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
    common::AdSimulator a("A", 1), b("B", 1), other("C", 2);
    engine::Random::InitState(77);
    const float firstGameDraw = engine::Random::Value();
    engine::Random::InitState(77);
    const auto first = sequence(99, a);
    EXPECT_EQ(engine::Random::Value(), firstGameDraw);
    EXPECT_EQ(first, sequence(99, b));
    EXPECT_NE(first, sequence(100, b));
    EXPECT_NE(first, sequence(99, other));
    const auto fills = std::count_if(first.begin(), first.end(), [](auto& p) { return p.first; });
    EXPECT_GT(fills, 0);
    EXPECT_LT(fills, 32);
    for (const auto& [filled, revenue] : first) {
        if (!filled) {
            EXPECT_EQ(revenue, 0.0);
            continue;
        }
        EXPECT_GE(revenue, 0.001);
        EXPECT_LE(revenue, 0.01);
    }
}

TEST_F(AdSdkTest, MaskKeepsFourCharacters) {
    EXPECT_EQ(common::Mask("ca-app-pub-3940256099942544/6300978111"), "ca-a\xE2\x80\xA6");
    EXPECT_EQ(common::Mask("abcd"), "\xE2\x80\xA6");
    EXPECT_EQ(common::Mask(""), "\xE2\x80\xA6");
}

// ---- AdMob ----

class AdmobStandInTest : public AdSdkTest {
protected:
    AdmobStandInTest() { admob::MobileAds::ResetForTests(); }
    ~AdmobStandInTest() override { admob::MobileAds::ResetForTests(); }

    static common::AdSimulation Settings(float fillRate, float latency = 0.1f, int failure = 3) {
        common::AdSimulation s = common::AdSimulation::Global();
        s.fillRate = fillRate;
        s.latencySeconds = latency;
        s.failureCode = failure;
        return s;
    }
    template <class Ad>
    std::shared_ptr<Ad> LoadNow(const std::string& id = "ca-app-pub-0000/1111") {
        std::shared_ptr<Ad> loaded;
        Ad::Load(id, admob::AdRequest{},
                 [&loaded](std::shared_ptr<Ad> ad, std::optional<admob::LoadAdError>) { loaded = ad; });
        RunSeconds(0.2);
        return loaded;
    }
};

TEST_F(AdmobStandInTest, InitialiseCompletesOnALaterFrameThroughTheMainThreadQueue) {
    for (float latency : {0.0f, 0.25f}) {
        SCOPED_TRACE(latency);
        admob::MobileAds::ResetForTests();
        admob::MobileAds::Configure(Settings(1.0f, latency));
        int calls = 0;
        std::string adapterState;
        admob::MobileAds::Initialize([&](const admob::InitializationStatus& status) {
            ++calls;
            adapterState = status.adapterStatusMap.begin()->second;
        });
        EXPECT_EQ(calls, 0);
        if (latency == 0.0f) EXPECT_EQ(engine::MainThreadQueue::Pending(), 1u);
        Run();
        EXPECT_EQ(calls, latency == 0.0f ? 1 : 0);
        RunSeconds(latency + 0.05);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(adapterState, "Ready");
        EXPECT_TRUE(admob::MobileAds::IsInitialized());
    }
}

TEST_F(AdmobStandInTest, LoadFillsAfterTheLatencyOrFailsWithTheFailureCode) {
    struct Case {
        float fillRate;
        int failureCode;
        bool filled;
    };
    for (const Case& c : {Case{1.0f, 3, true}, Case{0.0f, 3, false}, Case{0.0f, 2, false}}) {
        SCOPED_TRACE(c.failureCode);
        admob::MobileAds::Configure(Settings(c.fillRate, 0.5f, c.failureCode));
        std::shared_ptr<admob::InterstitialAd> ad;
        std::optional<admob::LoadAdError> error;
        int calls = 0;
        admob::InterstitialAd::Load("ca-app-pub-0000/1111", admob::AdRequest{},
                                    [&](std::shared_ptr<admob::InterstitialAd> a,
                                        std::optional<admob::LoadAdError> e) {
                                        ++calls;
                                        ad = a;
                                        error = e;
                                    });
        RunSeconds(0.45);
        EXPECT_EQ(calls, 0);
        RunSeconds(0.1);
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
    common::TestAdScreen* screen = common::TestAdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Title()->text, "Test Ad\nAdMob\nInterstitial");
    EXPECT_EQ(screen->SecondsLabel(), nullptr);
    EXPECT_FALSE(ad->CanShowAd());
    Run();
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].adUnitId, "ca-app-pub-0000/1111");
    EXPECT_EQ(paid[0].adFormat, "Interstitial");
    EXPECT_EQ(paid[0].currencyCode, "USD");
    EXPECT_GE(paid[0].valueMicros, 1000);
    EXPECT_LE(paid[0].valueMicros, 10000);

    Tap(*screen->Body());
    Tap(*screen->CloseButton());
    Run(3);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "clicked", "closed"}));
    EXPECT_EQ(common::TestAdScreen::Showing(), nullptr);

    ad->Show();  // an ad shows once
    Run();
    EXPECT_EQ(events.back(), "failed " + std::to_string(admob::ERROR_CODE_AD_REUSED));
}

TEST_F(AdmobStandInTest, SecondFullScreenAdCannotShowOverTheFirst) {
    auto first = LoadNow<admob::InterstitialAd>();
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
    EXPECT_EQ(failures, 1);
    common::TestAdScreen::Showing()->Close();
    Run();
    EXPECT_TRUE(second->CanShowAd());
}

TEST_F(AdmobStandInTest, RewardedGrantsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watch;
        std::vector<std::string> events;
    };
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
        EXPECT_EQ(screen->SecondsLabel()->text, "1 s");
        EXPECT_GT(screen->ProgressBar()->fillAmount, 0.0f);
        EXPECT_LT(screen->ProgressBar()->fillAmount, 0.2f);
        if (c.watch) {
            RunSeconds(0.6);
            EXPECT_FALSE(screen->IsCountingDown());
            EXPECT_EQ(screen->ProgressBar()->fillAmount, 1.0f);
            EXPECT_EQ(events, std::vector<std::string>{"reward"});
        }
        Tap(*screen->CloseButton());
        Run();
        EXPECT_EQ(events, c.events);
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
    ad->Show(nullptr);
    common::TestAdScreen* screen = common::TestAdScreen::Showing();
    Run();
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
    const Case cases[] = {
        {admob::AdPosition::Top, admob::AdSize::Banner(), "Test banner 320x50", (w - 640) / 2, 0},
        {admob::AdPosition::Bottom, admob::AdSize::Banner(), "Test banner 320x50", (w - 640) / 2, h - 100},
        {admob::AdPosition::TopLeft, admob::AdSize::MediumRectangle(), "Test MREC 300x250", 0, 0},
        {admob::AdPosition::BottomRight, admob::AdSize::MediumRectangle(), "Test MREC 300x250", w - 600, h - 500},
        {admob::AdPosition::Center, admob::AdSize::MediumRectangle(), "Test MREC 300x250", (w - 600) / 2, (h - 500) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        admob::BannerView view("ca-app-pub-0000/2222", c.size, c.position);
        int loaded = 0, paid = 0;
        view.OnBannerAdLoaded.Add([&] { ++loaded; });
        view.OnAdPaid.Add([&](const admob::AdValue&) { ++paid; });
        view.LoadAd(admob::AdRequest{}.AddExtra("collapsible", "bottom"));
        EXPECT_EQ(view.Box(), nullptr);
        RunSeconds(0.2);
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(paid, 1);
        ASSERT_NE(view.Box(), nullptr);
        EXPECT_EQ(view.Box()->Label()->text, c.label);
        EXPECT_EQ(view.LastRequest().extras.at("collapsible"), "bottom");
        const engine::Rect r = engine::UiFactory::RectOf(*view.Box()->Body()).ScreenRect();
        EXPECT_NEAR(r.x, c.x, 0.5f);
        EXPECT_NEAR(r.y, c.y, 0.5f);
        EXPECT_NEAR(r.width, c.size.width * 2.0f, 0.5f);
        EXPECT_NEAR(r.height, c.size.height * 2.0f, 0.5f);

        view.Hide();
        EXPECT_FALSE(view.IsVisible());
        view.Show();
        Run();
        EXPECT_TRUE(view.IsVisible());
        EXPECT_EQ(paid, 2);  // each show is an impression
        view.Destroy();
        Run();
        EXPECT_EQ(view.Box(), nullptr);
        EXPECT_EQ(engine::GameObject::Find("TestAdBox"), nullptr);
    }
}

TEST_F(AdmobStandInTest, BannerLoadFailureAndHiddenBeforeLoad) {
    admob::MobileAds::Configure(Settings(0.0f));
    admob::BannerView failing("ca-app-pub-0000/2222", admob::AdSize::Banner(), admob::AdPosition::Top);
    std::optional<admob::LoadAdError> error;
    failing.OnBannerAdLoadFailed.Add([&](const admob::LoadAdError& e) { error = e; });
    failing.LoadAd({});
    RunSeconds(0.2);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), admob::ERROR_CODE_NO_FILL);
    EXPECT_EQ(failing.Box(), nullptr);

    admob::MobileAds::Configure(Settings(1.0f));
    admob::BannerView hidden("ca-app-pub-0000/2222", admob::AdSize::Banner(), admob::AdPosition::Top);
    int paid = 0;
    hidden.OnAdPaid.Add([&](const admob::AdValue&) { ++paid; });
    hidden.LoadAd({});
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
    ASSERT_TRUE(log.HasFragment(engine::LogLevel::Info, "AdMob: loading Interstitial ad for ca-a"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find("7777"), std::string::npos) << entry.text;
}

}  // namespace
}  // namespace sdk::adtests

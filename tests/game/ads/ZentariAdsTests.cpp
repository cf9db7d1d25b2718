// Tests for the ad-mediation controller with fake adapters registered as the AdMob network (and,
// where two networks are needed, a second fake as LevelPlay): start-up with the network
// unreachable or ads stopped, one adapter per class with ids and retry policy, initialisation
// one adapter after another, priority and round-robin selection with the fail-over, the shared
// round-robin counter past a sequence's end, the stop switch and what it leaves working, the
// is-loaded queries and the placement-not-found line, banners, MRECs, loading, app-open ads,
// rewarded callbacks, the rewarded videos loaded after initialisation, whether a show request
// showed an ad, and a later scene's copy of the controller. No test touches a network: the
// server address is empty, so start-up skips the configuration fetch, except in the tests of
// the server's answer, which use the developer server in-process on a loopback port.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/ads/ServerCommunicator.h"
#include "game/ads/ZentariAds.h"
#include "support/EngineFixture.h"
#include "tests/game/ads/FakeAdNetwork.h"
#include "tools/adserver/AdConfigServer.h"

namespace game::ZentariStudio {
namespace {

using engine::LogLevel;
using Inter = InterstitialAdNetwork;
using Rewarded = RewardedVideoAdNetwork;

// The expected log lines are compared whole, so these texts, markup included, must match the
// controller's character for character. The coloured name is that of the adapter class, not of the
// network it is registered for.
const std::string kFake = "<color=blue>ZentariStudio.FakeAdNetwork</color>";
const std::string kSecond = "<color=blue>ZentariStudio.SecondFakeAdNetwork</color>";
const std::string kPlacementNotFound =
    "<color=red><b>ERROR:</b></color> Scene/Placeholder not found! <color=blue>";
const std::string kNoServer =
    "No ad-configuration server address is configured; the built-in ad configuration is used";

// The index in these lines is the position of the placement in the controller's list, also when
// the request was made by name.
std::string Success(const std::string& action, const std::string& network, int index) {
    return "<color=green><b>SUCCESS:</b></color> " + action + " " + network + " at scene index " +
           std::to_string(index);
}
// Expected when the network has no adapter in the controller. It therefore names the enum value,
// while the lines for an existing adapter name its class.
std::string NotFound(const std::string& kind, const std::string& value, int index) {
    return "<color=red><b>ERROR:</b></color> Couldn't find " + kind + " ad network <color=blue>" +
           value + "</color> at scene index " + std::to_string(index);
}
// Expected when the adapter exists but has no ad ready. The text promises another network even if
// the sequence ends there.
std::string NotLoaded(const std::string& kind, const std::string& network, int index) {
    return "<color=yellow><b>WARNING:</b></color> Couldn't load " + kind + " ad network " +
           network + " at scene index " + std::to_string(index) + ". Trying for another network";
}

// Drops the levels and keeps the order. Comparing the whole list also proves that nothing else was
// logged.
std::vector<std::string> Texts(const engine::LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& entry : log.Entries()) texts.push_back(entry.text);
    return texts;
}

class ZentariAdsTest : public testsupport::EngineTest {
protected:
    ZentariAdsTest() {
        // The reachability, the link base, the adapter registrations and the events are static and
        // outlive a test. They are set here before any controller exists, and TearDown puts them
        // back.
        Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        ServerCommunicator::SetLinkBaseOverride(std::string());
        ZentariAds::ClearAdapterRegistrations();
        // The hook copies the ids and the test flag into plain fields of the fake, where a test
        // can read what the controller handed over. Only "Admob" is registered by default, so
        // every other network counts as one without an adapter.
        ZentariAds::RegisterAdapter<FakeAdNetwork>(
            "Admob", [](FakeAdNetwork& adapter, const AdIds& ids, bool test) {
                adapter.bannerId = ids.admobBannerId;
                adapter.interstitialId = ids.admobInterstitialId;
                adapter.rewardedId = ids.admobRewardedVideoId;
                adapter.appOpenId = ids.admobAppOpenId;
                adapter.mrecId = ids.admobMrecId;
                adapter.testMode = test;
            });
        ClearEvents();
    }
    void TearDown() override {
        // The engine part goes first, so whatever still runs while it is taken down sees the
        // test's overrides and not the real network state or server address.
        testsupport::EngineTest::TearDown();
        ZentariAds::ClearAdapterRegistrations();
        ClearEvents();
        ServerCommunicator::SetLinkBaseOverride(std::nullopt);
        Application::SetReachabilityOverride(std::nullopt);
    }
    // Listeners in these tests capture local variables by reference. One left behind would be
    // called in a later test, when those variables no longer exist.
    static void ClearEvents() {
        ZentariAds::OnInterstitialAdShown.Clear();
        ZentariAds::OnRewardedAdShown.Clear();
        ZentariAds::OnRewardedVideoComplete.Clear();
    }
    // Has to be called before the controller's first frame, because adapters are created then.
    // Without an id hook the second fake keeps its own ids.
    static void RegisterSecondAsLevelPlay() {
        ZentariAds::RegisterAdapter<SecondFakeAdNetwork>("LevelPlay");
    }
    // A started controller with these placements.
    ZentariAds& Started(std::vector<Placement> placements,
                        AdShowMechanism mechanism = AdShowMechanism::Priority) {
        // AddComponent does not start the controller; the first frame does. The fields set in
        // between are therefore what start-up sees. When this returns, the adapters exist and the
        // first of them has been initialised, while any others are still waiting for their turn.
        ZentariAds* ads = GameObject::Create("Ads")->AddComponent<ZentariAds>();
        ads->placements = std::move(placements);
        ads->adShowMechanism = mechanism;
        Run(1);
        return *ads;
    }
    static FakeAdNetwork& Fake(ZentariAds& ads) {
        // The lookup must match the exact class. A SecondFakeAdNetwork can be passed as a
        // FakeAdNetwork, and where it comes first in the list, a lookup that also accepted derived
        // classes would return it here.
        auto* fake = ads.FindAdnetworkFromNetworksList<FakeAdNetwork>();
        EXPECT_NE(fake, nullptr);
        return *fake;
    }
    static SecondFakeAdNetwork& Second(ZentariAds& ads) {
        auto* second = ads.FindAdnetworkFromNetworksList<SecondFakeAdNetwork>();
        EXPECT_NE(second, nullptr);
        return *second;
    }
};

// A placement that names AdMob for every format.
Placement AllAdmob(PlacementName name) {
    // The app-open network is missing because it belongs to the controller, not to a placement.
    // Designated initialisers have to follow the order in which Placement declares its members.
    return Placement{.name = name,
                     .bannerAd = BannerAdNetwork::Admob,
                     .bannerAdSize = BannerAdSize::AdaptiveBanner,
                     .bannerAdPosition = AdPosition::Bottom,
                     .allowBannerCollabsible = true,
                     .interstitialAdSequence = {Inter::Admob},
                     .failOverInterstitialAd = Inter::Admob,
                     .rewardedVideoAdSequence = {Rewarded::Admob},
                     .failOverRewardedAd = Rewarded::Admob,
                     .mrecAd = MRECAdNetwork::Admob,
                     .mrecAdPosition = AdPosition::TopRight};
}

// ---------------------------------------------------------------- start-up

TEST_F(ZentariAdsTest, UnreachableNetworkStopsAdsAndCreatesNoAdapters) {
    // Set before the controller starts, since start-up decides by it.
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    engine::LogCapture log;
    ZentariAds& ads = Started({AllAdmob(PlacementName::MainMenu)});
    EXPECT_TRUE(ads.stopShowingAds);
    EXPECT_TRUE(ads.AdNetworks().empty());
    EXPECT_FALSE(log.HasFragment(LogLevel::Error, "Couldn't download the json"));
    EXPECT_FALSE(log.Has(LogLevel::Info, "Trying to caching ad networks"));

    log.Clear();
    bool rewarded = false;
    ads.ShowRewardedVideo(0, [&] { rewarded = true; });
    // The stop switch does not cover rewarded videos, so the request gets as far as the selection
    // and finds no adapter. The fail-over is AdMob too, but its failure adds no second line.
    EXPECT_EQ(Texts(log), std::vector<std::string>{NotFound("rewarded video", "Admob", 0)});
    EXPECT_FALSE(rewarded);
}

TEST_F(ZentariAdsTest, StopShowingAdsInTheSceneAsksNoServerAndCreatesNoAdapters) {
    engine::LogCapture log;
    ZentariAds* ads = GameObject::Create("Ads")->AddComponent<ZentariAds>();
    ads->placements = {AllAdmob(PlacementName::MainMenu)};
    ads->stopShowingAds = true;
    Run(1);
    EXPECT_TRUE(ads->AdNetworks().empty());
    // Even the line about the missing server address is absent, so start-up ended before it came
    // to the server.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ZentariAdsTest, StartUpSettlesTheStopSwitchOnEveryPath) {
    struct Case {
        const char* what;
        NetworkReachability reachability;
        bool stoppedInTheScene;
        bool stopped;
    };
    const Case cases[] = {
        {"a normal start", NetworkReachability::ReachableViaLocalAreaNetwork, false, false},
        {"no network", NetworkReachability::NotReachable, false, true},
        {"stopped in the scene", NetworkReachability::ReachableViaLocalAreaNetwork, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application::SetReachabilityOverride(c.reachability);
        ZentariAds* ads = GameObject::Create("Ads")->AddComponent<ZentariAds>();
        ads->placements = {AllAdmob(PlacementName::Gameplay)};
        ads->stopShowingAds = c.stoppedInTheScene;
        // Before the first frame the switch may still change, and the controller says so. After
        // that frame the answer must be final on each of the three paths, also on those that
        // create no adapter.
        EXPECT_FALSE(ads->StartUpSettled());
        Run(1);
        EXPECT_TRUE(ads->StartUpSettled());
        EXPECT_EQ(ads->stopShowingAds, c.stopped);
        // The old controller has to be gone before the next case adds one; a second controller
        // beside a living one removes itself and would never start up.
        Destroy(&ads->GetGameObject());
        Run(1);
    }
}

TEST_F(ZentariAdsTest, OneAdapterPerClassWithIdsAndSettings) {
    engine::LogCapture log;
    ZentariAds* ads = GameObject::Create("Ads")->AddComponent<ZentariAds>();
    // Two placements naming AdMob for four formats each must still lead to a single adapter with a
    // single Init.
    ads->placements = {AllAdmob(PlacementName::MainMenu), AllAdmob(PlacementName::Gameplay)};
    ads->appOpenAd = AppOpenAdNetwork::Admob;
    ads->adIds.admobAppId = "app";
    // Each id has its own text, so two that were swapped on the way to the adapter would show up
    // below.
    ads->adIds.admobBannerId = "banner";
    ads->adIds.admobInterstitialId = "inter";
    ads->adIds.admobRewardedVideoId = "rewarded";
    ads->adIds.admobAppOpenId = "open";
    ads->adIds.admobMrecId = "mrec";
    ads->useTestAds = false;
    ads->settings =
        Settings{.retryAfterFailingToLoadAd = true, .maxRetryCount = 7, .retryInterval = 2.5f};
    Run(1);

    // With no server address there is nothing to fetch; start-up goes on with the scene's
    // configuration and logs no error.
    EXPECT_TRUE(log.Has(LogLevel::Info, kNoServer));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(ads->placements.size(), 2u);
    ASSERT_EQ(ads->AdNetworks().size(), 1u);
    FakeAdNetwork& fake = Fake(*ads);
    EXPECT_EQ(fake.bannerId, "banner");
    EXPECT_EQ(fake.interstitialId, "inter");
    EXPECT_EQ(fake.rewardedId, "rewarded");
    EXPECT_EQ(fake.appOpenId, "open");
    EXPECT_EQ(fake.mrecId, "mrec");
    EXPECT_FALSE(fake.testMode);
    EXPECT_TRUE(fake.recheckAfterLoadFailed);
    EXPECT_EQ(fake.maxRecheckCount, 7);
    EXPECT_FLOAT_EQ(fake.recheckInterval, 2.5f);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"Init"});
    EXPECT_EQ(ZentariAds::CURRENT_VERSION, "1.5.1");
}

TEST_F(ZentariAdsTest, ZeroSettingsReplaceTheAdapterDefaults) {
    ZentariAds& ads = Started({AllAdmob(PlacementName::MainMenu)});
    FakeAdNetwork& fake = Fake(ads);
    // Started leaves the settings at their defaults, which are false, 0 and 0. A zero is copied
    // like any other value and does not mean that the adapter keeps its own setting.
    EXPECT_FALSE(fake.recheckAfterLoadFailed);
    EXPECT_EQ(fake.maxRecheckCount, 0);
    EXPECT_FLOAT_EQ(fake.recheckInterval, 0.0f);
}

TEST_F(ZentariAdsTest, NetworksWithoutAnAdapterCreateNone) {
    engine::LogCapture log;
    Placement p{.name = PlacementName::Splash,
                .bannerAd = BannerAdNetwork::LevelPlay,
                .interstitialAdSequence = {Inter::None, Inter::LevelPlay},
                .rewardedVideoAdSequence = {Rewarded::LevelPlay},
                .mrecAd = MRECAdNetwork::LevelPlay};
    ZentariAds& ads = Started({p});
    // LevelPlay is not registered in this test and None is no network. Start-up skips both without
    // an error and still logs its usual lines; a missing adapter is reported only when an ad is
    // requested.
    EXPECT_TRUE(ads.AdNetworks().empty());
    EXPECT_EQ(Texts(log), (std::vector<std::string>{kNoServer, "Trying to caching ad networks",
                                                    "Initialization Start... "}));
}

TEST_F(ZentariAdsTest, AdaptersInitialiseOneAfterAnotherAndAThrowingInitIsLogged) {
    // The id hook runs before Init: it arms the second fake to throw.
    ZentariAds::RegisterAdapter<SecondFakeAdNetwork>(
        "LevelPlay",
        [](SecondFakeAdNetwork& adapter, const AdIds&, bool) { adapter.throwOnInit = true; });
    engine::LogCapture log;
    // LevelPlay is mentioned first (the banner), so it initialises first.
    Placement p{.name = PlacementName::Splash,
                .bannerAd = BannerAdNetwork::LevelPlay,
                .interstitialAdSequence = {Inter::Admob}};
    ZentariAds& ads = Started({p});
    ASSERT_EQ(ads.AdNetworks().size(), 2u);
    SecondFakeAdNetwork& second = Second(ads);
    FakeAdNetwork& fake = Fake(ads);
    EXPECT_EQ(ads.AdNetworks()[0].get(), &second);
    EXPECT_EQ(second.calls, std::vector<std::string>{"Init"});
    // Only the first adapter is initialised in the start-up frame. The failed Init before it does
    // not hurry the next one along.
    EXPECT_TRUE(fake.calls.empty());

    Run(20);  // a third of a second: the next adapter still waits
    EXPECT_TRUE(fake.calls.empty());
    Frames().RunSeconds(0.3);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"Init"});
    const double gap = fake.initTime - second.initTime;
    // The controller waits half a second between adapters. The wait can end only on a frame, at 60
    // frames a second, so the gap may be up to two frames longer: 0.5 to about 0.533 s. The 1e-9
    // allows for rounding.
    EXPECT_GE(gap, 0.5 - 1e-9);
    EXPECT_LT(gap, 0.5 + 2.0 / 60);

    std::vector<std::string> initLines;
    // The shortened word matches both "Initializing" and "initializing", which picks the start-up
    // lines and the error line and leaves out the others.
    for (const auto& text : Texts(log))
        if (text.find("nitializ") != std::string::npos) initLines.push_back(text);
    EXPECT_EQ(
        initLines,
        (std::vector<std::string>{
            "Initialization Start... ", "Initializing Network: ZentariStudio.SecondFakeAdNetwork",
            "<color=red><b>ERROR:</b></color> Exception Occured during initializing ad " + kSecond +
                ". Exeption: init failed",
            "Initializing Network: ZentariStudio.FakeAdNetwork"}));
}

// The developer configuration server on a loopback port for the tests of its answer.
class ZentariAdsServerTest : public ZentariAdsTest {
protected:
    // The base constructor has already set an empty address, which this one replaces. GoogleTest's
    // ASSERT macros cannot be used in a constructor, so the port is kept and each test checks it
    // first.
    ZentariAdsServerTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-zentari-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        server_ = std::make_unique<tools::AdConfigServer>(folder_);
        port_ = server_->Start("127.0.0.1", 0);
        ServerCommunicator::SetLinkBaseOverride(server_->BaseUrl());
    }
    void TearDown() override {
        // The controller is taken down while the server is still running, so a request it might
        // make then does not meet a closed port.
        ZentariAdsTest::TearDown();
        server_->Stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void Serve(const std::string& text) {
        const auto path = server_->DocumentPath(kBundle, "Google");
        ASSERT_TRUE(path);
        std::filesystem::create_directories(path->parent_path());
        std::ofstream(*path, std::ios::binary) << text;
    }
    static constexpr const char* kBundle = "com.zentaristudio.schoolday";
    std::filesystem::path folder_;
    std::unique_ptr<tools::AdConfigServer> server_;
    int port_ = -1;
};

TEST_F(ZentariAdsServerTest, AServerThatStopsAdsStillGetsItsAdaptersCreatedAndInitialised) {
    ASSERT_GT(port_, 0);
    Serve(R"({"hide_ads": 1, "serving_affected_version": "0",)"
          R"( "scenes": [{"name": "Gameplay", "banner_ad": "Admob",)"
          R"( "rewarded_sequence": ["Admob"]}],)"
          R"( "ids": {"Admob": {"ad_unit_banner": "server-banner"}}})");
    ZentariAds* ads = GameObject::Create("Ads")->AddComponent<ZentariAds>();
    ads->bundleIdentifier = kBundle;
    // The scene names no network with an adapter: only the server's placements create one.
    ads->placements = {
        Placement{.name = PlacementName::Splash, .bannerAd = BannerAdNetwork::LevelPlay}};
    Run(1);

    ASSERT_TRUE(server_->LastFetch());
    EXPECT_EQ(server_->LastFetch()->platform, "Google");
    // The server's hide_ads sets the same switch as the scene can, but at a later point: adapters
    // are still created, from the placements and ids the server sent. Without them the rewarded
    // videos, which the switch leaves working, would have no network.
    EXPECT_TRUE(ads->stopShowingAds);
    ASSERT_EQ(ads->placements.size(), 1u);
    EXPECT_EQ(ads->placements[0].name, PlacementName::Gameplay);
    FakeAdNetwork& fake = Fake(*ads);
    EXPECT_EQ(fake.bannerId, "server-banner");
    EXPECT_EQ(fake.calls, std::vector<std::string>{"Init"});

    engine::LogCapture log;
    // Removes the Init entry, so the checks below see only what the show requests cause.
    fake.calls.clear();
    ads->ShowBanner(PlacementName::Gameplay);
    EXPECT_TRUE(fake.calls.empty());
    fake.rewardedLoaded = true;
    ads->ShowRewardedVideo(PlacementName::Gameplay);
    // The banner request never reached the adapter, the rewarded one did. It was made without a
    // callback and no listener is registered, so the adapter is given none.
    EXPECT_EQ(fake.calls, std::vector<std::string>{"ShowRewardedVideo no-callback"});
}

TEST_F(ZentariAdsServerTest, SyncAppPushesTheConfigurationItLogs) {
    ASSERT_GT(port_, 0);
    ZentariAds& ads = Started({AllAdmob(PlacementName::MainMenu)});
    // Both fields are changed after start-up, so SyncApp has to build its document from the values
    // at the moment of the call.
    ads.bundleIdentifier = kBundle;
    ads.appName = "School Day";
    engine::LogCapture log;
    ads.SyncApp();
    const auto pushed = server_->PushedPath(kBundle, "Google");
    ASSERT_TRUE(pushed);
    std::ifstream in(*pushed, std::ios::binary);
    const std::string stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(log.Entries().empty());
    // The first line SyncApp logs is the document itself, and the file on the server must hold the
    // same bytes.
    EXPECT_EQ(stored, log.Entries().front().text);
    EXPECT_NE(stored.find("\"appName\": \"School Day\""), std::string::npos);
}

TEST_F(ZentariAdsTest, ALaterScenesCopyRemovesItselfAndDoesNotStartUp) {
    SceneManager::AddToBuildList("Boot", [] {
        GameObject::Create("Ads")->AddComponent<ZentariAds>()->placements = {
            AllAdmob(PlacementName::Splash)};
    });
    SceneManager::AddToBuildList("Menu", [] {
        // The second scene brings a controller with a different placement and name, so any value
        // it passed on to the first one would be visible.
        auto* copy = GameObject::Create("Ads Copy")->AddComponent<ZentariAds>();
        copy->placements = {AllAdmob(PlacementName::MainMenu)};
        copy->appName = "copy";
    });
    SceneManager::LoadScene("Boot");
    Run(2);
    ZentariAds* first = &ZentariAds::Instance();
    // Opened after the first controller has started, so a start-up line in this capture could come
    // only from the copy.
    engine::LogCapture log;
    SceneManager::LoadScene("Menu");
    Run(2);
    EXPECT_EQ(FindObjectsOfType<ZentariAds>().size(), 1u);
    // The same address as before the scene change: the first controller survives the load and the
    // newcomer goes. Its Splash placement shows that nothing was taken over from the copy.
    EXPECT_EQ(&ZentariAds::Instance(), first);
    EXPECT_EQ(first->placements[0].name, PlacementName::Splash);
    EXPECT_FALSE(log.Has(LogLevel::Info, "Trying to caching ad networks"));
}

// ---------------------------------------------------------------- selection

struct SelectionCase {
    const char* what;
    AdShowMechanism mechanism;
    std::vector<Inter> sequence;
    Inter failOver;
    bool admobLoaded;
    bool levelPlayLoaded;
    // The complete log of the request in order, followed by the calls each adapter must have
    // received.
    std::vector<std::string> lines;
    std::vector<std::string> admobCalls;
    std::vector<std::string> levelPlayCalls;
};

TEST_F(ZentariAdsTest, InterstitialSelectionWithFailOver) {
    // The fail-over is tried once, after the sequence, and only if nothing was shown. It logs a
    // line when it shows an ad and none when it cannot. In the first case AdMob is asked three
    // times, twice from the sequence and once as the fail-over, yet there are two warnings.
    const std::vector<SelectionCase> cases = {
        {"priority, nothing loaded: a warning per network, then a silent fail-over",
         AdShowMechanism::Priority,
         {Inter::Admob, Inter::Admob},
         Inter::Admob,
         false,
         false,
         {NotLoaded("interstitial", kFake, 0), NotLoaded("interstitial", kFake, 0)},
         {},
         {}},
        {"priority skips a network without an adapter and one not loaded",
         AdShowMechanism::Priority,
         {Inter::Chartboost, Inter::LevelPlay, Inter::Admob},
         Inter::LevelPlay,
         true,
         false,
         {NotFound("interstitial", "Chartboost", 0), NotLoaded("interstitial", kSecond, 0),
          Success("Showing interstitial ad", kFake, 0)},
         {"ShowInterstitial"},
         {}},
        {"priority stops at the first loaded network",
         AdShowMechanism::Priority,
         {Inter::LevelPlay, Inter::Admob},
         Inter::Admob,
         true,
         true,
         {Success("Showing interstitial ad", kSecond, 0)},
         {},
         {"ShowInterstitial"}},
        {"priority with an empty sequence goes straight to the fail-over",
         AdShowMechanism::Priority,
         {},
         Inter::Admob,
         true,
         false,
         {Success("Showing failover interstitial ad", kFake, 0)},
         {"ShowInterstitial"},
         {}},
        {"round robin with an empty sequence goes straight to the fail-over",
         AdShowMechanism::RoundRobin,
         {},
         Inter::LevelPlay,
         false,
         true,
         {Success("Showing failover interstitial ad", kSecond, 0)},
         {},
         {"ShowInterstitial"}},
        {"round robin served does not try the fail-over",
         AdShowMechanism::RoundRobin,
         {Inter::Admob},
         Inter::LevelPlay,
         true,
         true,
         {Success("Showing interstitial ad", kFake, 0)},
         {"ShowInterstitial"},
         {}},
        {"round robin not loaded tries the fail-over in the same request",
         AdShowMechanism::RoundRobin,
         {Inter::Admob},
         Inter::LevelPlay,
         false,
         true,
         {NotLoaded("interstitial", kFake, 0),
          Success("Showing failover interstitial ad", kSecond, 0)},
         {},
         {"ShowInterstitial"}},
        {"fail-over not loaded ends silently",
         AdShowMechanism::RoundRobin,
         {Inter::Facebook},
         Inter::Admob,
         false,
         false,
         {NotFound("interstitial", "Facebook", 0)},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterSecondAsLevelPlay();
        // The rewarded sequence names both networks so that both adapters are created in each
        // case, even where the interstitial sequence is empty. The interstitial requests do not
        // use it.
        Placement p{.name = PlacementName::Gameplay,
                    .interstitialAdSequence = c.sequence,
                    .failOverInterstitialAd = c.failOver,
                    .rewardedVideoAdSequence = {Rewarded::Admob, Rewarded::LevelPlay}};
        ZentariAds& ads = Started({p}, c.mechanism);
        FakeAdNetwork& admob = Fake(ads);
        SecondFakeAdNetwork& levelPlay = Second(ads);
        admob.calls.clear();
        levelPlay.calls.clear();
        admob.interstitialLoaded = c.admobLoaded;
        levelPlay.interstitialLoaded = c.levelPlayLoaded;
        int shown = 0;
        ZentariAds::OnInterstitialAdShown.Add([&] { ++shown; });

        engine::LogCapture log;
        ads.ShowInterstitial(PlacementName::Gameplay);
        EXPECT_EQ(Texts(log), c.lines);
        EXPECT_EQ(admob.calls, c.admobCalls);
        EXPECT_EQ(levelPlay.calls, c.levelPlayCalls);
        // The event is raised once for each ad that an adapter showed, from the sequence or as the
        // fail-over, and not at all when nothing was shown.
        EXPECT_EQ(shown, static_cast<int>(c.admobCalls.size() + c.levelPlayCalls.size()));

        // The listener refers to this round's counter, which goes out of scope at the end of the
        // loop body.
        ClearEvents();
        Destroy(&ads.GetGameObject());
        Run(1);
    }
}

TEST_F(ZentariAdsTest, RoundRobinUsesPositionsZeroOneZeroOneWhetherOrNotServed) {
    // LevelPlay has no adapter in this test, so one position of each sequence can never be served.
    // The interstitial sequence has it second, the rewarded one first.
    Placement p{.name = PlacementName::Gameplay,
                .interstitialAdSequence = {Inter::Admob, Inter::LevelPlay},
                .rewardedVideoAdSequence = {Rewarded::LevelPlay, Rewarded::Admob}};
    ZentariAds& ads = Started({p}, AdShowMechanism::RoundRobin);
    FakeAdNetwork& fake = Fake(ads);
    fake.interstitialLoaded = true;
    engine::LogCapture log;
    // The four requests use positions 0, 1, 0 and 1. The counter moves on after a failed request
    // as well; otherwise the second failure would hold it at position 1 and AdMob would not come
    // up again. After four steps through two positions it is back at 0.
    for (int request = 0; request < 4; ++request) ads.ShowInterstitial(0);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{Success("Showing interstitial ad", kFake, 0),
                                                    NotFound("interstitial", "LevelPlay", 0),
                                                    Success("Showing interstitial ad", kFake, 0),
                                                    NotFound("interstitial", "LevelPlay", 0)}));
    EXPECT_EQ(ads.roundRobinInterstitialAdIndex, 0);

    // The rewarded counter is separate and moves the same way, nothing loaded at all.
    log.Clear();
    // Positions 0, 1 and 0, which leaves the counter at 1. Sharing one counter between the formats
    // would show in the last check, where the interstitial counter must still be 0.
    for (int request = 0; request < 3; ++request) ads.ShowRewardedVideo(0);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{NotFound("rewarded video", "LevelPlay", 0),
                                                    NotLoaded("rewarded video", kFake, 0),
                                                    NotFound("rewarded video", "LevelPlay", 0)}));
    EXPECT_EQ(ads.roundRobinRewardedVideoAdIndex, 1);
    EXPECT_EQ(ads.roundRobinInterstitialAdIndex, 0);
}

TEST_F(ZentariAdsTest, ACounterPastTheSequenceWrapsAroundIt) {
    Placement longer{.name = PlacementName::Gameplay,
                     .interstitialAdSequence = {Inter::Admob, Inter::Admob, Inter::Facebook}};
    Placement shorter{.name = PlacementName::Loading,
                      .interstitialAdSequence = {Inter::LevelPlay, Inter::Admob}};
    // One counter serves all placements, so a value reached in a three-entry sequence can lie past
    // the end of a two-entry one.
    ZentariAds& ads = Started({longer, shorter}, AdShowMechanism::RoundRobin);
    Fake(ads).interstitialLoaded = true;
    ads.ShowInterstitial(0);
    ads.ShowInterstitial(0);
    // Two requests moved it from 0 to 2, the last valid position of the longer sequence.
    ASSERT_EQ(ads.roundRobinInterstitialAdIndex, 2);

    engine::LogCapture log;
    ads.ShowInterstitial(1);  // 2 wraps to position 0
    ads.ShowInterstitial(1);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{NotFound("interstitial", "LevelPlay", 1),
                                                    Success("Showing interstitial ad", kFake, 1)}));
    // 2 wrapped to position 0, the next request used position 1, and the counter then returned to
    // 0.
    EXPECT_EQ(ads.roundRobinInterstitialAdIndex, 0);

    // For -3 a plain remainder will not do: -3 % 2 is -1 in C++, which is no position. The
    // expected line is the one for position 1. 1000 % 2 is 0, the LevelPlay entry.
    const std::vector<std::pair<int, std::string>> cases = {
        {7, NotLoaded("interstitial", kFake, 1)},   // 7 % 2 = 1
        {-3, NotLoaded("interstitial", kFake, 1)},  // a negative value wraps too
        {1000, NotFound("interstitial", "LevelPlay", 1)}};
    Fake(ads).interstitialLoaded = false;
    for (const auto& [counter, line] : cases) {
        ads.roundRobinInterstitialAdIndex = counter;
        log.Clear();
        ads.ShowInterstitial(1);
        EXPECT_EQ(Texts(log), std::vector<std::string>{line}) << counter;
        // One request brings any starting value back into the range of the sequence, here 0 or 1.
        EXPECT_TRUE(ads.roundRobinInterstitialAdIndex == 0 ||
                    ads.roundRobinInterstitialAdIndex == 1);
    }
}

// ---------------------------------------------------------------- stop switch

TEST_F(ZentariAdsTest, TheStopSwitchLeavesRewardedHidingLoadingAndQueriesWorking) {
    ZentariAds& ads = Started({AllAdmob(PlacementName::MainMenu)});
    // Can be set after start-up because the placement has already had the AdMob adapter created.
    ads.appOpenAd = AppOpenAdNetwork::Admob;
    FakeAdNetwork& fake = Fake(ads);
    fake.calls.clear();
    // Everything is loaded, so only the switch can keep an ad from being shown below.
    fake.interstitialLoaded = true;
    fake.rewardedLoaded = true;
    fake.appOpenLoaded = true;
    ads.stopShowingAds = true;

    engine::LogCapture log;
    ads.ShowBanner(0);
    ads.ShowMREC(PlacementName::MainMenu);
    ads.ShowInterstitial(0);
    ads.ShowAppOpenAd();
    // Requests stopped by the switch end silently: no warning, no error and no call to the
    // adapter.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(fake.calls.empty());

    bool rewarded = false;
    ads.ShowRewardedVideo(PlacementName::MainMenu, [&] { rewarded = true; });
    // Hiding and destroying must work while ads are stopped, or a banner already on the screen
    // could not be taken away.
    ads.HideBanner(0);
    ads.DestroyBanner(0);
    ads.HideMREC(0);
    ads.DestroyMREC(0);
    // Loading passes over an adapter that already has an ad, so the flag is dropped to let the
    // request through.
    fake.interstitialLoaded = false;
    ads.LoadInterstitial();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"ShowRewardedVideo callback", "HideBanner 0",
                                                    "DestroyBanner 0", "HideMREC", "DestroyMREC",
                                                    "LoadInterstitial"}));
    // The fake keeps the callback it was given; Reward stands for the player finishing the video.
    fake.Reward();
    EXPECT_TRUE(rewarded);
    fake.interstitialLoaded = true;
    EXPECT_TRUE(ads.IsInterstitialLoaded(0));
    EXPECT_TRUE(ads.IsRewardedVideoLoaded(0));
}

// ---------------------------------------------------------------- queries and placements

TEST_F(ZentariAdsTest, IsLoadedQueriesAndThePlacementNotFoundLine) {
    RegisterSecondAsLevelPlay();
    // Round robin is used, and the counter points at Chartboost, which has no adapter. The query
    // must still find AdMob at the second position: it looks at the whole sequence and then at the
    // fail-over, not only at the entry whose turn it is.
    Placement p{.name = PlacementName::Gameplay,
                .interstitialAdSequence = {Inter::Chartboost, Inter::Admob},
                .failOverInterstitialAd = Inter::LevelPlay,
                .rewardedVideoAdSequence = {Rewarded::Admob},
                .failOverRewardedAd = Rewarded::Facebook};
    ZentariAds& ads = Started({p}, AdShowMechanism::RoundRobin);
    FakeAdNetwork& admob = Fake(ads);
    SecondFakeAdNetwork& levelPlay = Second(ads);

    struct Case {
        bool admob, levelPlay, interstitial, rewarded;
    };
    const std::vector<Case> cases = {
        {false, false, false, false},
        {true, false, true, true},
        {false, true, true, false},  // the rewarded fail-over has no adapter
        {true, true, true, true},
    };
    engine::LogCapture log;
    for (const auto& c : cases) {
        admob.interstitialLoaded = admob.rewardedLoaded = c.admob;
        levelPlay.interstitialLoaded = levelPlay.rewardedLoaded = c.levelPlay;
        EXPECT_EQ(ads.IsInterstitialLoaded(0), c.interstitial) << c.admob << c.levelPlay;
        EXPECT_EQ(ads.IsInterstitialLoaded(PlacementName::Gameplay), c.interstitial);
        EXPECT_EQ(ads.IsRewardedVideoLoaded(0), c.rewarded) << c.admob << c.levelPlay;
    }
    // Asking is free of side effects: no lines for missing adapters or ads that are not loaded,
    // and the counter stays at 0, so a query does not cost a network its turn.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(ads.roundRobinInterstitialAdIndex, 0);

    EXPECT_FALSE(ads.IsRewardedVideoLoaded(PlacementName::Loading));
    EXPECT_FALSE(ads.IsInterstitialLoaded(PlacementName::Splash));
    // A query for a name that is not in the list answers false and logs one error each time.
    EXPECT_EQ(Texts(log), (std::vector<std::string>{kPlacementNotFound, kPlacementNotFound}));
    EXPECT_TRUE(log.Has(LogLevel::Error, kPlacementNotFound));

    log.Clear();
    bool rewarded = false;
    ads.ShowRewardedVideo(PlacementName::Loading, [&] { rewarded = true; });
    ads.ShowInterstitial(PlacementName::Loading);
    // A show request by an unknown name does nothing and stays silent, unlike the queries above.
    // The callback is not handed to any adapter, which the Reward below confirms.
    EXPECT_TRUE(log.Entries().empty());
    admob.Reward();
    EXPECT_FALSE(rewarded);

    // Index forms outside the array log the same line and touch nothing.
    ads.ShowBanner(1);
    ads.ShowInterstitial(-1);
    EXPECT_FALSE(ads.IsRewardedVideoLoaded(5));
    // One placement exists, so only index 0 is valid: 1 is just past the end, -1 before the start
    // and 5 far outside. Each is reported once.
    EXPECT_EQ(Texts(log), std::vector<std::string>(3, kPlacementNotFound));
}

TEST_F(ZentariAdsTest, NameFormsUseTheFirstPlacementWithThatName) {
    Placement first = AllAdmob(PlacementName::MainMenu);
    Placement second = AllAdmob(PlacementName::MainMenu);
    // The two entries share a name and differ only in the banner size, which the fake records.
    // "AdaptiveBanner" in the expected call is therefore the first entry's.
    second.bannerAdSize = BannerAdSize::LargeBanner;
    ZentariAds& ads = Started({AllAdmob(PlacementName::Splash), first, second});
    FakeAdNetwork& fake = Fake(ads);
    fake.calls.clear();
    engine::LogCapture log;
    ads.ShowBanner(PlacementName::MainMenu);
    ads.DestroyBanner(PlacementName::MainMenu);
    // The index is 1, the place in the whole list after Splash, and not 0 for the first match.
    EXPECT_EQ(Texts(log), (std::vector<std::string>{Success("Showing banner ad", kFake, 1),
                                                    Success("Destroying banner ad", kFake, 1)}));
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"ShowBanner 1 AdaptiveBanner Bottom collapsible",
                                        "DestroyBanner 1"}));
}

// ---------------------------------------------------------------- banners and MRECs

TEST_F(ZentariAdsTest, BannersAndMrecsWithTheirLinesAndFailures) {
    // Neither network has an adapter in this test, so each request for this placement must end in
    // a not-found line that carries index 1.
    Placement other{.name = PlacementName::Loading,
                    .bannerAd = BannerAdNetwork::Applovin,
                    .mrecAd = MRECAdNetwork::LevelPlay};
    ZentariAds& ads = Started({AllAdmob(PlacementName::MainMenu), other});
    FakeAdNetwork& fake = Fake(ads);
    fake.calls.clear();

    engine::LogCapture log;
    ads.ShowMREC(0);
    ads.HideMREC(0);
    ads.HideBanner(0);
    ads.ShowBanner(1);
    ads.DestroyMREC(1);
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{
                  Success("Showing MREC ad", kFake, 0), Success("Hiding MREC ad", kFake, 0),
                  Success("Hiding banner ad", kFake, 0), NotFound("banner", "Applovin", 1),
                  NotFound("MREC", "LevelPlay", 1)}));
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"ShowMREC TopRight", "HideMREC", "HideBanner 0"}));

    // What the adapter throws is logged and the caller goes on.
    fake.throwOnShow = true;
    // Covers destroying as well as hiding: the DestroyMREC call below is expected to throw.
    fake.throwOnHide = true;
    log.Clear();
    ads.ShowBanner(0);
    ads.DestroyMREC(0);
    const std::string error = "<color=red><b>ERROR:</b></color> Exception Occured during ";
    // The success line is logged before the adapter is called, so it stands in front of the error
    // even though the call failed. It tells which adapter was chosen and is no proof that an ad
    // appeared.
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{
                  Success("Showing banner ad", kFake, 0),
                  error + "showing banner ad network " + kFake + ". Exeption: adapter failed",
                  Success("Destroying MREC ad", kFake, 0),
                  error + "destroying MREC ad network " + kFake + ". Exeption: adapter failed"}));
}

// ---------------------------------------------------------------- rewarded, loading, app-open

TEST_F(ZentariAdsTest, RewardedCallbacksEventsAndFailures) {
    RegisterSecondAsLevelPlay();
    Placement p{.name = PlacementName::Gameplay,
                .interstitialAdSequence = {Inter::Admob},
                .rewardedVideoAdSequence = {Rewarded::Admob},
                .failOverRewardedAd = Rewarded::LevelPlay};
    ZentariAds& ads = Started({p});
    FakeAdNetwork& admob = Fake(ads);
    SecondFakeAdNetwork& levelPlay = Second(ads);
    admob.calls.clear();
    admob.rewardedLoaded = true;
    // Three separate signals: the event raised when a video is shown, the callback passed with the
    // request, and the listeners for a completed video.
    int shown = 0, own = 0, listened = 0;
    ZentariAds::OnRewardedAdShown.Add([&] { ++shown; });

    ads.ShowRewardedVideo(0, [&] { ++own; });
    admob.Reward();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(shown, 1);

    // Without a callback and without listeners the adapter gets none; with listeners it gets
    // those registered at that moment.
    ads.ShowRewardedVideo(0);
    // Added after the second request, so that one went out without a callback. For the third, the
    // listener alone is reason enough to give the adapter one.
    ZentariAds::OnRewardedVideoComplete.Add([&] { ++listened; });
    ads.ShowRewardedVideo(0);
    admob.Reward();
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(admob.calls, (std::vector<std::string>{"ShowRewardedVideo callback",
                                                     "ShowRewardedVideo no-callback",
                                                     "ShowRewardedVideo callback"}));

    // The fail-over path reaches the listeners too.
    admob.rewardedLoaded = false;
    levelPlay.rewardedLoaded = true;
    ads.ShowRewardedVideo(0);
    levelPlay.Reward();
    EXPECT_EQ(listened, 2);
    // One for each of the four requests so far, including the second, for which Reward was never
    // called. This event follows the showing, not the reward.
    EXPECT_EQ(shown, 4);

    levelPlay.throwOnShow = true;
    engine::LogCapture log;
    ads.ShowRewardedVideo(0, [&] { ++own; });
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{
                  NotLoaded("rewarded video", kFake, 0),
                  Success("Showing failover rewarded video ad", kSecond, 0),
                  "<color=red><b>ERROR:</b></color> Exception Occured during showing rewarded ad "
                  "network " +
                      kSecond + ". Exeption: adapter failed"}));
    // The fifth request threw, so it raises no event and its callback is not run; both counts stay
    // where they were.
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(own, 1);
}

TEST_F(ZentariAdsTest, AfterInitialisationEachAdapterServingRewardedVideosLoadsOne) {
    RegisterSecondAsLevelPlay();
    struct Case {
        const char* what;
        Placement placement;
        bool admobLoads;
        bool levelPlayLoads;
    };
    // Each placement mentions both networks somewhere, so both adapters exist in every case. What
    // differs is whether a network appears in a rewarded field, and only those may be asked to
    // load a rewarded video.
    const Case cases[] = {
        {"AdMob in the rewarded sequence",
         Placement{.name = PlacementName::Gameplay,
                   .bannerAd = BannerAdNetwork::LevelPlay,
                   .rewardedVideoAdSequence = {Rewarded::Admob}},
         true, false},
        {"LevelPlay as the rewarded fail-over",
         Placement{.name = PlacementName::Gameplay,
                   .interstitialAdSequence = {Inter::Admob},
                   .failOverRewardedAd = Rewarded::LevelPlay},
         false, true},
        {"no rewarded network",
         Placement{.name = PlacementName::Gameplay,
                   .bannerAd = BannerAdNetwork::LevelPlay,
                   .interstitialAdSequence = {Inter::Admob}},
         false, false},
    };
    auto loads = [](const FakeAdNetwork& adapter) {
        return std::count(adapter.calls.begin(), adapter.calls.end(), "LoadRewardedVideo");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        ZentariAds& ads = Started({c.placement});
        ASSERT_EQ(ads.AdNetworks().size(), 2u);
        // Two adapters initialise half a second apart; the loads follow the last one's wait.
        Frames().RunSeconds(0.9);
        // The first Init comes in the first frame and the second about 0.5 s later. After one more
        // wait of 0.5 s the loads follow at about 1.0 s. At 0.9 s there must be none yet, and 0.2
        // s later each expected one must have been made exactly once.
        EXPECT_EQ(loads(Fake(ads)) + loads(Second(ads)), 0);
        Frames().RunSeconds(0.2);
        EXPECT_EQ(loads(Fake(ads)), c.admobLoads ? 1 : 0);
        EXPECT_EQ(loads(Second(ads)), c.levelPlayLoads ? 1 : 0);
        EXPECT_EQ(log.Has(LogLevel::Info, "Loading Rewarded Network: ZentariStudio.FakeAdNetwork"),
                  c.admobLoads);
        Destroy(&ads.GetGameObject());
        Run(1);
    }
}

TEST_F(ZentariAdsTest, ShowRequestsTellWhetherAnAdWasShown) {
    ZentariAds& ads = Started({AllAdmob(PlacementName::Gameplay)});
    FakeAdNetwork& fake = Fake(ads);
    struct Case {
        const char* what;
        bool loaded;
        bool throws;
        bool stopped;
        PlacementName placement;
        bool interstitialShown;
        bool rewardedShown;
    };
    const Case cases[] = {
        {"loaded", true, false, false, PlacementName::Gameplay, true, true},
        {"nothing loaded", false, false, false, PlacementName::Gameplay, false, false},
        {"the adapter throws", true, true, false, PlacementName::Gameplay, false, false},
        // The stop switch leaves rewarded videos alone.
        {"ads stopped", true, false, true, PlacementName::Gameplay, false, true},
        {"no such placement", true, false, false, PlacementName::Loading, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One controller serves all the cases, so each sets all three states anew and inherits
        // nothing from the one before.
        fake.interstitialLoaded = fake.rewardedLoaded = c.loaded;
        fake.throwOnShow = c.throws;
        ads.stopShowingAds = c.stopped;
        // The result tells whether an ad was really shown. With a throwing adapter it is false,
        // although a success line has been logged by then.
        EXPECT_EQ(ads.ShowInterstitial(c.placement), c.interstitialShown);
        EXPECT_EQ(ads.ShowRewardedVideo(c.placement, [] {}), c.rewardedShown);
        // Index 0 is the Gameplay placement, so the index form can be compared only where the name
        // leads to it as well.
        if (c.placement == PlacementName::Gameplay) {
            EXPECT_EQ(ads.ShowInterstitial(0), c.interstitialShown);
            EXPECT_EQ(ads.ShowRewardedVideo(0), c.rewardedShown);
        }
    }
}

TEST_F(ZentariAdsTest, LoadingAsksOnlyAdaptersWithoutALoadedAdAndSurvivesFailures) {
    RegisterSecondAsLevelPlay();
    // No rewarded network is named here, yet LoadRewardedVideo below asks both adapters. A direct
    // load request goes through all adapters that exist, in the order in which they were created,
    // unlike the automatic load after initialisation.
    Placement p{.name = PlacementName::Gameplay,
                .interstitialAdSequence = {Inter::LevelPlay, Inter::Admob}};
    ZentariAds& ads = Started({p});
    SecondFakeAdNetwork& levelPlay = Second(ads);
    FakeAdNetwork& admob = Fake(ads);
    levelPlay.calls.clear();
    admob.calls.clear();

    engine::LogCapture log;
    levelPlay.interstitialLoaded = true;
    // LevelPlay already has an interstitial and is passed over without a line; only AdMob is
    // asked.
    ads.LoadInterstitial();
    EXPECT_EQ(Texts(log), std::vector<std::string>{
                              "Loading Interstitial Network: ZentariStudio.FakeAdNetwork"});
    EXPECT_EQ(admob.calls, std::vector<std::string>{"LoadInterstitial"});
    EXPECT_TRUE(levelPlay.calls.empty());

    log.Clear();
    levelPlay.throwOnLoad = true;
    ads.LoadRewardedVideo();
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{
                  "Loading Rewarded Network: ZentariStudio.SecondFakeAdNetwork",
                  "<color=red><b>ERROR:</b></color> Exception Occured during loading rewarded ad "
                  "network " +
                      kSecond + ". Exeption: adapter failed",
                  "Loading Rewarded Network: ZentariStudio.FakeAdNetwork"}));
    // AdMob comes after the adapter that throws and must still be asked.
    EXPECT_EQ(admob.calls, (std::vector<std::string>{"LoadInterstitial", "LoadRewardedVideo"}));
}

TEST_F(ZentariAdsTest, AppOpenAds) {
    ZentariAds& ads = Started({AllAdmob(PlacementName::Splash)});
    FakeAdNetwork& fake = Fake(ads);
    fake.calls.clear();
    engine::LogCapture log;
    ads.ShowAppOpenAd();  // appOpenAd is None
    ads.appOpenAd = AppOpenAdNetwork::Admob;
    ads.ShowAppOpenAd();
    fake.appOpenLoaded = true;
    ads.ShowAppOpenAd();
    // App-open ads belong to no placement, so these lines carry no scene index. The three requests
    // meet no network, a network without a loaded ad and a loaded one. Only the last may reach the
    // adapter.
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{
                  "<color=red><b>ERROR:</b></color> Couldn't find app-open ad network "
                  "<color=blue>None</color>",
                  "<color=yellow><b>WARNING:</b></color> Couldn't load app-open ad network " +
                      kFake + ". Trying for another network",
                  "<color=green><b>SUCCESS:</b></color> Showing app-open ad " + kFake}));
    EXPECT_EQ(fake.calls, std::vector<std::string>{"ShowAppOpenAd"});
}

}  // namespace
}  // namespace game::ZentariStudio

// Tests for reading the fetched configuration document into the controller's configuration and
// for the pushed document: the ad switch table, enumeration texts, placement defaults, ids per
// network, empty and wrong-typed fields, replies that are not JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/ads/AdConfiguration.h"
#include "game/ads/ServerCommunicator.h"

namespace game::ZentariStudio {
namespace {

using Json = nlohmann::json;

// A scene-authored configuration with a value in every field, so a test sees what a document
// changed and what it kept.
AdConfiguration Authored() {
    AdConfiguration config;
    config.appName = "School Day";
    config.bundleIdentifier = "com.zentaristudio.schoolday";
    config.appleId = "123456789";
    config.platform = Platform::Apple;
    config.adShowMechanism = AdShowMechanism::RoundRobin;
    config.stopShowingAds = false;
    config.useTestAds = false;
    config.appOpenAd = AppOpenAdNetwork::None;
    Placement menu;
    menu.name = PlacementName::MainMenu;
    menu.bannerAd = BannerAdNetwork::Admob;
    menu.bannerAdSize = BannerAdSize::AdaptiveBanner;
    menu.bannerAdPosition = AdPosition::BottomLeft;
    menu.allowBannerCollabsible = true;
    menu.interstitialAdSequence = {InterstitialAdNetwork::Admob, InterstitialAdNetwork::Chartboost};
    menu.failOverInterstitialAd = InterstitialAdNetwork::Admob;
    menu.rewardedVideoAdSequence = {RewardedVideoAdNetwork::Applovin};
    menu.failOverRewardedAd = RewardedVideoAdNetwork::Admob;
    menu.mrecAd = MRECAdNetwork::Admob;
    menu.mrecAdPosition = AdPosition::Top;
    config.placements = {menu};
    config.settings = {true, true, 4, 2.5f};
    // Chartboost and LevelPlay ids stay at their defaults here, so a text found in one of them
    // after a load was written by the document.
    config.adIds.admobAppId = "scene-app";
    config.adIds.admobBannerId = "scene-banner";
    config.adIds.admobInterstitialId = "scene-inter";
    config.adIds.admobRewardedVideoId = "scene-rewarded";
    config.adIds.admobMrecId = "scene-mrec";
    config.adIds.admobAppOpenId = "scene-open";
    config.adIds.applovinSdkKey = "scene-applovin";
    config.adIds.facebookMrecId = "scene-fb-mrec";
    return config;
}

// Dumps the Json to text and sends it through ApplyServerDocument, so parsing is part of what
// these tests cover. The configuration is taken by value: the caller's copy stays as it was, and a
// call without one starts from a fresh Authored(). It expects success, so a text that is refused
// has to call ApplyServerDocument directly. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
AdConfiguration Applied(const Json& document, std::string_view version = "1.0",
                        AdConfiguration config = Authored()) {
    EXPECT_TRUE(ApplyServerDocument(config, document.dump(), version));
    return config;
}

TEST(AdSwitchTest, HideAdsAppliesToTheServedVersionAndOthersGetTheOpposite) {
    struct Case {
        // Both document values are Json, not int or string, because the table mixes numbers,
        // decimals and texts for the same field.
        Json hideAds;
        Json serving;
        bool scene;  // stopShowingAds before the load
        bool stop;
    };
    // Two answers are possible: the hide flag itself when the served version matches, and its
    // opposite when it does not. With 1.0 running, hide 1 for "2.0" gives false, as ads are hidden
    // in 2.0 and so shown here, and hide 0 for "2.0" gives true. A served version of 0 or less
    // matches whatever is running.
    const Case cases[] = {
        {1, "0", false, true},                              // every version
        {1, 0, false, true},       {1, "-1", false, true},  // 0 or less: every version
        {1, "1.0", false, true},                            // the running version
        {1, "2.0", true, false},                            // another version
        {0, "2.0", false, true},   {0, "1.0", true, false},
        {0, "0", true, false},     {"1", "1.0", false, true},  // integer as text
        {"0", 0, true, false},     {7, "1.0", false, true},    // any non-zero integer hides
        {1, "1.00", false, false},  // the same decimal written otherwise is another version's text
        {1, 1.5, false, false},     // number 1.5 reads as the text "1.5"
    };
    for (const Case& c : cases) {
        const Json document = {{"hide_ads", c.hideAds}, {"serving_affected_version", c.serving}};
        SCOPED_TRACE(document.dump());
        AdConfiguration config = Authored();
        // In all rows but the last two the starting value is the opposite of the expected one, so
        // a load that left the switch alone would fail there.
        config.stopShowingAds = c.scene;
        config = Applied(document, "1.0", config);
        EXPECT_EQ(config.stopShowingAds, c.stop);
    }
    // Called directly with the flag, the served version as a decimal, the same version as text,
    // and the running version. The texts must be equal as a whole: "1.5" is the beginning of
    // "1.5.1" but counts as a different version.
    EXPECT_TRUE(StopShowingAdsFor(1, 1.5, "1.5", "1.5"));
    EXPECT_FALSE(StopShowingAdsFor(1, 1.5, "1.5", "1.5.1"));
}

TEST(AdSwitchTest, AnUnreadablePairKeepsTheSceneValue) {
    // Both members have to be readable before the switch is touched. A good "hide_ads" without a
    // usable version is as worthless as a good version beside a flag that is no integer.
    const Json documents[] = {
        {{"hide_ads", 1}},  // no version
        {{"hide_ads", 1}, {"serving_affected_version", nullptr}},
        {{"hide_ads", 1}, {"serving_affected_version", "1.5.1"}},  // not a decimal
        {{"hide_ads", 1}, {"serving_affected_version", true}},
        {{"hide_ads", 1.5}, {"serving_affected_version", "0"}},  // not an integer
        {{"hide_ads", "yes"}, {"serving_affected_version", "0"}},
        {{"hide_ads", Json::array()}, {"serving_affected_version", "0"}},
    };
    for (const Json& document : documents) {
        SCOPED_TRACE(document.dump());
        // Running both starting values shows that the switch is kept, since a load that wrote a
        // fixed true or false would fail in one of the two passes.
        for (bool scene : {false, true}) {
            AdConfiguration config = Authored();
            config.stopShowingAds = scene;
            // The capture is made anew in each pass, so the count below belongs to a single load:
            // one warning for the pair, not one per member.
            LogCapture log;
            EXPECT_EQ(Applied(document, "1.0", config).stopShowingAds, scene);
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        }
    }
    // Absent and null "hide_ads" leave the switch alone without a word.
    LogCapture log;
    // The version "0" would match any running version, so only the null flag stops the switch from
    // being set. Comparing whole configurations also shows that no other field moved.
    EXPECT_TRUE(Applied({{"hide_ads", nullptr}, {"serving_affected_version", "0"}}) == Authored());
    EXPECT_TRUE(log.Entries().empty());
}

TEST(AdConfigurationTest, TopLevelEnumerationsAcceptNamesInAnyCaseAndNumbers) {
    struct Case {
        Json value;
        AdShowMechanism mechanism;
    };
    // A text or number in text that names no mechanism gives Priority, the table's default, and
    // not the mechanism the scene had. "5" is read as a number first and then fails because no
    // mechanism has that number.
    const Case cases[] = {
        {"RoundRobin", AdShowMechanism::RoundRobin},
        {"roundrobin", AdShowMechanism::RoundRobin},
        {"ROUNDROBIN", AdShowMechanism::RoundRobin},
        {"1", AdShowMechanism::RoundRobin},
        {1, AdShowMechanism::RoundRobin},
        {"Priority", AdShowMechanism::Priority},
        {"Sideways", AdShowMechanism::Priority},
        {"5", AdShowMechanism::Priority},
        {"", AdShowMechanism::Priority},
    };
    for (const Case& c : cases) {
        AdConfiguration config = Authored();
        // Starts from the mechanism that is not expected, so the result has to come from the
        // document, also in the rows where an unknown text falls back to Priority.
        config.adShowMechanism = c.mechanism == AdShowMechanism::Priority
                                     ? AdShowMechanism::RoundRobin
                                     : AdShowMechanism::Priority;
        EXPECT_EQ(Applied({{"ad_show_mechanism", c.value}}, "1.0", config).adShowMechanism,
                  c.mechanism)
            << c.value.dump();
    }
    // The authored value is None. "ADMOB" therefore shows a change, and so does "Unity": a text
    // that names no app-open network gives Admob instead of keeping the scene's None.
    EXPECT_EQ(Applied({{"app_open_ad", "ADMOB"}}).appOpenAd, AppOpenAdNetwork::Admob);
    EXPECT_EQ(Applied({{"app_open_ad", "none"}}).appOpenAd, AppOpenAdNetwork::None);
    EXPECT_EQ(Applied({{"app_open_ad", "Unity"}}).appOpenAd, AppOpenAdNetwork::Admob);

    AdConfiguration config = Authored();
    // Authored() has this flag on, so it is turned off before testing that 2, like any other
    // non-zero integer, turns it on. The "0" case below needs no such step, since it starts from
    // true.
    config.settings.showAppOpenAdAfterEveryInterstitial = false;
    EXPECT_TRUE(Applied({{"app_open_after_inter_status", 2}}, "1.0", config)
                    .settings.showAppOpenAdAfterEveryInterstitial);
    EXPECT_FALSE(Applied({{"app_open_after_inter_status", "0"}})
                     .settings.showAppOpenAdAfterEveryInterstitial);
}

TEST(AdConfigurationTest, ScenesReplaceThePlacementsWithTableDefaults) {
    // Three elements for three situations: nothing given, fields that mostly read well, and fields
    // whose texts or types are unusable. In the second, "5" is an enumeration number written as
    // text and names BottomRight.
    const Json scenes = Json::array({
        Json::object(),  // no "name": a MainMenu placement with every default
        {{"name", "gameplay"},
         {"banner_ad", "Applovin"},
         {"banner_ad_size", "LargeBanner"},
         {"banner_ad_position", "5"},
         {"interstitial_sequence", {"Chartboost", "Unknown", 1, true}},
         {"failover_interstitial", "None"},
         {"rewarded_sequence", {"levelplay"}},
         {"failover_rewarded", "Facebook"},
         {"mrec_ad", "Admob"},
         {"mrec_ad_position", "TopRight"}},
        {{"name", "Nowhere"},
         {"banner_ad", "Chartboost"},
         {"mrec_ad_position", "Middle"},
         {"interstitial_sequence", "Admob"}},  // texts that name nothing, a sequence not an array
    });
    const AdConfiguration config = Applied({{"scenes", scenes}});
    // One placement comes out per array element, and the single authored one is gone. The lines
    // below index up to 2, so a different size has to end the test here.
    ASSERT_EQ(config.placements.size(), 3u);

    // These are the table's defaults and not the authored menu's values: that menu has an adaptive
    // banner at BottomLeft with allowBannerCollabsible on, and none of it carries over. Both
    // sequences stay empty.
    Placement defaults;
    defaults.name = PlacementName::MainMenu;
    defaults.bannerAd = BannerAdNetwork::Admob;
    defaults.bannerAdSize = BannerAdSize::StandardBanner;
    defaults.bannerAdPosition = AdPosition::Top;
    defaults.allowBannerCollabsible = false;
    defaults.failOverInterstitialAd = InterstitialAdNetwork::Admob;
    defaults.failOverRewardedAd = RewardedVideoAdNetwork::Admob;
    defaults.mrecAd = MRECAdNetwork::None;
    defaults.mrecAdPosition = AdPosition::Bottom;
    EXPECT_EQ(config.placements[0], defaults);
    // Unknown texts give the same result as absent fields: "Nowhere" becomes MainMenu,
    // "Chartboost" as a banner becomes Admob and "Middle" becomes Bottom. The sequence given as
    // the text "Admob" is not taken as a list of one; it stays empty.
    EXPECT_EQ(config.placements[2], defaults);

    Placement gameplay;
    gameplay.name = PlacementName::Gameplay;
    gameplay.bannerAd = BannerAdNetwork::Applovin;
    gameplay.bannerAdSize = BannerAdSize::LargeBanner;
    gameplay.bannerAdPosition = AdPosition::BottomRight;
    // A sequence keeps its length. "Chartboost" is read by name, while "Unknown", 1 and true each
    // end up as Admob instead of being dropped, so four elements in the document make four turns
    // in the sequence.
    gameplay.interstitialAdSequence = {InterstitialAdNetwork::Chartboost,
                                       InterstitialAdNetwork::Admob, InterstitialAdNetwork::Admob,
                                       InterstitialAdNetwork::Admob};
    // "None" is a name of its own, so it switches the fail-over off. An absent or unknown text
    // would have given Admob.
    gameplay.failOverInterstitialAd = InterstitialAdNetwork::None;
    gameplay.rewardedVideoAdSequence = {RewardedVideoAdNetwork::LevelPlay};
    gameplay.failOverRewardedAd = RewardedVideoAdNetwork::Facebook;
    gameplay.mrecAd = MRECAdNetwork::Admob;
    gameplay.mrecAdPosition = AdPosition::TopRight;
    EXPECT_EQ(config.placements[1], gameplay);
}

TEST(AdConfigurationTest, PresentEmptyScenesClearThePlacements) {
    // An array that is present replaces the placements even when it holds nothing, whereas null
    // counts as absent and keeps the authored one.
    EXPECT_TRUE(Applied({{"scenes", Json::array()}}).placements.empty());
    EXPECT_EQ(Applied({{"scenes", nullptr}}).placements, Authored().placements);
}

TEST(AdConfigurationTest, IdsReplaceEveryFieldOfEachPresentNetwork) {
    const AdConfiguration config =
        Applied({{"ids",
                  {{"Admob", {{"app_id", "server-app"}}},
                   {"Chartboost", {{"app_id", "cb-app"}, {"app_signature", "cb-sig"}}},
                   {"Facebook", {{"app_id", "fb-app"}, {"ad_unit_rewarded", "fb-rv"}}}}}});
    // Starting from the authored ids puts the networks the document does not mention into the
    // comparison too, so a value written to the wrong network would show.
    AdIds expected = Authored().adIds;
    expected.admobAppId = "server-app";
    // A present member without its ad-unit keys empties them.
    expected.admobBannerId.clear();
    expected.admobInterstitialId.clear();
    expected.admobRewardedVideoId.clear();
    expected.admobMrecId.clear();
    expected.admobAppOpenId.clear();
    // Chartboost had no ids in the scene, so both texts can only come from the document. Its two
    // keys are "app_id" and "app_signature", with no ad-unit keys among them.
    expected.chartboostAppId = "cb-app";
    expected.chartboostAppSignature = "cb-sig";
    expected.facebookAppId = "fb-app";
    expected.facebookRewardedVideoId = "fb-rv";
    // Absent networks ("Applovin") keep theirs; the Facebook MREC id is never read.
    EXPECT_EQ(config.adIds, expected);

    // Each ad unit gets a different text, so two swapped formats would be caught. LevelPlay's
    // "app_id" lands in levelPlayAppKey, and Applovin is read from "sdk_key" instead of "app_id".
    const AdConfiguration levelPlay = Applied({{"ids",
                                                {{"LevelPlay",
                                                  {{"app_id", "lp"},
                                                   {"ad_unit_banner", "lpb"},
                                                   {"ad_unit_interstitial", "lpi"},
                                                   {"ad_unit_rewarded", "lpr"},
                                                   {"ad_unit_mrec", "lpm"}}},
                                                 {"Applovin", {{"sdk_key", "key"}}}}}});
    EXPECT_EQ(levelPlay.adIds.levelPlayAppKey, "lp");
    EXPECT_EQ(levelPlay.adIds.levelPlayBannerId, "lpb");
    EXPECT_EQ(levelPlay.adIds.levelPlayInterstitialId, "lpi");
    EXPECT_EQ(levelPlay.adIds.levelPlayRewardedVideoId, "lpr");
    EXPECT_EQ(levelPlay.adIds.levelPlayMrecId, "lpm");
    EXPECT_EQ(levelPlay.adIds.applovinSdkKey, "key");
    // "Admob" is absent from this document, so its banner id survives; the first document named it
    // and emptied the same field.
    EXPECT_EQ(levelPlay.adIds.admobBannerId, "scene-banner");
}

TEST(AdConfigurationTest, WrongTypedFieldsKeepTheSceneValuesAndTheRestStillLoads) {
    // A wrong type differs from an unknown text: the text gives the table's default, while a
    // boolean or an object here keeps the scene's value. The number 12345 is not turned into a
    // text for the key either. The good fields stand among the bad ones to show that reading goes
    // on after each warning.
    const Json document = {
        {"ad_show_mechanism", true},
        {"app_open_ad", Json::object()},
        {"app_open_after_inter_status", "often"},
        {"scenes", "all of them"},
        {"ids",
         {{"Admob", "not an object"},
          {"Applovin", {{"sdk_key", 12345}}},
          {"Chartboost", {{"app_id", "cb-app"}}}}},
        {"hide_ads", 1},
        {"serving_affected_version", "0"},
    };
    LogCapture log;
    const AdConfiguration config = Applied(document);

    // Two changes are expected and nothing else: the switch, because version "0" matches any, and
    // the Chartboost id, which loads although its neighbours in "ids" are unusable.
    AdConfiguration expected = Authored();
    expected.stopShowingAds = true;
    expected.adIds.chartboostAppId = "cb-app";
    EXPECT_EQ(config, expected);
    // Nested fields are named by their dotted path, so a warning about "sdk_key" also tells which
    // network it belongs to.
    for (const char* key :
         {"\"ad_show_mechanism\"", "\"app_open_ad\"", "\"app_open_after_inter_status\"",
          "\"scenes\"", "\"ids.Admob\"", "\"ids.Applovin.sdk_key\""})
        EXPECT_TRUE(log.HasFragment(LogLevel::Warning, key)) << key;
}

TEST(AdConfigurationTest, ReplyThatIsNotAJsonObjectChangesNothing) {
    // Three of these fail to parse: the HTML page, the array cut off in the middle and the empty
    // text. The other two are valid JSON but not objects, which has to be refused in the same way.
    for (const char* text :
         {"<html>502 Bad Gateway</html>", "[1, 2]", "\"text\"", "{\"scenes\": [", ""}) {
        SCOPED_TRACE(text);
        AdConfiguration config = Authored();
        LogCapture log;
        EXPECT_FALSE(ApplyServerDocument(config, text, "1.0"));
        // The whole configuration is compared, because a refused reply must not leave some fields
        // changed and others not.
        EXPECT_EQ(config, Authored());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

// Found by fuzz/AdReplyFuzzer.cpp: a placement nested 200,000 objects deep (a reply just under
// the 1 MiB the exchange takes) was copied recursively and overflowed the stack. It is read
// where it lies, as a placement with the table's defaults.
TEST(AdConfigurationTest, APlacementNestedDeepInsideIsReadWithoutCopyingIt) {
    constexpr size_t kDepth = 200000;
    std::string text = "{\"scenes\": [";
    // Every level adds four characters here and one closing brace later. A depth of 2 would give
    // {"":{"":1}}. The empty key names no placement field, so each field falls back to its
    // default.
    for (size_t i = 0; i < kDepth; ++i) text += "{\"\":";
    text += "1";
    text.append(kDepth, '}');
    text += "]}";
    // The text has 12 + 4 * 200000 + 1 + 200000 + 2 = 1,000,015 characters. If the limit dropped
    // below that, such a reply could no longer arrive and the depth would have to be chosen again.
    ASSERT_LE(text.size(), ServerCommunicator::MAX_REPLY_BYTES);

    AdConfiguration config = Authored();
    ASSERT_TRUE(ApplyServerDocument(config, text, "1.0"));
    ASSERT_EQ(config.placements.size(), 1u);
    EXPECT_EQ(config.placements[0].name, PlacementName::MainMenu);
    EXPECT_TRUE(config.placements[0].interstitialAdSequence.empty());
}

TEST(AppDataJsonTest, WritesEveryMemberInOrderWithEnumerationNames) {
    const std::string text = GenerateAppDataJson(Authored());
    // ordered_json keeps the members in the order they were written. The plain json type sorts its
    // keys, which would hide a wrong order from the checks below.
    const auto document = nlohmann::ordered_json::parse(text);

    std::vector<std::string> keys;
    for (const auto& item : document.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"appName", "bundleIdentifier", "appleId", "platform",
                                              "adShowMechanism", "stopShowingAds", "useTestAds",
                                              "appOpenAd", "placements", "settings", "adIds"}));
    EXPECT_EQ(document["platform"], "Apple");
    EXPECT_EQ(document["adShowMechanism"], "RoundRobin");
    EXPECT_EQ(document["appOpenAd"], "None");
    EXPECT_EQ(document["useTestAds"], false);

    const auto& placement = document["placements"][0];
    std::vector<std::string> placementKeys;
    for (const auto& item : placement.items()) placementKeys.push_back(item.key());
    EXPECT_EQ(placementKeys,
              (std::vector<std::string>{"name", "bannerAd", "bannerAdSize", "bannerAdPosition",
                                        "allowBannerCollabsible", "interstitialAdSequence",
                                        "failOverInterstitialAd", "rewardedVideoAdSequence",
                                        "failOverRewardedAd", "mrecAd", "mrecAdPosition"}));
    // Sequences are written as names in their own order, and dump() without an argument puts no
    // spaces between elements, so the text can be compared exactly.
    EXPECT_EQ(placement["interstitialAdSequence"].dump(), R"(["Admob","Chartboost"])");
    EXPECT_EQ(placement["rewardedVideoAdSequence"].dump(), R"(["Applovin"])");
    EXPECT_EQ(placement["bannerAdPosition"], "BottomLeft");
    EXPECT_EQ(placement["allowBannerCollabsible"], true);

    // One text checks the order, the names and the types of all four settings. 2.5 has an exact
    // binary form, so the float prints without extra digits.
    EXPECT_EQ(document["settings"].dump(),
              R"({"showAppOpenAdAfterEveryInterstitial":true,"retryAfterFailingToLoadAd":true,)"
              R"("maxRetryCount":4,"retryInterval":2.5})");
    // The count covers ids that are empty in Authored() as well: they are written as members and
    // not left out.
    EXPECT_EQ(document["adIds"].size(), 19u);
    EXPECT_EQ(document["adIds"]["facebookMrecId"], "scene-fb-mrec");
    // Two spaces per level.
    EXPECT_EQ(text.substr(0, 20), "{\n  \"appName\": \"Scho");
    // A placement lies two levels down, in the array inside the document, so its brace stands at
    // four spaces and its members at six.
    EXPECT_NE(text.find("\n    {\n      \"name\": \"MainMenu\""), std::string::npos) << text;
}

}  // namespace
}  // namespace game::ZentariStudio

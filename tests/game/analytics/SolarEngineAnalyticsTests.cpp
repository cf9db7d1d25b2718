// Tests for SolarEngineAnalytics: the ad-type code table (exact comparison, unknown formats 0),
// the first instance kept across a later scene's copy (and replaced only once it is gone),
// initialisation at start or on request, the missing-key error, the init-result log lines, and the
// impression and click reports as the SDK records them (the placement id not sent) with their log
// lines, before and after initialisation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "game/analytics/SolarEngineAnalytics.h"
#include "sdk/solarengine/SolarEngine.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using engine::LogLevel;
using sdk::solarengine::SolarEngine;

// The start-up test searches the log for this exact text, so it has to be something no ordinary
// log line would contain.
constexpr const char* kKey = "5e1a2b3c4d5e6f708192a3b4c5d6e7f8";

// Gives a test its own data folder and a freshly reset SDK, so Lines() reads back just what that
// test caused to be recorded.
class SolarEngineAnalyticsTest : public testsupport::EngineTest {
protected:
    // Set up in the constructor, so the folder is in place before SetUp runs. The process id and
    // the test name in the path keep test processes running side by side out of each other's
    // files.
    SolarEngineAnalyticsTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("solar-analytics-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended early may have left a folder of the same
        // name. Old lines in it would spoil the counts.
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        // The SDK is reached through static calls and does not belong to the scene. Without the
        // reset a test could start already initialised by the one before it.
        SolarEngine::ResetForTests();
    }
    // The order matters: the base teardown runs while the SDK state and the folder override still
    // stand, then the SDK is reset, and the folder is deleted last, once the override no longer
    // points at it.
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        SolarEngine::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // The fields are set after AddComponent returns. That is early enough, since the key and the
    // flag are first used in the next frame, so call Run before expecting initialisation.
    // Instance, by contrast, is claimed as soon as the component is added.
    static SolarEngineAnalytics* Add(std::string key, bool autoInitialize = true) {
        auto* analytics = GameObject::Create("SolarEngine")->AddComponent<SolarEngineAnalytics>();
        analytics->solarAppKey = std::move(key);
        analytics->autoInitializeOnStart = autoInitialize;
        return analytics;
    }
    // The SDK's file holds one JSON object per line. A file that was not written gives an empty
    // list, which the refused reports rely on; a malformed line makes parse throw and so fails the
    // test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder_ / SolarEngine::kFileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::filesystem::path folder_;
};

TEST(SolarEngineAdTypeCodes, ExactFormatStrings) {
    // The zeros include near misses: another case ("banner"), a trailing space ("MREC ") and a
    // longer name that begins with a known one ("REWARDED_INTER"). A comparison that ignored case,
    // trimmed or matched prefixes would fail here.
    const std::vector<std::pair<std::string, int>> cases = {
        {"BANNER", 5},         {"INTER", 3}, {"REWARDED", 1}, {"APPOPEN", 2},
        {"MREC", 10},          {"", 0},      {"LEADER", 0},   {"banner", 0},
        {"REWARDED_INTER", 0}, {"MREC ", 0}, {"NATIVE", 0},   {"Rewarded", 0},
    };
    for (const auto& [format, code] : cases)
        EXPECT_EQ(SolarEngineAnalytics::AdTypeCode(format), code) << "format: '" << format << "'";
}

TEST_F(SolarEngineAnalyticsTest, ACopyInALaterSceneDoesNotReplaceInstance) {
    EXPECT_EQ(SolarEngineAnalytics::Instance(), nullptr);
    SceneManager::AddToBuildList("Boot", [] {
        DontDestroyOnLoad(&Add(kKey)->GetGameObject());  // as on the ad manager's object
    });
    // Debug mode is on by default. Turning it off marks this copy, so the last check can tell
    // which of the two Instance returns.
    SceneManager::AddToBuildList("Menu", [] { Add(kKey)->isDebugMode = false; });
    SceneManager::LoadScene("Boot");
    Run(2);
    SolarEngineAnalytics* first = SolarEngineAnalytics::Instance();
    ASSERT_NE(first, nullptr);

    SceneManager::LoadScene("Menu");
    Run(2);
    // The later copy is not destroyed. Both components live on, and Instance simply keeps pointing
    // at the first.
    ASSERT_EQ(FindObjectsOfType<SolarEngineAnalytics>().size(), 2u);
    EXPECT_EQ(SolarEngineAnalytics::Instance(), first);
    EXPECT_TRUE(SolarEngineAnalytics::Instance()->isDebugMode);
}

TEST_F(SolarEngineAnalyticsTest, TheNextCopyTakesOverOnceTheInstanceIsGone) {
    SolarEngineAnalytics* first = Add(kKey);
    SolarEngineAnalytics* second = Add(kKey);
    EXPECT_EQ(SolarEngineAnalytics::Instance(), first);
    // The second copy is still alive at this point, yet Instance becomes null: the place is
    // claimed when a component is added, not handed on to one that is waiting.
    Destroy(&first->GetGameObject());
    Run(1);
    EXPECT_EQ(SolarEngineAnalytics::Instance(), nullptr);
    SolarEngineAnalytics* third = Add(kKey);
    EXPECT_EQ(SolarEngineAnalytics::Instance(), third);
    EXPECT_NE(third, second);
}

TEST_F(SolarEngineAnalyticsTest, InitialisesAtStartOrWhenAsked) {
    engine::LogCapture log;
    Add(kKey);
    EXPECT_FALSE(SolarEngine::IsInitialized());
    Run(1);
    EXPECT_TRUE(SolarEngine::IsInitialized());
    EXPECT_TRUE(log.Has(LogLevel::Info, "Initialization success"));
    // The key must not appear in the log at any level, so the search covers every captured entry
    // and not just the success line.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.text.find(kKey), std::string::npos) << entry.text;

    // The first component stays in the scene, but its start has already run and will not
    // initialise the SDK again. Whatever happens from here comes from the second one.
    SolarEngine::ResetForTests();
    SolarEngineAnalytics* later = Add(kKey, false);
    // Several frames rather than one, to show that start-up is switched off and not just delayed.
    Run(3);
    EXPECT_FALSE(SolarEngine::IsInitialized());
    later->InitializeSolarEngine();
    EXPECT_TRUE(SolarEngine::IsInitialized());
}

// Two errors are expected: one from the component and one for the SDK's refusal. The empty key is
// still passed on, and the refusal has the same text as result 102 in the table below.
TEST_F(SolarEngineAnalyticsTest, AnEmptyKeyIsAnErrorAndTheSdkRefusesIt) {
    engine::LogCapture log;
    Add("");
    Run(1);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "SolarEngineAnalytics: solarAppKey is empty; it must be set from the ad "
                        "settings"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Initialization failed, due to illegal appkey"));
    EXPECT_FALSE(SolarEngine::IsInitialized());
}

TEST_F(SolarEngineAnalyticsTest, InitResultLines) {
    // The text is compared exactly, including the tab that begins the line for 104.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Initialization success"},
        {101, "Initialization failed, as pre-initialization is not called"},
        {102, "Initialization failed, due to illegal appkey"},
        {103, "Initialization failed, due to null context"},
        {104, "\tInitialization failed, due to missing distinct_id"},
    };
    for (const auto& [code, text] : cases) {
        // A new capture for each code, so the count of one entry covers that code alone.
        engine::LogCapture log;
        SolarEngineAnalytics::OnInitCallback(code);
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << code;
        EXPECT_EQ(entries[0].text, text);
    }
    engine::LogCapture log;
    // Codes outside the table, whether next to a known one (105) or between two (1), log nothing
    // at all.
    SolarEngineAnalytics::OnInitCallback(105);
    SolarEngineAnalytics::OnInitCallback(1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SolarEngineAnalyticsTest, ImpressionAndClickReports) {
    SolarEngineAnalytics* analytics = Add(kKey);
    Run(1);
    engine::LogCapture log;
    // The revenue arrives already multiplied, 0.012 * 1000 = 12, and is recorded as ecpm without
    // further scaling. A caller that passed the revenue of a single impression would report a
    // thousandth of the value.
    analytics->TrackAdImpression("max", "AppLovin", "REWARDED", "rewarded-unit", "placement-7",
                                 0.012 * 1000, "USD", true);
    // A format outside the code table is still reported, with ad type 0, rather than dropped.
    analytics->TrackAdImpression("max", "Unity", "LEADER", "leader-unit", "placement-8", 3.0, "USD",
                                 true);
    analytics->TrackAdClick("max", "AppLovin", "MREC", "mrec-unit");

    EXPECT_TRUE(log.Has(LogLevel::Info, "REWARDED Ad Impression event submitted 1"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "LEADER Ad Impression event submitted 0"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "MREC Ad Click event submitted 10"));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    EXPECT_EQ(lines[0]["adNetworkPlatform"], "AppLovin");
    EXPECT_EQ(lines[0]["mediationPlatform"], "max");
    EXPECT_EQ(lines[0]["adNetworkADID"], "rewarded-unit");
    EXPECT_EQ(lines[0]["adType"], 1);
    EXPECT_DOUBLE_EQ(lines[0]["ecpm"].get<double>(), 12.0);
    EXPECT_EQ(lines[0]["currencyType"], "USD");
    EXPECT_EQ(lines[0]["isRenderSuccess"], true);
    // No app id is passed to the report, so the field is present but empty.
    EXPECT_EQ(lines[0]["adNetworkAppID"], "");
    EXPECT_EQ(lines[0]["debug"], true);
    EXPECT_EQ(lines[1]["adType"], 0);
    // Searches the whole line instead of one field, so a placement id recorded under any name
    // would be found. Both ids used above begin with this text.
    for (const auto& line : lines)
        EXPECT_EQ(line.dump().find("placement-"), std::string::npos) << line.dump();
    EXPECT_EQ(lines[2]["event"], "ad_click");
    EXPECT_EQ(lines[2]["adType"], 10);
    EXPECT_EQ(lines[2]["adNetworkADID"], "mrec-unit");
}

// The "submitted" line tells that the call was made, not that the SDK accepted it: it appears
// beside the refusal, and nothing reaches the file.
TEST_F(SolarEngineAnalyticsTest, ReportsBeforeInitialisationAreStillMadeAndTheSdkRefusesThem) {
    SolarEngineAnalytics* analytics = Add(kKey, false);
    Run(1);
    engine::LogCapture log;
    analytics->TrackAdImpression("max", "AppLovin", "INTER", "inter-unit", "", 2.5, "USD", true);
    analytics->TrackAdClick("max", "AppLovin", "BANNER", "banner-unit");

    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "SolarEngine: ad impression refused, the SDK is not initialised"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "INTER Ad Impression event submitted 3"));
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "SolarEngine: ad click refused, the SDK is not initialised"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "BANNER Ad Click event submitted 5"));
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace game

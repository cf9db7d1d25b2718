// Tests for the ad settings file: defaults when it is missing, per-field overrides, damaged
// files and wrong-typed fields falling back to defaults, no value ever reaching the log, the two
// interstitial pacing settings, and the "simulation" object that sets how the ad SDK stand-ins
// behave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/AdSettings.h"
#include "sdk/common/AdSimulator.h"

namespace game::ZentariStudio {
namespace {

namespace fs = std::filesystem;

class AdSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the name gives each test its own folder, also when several test
        // processes run at once.
        folder_ = fs::temp_directory_path() /
                  ("schoolday-adsettings-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path Write(const std::string& text) {
        // The name is the same each time and opening the stream empties the file, so a second
        // Write in one test replaces the first. The stream is a temporary that closes at the end
        // of its statement, so the text is in the file before the path is returned. Load() has to
        // be called before the next Write.
        const fs::path file = folder_ / "settings.json";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // No line of the log holds any of these texts.
    static void ExpectNotLogged(const LogCapture& log, std::initializer_list<const char*> secrets) {
        // All levels are searched, not errors alone, and a hit anywhere in a line counts. A
        // failure prints the line in question.
        for (const auto& entry : log.Entries())
            for (const char* secret : secrets)
                EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
    }

    fs::path folder_;
};

TEST_F(AdSettingsFileTest, MissingFileLogsAnErrorAndGivesTheDefaults) {
    LogCapture log;
    const AdSettings settings = AdSettings::Load(folder_ / "absent.json");
    EXPECT_EQ(settings, AdSettings{});
    // The message gives the full path, so it tells where the file was looked for.
    EXPECT_TRUE(log.Has(LogLevel::Error, "Ad settings file " + (folder_ / "absent.json").string() +
                                             " is missing; the defaults are used"));
    EXPECT_EQ(settings.maxAppOpenAdUnitId, "ENTER_APP_OPEN_AD_UNIT_ID_HERE");
    EXPECT_EQ(settings.maxMrecAdUnitId, "ENTER_MREC_AD_UNIT_ID_HERE");
    EXPECT_EQ(settings.platform, Platform::Google);
    // With no identifier from the file, the application's own is used. The next test shows the
    // file's value taking its place.
    EXPECT_EQ(settings.EffectiveBundleIdentifier(), Application::BundleIdentifier());
}

TEST_F(AdSettingsFileTest, FieldsPresentOverrideTheirDefaults) {
    LogCapture log;
    // "apple" in lower case has to name the platform all the same, and "someFutureKey" has to be
    // passed over without a log line, so a file with extra keys still loads.
    const AdSettings settings = AdSettings::Load(Write(R"({
        "linkBase": "https://ads.example.com/",
        "bundleIdentifier": "com.example.other",
        "platform": "apple",
        "maxSdkKey": "SDK_KEY_SECRET",
        "maxRewardedAdUnitId": "0123456789abcdef",
        "mintegralAppKey": "MTG_SECRET",
        "solarEngineAppKey": "SOLAR_SECRET",
        "adIds": {"admobBannerId": "banner-id", "chartboostAppSignature": "CB_SECRET"},
        "someFutureKey": 12
    })"));
    // Starts from the defaults and sets just what the file holds, so the comparison also shows
    // that the fields it leaves out, such as the other ad unit ids, were not touched.
    AdSettings expected;
    expected.linkBase = "https://ads.example.com/";
    expected.bundleIdentifier = "com.example.other";
    expected.platform = Platform::Apple;
    expected.maxSdkKey = "SDK_KEY_SECRET";
    expected.maxRewardedAdUnitId = "0123456789abcdef";
    expected.mintegralAppKey = "MTG_SECRET";
    expected.solarEngineAppKey = "SOLAR_SECRET";
    expected.adIds.admobBannerId = "banner-id";
    expected.adIds.chartboostAppSignature = "CB_SECRET";
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(settings.EffectiveBundleIdentifier(), "com.example.other");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AdSettingsFileTest, DamagedFileLogsWithoutItsTextAndGivesTheDefaults) {
    // Most of these start with a readable key, which must not survive: one fault anywhere drops
    // the whole file. 1e999 is correct JSON grammar but lies beyond the largest double, about
    // 1.8e308, so the reader refuses the text as a whole instead of a single field.
    const std::string texts[] = {
        R"({"maxSdkKey": "SDK_KEY_SECRET", "mintegralAppKey": MTG_SECRET})",
        R"({"maxSdkKey": "SDK_KEY_SECRET")",
        R"(["SDK_KEY_SECRET"])",
        "",
        // Numbers beyond what the JSON reader holds.
        R"({"maxSdkKey": "SDK_KEY_SECRET", "simulation": {"fillRate": 1e999}})",
        R"({"maxSdkKey": "SDK_KEY_SECRET", "simulation": {"latencySeconds": -1e999}})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(AdSettings::Load(Write(text)), AdSettings{});
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "is damaged"));
        // A parser's own message can quote the text near the fault, and here that text holds keys.
        // The log may say that the file is damaged but not repeat any of it.
        ExpectNotLogged(log, {"SDK_KEY_SECRET", "MTG_SECRET"});
    }
}

TEST_F(AdSettingsFileTest, WrongTypedFieldKeepsItsDefaultAndTheRestLoads) {
    LogCapture log;
    // Four fields are wrong and two are good. "Windows" has the right type but names no platform,
    // and "admobMrecId" has to load although its neighbour in the same object is refused.
    const AdSettings settings = AdSettings::Load(Write(R"({
        "maxSdkKey": 12345,
        "maxMrecAdUnitId": ["MREC_SECRET"],
        "platform": "Windows",
        "adIds": {"admobAppId": {"v": "APP_SECRET"}, "admobMrecId": "mrec-id"},
        "solarEngineAppKey": "solar"
    })"));
    AdSettings expected;
    expected.adIds.admobMrecId = "mrec-id";
    expected.solarEngineAppKey = "solar";
    EXPECT_EQ(settings, expected);
    // One error per bad field, each naming its key, with a dotted path for the nested one. The key
    // is enough to find the mistake, so the value stays out of the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    for (const char* key :
         {"\"maxSdkKey\"", "\"maxMrecAdUnitId\"", "\"platform\"", "\"adIds.admobAppId\""})
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, key)) << key;
    ExpectNotLogged(log, {"12345", "MREC_SECRET", "Windows", "APP_SECRET"});
}

TEST_F(AdSettingsFileTest, ShippedFileLoadsWithoutErrors) {
    LogCapture log;
    const AdSettings settings = AdSettings::Load(AdSettings::DefaultPath());
    // The streamed part is evaluated when the expectation fails, and then there is at least one
    // entry, so front() is not reached with an empty log.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    EXPECT_EQ(settings.bundleIdentifier, "com.zentaristudio.schoolday");
    EXPECT_EQ(settings.maxAppOpenAdUnitId, "ENTER_APP_OPEN_AD_UNIT_ID_HERE");
    EXPECT_EQ(settings.simulation, AdSettings::Simulation{});
    // Pacing ships off: every pause and failure may show an interstitial.
    EXPECT_EQ(settings.minSecondsBetweenInterstitials, 0.0f);
    EXPECT_FALSE(settings.noInterstitialBeforeFirstCompletedLevel);
}

TEST_F(AdSettingsFileTest, InterstitialPacingIsOffUnlessTheFileTurnsItOn) {
    LogCapture log;
    // An empty object is a valid file in which every field is absent, so this reads the defaults
    // without the error that a file not found would log.
    const AdSettings absent = AdSettings::Load(Write("{}"));
    EXPECT_EQ(absent.minSecondsBetweenInterstitials, 0.0f);
    EXPECT_FALSE(absent.noInterstitialBeforeFirstCompletedLevel);
    const AdSettings on = AdSettings::Load(Write(
        R"({"minSecondsBetweenInterstitials": 45.5, "noInterstitialBeforeFirstCompletedLevel": true})"));
    EXPECT_FLOAT_EQ(on.minSecondsBetweenInterstitials, 45.5f);
    EXPECT_TRUE(on.noInterstitialBeforeFirstCompletedLevel);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A value that cannot be one keeps the default (off) and names its key.
    const char* const bad[] = {
        R"("minSecondsBetweenInterstitials": -1)",
        R"("minSecondsBetweenInterstitials": "30")",
        R"("minSecondsBetweenInterstitials": true)",
        R"("minSecondsBetweenInterstitials": 1e39)",
        R"("noInterstitialBeforeFirstCompletedLevel": "yes")",
        R"("noInterstitialBeforeFirstCompletedLevel": 1)",
    };
    // Each text is one member without its braces, turned into a std::string so that the braces can
    // be added and the key cut out of it. "30" and 1 show that neither texts nor numbers are
    // converted to the type wanted, and 1e39 is above the largest float, about 3.4e38.
    for (const std::string field : bad) {
        LogCapture badLog;
        const AdSettings settings = AdSettings::Load(Write("{" + field + "}"));
        EXPECT_EQ(settings, AdSettings{}) << field;
        EXPECT_EQ(badLog.Count(LogLevel::Error), 1) << field;
        // Cut at the colon, the key keeps its quotes, so it matches the quoted form used in the
        // message.
        const std::string key = field.substr(0, field.find(':'));
        EXPECT_TRUE(badLog.HasFragment(LogLevel::Error, key)) << field;
    }
}

TEST_F(AdSettingsFileTest, SimulationDefaultsWhenTheObjectIsAbsent) {
    LogCapture log;
    const AdSettings::Simulation simulation = AdSettings::Load(Write("{}")).simulation;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FLOAT_EQ(simulation.fillRate, 1.0f);
    EXPECT_FLOAT_EQ(simulation.latencySeconds, 0.5f);
    // The code is fixed by default, as is the seed below, so that failures and fills do not differ
    // between runs unless the file asks for it.
    EXPECT_EQ(simulation.failureCode, 3);
    EXPECT_EQ(simulation.seed, 1u);
    EXPECT_FLOAT_EQ(simulation.rewardedSeconds, 5.0f);
    EXPECT_TRUE(simulation.rewardedCanBeSkipped);
}

TEST_F(AdSettingsFileTest, SimulationValuesReachTheStandIns) {
    LogCapture log;
    const AdSettings settings = AdSettings::Load(Write(R"({"simulation": {
        "fillRate": 0.25, "latencySeconds": 0, "failureCode": 2, "seed": 4294967295,
        "rewardedSeconds": 12.5, "rewardedCanBeSkipped": false}})"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const sdk::common::AdSimulation simulation = settings.simulation.ToAdSimulation();
    // These values all differ from the defaults, so a field that ToAdSimulation failed to copy
    // would show. Zero latency is the lowest value allowed and has to be accepted, not taken as
    // absent.
    EXPECT_FLOAT_EQ(simulation.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(simulation.latencySeconds, 0.0f);
    EXPECT_EQ(simulation.failureCode, 2);
    // 4294967295 is the largest 32-bit unsigned number. It would come out wrong if it passed
    // through a signed int on the way.
    EXPECT_EQ(simulation.seed, 4294967295u);
    EXPECT_FLOAT_EQ(simulation.rewardedSeconds, 12.5f);
    EXPECT_FALSE(simulation.rewardedCanBeSkipped);
    // Latency in seconds, never in frames, and the SDK's own revenue range.
    const sdk::common::AdSimulation sdkDefaults;
    // The settings have no field for these three. The frame latency has to be 0, or it would
    // compete with the seconds set in the file.
    EXPECT_EQ(simulation.latencyFrames, 0);
    EXPECT_EQ(simulation.revenueMin, sdkDefaults.revenueMin);
    EXPECT_EQ(simulation.revenueMax, sdkDefaults.revenueMax);
}

TEST_F(AdSettingsFileTest, BadSimulationValueKeepsItsDefaultAndNamesItsKey) {
    struct Case {
        const char* field;  // "key": value, inside the simulation object
        const char* key;    // the key the error names
    };
    // Many rows sit just outside a limit: the fill rate must lie between 0 and 1, 3000000000 is
    // above the largest int, 2147483647, and 4294967296 is one more than the largest seed. The
    // others have the wrong type: true is not taken as a number, 1 not as a boolean, and 2.5 is
    // not rounded to an integer.
    const Case cases[] = {
        {R"("fillRate": 1.5)", "\"simulation.fillRate\""},
        {R"("fillRate": -0.1)", "\"simulation.fillRate\""},
        {R"("fillRate": "half")", "\"simulation.fillRate\""},
        {R"("latencySeconds": -1)", "\"simulation.latencySeconds\""},
        {R"("latencySeconds": true)", "\"simulation.latencySeconds\""},
        // Beyond the largest float: as a float it would be an endless wait.
        {R"("latencySeconds": 1e39)", "\"simulation.latencySeconds\""},
        {R"("failureCode": 2.5)", "\"simulation.failureCode\""},
        {R"("failureCode": 3000000000)", "\"simulation.failureCode\""},
        {R"("seed": -1)", "\"simulation.seed\""},
        {R"("seed": 4294967296)", "\"simulation.seed\""},
        {R"("seed": 7.5)", "\"simulation.seed\""},
        {R"("rewardedSeconds": -5)", "\"simulation.rewardedSeconds\""},
        {R"("rewardedSeconds": 1e39)", "\"simulation.rewardedSeconds\""},
        {R"("rewardedCanBeSkipped": "yes")", "\"simulation.rewardedCanBeSkipped\""},
        {R"("rewardedCanBeSkipped": 1)", "\"simulation.rewardedCanBeSkipped\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A good neighbour still loads beside the bad field.
        const std::string field = c.field;
        // The neighbour must be a different key from the one being tested, or the object would
        // hold it twice. "failureCode" serves for all rows except its own, which use "seed".
        const std::string neighbour =
            field.find("failureCode") == std::string::npos ? R"("failureCode": 7)" : R"("seed": 9)";
        const AdSettings settings =
            AdSettings::Load(Write("{\"simulation\": {" + field + ", " + neighbour + "}}"));
        AdSettings::Simulation expected;
        // Follows the choice of neighbour above. The good value must be there and the bad field
        // must have its default; all other fields are compared as well.
        if (field.find("failureCode") == std::string::npos)
            expected.failureCode = 7;
        else
            expected.seed = 9;
        EXPECT_EQ(settings.simulation, expected) << c.field;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.field;
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, c.key)) << c.field;
    }

    LogCapture log;
    // When the object itself has the wrong type there is no field to name, so a single error
    // covers it and the whole simulation keeps its defaults.
    const AdSettings settings = AdSettings::Load(Write(R"({"simulation": [0.5]})"));
    EXPECT_EQ(settings.simulation, AdSettings::Simulation{});
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "\"simulation\" is not an object"));
}

}  // namespace
}  // namespace game::ZentariStudio

// Tests for the SolarEngine stand-in: initialisation result codes, tracking refused before a
// successful initialisation, the impression and click JSON lines, and the app key kept out of
// the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "sdk/solarengine/SolarEngine.h"

namespace sdk::solarengine {
namespace {

using engine::LogLevel;

class SolarEngineStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("solar-standin-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        engine::DataFolder::SetOverride(folder_);
        SolarEngine::ResetForTests();
    }
    void TearDown() override {
        SolarEngine::ResetForTests();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // A missing journal gives an empty vector, the same as an empty one, so a test that needs the
    // file to be absent has to check for it directly. A malformed line throws.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder_ / SolarEngine::kFileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Passing nullopt skips the pre-initialisation call altogether, which differs from passing an
    // empty key. The callback writes through `callbackCode`, so that variable must outlive any
    // call to it. The tests read it straight after this returns and so rely on the callback having
    // run by then.
    static int InitWith(std::optional<std::string> preInitKey, const std::string& key,
                        int* callbackCode) {
        if (preInitKey) SolarEngine::PreInitSeSDK(*preInitKey);
        SEConfig config;
        config.logEnabled = true;
        config.initCompletedCallback = [callbackCode](int code) { *callbackCode = code; };
        return SolarEngine::Initialize(key, config);
    }
    std::filesystem::path folder_;
};

TEST_F(SolarEngineStandInTest, InitialisationResultCodes) {
    struct Case {
        std::optional<std::string> preInitKey;
        std::string key;
        int code;
    };
    // The empty key and the key with a space go to both calls, so only their form can be at fault.
    // In the fourth case both keys are well formed but differ, which gives the same code.
    const std::vector<Case> cases = {
        {std::nullopt, "a1b2c3d4e5", INIT_NOT_PREINITIALIZED},
        {"", "", INIT_ILLEGAL_APPKEY},
        {"a1b2 c3d4", "a1b2 c3d4", INIT_ILLEGAL_APPKEY},
        {"a1b2c3d4e5", "ffffffffff", INIT_ILLEGAL_APPKEY},
        {"a1b2c3d4e5", "a1b2c3d4e5", INIT_SUCCESS},
    };
    for (const auto& c : cases) {
        SolarEngine::ResetForTests();
        // Declared inside the loop so that a code left by the previous case cannot pass for this
        // one. A failure must reach the callback as well as the return value.
        int callbackCode = -1;
        EXPECT_EQ(InitWith(c.preInitKey, c.key, &callbackCode), c.code) << "key: " << c.key;
        EXPECT_EQ(callbackCode, c.code) << "key: " << c.key;
        EXPECT_EQ(SolarEngine::IsInitialized(), c.code == INIT_SUCCESS) << "key: " << c.key;
    }
}

TEST_F(SolarEngineStandInTest, TrackingBeforeInitialisationIsRefusedAndNotRecorded) {
    engine::LogCapture log;
    int code = -1;
    // Uses an attempt that fails rather than none at all, to show that only a successful one opens
    // tracking.
    InitWith(std::nullopt, "a1b2c3d4e5", &code);  // fails: not pre-initialised

    EXPECT_FALSE(
        SolarEngine::TrackAdImpression({"applovin", "max", 3, "", "unit", 1.5, "USD", true}));
    EXPECT_FALSE(SolarEngine::TrackAdClick({"applovin", "max", 3, "unit"}));

    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "SolarEngine: ad impression refused, the SDK is not initialised"));
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "SolarEngine: ad click refused, the SDK is not initialised"));
    // Refused calls must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(folder_ / SolarEngine::kFileName));
}

TEST_F(SolarEngineStandInTest, ImpressionAndClickAreJsonLines) {
    int code = -1;
    // Stops the test here on failure, because both tracking calls below would be refused.
    ASSERT_EQ(InitWith("a1b2c3d4e5", "a1b2c3d4e5", &code), INIT_SUCCESS);

    EXPECT_TRUE(SolarEngine::TrackAdImpression(
        {"AppLovin", "max", 1, "", "rewarded-unit", 12.5, "USD", true}));
    EXPECT_TRUE(SolarEngine::TrackAdClick({"Unity", "max", 5, "banner-unit"}));

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Copied so that the time, which changes with every run, can be taken out. Comparing the whole
    // object then catches an extra field as well as a missing or wrong one.
    nlohmann::json impression = lines[0];
    impression.erase("time");
    EXPECT_EQ(impression, (nlohmann::json{{"event", "ad_impression"},
                                          {"debug", false},
                                          {"adNetworkPlatform", "AppLovin"},
                                          {"mediationPlatform", "max"},
                                          {"adType", 1},
                                          {"adNetworkAppID", ""},
                                          {"adNetworkADID", "rewarded-unit"},
                                          {"ecpm", 12.5},
                                          {"currencyType", "USD"},
                                          {"isRenderSuccess", true}}));
    nlohmann::json click = lines[1];
    // Checked before the erase, which would remove it.
    EXPECT_EQ(click["time"].get<std::string>().back(), 'Z');
    click.erase("time");
    // A click has no app id, price, currency or render flag, and the comparison fails if one of
    // them appears.
    EXPECT_EQ(click, (nlohmann::json{{"event", "ad_click"},
                                     {"debug", false},
                                     {"adNetworkPlatform", "Unity"},
                                     {"mediationPlatform", "max"},
                                     {"adType", 5},
                                     {"adNetworkADID", "banner-unit"}}));
}

TEST_F(SolarEngineStandInTest, TheAppKeyIsLoggedOnlyMasked) {
    engine::LogCapture log;
    // The digits in the middle are the part that must never show up; the loop below searches every
    // captured entry for them, whatever its level.
    const std::string key = "k3f3940193286pgzofz";
    int code = -1;
    ASSERT_EQ(InitWith(key, key, &code), INIT_SUCCESS);

    // The first two and last two characters remain around four stars. This 19-character key masks
    // to the same width as an 8-character one, so the mask does not give away the length.
    EXPECT_TRUE(log.HasFragment(LogLevel::Info, "k3****et"));
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.text.find("0123456789"), std::string::npos) << entry.text;
    // Eight characters is the shortest key that shows its ends, with four still hidden. At seven
    // or fewer nothing of the key is shown, and an empty key looks the same as a short one.
    EXPECT_EQ(SolarEngine::MaskKey("abcdefgh"), "ab****gh");
    EXPECT_EQ(SolarEngine::MaskKey("abcdefg"), "****");
    EXPECT_EQ(SolarEngine::MaskKey(""), "****");
}

}  // namespace
}  // namespace sdk::solarengine

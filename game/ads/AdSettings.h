// The ad and analytics settings a build ships with, read from "content/ads/settings.json" in
// place of values compiled into the game: the ad-configuration server's base address, the app's
// identity and store ids, the MAX SDK key and ad-unit ids, the Mintegral ids, the SolarEngine
// app key, the network ids the mediation controller starts with, the pacing of interstitials
// and how the ad SDK stand-ins behave (the "simulation" object). A missing or damaged file, or a
// field of the wrong type, logs an error and leaves the defaults below in place. No value of the
// file is ever logged: keys and ids may be private to the studio.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/Common.h"
#include "game/ads/AdTypes.h"
#include "sdk/common/AdSimulator.h"

namespace game::ZentariStudio {

struct AdSettings {
    // Base address of the ad-configuration server, e.g. "https://ads.example.com/"; empty means
    // no server: the configuration fetch is skipped with an error.
    std::string linkBase;

    std::string appName;
    // Empty means the application's own bundle identifier (Application::BundleIdentifier()).
    std::string bundleIdentifier;
    // The app's numeric id on the iOS store.
    std::string appleId;
    Platform platform = Platform::Google;

    std::string maxSdkKey;
    std::string maxBannerAdUnitId;
    std::string maxInterstitialAdUnitId;
    std::string maxRewardedAdUnitId;
    std::string maxAppOpenAdUnitId = "ENTER_APP_OPEN_AD_UNIT_ID_HERE";
    std::string maxMrecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";

    std::string mintegralAppId;
    std::string mintegralAppKey;
    std::string mintegralUserId;

    std::string solarEngineAppKey;

    // The network ids the mediation controller holds before the server answers (the "adIds"
    // object of the file, keyed by the AdIds field names).
    AdIds adIds;

    // Interstitial pacing, both off by default so every pause and failure may show one.
    // The least real seconds from one interstitial shown to the next, 0 or more; 0: no limit.
    float minSecondsBetweenInterstitials = 0;
    // No interstitial until the player has completed a level.
    bool noInterstitialBeforeFirstCompletedLevel = false;

    // How the ad SDK stand-ins behave (the "simulation" object of the file), so a build can be
    // tried with ads that always fill, never fill or fail at random.
    struct Simulation {
        // Chance 0..1 that a load is filled.
        float fillRate = 1.0f;
        // Real seconds from a load call to its result, 0 or more.
        float latencySeconds = 0.5f;
        // The SDK's error code of an unfilled load (3: no fill).
        int failureCode = 3;
        uint32_t seed = 1;
        // Real seconds a rewarded video runs before it grants its reward, 0 or more.
        float rewardedSeconds = 5.0f;
        bool rewardedCanBeSkipped = true;

        bool operator==(const Simulation&) const = default;
        // The stand-ins' settings with these values (the rest at their SDK defaults).
        sdk::common::AdSimulation ToAdSimulation() const;
    };
    Simulation simulation;

    bool operator==(const AdSettings&) const = default;

    // bundleIdentifier, or the application's when that is empty.
    std::string EffectiveBundleIdentifier() const;

    // "ads/settings.json" in the content folder (engine/platform/ContentFolder.h).
    static std::filesystem::path DefaultPath();
    // Reads a settings file: every field present with the right type replaces its default,
    // unknown keys are ignored. Missing file, unreadable file, text that is not a JSON object,
    // or a field of the wrong type (or a number out of its range): one error line each (naming the
    // file or the key, never a value), and the defaults for what could not be read. Any error
    // of the JSON reader (a number beyond its range such as 1e999 included) is a damaged file.
    static AdSettings Load(const std::filesystem::path& file);
    // The same for text already read; `file` names the source in the error lines.
    static AdSettings Parse(std::string_view text, const std::filesystem::path& file);
    // The settings of DefaultPath(), read on first use and kept.
    static const AdSettings& Current();
    // Replaces the kept settings (tests, a --ad-settings flag).
    static void SetCurrent(const AdSettings& settings);
};

}  // namespace game::ZentariStudio

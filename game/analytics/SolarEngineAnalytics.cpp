// SolarEngineAnalytics: SDK initialisation, the ad-type table and the two ad reports.
#include "game/analytics/SolarEngineAnalytics.h"

#include <string>

#include "engine/core/Log.h"
#include "sdk/solarengine/SolarEngine.h"

namespace game {

SolarEngineAnalytics* SolarEngineAnalytics::Instance() {
    return instance_.Get();
}

void SolarEngineAnalytics::Awake() {
    // The slot is filled only when it holds no live instance. A second copy can still report ads
    // through its own methods, but Instance() goes on returning the first.
    if (instance_.IsGone()) instance_ = this;
}

void SolarEngineAnalytics::Start() {
    if (autoInitializeOnStart) InitializeSolarEngine();
}

void SolarEngineAnalytics::InitializeSolarEngine() {
    if (solarAppKey.empty())
        Log::Error(
            "SolarEngineAnalytics: solarAppKey is empty; it must be set from the ad settings");
    // Pre-initialisation has to come before Initialize: the SDK answers with code 101 when it was
    // skipped.
    sdk::solarengine::SolarEngine::PreInitSeSDK(solarAppKey);
    sdk::solarengine::SEConfig config;
    config.isDebugModel = isDebugMode;
    config.logEnabled = true;
    config.isGDPRArea = false;
    // A static method serves here, since handling the result needs nothing but the code and no
    // live component.
    config.initCompletedCallback = &SolarEngineAnalytics::OnInitCallback;
    sdk::solarengine::SolarEngine::Initialize(solarAppKey, config);
}

void SolarEngineAnalytics::OnInitCallback(int code) {
    switch (code) {
        case 0:
            Log::Info("Initialization success");
            break;
        case 101:
            Log::Error("Initialization failed, as pre-initialization is not called");
            break;
        case 102:
            Log::Error("Initialization failed, due to illegal appkey");
            break;
        case 103:
            Log::Error("Initialization failed, due to null context");
            break;
        case 104:
            Log::Error("\tInitialization failed, due to missing distinct_id");
            break;
        // A code outside the five above leaves no log line, so the absence of an error message
        // does not show that initialisation succeeded.
        default:
            break;
    }
}

int SolarEngineAnalytics::AdTypeCode(std::string_view adFormat) {
    if (adFormat == "BANNER") return 5;
    if (adFormat == "INTER") return 3;
    if (adFormat == "REWARDED") return 1;
    if (adFormat == "APPOPEN") return 2;
    if (adFormat == "MREC") return 10;
    // The track methods do not treat 0 as an error: an unmatched format, such as "banner" in lower
    // case, is still reported with ad type 0.
    return 0;
}

void SolarEngineAnalytics::TrackAdImpression(std::string_view mediation_platform,
                                             std::string_view ad_network, std::string_view adFormat,
                                             std::string_view adUnitId,
                                             std::string_view /*placementId*/, double ecpm,
                                             std::string_view curr_type, bool isAdShown) {
    const int code = AdTypeCode(adFormat);
    sdk::solarengine::ImpressionAttributes record;
    // Copying the views into strings gives the record its own text, independent of the caller's
    // buffers.
    record.adNetworkPlatform = std::string(ad_network);
    record.mediationPlatform = std::string(mediation_platform);
    record.adNetworkADID = std::string(adUnitId);
    record.adType = code;
    record.ecpm = ecpm;
    record.currencyType = std::string(curr_type);
    // An ad that was not shown is still reported, with false here, rather than left out.
    record.isRenderSuccess = isAdShown;
    sdk::solarengine::SolarEngine::TrackAdImpression(record);
    // Logged once the call returns, so it tells that the event was handed to the SDK, not that it
    // was delivered. A rewarded ad gives "REWARDED Ad Impression event submitted 1".
    Log::Info(std::string(adFormat) + " Ad Impression event submitted " + std::to_string(code));
}

// Fills its record as TrackAdImpression does, without price, currency or render result. Both take
// the code from AdTypeCode, so clicks and impressions of one format carry the same number.
void SolarEngineAnalytics::TrackAdClick(std::string_view mediation_platform,
                                        std::string_view ad_network, std::string_view adFormat,
                                        std::string_view adUnitId) {
    const int code = AdTypeCode(adFormat);
    sdk::solarengine::AdClickAttributes record;
    record.adNetworkPlatform = std::string(ad_network);
    record.mediationPlatform = std::string(mediation_platform);
    record.adNetworkADID = std::string(adUnitId);
    record.adType = code;
    sdk::solarengine::SolarEngine::TrackAdClick(record);
    Log::Info(std::string(adFormat) + " Ad Click event submitted " + std::to_string(code));
}

}  // namespace game

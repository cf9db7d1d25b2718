// The game's SolarEngine outlet: initialises the SDK (at start, or when the ad manager calls
// InitializeSolarEngine after the ad SDK is up) and reports ad impressions and clicks with the
// numeric ad-type code of the ad format. The app key is a field the scene sets from the ad
// settings file; nothing secret is built in. The first instance is Instance; later ones do not
// replace it while it lives.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/Common.h"

namespace game {

class SolarEngineAnalytics : public Component {
public:
    // The first live instance, or null.
    static SolarEngineAnalytics* Instance();

    std::string solarAppKey;
    bool isDebugMode = true;
    // When false, the ad manager initialises this after the ad SDK is up.
    bool autoInitializeOnStart = true;

    void Awake() override;
    void Start() override;

    // Pre-initialises and initialises the SDK with solarAppKey. An empty key logs an error first
    // (the SDK then answers with its illegal-key code).
    void InitializeSolarEngine();
    // The SDK's init-completed callback: logs the result code's line.
    static void OnInitCallback(int code);

    // "BANNER" 5, "INTER" 3, "REWARDED" 1, "APPOPEN" 2, "MREC" 10, anything else 0; exact,
    // case-sensitive comparison.
    static int AdTypeCode(std::string_view adFormat);

    // placementId is accepted for the caller's convenience and not sent.
    void TrackAdImpression(std::string_view mediation_platform, std::string_view ad_network,
                           std::string_view adFormat, std::string_view adUnitId,
                           std::string_view placementId, double ecpm, std::string_view curr_type,
                           bool isAdShown);
    void TrackAdClick(std::string_view mediation_platform, std::string_view ad_network,
                      std::string_view adFormat, std::string_view adUnitId);

private:
    static inline Ref<SolarEngineAnalytics> instance_;
};

}  // namespace game

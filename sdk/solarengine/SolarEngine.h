// Stand-in for the SolarEngine analytics SDK: pre-initialise with the app key, initialise with
// the key and a configuration (the init-completed callback gets a result code, called before
// Initialize returns), then ad impressions and ad clicks, each appended as one JSON line to
// "analytics-solarengine.jsonl" in the data folder. Tracking before a successful initialisation
// is refused with a warning and nothing is recorded or queued. The app key is never logged; at
// most a masked form. Main thread only, like the game's calls into it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sdk::solarengine {

// Result codes passed to the init-completed callback.
enum InitResult : int {
    INIT_SUCCESS = 0,
    INIT_NOT_PREINITIALIZED = 101,
    INIT_ILLEGAL_APPKEY = 102,
};

struct SEConfig {
    bool isDebugModel = false;
    bool logEnabled = false;
    bool isGDPRArea = false;
    bool isCoppaEnabled = false;
    bool isKidsAppEnabled = false;
    std::string attAuthorizationWaitTime;
    std::function<void(int)> initCompletedCallback;
};

struct ImpressionAttributes {
    std::string adNetworkPlatform;
    std::string mediationPlatform;
    int adType = 0;
    std::string adNetworkAppID;
    std::string adNetworkADID;
    double ecpm = 0;
    std::string currencyType;
    bool isRenderSuccess = false;
};

struct AdClickAttributes {
    std::string adNetworkPlatform;
    std::string mediationPlatform;
    int adType = 0;
    std::string adNetworkADID;
};

class SolarEngine {
public:
    static constexpr const char* kFileName = "analytics-solarengine.jsonl";

    // Remembers the key for the initialisation that must follow.
    static void PreInitSeSDK(std::string_view appKey);
    // Calls config.initCompletedCallback with INIT_NOT_PREINITIALIZED when PreInitSeSDK was not
    // called, INIT_ILLEGAL_APPKEY when the key is empty, holds anything but letters and digits,
    // or differs from the pre-initialised one, else INIT_SUCCESS; returns the same code.
    static int Initialize(std::string_view appKey, const SEConfig& config);
    static bool IsInitialized();

    // Record the event and return true; refuse (warning, false) before initialisation.
    static bool TrackAdImpression(const ImpressionAttributes& attributes);
    static bool TrackAdClick(const AdClickAttributes& attributes);

    // "ab****yz" for keys of 8 characters or more, "****" for shorter ones.
    static std::string MaskKey(std::string_view appKey);
    // Back to the state before PreInitSeSDK.
    static void ResetForTests();
};

}  // namespace sdk::solarengine

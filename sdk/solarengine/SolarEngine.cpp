// SolarEngine stand-in: key checks, initialisation state and the JSON-lines sink.
#include "sdk/solarengine/SolarEngine.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/common/JsonLines.h"

namespace sdk::solarengine {
namespace {

// Gates event tracking behind a two-step start: PreInitSeSDK stores a key, Initialize compares its
// own key with it and opens the gate, and the two tracking calls write a line only once it is
// open. They share one process-wide state, from which Append also takes the debug mark it puts on
// each line. A failed Initialize changes nothing in that state, so after an earlier success
// tracking goes on.
struct SdkState {
    bool preInitialized = false;
    bool initialized = false;
    bool debug = false;
    std::string preInitKey;
};

SdkState& State() {
    static SdkState state;
    return state;
}

bool IsLegalKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

void Append(nlohmann::json line) {
    line["time"] = common::UtcTimestamp();
    line["debug"] = State().debug;
    common::AppendJsonLine(SolarEngine::kFileName, line, "SolarEngine");
}

}  // namespace

void SolarEngine::PreInitSeSDK(std::string_view appKey) {
    SdkState& s = State();
    s.preInitialized = true;
    s.preInitKey = std::string(appKey);
}

int SolarEngine::Initialize(std::string_view appKey, const SEConfig& config) {
    SdkState& s = State();
    int code = INIT_SUCCESS;
    // The order of the checks decides the code: without pre-initialisation even a malformed key
    // gives 101, and after it an empty key gives 102 although it may equal a stored empty one.
    if (!s.preInitialized)
        code = INIT_NOT_PREINITIALIZED;
    else if (!IsLegalKey(appKey) || appKey != s.preInitKey)
        code = INIT_ILLEGAL_APPKEY;
    if (code == INIT_SUCCESS) {
        s.initialized = true;
        s.debug = config.isDebugModel;
        if (config.logEnabled)
            engine::Log::Info("SolarEngine: initialised with app key " + MaskKey(appKey) +
                              (config.isDebugModel ? " (debug mode)" : ""));
    }
    // Runs after the state is set, so a callback given INIT_SUCCESS can already track. The test is
    // needed because calling an empty std::function throws.
    if (config.initCompletedCallback) config.initCompletedCallback(code);
    return code;
}

bool SolarEngine::IsInitialized() {
    return State().initialized;
}

bool SolarEngine::TrackAdImpression(const ImpressionAttributes& a) {
    if (!State().initialized) {
        engine::Log::Warning("SolarEngine: ad impression refused, the SDK is not initialised");
        return false;
    }
    // Pairs that start with a string make nlohmann::json build an object, which Append needs to
    // add its fields by name.
    Append({{"event", "ad_impression"},
            {"adNetworkPlatform", a.adNetworkPlatform},
            {"mediationPlatform", a.mediationPlatform},
            {"adType", a.adType},
            {"adNetworkAppID", a.adNetworkAppID},
            {"adNetworkADID", a.adNetworkADID},
            {"ecpm", a.ecpm},
            {"currencyType", a.currencyType},
            {"isRenderSuccess", a.isRenderSuccess}});
    return true;
}

bool SolarEngine::TrackAdClick(const AdClickAttributes& a) {
    if (!State().initialized) {
        engine::Log::Warning("SolarEngine: ad click refused, the SDK is not initialised");
        return false;
    }
    Append({{"event", "ad_click"},
            {"adNetworkPlatform", a.adNetworkPlatform},
            {"mediationPlatform", a.mediationPlatform},
            {"adType", a.adType},
            {"adNetworkADID", a.adNetworkADID}});
    return true;
}

std::string SolarEngine::MaskKey(std::string_view appKey) {
    // From 8 characters on, at least four stay hidden, and the fixed four stars do not give away
    // the length: "abcd1234" becomes "ab****34".
    if (appKey.size() < 8) return "****";
    return std::string(appKey.substr(0, 2)) + "****" +
           std::string(appKey.substr(appKey.size() - 2));
}

void SolarEngine::ResetForTests() {
    State() = SdkState{};
}

}  // namespace sdk::solarengine

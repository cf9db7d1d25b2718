// The ad-configuration server's reply (ApplyServerDocument) on any text: it never throws or
// crashes, a reply it does not apply leaves the configuration exactly as it was, and whatever
// configuration results can still be pushed back to the server as a JSON object.
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "game/ads/AdConfiguration.h"

using namespace game::ZentariStudio;

namespace {

// A configuration as a scene authors it: two placements and a few ids.
AdConfiguration Authored() {
    AdConfiguration config;
    config.appName = "schoolday";
    config.bundleIdentifier = "com.zentaristudio.schoolday";
    config.platform = Platform::Google;
    config.adShowMechanism = AdShowMechanism::Priority;
    config.appOpenAd = AppOpenAdNetwork::Admob;
    Placement menu;
    menu.name = PlacementName::MainMenu;
    menu.interstitialAdSequence = {InterstitialAdNetwork::Admob};
    Placement play;
    play.name = PlacementName::Gameplay;
    play.rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob};
    config.placements = {menu, play};
    config.adIds.admobAppId = "ca-app-pub-0000000000000000~0000000000";
    config.adIds.applovinSdkKey = "sdk-key";
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const AdConfiguration authored = Authored();
    AdConfiguration config = authored;
    const bool applied = ApplyServerDocument(config, fuzz::AsText(data, size), "1.0");
    if (!applied) fuzz::Check(config == authored, "a reply that is not applied changes nothing");

    const std::string pushed = GenerateAppDataJson(config);
    const nlohmann::json back = nlohmann::json::parse(pushed, nullptr, false);
    fuzz::Check(!back.is_discarded() && back.is_object(), "the pushed document is a JSON object");
    return 0;
}

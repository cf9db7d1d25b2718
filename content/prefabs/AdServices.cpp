#include "content/prefabs/AdServices.h"

#include <string>

#include "engine/ui/UiFactory.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/AdSettings.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/SolarEngineAnalytics.h"

namespace content {

using namespace engine;
using game::ZentariStudio::AdSettings;

game::ZentariStudio::ZentariAds* BuildMediationController() {
    using namespace game::ZentariStudio;
    const AdSettings& settings = AdSettings::Current();
    auto* ads = GameObject::Create("ZentariAds")->AddComponent<ZentariAds>();
    ads->appName = settings.appName;
    ads->bundleIdentifier = settings.EffectiveBundleIdentifier();
    ads->appleId = settings.appleId;
    ads->platform = settings.platform;
    ads->adIds = settings.adIds;
    ads->appOpenAd = AppOpenAdNetwork::Admob;
    // The server's "scenes" may replace these; without a server they are the whole
    // configuration.
    // The menus' banner sits at the bottom (the second banner takes the top) and their MREC at
    // the top, over the loading screens' free upper half.
    ads->placements = {Placement{.name = PlacementName::Gameplay,
                                 .interstitialAdSequence = {InterstitialAdNetwork::Admob},
                                 .rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob}},
                       Placement{.name = PlacementName::MainMenu,
                                 .bannerAd = BannerAdNetwork::Admob,
                                 .bannerAdPosition = AdPosition::Bottom,
                                 .mrecAd = MRECAdNetwork::Admob,
                                 .mrecAdPosition = AdPosition::Top}};
    return ads;
}

void BuildMaxMediation(const std::string& testUnitPrefix) {
    const AdSettings& settings = AdSettings::Current();
    auto* solar = GameObject::Create("SolarEngine")->AddComponent<game::SolarEngineAnalytics>();
    solar->solarAppKey = settings.solarEngineAppKey;
    // The MAX manager initialises it once its SDK is up.
    solar->autoInitializeOnStart = false;

    auto* max =
        GameObject::Create("MaxMediationManager")->AddComponent<game::MaxMediationManager>();
    auto orTest = [&](std::string& id, const char* format) {
        if (id.empty()) id = testUnitPrefix + format;
    };
    orTest(max->BannerAdUnitId, "banner");
    orTest(max->InterstitialAdUnitId, "interstitial");
    orTest(max->RewardedAdUnitId, "rewarded");
    orTest(max->MRecAdUnitId, "mrec");
}

// The notifier sits on the panel's canvas so the panel survives scene loads with it.
void BuildAdLoadingNotice(int sortingOrder) {
    Canvas* canvas = UiFactory::CreateCanvas("AdLoadingNotifier", sortingOrder);
    Image* panel = UiFactory::CreateImage(&canvas->GetTransform(), "Ad Loading Panel",
                                          Color(0.05f, 0.05f, 0.1f, 0.85f));
    UiFactory::RectOf(*panel).FillParent();
    Text* label = UiFactory::CreateText(&panel->GetTransform(), "Label", "Loading ad...", 48);
    label->color = Color::White();
    UiFactory::RectOf(*label).Place({0.5f, 0.5f}, {0, 0}, {600, 100});
    panel->GetGameObject().SetActive(false);
    canvas->GetGameObject().AddComponent<game::AdLoadingNotifier>()->adLoadingPanel =
        &panel->GetGameObject();
}

void BuildAdServices() {
    BuildMediationController();
    BuildMaxMediation();
    BuildAdLoadingNotice();
}

}  // namespace content

#include "content/prefabs/AdServices.h"

#include <string>

#include "engine/ui/UiFactory.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/AdSettings.h"
#include "game/ads/MaxMediationManager.h"
#include "game/analytics/SolarEngineAnalytics.h"

namespace content {
namespace {

using namespace engine;
using game::ZentariStudio::AdSettings;

void BuildMediation() {
    const AdSettings& settings = AdSettings::Current();
    auto* solar = GameObject::Create("SolarEngine")->AddComponent<game::SolarEngineAnalytics>();
    solar->solarAppKey = settings.solarEngineAppKey;
    // The MAX manager initialises it once its SDK is up.
    solar->autoInitializeOnStart = false;

    auto* max =
        GameObject::Create("MaxMediationManager")->AddComponent<game::MaxMediationManager>();
    // Test units where the build's settings name none, so each format has its own unit.
    auto orTest = [](std::string& id, const char* test) {
        if (id.empty()) id = test;
    };
    orTest(max->BannerAdUnitId, "test-banner");
    orTest(max->InterstitialAdUnitId, "test-interstitial");
    orTest(max->RewardedAdUnitId, "test-rewarded");
    orTest(max->MRecAdUnitId, "test-mrec");
}

// The full-screen "Loading ad..." panel, hidden until used; the notifier sits on the panel's
// canvas so the panel survives scene loads with it.
void BuildAdLoadingNotice() {
    Canvas* canvas = UiFactory::CreateCanvas("AdLoadingNotifier", 950);
    Image* panel = UiFactory::CreateImage(&canvas->GetTransform(), "AdLoadingPanel",
                                          Color(0.05f, 0.05f, 0.1f, 0.85f));
    UiFactory::RectOf(*panel).FillParent();
    Text* label = UiFactory::CreateText(&panel->GetTransform(), "Label", "Loading ad...", 48);
    label->color = Color::White();
    UiFactory::RectOf(*label).Place({0.5f, 0.5f}, {0, 0}, {600, 100});
    panel->GetGameObject().SetActive(false);
    canvas->GetGameObject().AddComponent<game::AdLoadingNotifier>()->adLoadingPanel =
        &panel->GetGameObject();
}

}  // namespace

void BuildAdServices() {
    BuildMediation();
    BuildAdLoadingNotice();
}

}  // namespace content

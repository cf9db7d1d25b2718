/*
 * Puts together three separate service objects and hands each its settings; the attached
 * components do the work afterwards. The builders share no state and do not call one another. The
 * analytics builder looks for an existing copy before creating anything, while the other two
 * create an object on every call and leave a duplicate to its component.
 */
#include "content/prefabs/FrontEndServices.h"

#include "content/prefabs/MenuKit.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdSettings.h"
#include "game/ads/ExtraBannerAd.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/PreemptANRs.h"
#include "game/screens/CheckInternetConnection.h"

namespace content {

using namespace engine;

void BuildAnalytics() {
    // One search covers both components, because they are created together on the same object.
    if (!FindObjectsOfType<game::FirebaseManager>(true).empty()) return;
    GameObject* analytics = GameObject::Create("Analytics");
    analytics->AddComponent<game::FirebaseManager>();
    analytics->AddComponent<game::PreemptANRs>();
}

void BuildConnectivityWatcher() {
    // Over the toaster and the ad notice, under the fader and the ads.
    Canvas* canvas = menukit::MenuCanvas("CheckInternetConnection", 960);
    menukit::PanelParts panel = menukit::Panel(&canvas->GetTransform(), "NoNetworkPanel",
                                               {620, 560}, "No connection", false);
    menukit::Label(panel.box, "NoNetworkText",
                   "The game could not reach the internet. Check your connection and try "
                   "again.",
                   menukit::kBodySize, {0.5f, 0.5f}, {0, 40}, {540, 180}, menukit::kSoftInk);
    // Retry and Quit sit at x 130 and -130, so their centres are 260 apart; at 230 wide, that
    // leaves a gap of 30 between them.
    Button* retry = menukit::BigButton(panel.box, "RetryButton", "Retry", menukit::kGreen,
                                       {0.5f, 0}, {130, 50}, {230, 100});
    Button* quit = menukit::BigButton(panel.box, "QuitButton", "Quit", menukit::kPink, {0.5f, 0},
                                      {-130, 50}, {230, 100});
    auto* watcher = canvas->GetGameObject().AddComponent<game::CheckInternetConnection>();
    watcher->networkNotAvailablePanel = panel.panel;
    // The buttons' listeners hold this Ref and check it at each tap, so a tap does nothing once
    // the watcher is gone.
    Ref<game::CheckInternetConnection> self = watcher;
    retry->onClick.AddPersistentListener([self] {
        if (game::CheckInternetConnection* w = self.Get()) w->Retry();
    });
    quit->onClick.AddPersistentListener([self] {
        if (game::CheckInternetConnection* w = self.Get()) w->QuitGame();
    });
}

void BuildExtraBanner() {
    auto* banner =
        GameObject::Create("ExtraBannerAd")->AddComponent<game::ZentariStudio::ExtraBannerAd>();
    banner->bannerId = game::ZentariStudio::AdSettings::Current().adIds.admobBannerId;
    banner->adPosition = sdk::admob::AdPosition::Top;
}

}  // namespace content

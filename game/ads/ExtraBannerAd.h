// A second AdMob banner outside the mediation layer's placements: one component for the whole
// run (a PersistentSingleton) holding one banner view for a scene-authored ad unit, size and
// position. It honours the mediation controller's stop switch and test-ad choice, but neither
// initialises the SDK (the AdMob adapter does) nor listens to the banner's events.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/Common.h"
#include "game/state/PersistentSingleton.h"
#include "sdk/admob/MobileAds.h"

namespace game::ZentariStudio {

class ExtraBannerAd : public PersistentSingleton<ExtraBannerAd> {
public:
    static constexpr std::string_view kTestBannerId = "ca-app-pub-3940256099942544/6300978111";

    // Scene-authored.
    std::string bannerId;
    sdk::admob::AdPosition adPosition = sdk::admob::AdPosition::Top;
    sdk::admob::AdSize adSize = sdk::admob::AdSize::Banner();

    // Nothing while the controller has ads stopped. Otherwise replaces any previous banner by a
    // fresh one (for the sample ad unit when the controller uses test ads) and loads it; a
    // filled banner shows at once.
    void LoadAndShowBanner();
    // Shows the existing banner, or loads one when there is none. The boot flow calls it once.
    void ShowBanner();
    // Hides the banner, keeping it; nothing when there is none.
    void HideBanner();
    // Destroys and forgets the banner; nothing when there is none.
    void DestroyBanner();

    // The held banner view, or null.
    sdk::admob::BannerView* View() const { return bannerView.get(); }

private:
    std::unique_ptr<sdk::admob::BannerView> bannerView;
};

}  // namespace game::ZentariStudio

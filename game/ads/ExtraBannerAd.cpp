// The second AdMob banner: create, load, show, hide and destroy one view, with its log lines.
#include "game/ads/ExtraBannerAd.h"

#include "engine/core/Log.h"
#include "game/ads/ZentariAds.h"

namespace game::ZentariStudio {

// Keeps one view in bannerView, and whether that pointer is null decides each path: ShowBanner
// reuses a held view or falls through to LoadAndShowBanner, hiding keeps the view, and destroying
// resets the pointer so that the next show loads afresh.
void ExtraBannerAd::LoadAndShowBanner() {
    ZentariAds& ads = ZentariAds::Instance();
    if (ads.stopShowingAds) return;
    if (ads.useTestAds) bannerId = kTestBannerId;
    // The old view is destroyed explicitly before its pointer is replaced.
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_unique<sdk::admob::BannerView>(bannerId, adSize, adPosition);
    bannerView->LoadAd(sdk::admob::AdRequest{});
    Log::Info("Showing Banner ad...");
}

void ExtraBannerAd::ShowBanner() {
    if (bannerView)
        bannerView->Show();
    else
        LoadAndShowBanner();
}

void ExtraBannerAd::HideBanner() {
    if (!bannerView) return;
    bannerView->Hide();
    Log::Info("Hiding Banner ad...");
}

void ExtraBannerAd::DestroyBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
    Log::Info("Destroying Banner ad...");
}

}  // namespace game::ZentariStudio

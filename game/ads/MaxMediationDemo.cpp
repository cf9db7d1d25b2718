// MaxMediationDemo: one MaxMediationManager call per console button.
#include "game/ads/MaxMediationDemo.h"

#include "game/ads/MaxMediationManager.h"

namespace game {

// Forwards each button press to the MaxMediationManager instance and keeps no state of its own, so
// the stop switch, the interstitial pacing, the readiness checks and the fall-back to ZentariAds
// are all decided in the manager and apply to the console too.
void MaxMediationDemo::ShowBanner() {
    MaxMediationManager::Instance().ShowBannerAd();
}
void MaxMediationDemo::DestroyBanner() {
    MaxMediationManager::Instance().DestroyBannerAd();
}
void MaxMediationDemo::HideBanner() {
    MaxMediationManager::Instance().HideBannerAd();
}
void MaxMediationDemo::ShowAppOpen() {
    MaxMediationManager::Instance().ShowAppOpenAdIfReady();
}
void MaxMediationDemo::ShowInterstitial() {
    MaxMediationManager::Instance().ShowInterstitial();
}
void MaxMediationDemo::ShowRewarded() {
    MaxMediationManager::Instance().ShowRewardedVideo({});
}
void MaxMediationDemo::ShowMrec() {
    MaxMediationManager::Instance().ShowMrecAd();
}
void MaxMediationDemo::DestroyMrec() {
    MaxMediationManager::Instance().DestroyMrecAd();
}

}  // namespace game

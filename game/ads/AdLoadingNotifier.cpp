// AdLoadingNotifier: the panel, its timed hide, and the interstitial request after it.
#include "game/ads/AdLoadingNotifier.h"

#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"

namespace game {

void AdLoadingNotifier::ShowAdLoadingPanelWithAd(float duration, bool timescaleIndipendant) {
    Show(duration, timescaleIndipendant, true);
}

void AdLoadingNotifier::ShowAdLoadingPanel(float duration, bool timescaleIndipendant) {
    Show(duration, timescaleIndipendant, false);
}

void AdLoadingNotifier::Show(float duration, bool timescaleIndipendant, bool withAd) {
    if (ZentariStudio::ZentariAds::Instance().stopShowingAds) return;
    GameObject* panel = adLoadingPanel.Get();
    if (!panel) return;
    // A notice announces its interstitial: one that pacing holds back goes with it.
    if (withAd && !MaxMediationManager::Instance().InterstitialPacingAllows()) return;
    panel->SetActive(true);
    StartCoroutine(HideLater(duration, timescaleIndipendant, withAd));
}

Routine AdLoadingNotifier::HideLater(float duration, bool timescaleIndipendant, bool withAd) {
    if (timescaleIndipendant)
        co_await WaitForSecondsRealtime(duration);
    else
        co_await WaitForSeconds(duration);
    if (GameObject* panel = adLoadingPanel.Get()) panel->SetActive(false);
    if (withAd) MaxMediationManager::Instance().ShowInterstitial();
}

}  // namespace game

// The test console of MaxMediationManager: each operation is bound to one scene button and
// calls the manager's operation of that name.
#pragma once

#include "engine/core/Component.h"
#include "game/Common.h"

namespace game {

class MaxMediationDemo : public Component {
public:
    void ShowBanner();
    void DestroyBanner();
    void HideBanner();
    void ShowAppOpen();
    void ShowInterstitial();
    // A rewarded video without a callback: only MaxMediationManager::OnRewardedVideoCompleted
    // hears of the reward.
    void ShowRewarded();
    void ShowMrec();
    void DestroyMrec();
};

}  // namespace game

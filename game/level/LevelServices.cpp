#include "game/level/LevelServices.h"

#include <utility>

#include "game/ads/MaxMediationManager.h"
#include "game/services/ScreenFader.h"
#include "game/services/Toaster.h"

namespace game::level {

void OfferRewardedVideo(std::function<void()> reward) {
    MaxMediationManager* max = ExistingService<MaxMediationManager>();
    if (max != nullptr && max->IsRewardedVideoLoaded()) {
        max->ShowRewardedVideo(std::move(reward));
        return;
    }
    if (Toaster* toaster = Toaster::Instance.Get())
        toaster->ShowToast(Toaster::ToastType::WARNING, MaxMediationManager::NoVideoMessage,
                           MaxMediationManager::NoVideoToastSeconds);
}

void InsideScreenFade(std::function<void()> action) {
    if (ScreenFader* fader = ScreenFader::Instance.Get()) {
        fader->FadeInOut(1.0f, 0.1f, std::move(action), nullptr);
        return;
    }
    action();
}

}  // namespace game::level

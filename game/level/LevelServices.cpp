/*
 * Small helpers shared by the level controller's code for rewarded videos, screen fades, showing
 * objects, placing them and the menu ad. Each one copes with a missing service or an empty
 * reference, so callers need not check first.
 */
#include "game/level/LevelServices.h"

#include <utility>

#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"
#include "game/services/ScreenFader.h"
#include "game/services/Toaster.h"

namespace game::level {

void OfferRewardedVideo(std::function<void()> reward) {
    MaxMediationManager* max = ExistingService<MaxMediationManager>();
    if (max != nullptr && max->IsRewardedVideoLoaded()) {
        max->ShowRewardedVideo(std::move(reward));
        return;
    }
    // With no video ready the reward is dropped, not kept for later; the player only sees a
    // notice.
    if (Toaster* toaster = Toaster::Instance.Get())
        toaster->ShowToast(Toaster::ToastType::WARNING, MaxMediationManager::NoVideoMessage,
                           MaxMediationManager::NoVideoToastSeconds);
}

void InsideScreenFade(std::function<void()> action) {
    if (ScreenFader* fader = ScreenFader::Instance.Get()) {
        fader->FadeInOut(1.0f, 0.1f, std::move(action), nullptr);
        return;
    }
    // Without a fader the action still runs, immediately, because callers put essential steps in
    // it.
    action();
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

void PlaceAt(GameObject* object, const Ref<Transform>& where) {
    if (object == nullptr) return;
    // An empty target leaves the object where it stands.
    if (Transform* target = where.Get()) {
        object->GetTransform().SetPosition(target->Position());
        object->GetTransform().SetRotation(target->Rotation());
    }
}

void ShowMainMenuMrec() {
    if (auto* ads = ExistingService<ZentariStudio::ZentariAds>())
        ads->ShowMREC(ZentariStudio::PlacementName::MainMenu);
}

}  // namespace game::level

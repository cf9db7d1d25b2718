// The dress-change panel of a level: it offers dress 4 or 6 for a rewarded video, and a
// completed video swaps the spawned character for that dress's character where she stood.
#include "game/world/ChangeDressPack.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/ads/MaxMediationManager.h"
#include "game/level/GameplayController.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"
#include "game/world/WatchVideoToGetItem.h"

namespace game {

void ChangeDressPack::Start() {
    Button* button = watchVideoBtn.Get();
    if (button == nullptr) return;
    button->onClick.RemoveAllListeners();
    Ref<ChangeDressPack> self = this;
    button->onClick.AddListener([self] {
        if (ChangeDressPack* pack = self.Get()) pack->WatchVideo();
    });
}

void ChangeDressPack::OnTriggerExit(Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    if (Button* button = watchVideoBtn.Get()) button->GetGameObject().SetActive(false);
}

void ChangeDressPack::ChangeDressSelection(int index) {
    const bool firstDress = index == 4;
    itemIndex = firstDress ? 4 : 6;
    if (Transform* holder = dressImageHolder.Get()) {
        for (int child = 0; child < 2; ++child) {
            if (Transform* picture = holder->GetChild(child))
                picture->GetGameObject().SetActive((child == 0) == firstDress);
        }
    }
    const std::vector<bool>& unlocked = GameDataManager::Instance().gameData.unlockedPlayers;
    if (itemIndex < static_cast<int>(unlocked.size()) && unlocked[itemIndex])
        GetGameObject().SetActive(false);
}

void ChangeDressPack::WatchVideo() {
    MaxMediationManager& ads = MaxMediationManager::Instance();
    if (ads.IsRewardedVideoLoaded()) {
        Ref<ChangeDressPack> self = this;
        ads.ShowRewardedVideo([self] {
            if (ChangeDressPack* pack = self.Get()) pack->OnVideoComplete();
        });
        return;
    }
    if (Toaster* toaster = Toaster::Instance.Get())
        toaster->ShowToast(Toaster::ToastType::WARNING, MaxMediationManager::NoVideoMessage,
                           MaxMediationManager::NoVideoToastSeconds);
}

void ChangeDressPack::OnVideoComplete() {
    GameplayController* controller = GameplayController::Instance.Get();
    if (controller != nullptr) {
        if (GameObject* player = controller->spawnedPlayer.Get()) {
            pos = player->GetTransform().Position();
            rot = player->GetTransform().Rotation();
        }
    }
    ApplyItem();
    if (Button* button = watchVideoBtn.Get()) button->GetGameObject().SetActive(false);
    // The offer is taken: a panel left open would hold nothing but its "No, thanks".
    GetGameObject().SetActive(false);
}

void ChangeDressPack::ApplyItem() {
    if (itemType != "Players") {
        ApplyOutfitSelection(itemType, itemIndex);
        return;
    }
    if (itemIndex < 0) return;
    GameplayController* controller = GameplayController::Instance.Get();
    if (controller == nullptr) {
        Log::Error("ChangeDressPack: no level controller to swap the character in.");
        return;
    }
    const std::vector<Prefab>& prefabs = controller->playersPrefabs;
    // A missing character template keeps the current character rather than leaving none.
    if (itemIndex >= static_cast<int>(prefabs.size()) || !prefabs[itemIndex].IsValid()) {
        Log::Error("ChangeDressPack: no character template for dress " + std::to_string(itemIndex) +
                   " (" + std::to_string(prefabs.size()) +
                   " templates); the current character stays.");
        return;
    }
    Destroy(controller->spawnedPlayer.Get());
    controller->spawnedPlayer = Instantiate(prefabs[itemIndex], pos, rot);
    // She now wears this dress although the session's choice is unchanged; the level's finish
    // asks the controller which dress she wears.
    controller->swappedInDress = itemIndex;
}

}  // namespace game

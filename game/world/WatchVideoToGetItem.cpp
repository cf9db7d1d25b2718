// The rewarded outfit pickup: its button asks for a rewarded video while the player stands near,
// and the completed video puts the item on and removes the pickup.
#include "game/world/WatchVideoToGetItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/ads/MaxMediationManager.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace game {

namespace {

// Gives an outfit item in return for a watched video. Entering the trigger binds and shows the
// button, a press asks MaxMediationManager for the video, and its completion runs OnVideoComplete,
// which writes the choice into GameManager, saves it and re-dresses the spawned character. The two
// free functions work without a pickup, so other code can use the same path.
constexpr const char* kPlayerTag = "Player";

}  // namespace

bool ApplyOutfitSelection(std::string_view itemType, int itemIndex) {
    GameManager& session = GameManager::Instance();
    int* selection = nullptr;
    if (itemType == "Players")
        selection = &session.selectedPlayerIndex;
    else if (itemType == "Hairs")
        selection = &session.selectedHairIndex;
    else if (itemType == "Glasses")
        selection = &session.selectedGlassesIndex;
    // Tested before the index, so an unknown kind returns false even with a negative index.
    if (selection == nullptr) {
        Log::Warning("Invalid item type!");
        return false;
    }
    // A known kind with nothing to wear counts as success, and neither the save nor the character
    // is touched.
    if (itemIndex < 0) return true;
    *selection = itemIndex;
    GameDataManager::Instance().SaveProgress();
    // Comes after the selection is written, because the customizer is expected to dress her from
    // the session record.
    ReapplySpawnedPlayerOutfit();
    return true;
}

void ReapplySpawnedPlayerOutfit() {
    GameplayController* controller = GameplayController::Instance.Get();
    if (controller == nullptr) return;
    GameObject* player = controller->spawnedPlayer.Get();
    if (player == nullptr) return;
    if (auto* customizer = player->GetComponentInChildren<CharacterCustomizer>(true))
        customizer->ApplyInStart();
}

void WatchVideoToGetItem::Start() {
    BindButton();
    // Replaces whatever was assigned before, so OnVideoComplete hides this component's own object.
    item = &GetGameObject();
}

void WatchVideoToGetItem::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag(kPlayerTag)) return;
    // Bound again on each entry: if several pickups refer to one button, it serves the one entered
    // last.
    BindButton();
    if (Button* button = watchVideoBtn.Get()) button->GetGameObject().SetActive(true);
}

void WatchVideoToGetItem::OnTriggerExit(Collider& other) {
    if (!other.GetGameObject().CompareTag(kPlayerTag)) return;
    if (Button* button = watchVideoBtn.Get()) button->GetGameObject().SetActive(false);
}

void WatchVideoToGetItem::WatchVideo() {
    // The video may finish after this pickup's scene is gone; the reward then lands nowhere.
    Ref<WatchVideoToGetItem> self = this;
    MaxMediationManager::Instance().ShowRewardedVideo([self] {
        if (WatchVideoToGetItem* pickup = self.Get()) pickup->OnVideoComplete();
    });
}

// Does not ask whether the player is still near, so walking away during the video does not cost
// her the reward.
void WatchVideoToGetItem::OnVideoComplete() {
    ApplyItem();
    if (Button* button = watchVideoBtn.Get()) button->GetGameObject().SetActive(false);
    if (GameObject* pickup = item.Get()) pickup->SetActive(false);
}

void WatchVideoToGetItem::ApplyItem() {
    ApplyOutfitSelection(itemType, itemIndex);
}

void WatchVideoToGetItem::BindButton() {
    Button* button = watchVideoBtn.Get();
    if (button == nullptr) return;
    // Start and every entry come through here; without the removal, listeners would pile up and
    // one press would ask for several videos.
    button->onClick.RemoveAllListeners();
    Ref<WatchVideoToGetItem> self = this;
    button->onClick.AddListener([self] {
        if (WatchVideoToGetItem* pickup = self.Get()) pickup->WatchVideo();
    });
}

}  // namespace game

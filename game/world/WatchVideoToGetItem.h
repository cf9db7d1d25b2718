// A rewarded outfit pickup standing in a level: while the player stands in its trigger volume
// it offers a button; watching the rewarded video puts on its hairstyle, glasses or dress (the
// session record's selection, saved and applied to the spawned character) and the pickup
// disappears.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/Common.h"

namespace game {

class WatchVideoToGetItem : public Component {
public:
    // The offer button, shown while the player is near.
    Ref<Button> watchVideoBtn;
    // The pickup itself; set to this component's own object when it starts.
    Ref<GameObject> item;
    // "Players", "Hairs" or "Glasses".
    std::string itemType;
    // Dress, hairstyle or glasses number; a negative value applies nothing.
    int itemIndex = 0;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Asks for a rewarded video whose completion applies the item (bound to watchVideoBtn).
    void WatchVideo();
    // Completion of the video: applies the item and hides the button and the pickup.
    void OnVideoComplete();
    // Writes itemIndex into the session record's selection of itemType, saves and re-applies
    // the outfit to the spawned character.
    void ApplyItem();

private:
    void BindButton();
};

// Wears outfit item `itemIndex` of kind `itemType` ("Players" a dress, "Hairs", "Glasses"): the
// session record's selection is set, the save is written and the spawned character re-dressed.
// A negative index changes nothing; an unknown kind logs the warning "Invalid item type!".
// Returns false only for an unknown kind.
bool ApplyOutfitSelection(std::string_view itemType, int itemIndex);
// Re-applies the session record's outfit to the level controller's spawned character, when both
// exist.
void ReapplySpawnedPlayerOutfit();

}  // namespace game

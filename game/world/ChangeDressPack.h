// The level's dress-change panel: the level controller opens it at the start of a level that
// offers a dress and tells it which one; watching a rewarded video swaps the character for the
// offered dress's character at the same pose (or puts on a hairstyle or glasses). The panel
// hides itself when the offered dress is already unlocked, and closes once its offer is taken.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/Common.h"

namespace game {

class ChangeDressPack : public Component {
public:
    Ref<Button> watchVideoBtn;
    // "Players", "Hairs" or "Glasses".
    std::string itemType = "Players";
    // The offered dress, set by ChangeDressSelection: 4 or 6.
    int itemIndex = 6;
    // Child 0: the picture of dress 4; child 1: the picture of dress 6.
    Ref<Transform> dressImageHolder;
    // Run-time: the character's world pose, recorded when the video completes.
    Vector3 pos;
    Quaternion rot;

    void Start() override;
    void OnTriggerExit(Collider& other) override;

    // Offers dress 4 when `index` is 4, else dress 6, shows its picture, and hides the panel
    // when that dress is already unlocked.
    void ChangeDressSelection(int index);
    // Shows a rewarded video when one is ready, else toasts a warning (bound to watchVideoBtn).
    void WatchVideo();
    // Completion of the video: records the character's pose, applies the item, hides the button
    // and closes the panel.
    void OnVideoComplete();
    // "Players" replaces the spawned character with playersPrefabs[itemIndex] at pos/rot and
    // tells the level controller she wears that dress now;
    // "Hairs" and "Glasses" write, save and re-apply the session record's selection.
    void ApplyItem();
};

}  // namespace game

// A prop the story hands to the player character and takes away again: Pick moves it into the
// character's hand (or onto the tray carry point, with both arms held by IK), Place sets it down
// on the level's drop point, PlaceOnTarget on any given transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "game/Common.h"
#include "game/world/ItemType.h"

namespace game {

class Item : public Component {
public:
    // Seconds of the move to the carry or drop point, of the scale reset and of the rotation
    // reset.
    float moveDuration = 0.5f;
    float scaleDuration = 0.3f;
    float rotateDuration = 0.4f;
    Ease moveEase = Ease::OutQuad;
    Ease scaleEase = Ease::OutBack;
    Ease rotateEase = Ease::OutQuad;
    // Run-time: the prop is being carried.
    bool isPicked = false;
    // Tray selects the tray carry point and the arm IK.
    ItemType typeOfItem = ItemType::Book;

    // Moves the prop into the spawned player's hand or onto its tray point; ignored while carried.
    void Pick();
    // Moves the prop onto the current level's drop point (or resets it where it is) and
    // releases the arm IK.
    void Place();
    // Moves the prop under `parent`, resetting its scale, position and rotation, and releases the
    // arm IK.
    void PlaceOnTarget(Transform* parent);
};

}  // namespace game

// An item the player can pick up: the tagged, collidable scene object the detector finds, and
// the object that is really carried (`actualObject`). Picking it up switches the item off for
// detection, swaps an indicator look for the real one, flies the real object to the carry
// marker with a one-second jump and reveals the matching placement spot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/Common.h"
#include "game/world/ItemType.h"

namespace game {

class Pickable : public Component {
public:
    ItemType item = ItemType::Book;
    // The object that is really carried.
    Ref<GameObject> actualObject;
    // Local Euler angles and scale the carried object turns and scales to.
    Vector3 targetRotation;
    Vector3 targetScale = Vector3::One();
    // The actual object wears an indicator look until picked up; `actualMaterial` replaces it.
    bool isIndicator = false;
    Material actualMaterial;
    // A separate indicator object stands in for the actual object until picked up.
    bool isIndicatorAndSeparate = false;
    Ref<GameObject> indicatorObj;
    // Picking up reveals `placement`.
    bool havePlacement = true;
    Ref<GameObject> placement;

    ItemType Item() const { return item; }
    GameObject* ActualObject() const { return actualObject.Get(); }

    // Takes the item: the actual object moves under `targetTransform`'s parent and jumps to its
    // local position over one second.
    void Pickup(Transform* targetTransform);
    // Shows the placement spot and plays "Place" on the player's animator (when havePlacement).
    void EnablePlacement();
};

}  // namespace game

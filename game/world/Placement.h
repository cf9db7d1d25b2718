// A spot that accepts one kind of carried item. While waiting it shows a (possibly pulsing)
// ghost indicator; placing jumps the carried object onto the finished look over one second,
// then swaps in the finished look and, by default, completes the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/Common.h"
#include "game/world/ItemType.h"

namespace game {

class Placement : public Component {
public:
    ItemType requiredItem = ItemType::Book;
    // The finished look; its local scale, local Euler angles and world position are the target
    // of the placing motion.
    Ref<GameObject> actualObject;
    // Placing completes the level.
    bool canUpdateObjective = true;
    // The ghost marker shown while waiting.
    Ref<GameObject> indicator;
    // Pulse the indicator's alpha to `targetAlpha` and back, `fadeDuration` seconds each way.
    bool canFadeInScript = false;
    float targetAlpha = 0.3f;
    float fadeDuration = 1.0f;
    // Hide the indicator as soon as placing starts (otherwise when it ends).
    bool canDisableIndicatorEarly = true;

    // Starts the indicator pulse when asked for.
    void Start() override;

    // True when this spot accepts `itemToCheck`.
    bool CanPlaceItem(ItemType itemToCheck) const { return itemToCheck == requiredItem; }
    // Starts the one-second placing motion of `item`, the carried object.
    void PlaceItem(GameObject* item);
    // The end of placing: shows the finished look and completes the level when asked for.
    void OnItemPlaced(GameObject* item);
};

}  // namespace game

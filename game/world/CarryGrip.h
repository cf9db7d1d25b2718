// Holds what the player character carries in both hands, in front of her chest. When an item is
// picked up it measures the item as it will be turned when carried, moves the carry marker so
// the item's back rests just in front of her chest, puts her two hand goals on the item's left
// and right sides and switches her HumanoidIKController on (with these goals); when the item
// is put down it gives the controller back the goals it had and switches it off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Common.h"

namespace game {

class HumanoidIKController;

class CarryGrip : public Component {
public:
    // The hand goals, children of the carry marker; their rotation is how the hands turn.
    Ref<Transform> leftGrip;
    Ref<Transform> rightGrip;
    // In the character's own space: the height of a carried item's middle, the height its top
    // stays under (a tall item is held lower, so it never hides her face), and how far in front
    // of her the front of her chest is.
    float carryHeight = 1.14f;
    float topHeight = 1.24f;
    float chestFront = 0.12f;
    // The room between the item and her chest, and between the item's sides and her wrists.
    float chestGap = 0.03f;
    float wristGap = 0.04f;
    // How far behind the item's middle the wrists are, so the palms meet its sides.
    float wristBack = 0.04f;

    // Readies `marker` (the carry marker, child of the character) for `carried`, to be turned by
    // `carriedEuler` and scaled to `carriedScale` there, and puts her hands on it.
    void Hold(Transform& marker, const GameObject& carried, Vector3 carriedEuler,
              Vector3 carriedScale);
    // Takes her hands off: the IK goals she had before, switched off.
    void Release();
    bool Holding() const { return holding_; }

private:
    HumanoidIKController* Controller() const;

    bool holding_ = false;
    Ref<Transform> previousLeft_;
    Ref<Transform> previousRight_;
};

}  // namespace game

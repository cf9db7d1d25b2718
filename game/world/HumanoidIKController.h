// Bends the player character's arms (and optionally legs) to authored targets through the
// Animator's inverse-kinematics pass, so a carried tray is held with both hands. Item switches
// it on and off through `enableIK`.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/Common.h"

namespace game {

class HumanoidIKController : public Component, public AnimatorIKReceiver {
public:
    bool enableIK = true;
    // Optional goals; a goal without a target is left as the animation has it.
    Ref<Transform> leftHandTarget;
    Ref<Transform> rightHandTarget;
    Ref<Transform> leftFootTarget;
    Ref<Transform> rightFootTarget;
    // 0..1.
    float handIKWeight = 1;
    float footIKWeight = 1;

    // Takes the Animator on the same object.
    void Start() override;
    // Sets the goals for this frame, or clears every weight when IK is off.
    void OnAnimatorIK(Animator& animator) override;

private:
    Ref<Animator> animator_;
};

}  // namespace game

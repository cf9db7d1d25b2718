// The IK goals of the player character, set on every IK pass of its Animator. Goals and weights
// persist in the Animator between frames, so switching off writes zero weights explicitly.
#include "game/world/HumanoidIKController.h"

#include <array>

#include "engine/core/GameObject.h"

namespace game {

void HumanoidIKController::Start() {
    animator_ = GetComponent<Animator>();
}

void HumanoidIKController::OnAnimatorIK(Animator& animator) {
    struct GoalTarget {
        AvatarIKGoal goal;
        Transform* target;
        float weight;
    };
    const std::array<GoalTarget, AvatarIKGoalCount> goals{{
        {AvatarIKGoal::LeftHand, leftHandTarget.Get(), handIKWeight},
        {AvatarIKGoal::RightHand, rightHandTarget.Get(), handIKWeight},
        {AvatarIKGoal::LeftFoot, leftFootTarget.Get(), footIKWeight},
        {AvatarIKGoal::RightFoot, rightFootTarget.Get(), footIKWeight},
    }};
    if (!animator_ || !enableIK) {
        for (const GoalTarget& g : goals) {
            animator.SetIKPositionWeight(g.goal, 0);
            animator.SetIKRotationWeight(g.goal, 0);
        }
        return;
    }
    for (const GoalTarget& g : goals) {
        if (g.target == nullptr) continue;
        animator.SetIKPositionWeight(g.goal, g.weight);
        animator.SetIKRotationWeight(g.goal, g.weight);
        animator.SetIKPosition(g.goal, g.target->Position());
        animator.SetIKRotation(g.goal, g.target->Rotation());
    }
}

}  // namespace game

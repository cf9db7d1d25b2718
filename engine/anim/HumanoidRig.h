// The bone map of a humanoid character: which transform plays which bone role. The Animator's
// inverse kinematics finds the arms and legs through it, and the built-in humanoid clips
// animate bones by the standard names and paths given here, so a rig built with those names
// (as Humanoid::Build does) is animated and solved without further setup.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};
inline constexpr int HumanBoneCount = 17;

enum class AvatarIKGoal { LeftHand, RightHand, LeftFoot, RightFoot };
inline constexpr int AvatarIKGoalCount = 4;

class HumanoidRig final : public Component {
public:
    // The standard object name of a bone ("LeftUpperArm").
    static const char* BoneName(HumanBone bone);
    // The standard path of a bone below the character's root object
    // ("Hips/Spine/Chest/LeftUpperArm").
    static const std::string& BonePath(HumanBone bone);
    // The three bones of a goal's limb, from the root of the limb to its end.
    static std::array<HumanBone, 3> LimbOf(AvatarIKGoal goal);

    void SetBone(HumanBone bone, Transform* transform);
    Transform* GetBone(HumanBone bone) const;
    // Maps every bone found at its standard path below this object; returns how many were found.
    int MapStandardBones();
    // True when all three bones of the goal's limb are mapped and still exist.
    bool HasLimb(AvatarIKGoal goal) const;

private:
    std::array<Ref<Transform>, HumanBoneCount> bones_;
};

}  // namespace engine

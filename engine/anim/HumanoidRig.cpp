// Bone names, paths and the bone map of humanoid rigs.
#include "engine/anim/HumanoidRig.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Two tables indexed by the HumanBone value, names and parents, give the standard paths, which are
// built once on first use. The mapping step looks those paths up below the component's object and
// stores what it finds, and the limb check then reads the stored references. Only its position
// ties a table entry to its bone, so both tables must keep the enum's order.
constexpr const char* kNames[HumanBoneCount] = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

// The parent of each bone in the standard hierarchy; -1 for the hips, which hang from the root.
constexpr int kParents[HumanBoneCount] = {
    -1,  // Hips
    0,   // Spine
    1,   // Chest
    2,   // Neck
    3,   // Head
    2,   // LeftUpperArm
    5,   // LeftLowerArm
    6,   // LeftHand
    2,   // RightUpperArm
    8,   // RightLowerArm
    9,   // RightHand
    0,   // LeftUpperLeg
    11,  // LeftLowerLeg
    12,  // LeftFoot
    0,   // RightUpperLeg
    14,  // RightLowerLeg
    15,  // RightFoot
};

// Each path extends its parent's finished one, so every parent index must be smaller than the
// bone's own. LeftHand (7) builds on 6, which built on 5, giving
// "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand".
std::array<std::string, HumanBoneCount> MakePaths() {
    std::array<std::string, HumanBoneCount> paths;
    for (int i = 0; i < HumanBoneCount; ++i)
        paths[i] = kParents[i] < 0 ? std::string(kNames[i]) : paths[kParents[i]] + "/" + kNames[i];
    return paths;
}

// A cast can put any int into the enum, so the accessors check here before they index an array.
bool InRange(HumanBone bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < HumanBoneCount;
}

}  // namespace

const char* HumanoidRig::BoneName(HumanBone bone) {
    return InRange(bone) ? kNames[static_cast<int>(bone)] : "";
}

const std::string& HumanoidRig::BonePath(HumanBone bone) {
    static const std::array<std::string, HumanBoneCount> paths = MakePaths();
    // Gives an out-of-range bone something lasting to refer to, since the caller receives a
    // reference.
    static const std::string none;
    return InRange(bone) ? paths[static_cast<int>(bone)] : none;
}

std::array<HumanBone, 3> HumanoidRig::LimbOf(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftHand:
            return {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand};
        case AvatarIKGoal::RightHand:
            return {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand};
        case AvatarIKGoal::LeftFoot:
            return {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot};
        case AvatarIKGoal::RightFoot:
            // Leaving the switch makes the right leg the answer for a value outside the enum too.
            break;
    }
    return {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot};
}

void HumanoidRig::SetBone(HumanBone bone, Transform* transform) {
    if (InRange(bone)) bones_[static_cast<int>(bone)] = transform;
}

Transform* HumanoidRig::GetBone(HumanBone bone) const {
    return InRange(bone) ? bones_[static_cast<int>(bone)].Get() : nullptr;
}

int HumanoidRig::MapStandardBones() {
    int found = 0;
    for (int i = 0; i < HumanBoneCount; ++i) {
        Transform* t = GetTransform().Find(BonePath(static_cast<HumanBone>(i)));
        // A bone that is not found keeps whatever SetBone or an earlier mapping gave it; the count
        // covers only this call's finds.
        if (t != nullptr) {
            bones_[i] = t;
            ++found;
        }
    }
    return found;
}

bool HumanoidRig::HasLimb(AvatarIKGoal goal) const {
    for (HumanBone bone : LimbOf(goal))
        if (GetBone(bone) == nullptr) return false;
    return true;
}

}  // namespace engine

// Built-in animation clips, made in code: the humanoid states the game plays on its characters
// (procedural motion on the standard bone paths of HumanoidRig), the double door's open and
// close swings, and the "BLINK" pulse of UI labels.
//
// Humanoid states: "Idle", "idle 1", "Walk", "Run", "Jump", "Fall", "Sit", "Sitting",
// "Talking", "Talkingg", "Talkingg 0", "Talkingg_H", "Explaining 0", "SadTalking", "Singing",
// "Place". Every humanoid clip animates the same tracks (the rotation of every bone and the
// position of the hips), so any state blends cleanly into any other.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Animator;
class Transform;

// The proportions a humanoid clip is made for, so a sitting character's feet meet the floor.
struct HumanoidMeasures {
    float hipsHeight = 0.84f;    // local y of the hips at rest
    float hipJointDrop = 0.05f;  // how far below the hips the legs hang from
    float upperLegLength = 0.38f;
    float lowerLegLength = 0.36f;
};

class ClipLibrary {
public:
    static const std::vector<std::string>& HumanoidStateNames();
    // Measures a rig with the standard bone paths below `root`; defaults where bones are missing.
    static HumanoidMeasures Measure(const Transform& root);
    // The named humanoid clip, or null for a name that is not one.
    static std::shared_ptr<const AnimationClip> MakeHumanoidClip(const std::string& name,
                                                                 const HumanoidMeasures& measures);

    // Adds every humanoid state, made for the rig below the Animator's object, with "Place"
    // returning to "Idle" when it ends; enters "Idle" when the Animator has no state yet.
    static void AddHumanoidStates(Animator& animator);
    // "DoorDouble_Open" turns the child leaves "LeftLeaf" and "RightLeaf" about Y from 0 to 90
    // and to -90 degrees over 0.6 s; "DoorDouble_Close" turns them back.
    static void AddDoorStates(Animator& animator);
    // "BLINK": the object's own scale pulses 1 -> 1.2 -> 1 over 0.2 s.
    static void AddBlink(Animator& animator);

    static constexpr float DoorSwingSeconds = 0.6f;
    static constexpr float BlinkSeconds = 0.2f;
};

}  // namespace engine

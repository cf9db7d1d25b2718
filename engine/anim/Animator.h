// The Animator plays named animation states on its object's transforms and runs the humanoid
// inverse-kinematics pass. State names are data: the game asks for them exactly as authored
// ("idle 1", "Talkingg 0", "DoorDouble_Open").
//
// Each frame, in the engine's Animation phase (after LateUpdate, so the pose follows all of the
// frame's movement), every enabled Animator on an active object, in the order they were
// enabled, runs this pass:
//   1. The state's time advances by the frame delta times `speed`, and a cross-fade by the
//      frame delta. A non-looping state with an exit transition that has reached its end
//      cross-fades into its next state.
//   2. The state is sampled; during a cross-fade the sample is blended from the pose the
//      transforms had when the fade began (rotations slerped, positions and scales lerped).
//   3. The values are written to the local transforms.
//   4. OnAnimatorIK(animator) is called on every enabled component of the Animator's object
//      that implements AnimatorIKReceiver, in component order. Goals and weights persist
//      between frames: the Animator never clears them.
//   5. For each goal with a position or rotation weight above 0, in the order left hand, right
//      hand, left foot, right foot, the limb found through the object's HumanoidRig is bent so
//      the end bone moves towards the goal position (by the position weight) and the end bone
//      then turns towards the goal rotation (by the rotation weight).
// Because the pose is written again in step 3 of every frame, IK never accumulates.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Component.h"

namespace engine {

class Animator;
class Engine;
class Transform;

// Mixed into a component that sets IK goals: the Animator on the same object calls it once per
// frame, after sampling and before solving.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(Animator& animator) = 0;
};

class Animator final : public Component {
public:
    // Multiplies the rate at which state time advances; 0 holds the pose, negative plays back.
    float speed = 1;
    // Advance on real time instead of game time, for UI that animates while the game is paused.
    bool unscaledTime = false;

    // Adds a state or replaces the clip of an existing one. A null clip is refused with a
    // warning.
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
    void AddState(std::string name, AnimationClip clip);
    // When the non-looping state `from` reaches its end, cross-fade into `to` over
    // `fadeDuration` seconds. Unknown names warn and change nothing.
    void SetExitTransition(std::string_view from, std::string to, float fadeDuration);
    bool HasState(std::string_view name) const;
    std::vector<std::string> StateNames() const;

    // Switches to the state at once, from its beginning. Playing the state already playing
    // continues it (ending a cross-fade into it at once), unless it is a non-looping state that
    // has reached its end, which starts again. Transforms the new state has no track for keep
    // the values they have, so states that follow one another should animate the same set. An
    // unknown name logs "Animator on '<object>' has no state named '<name>'" and changes nothing.
    void Play(std::string_view name);
    // Switches to the state at once at the given normalised time, also when already in it.
    void Play(std::string_view name, float normalizedTime);
    // Blends from the current pose into the state over `duration` seconds; 0 or less is Play.
    // Cross-fading into the state already playing continues it, as Play does.
    void CrossFade(std::string_view name, float duration);

    // "" before any state was played.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    bool IsInTransition() const { return fadeDuration_ > 0; }
    // State time over clip length: looping states keep counting (the integer part is the
    // number of loops played), others stop at 1. A still pose (length 0) reads 1.
    float NormalizedTime() const;

    // Inverse-kinematics goals, in world space. Weights are clamped to 0..1.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, Vector3 worldPosition);
    void SetIKRotation(AvatarIKGoal goal, Quaternion worldRotation);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;

    // One pass as described above, by `deltaTime` seconds; the Animation phase calls it.
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::string exitTo;
        float exitFade = 0;
        bool warnedMissing = false;
    };
    // A property of a transform the current state writes, and the value it had when a fade
    // began.
    struct Channel {
        Ref<Transform> target;
        const AnimationTrack* track = nullptr;
        Vector3 fromVector;
        Quaternion fromRotation;
    };
    struct Goal {
        float positionWeight = 0;
        float rotationWeight = 0;
        Vector3 position;
        Quaternion rotation;
    };

    int FindState(std::string_view name) const;
    int FindStateOrWarn(std::string_view name) const;
    // A non-looping state whose time has reached the end of its clip.
    bool IsFinished() const;
    void Enter(int state, float time, float fadeDuration);
    void Sample();
    void CallReceivers();
    void SolveIK();

    std::vector<State> states_;
    int current_ = -1;
    // The current state's clip, held so the channels' track pointers outlive a replaced state.
    std::shared_ptr<const AnimationClip> playing_;
    // State time in seconds, summed in double so long-running loops keep their precision.
    double time_ = 0;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::vector<Channel> channels_;
    std::array<Goal, AvatarIKGoalCount> goals_{};
    bool warnedNoRig_ = false;
    bool registered_ = false;
};

// The animation system's frame phase.
class Animation {
public:
    // Sets the engine's Animation hook to EvaluateAll. Installing again changes nothing.
    static void Install(Engine& engine);
    // Evaluates every enabled Animator on an active object, in the order they were enabled.
    static void EvaluateAll();
};

}  // namespace engine

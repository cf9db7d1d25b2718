// The player's character controller: the component on the character's root object that turns
// the on-screen stick (and its keyboard stand-ins) into walking, running, super-speed sprints
// and jumps relative to the camera's yaw, moves the character's capsule through
// Physics::MoveCapsule under gravity, turns her to face where she goes, plays footsteps and
// drives her Animator's locomotion states. The game hooks in through the public fields: the
// cutscene flag, the input values, energy gating of running and super speed, the state-change
// events (to tween the camera's field of view) and the footstep event (to count steps).
//
// One Update, in this order:
//   1. Unless IsInCutscene, the input fields are read from TouchControls (while readInput is
//      set; otherwise the caller writes them). In a cutscene they are ignored: she stands.
//   2. The run state: Run held with movement input and canRun() allows it -> running; else
//      SuperSpeed held with movement input and canSuperSpeed() allows it -> super speed; else
//      walking. onRunChanged / onSuperSpeedChanged are raised when a flag changes.
//   3. The horizontal velocity moves towards input direction x state speed (capped at
//      maxHorizontalSpeed) by `acceleration`; gravity and a jump (jumpInput while grounded)
//      change the vertical speed; the capsule is moved and the object placed where it ended.
//      The velocity then keeps only what the move achieved, so a wall stops her.
//   4. She turns towards the move direction by at most turnSpeed degrees a second.
//   5. Footsteps, then the Animator state.
//
// The object's transform is read at the start of every Update, so code may teleport her.
// With a game-time delta of 0 (paused) nothing happens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Math.h"

namespace engine {

class Animator;
class AudioSource;
class CapsuleCollider;
class Transform;

class ThirdPersonController final : public Component {
public:
    // Scene-authored movement, in units and seconds.
    float walkSpeed = 3.0f;
    float runSpeed = 6.0f;
    float superSpeed = 12.0f;
    // No state moves her faster horizontally than this; the game lowers it per state.
    float maxHorizontalSpeed = 12.0f;
    // How fast the horizontal velocity reaches the wanted one (and falls to 0 on release).
    float acceleration = 40.0f;
    float gravity = -20.0f;
    // Height of a jump's apex above the ground.
    float jumpHeight = 1.0f;
    // Degrees a second she turns towards the move direction.
    float turnSpeed = 720.0f;
    // The longest way down she keeps to walkable ground instead of falling (steps, slopes).
    float groundSnap = 0.3f;

    // While set, no player control: the input is neither read nor used and she stands (the
    // run flags drop); gravity still applies. The game sets it for cutscenes and activities.
    bool IsInCutscene = false;
    // Read from TouchControls every frame while set; clear it to drive the inputs from code.
    bool readInput = true;
    // This frame's input: the stick (x right, y forward, length at most 1), Jump pressed this
    // frame, Run and SuperSpeed held. A jump request is used up by the frame that sees it.
    Vector2 movementInput;
    bool jumpInput = false;
    bool runInput = false;
    bool superSpeedInput = false;
    // Clears the four inputs. With readInput set, the next Update reads them again.
    void ZeroInputs();

    // The run state, as set by the last Update (see step 2 above). Read them; writes are
    // overwritten.
    bool isRunning = false;
    bool isSuperSpeed = false;
    // Energy gating: asked every frame the control is held; empty means allowed.
    std::function<bool()> canRun;
    std::function<bool()> canSuperSpeed;
    // Raised with the new value whenever the flag changes.
    EventList<bool> onRunChanged;
    EventList<bool> onSuperSpeedChanged;

    // Footsteps. While she moves faster than 0.1 units/s on the ground a step timer counts
    // down by the frame delta; when it reaches 0 a step is taken and the timer restarts at
    // walkStepInterval, runStepInterval when running, or half of it at super speed. Stopping
    // or leaving the ground resets it to 0, so the first step after starting comes at once.
    // A step plays a random clip (engine::Random) of runFootsteps when running or at super
    // speed (walkFootsteps when that set is empty), else of walkFootsteps, on footstepSource,
    // and raises onFootstep. When the source is still playing the previous step, when there is
    // no source or no clip, nothing plays and nothing is raised: onFootstep counts the steps
    // heard.
    float walkStepInterval = 0.5f;
    float runStepInterval = 0.3f;
    std::vector<std::shared_ptr<AudioClip>> walkFootsteps;
    std::vector<std::shared_ptr<AudioClip>> runFootsteps;
    // The footstep channel; when empty at Awake, the object's AudioSource (added if missing).
    Ref<AudioSource> footstepSource;
    EventList<> onFootstep;

    // The character's Animator; when empty at Awake, the first one below this object. States
    // played by cross-fading (over 0.15 s) only when the wanted state changes, so a state the
    // game plays meanwhile ("Talking") stays until she starts or stops moving, jumps or lands:
    // idleState when still, "Walk", "Run" (running and at super speed, played faster),
    // "Jump" going up after a jump, "Fall" coming down or after a short while in the air.
    Ref<Animator> animator;
    std::string idleState = "Idle";

    // Whose yaw "forward" means; empty: the active camera's; without one, world +Z.
    Ref<Transform> cameraTransform;

    bool IsGrounded() const { return grounded_; }
    // What the last move achieved, in units a second.
    Vector3 Velocity() const { return velocity_; }
    float HorizontalSpeed() const;
    // On the ground, moving, and neither running nor at super speed.
    bool IsWalking() const;
    // The step timer's seconds left; 0 when stopped or airborne.
    float StepTimer() const { return stepTimer_; }
    // The capsule on this object; Awake adds one (radius 0.3, 1.6 tall, standing on the
    // object's origin, marked as a moving body) when there is none.
    CapsuleCollider* Capsule() const;

    void Awake() override;
    void Update() override;

private:
    void ReadInput();
    void UpdateRunState(bool hasMoveInput);
    Vector3 MoveDirection(Vector2 input) const;
    void Move(float dt, Vector3 direction, float inputMagnitude);
    void Turn(float dt, Vector3 direction);
    void UpdateFootsteps(float dt);
    void PlayFootstep();
    void UpdateAnimation();

    Ref<CapsuleCollider> capsule_;
    bool grounded_ = false;
    // Horizontal velocity carried between frames, and the vertical speed.
    Vector3 planarVelocity_;
    float verticalSpeed_ = 0;
    Vector3 velocity_;
    bool jumping_ = false;
    float airTime_ = 0;
    float stepTimer_ = 0;
    std::string wantedState_;
    // The Animator's state when she woke.
    std::string startState_;
};

}  // namespace engine

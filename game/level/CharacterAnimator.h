// The game's side of the player character: it sits beside the ThirdPersonController on the
// character template and applies the level's rules to it every frame. It registers itself with
// the level controller, gates running and super speed on the level's energy and the saved
// super-speed energy, caps her speed per state (4 walking, 6 running, 12 at super speed), moves
// the player camera's field of view (70 at super speed, back to 60 otherwise), shows the speed
// particles, drains and saves the super-speed energy, opens the energy panel once per drain,
// freezes her completely while the level's energy is 0 or less (opening the energy panel again
// as she freezes), and saves every footstep heard.
//
// Frame order. Nothing here depends on whether this component was added before or after the
// controller on the character's object:
//   - the gates (canRun, canSuperSpeed) are asked by the controller during its own Update, with
//     the energy values of that moment;
//   - the speed cap follows the controller's run-state events, which it raises before it moves
//     her, so the move of the frame that changes the state already uses the new cap;
//   - the freeze is applied at the start of this component's Update and also by the level
//     controller right where its energy changes (ApplyEnergyFreeze), so the controller never
//     runs a frame on energy 0 or less, whichever of the two updates first;
//   - the run state, camera, particles and super-speed drain of a frame are set in LateUpdate,
//     after every Update, so they read the run state the controller chose this frame. The
//     level controller's energy drain (its Update) reads them one frame later.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/Common.h"

namespace game {

class CharacterAnimator : public Component {
public:
    // Maximum horizontal speed per state.
    static constexpr float kWalkMaxSpeed = 4;
    static constexpr float kRunMaxSpeed = 6;
    static constexpr float kSuperMaxSpeed = 12;
    // Field of view at super speed and otherwise, and how fast it moves there (per second).
    static constexpr float kSuperFieldOfView = 70;
    static constexpr float kNormalFieldOfView = 60;
    static constexpr float kSuperFovRate = 10;
    static constexpr float kNormalFovRate = 20;
    // Saved super-speed energy spent each frame at super speed.
    static constexpr float kSuperSpeedDrainPerFrame = 0.25f;

    // Run-time: the run state of this frame.
    bool fastRun = false;
    bool superFastRun = false;
    bool isWalking = false;

    // The character's controller; when empty at Awake, the one on this object.
    Ref<ThirdPersonController> controller;
    // Taken from the level controller's playerCamera when this component starts.
    Ref<Camera> playerCamera;
    // Shown while at super speed; optional.
    Ref<GameObject> speedParticles;

    // Freezes the character (controller and Animator off) while the level's energy is 0 or
    // less, opening the energy panel as she freezes, and lets her go again once it is above;
    // the level controller calls it wherever it changes the energy.
    void ApplyEnergyFreeze();
    // The character is frozen for lack of energy.
    bool IsFrozen() const { return frozen_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    float LevelEnergy() const;
    void ApplySpeedCap();

    bool frozen_ = false;
    // The Animator this component switched off while frozen, to switch it on again.
    Ref<Animator> heldAnimator_;
};

}  // namespace game

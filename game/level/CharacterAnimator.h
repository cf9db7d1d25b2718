// The game's side of the player character: it sits beside the ThirdPersonController on the
// character template and applies the level's rules to it every frame. It registers itself with
// the level controller, gates running and super speed on the level's energy and the saved
// super-speed energy, caps her speed per state (4 walking, 6 running, 12 at super speed), moves
// the player camera's field of view (70 at super speed, back to 60 otherwise), shows the speed
// particles, drains and saves the super-speed energy, opens the energy panel once per drain,
// freezes her completely while the level's energy is 0 or less, and saves every footstep heard.
#pragma once

#include "engine/character/ThirdPersonController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/Common.h"

namespace game {

class CharacterAnimator : public Component {
public:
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

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game

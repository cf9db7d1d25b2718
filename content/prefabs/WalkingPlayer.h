// The player's character in the small scenes that are not levels (the playground, the dialogue
// test room): a girl tagged "Player" standing at `start`, with her capsule (a moving body), her
// footstep channel and the synthesised footsteps, the ThirdPersonController and the humanoid
// figure, and the "Main Camera" following her with a FollowCamera, whose yaw her controller
// walks by. Callers tune the controller and the camera afterwards.
#pragma once

#include "engine/character/FollowCamera.h"
#include "engine/character/Humanoid.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace content {

struct WalkingPlayer {
    engine::ThirdPersonController* controller = nullptr;
    engine::Camera* camera = nullptr;
    engine::FollowCamera* follow = nullptr;
};

WalkingPlayer BuildWalkingPlayer(engine::Vector3 start, const engine::HumanoidLook& look);

}  // namespace content

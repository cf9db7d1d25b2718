/*
 * Builds the player and then the camera, and joins the two at the end: the camera takes her
 * transform as its target, and her controller takes the camera's transform. The returned pointers
 * refer to components on the two created objects.
 */
#include "content/prefabs/WalkingPlayer.h"

#include "content/prefabs/Primitives.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"

namespace content {

using namespace engine;

WalkingPlayer BuildWalkingPlayer(Vector3 start, const HumanoidLook& look) {
    WalkingPlayer made;
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->GetTransform().SetPosition(start);
    // The centre is half of the 1.6 height, so the capsule stands on the object's origin: with a
    // start at y 0 it reaches from 0 to 1.6.
    auto* capsule = player->AddComponent<CapsuleCollider>(0.3f, 1.6f);
    capsule->center = {0, 0.8f, 0};
    capsule->isBody = true;
    player->AddComponent<AudioSource>()->volume = 0.6f;
    made.controller = player->AddComponent<ThirdPersonController>();
    made.controller->walkFootsteps = Footsteps("footstep_walk_");
    made.controller->runFootsteps = Footsteps("footstep_run_");
    Humanoid::Build(&player->GetTransform(), look);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    made.camera = cameraObject->AddComponent<Camera>();
    made.camera->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
    made.follow = cameraObject->AddComponent<FollowCamera>();
    made.follow->target = &player->GetTransform();
    made.controller->cameraTransform = &cameraObject->GetTransform();
    return made;
}

}  // namespace content

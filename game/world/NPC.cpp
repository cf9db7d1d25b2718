// The talking character's turns: towards the player character while a conversation runs, and
// back afterwards.
#include "game/world/NPC.h"

#include "engine/tween/TweenManager.h"
#include "game/level/GameplayController.h"

namespace game {

void NPC::Start() {
    rot = GetTransform().LocalEulerAngles();
}

void NPC::FacePLayer() {
    const GameplayController* level = GameplayController::Instance.Get();
    const GameObject* player = level != nullptr ? level->spawnedPlayer.Get() : nullptr;
    if (player == nullptr) return;
    TweenManager::LookAt(&GetTransform(), player->GetTransform().Position(), TurnSeconds)
        .SetEase(Ease::Linear);
}

void NPC::ResetRot() {
    // World angles from the recorded local ones: the same while the character stands directly
    // in its level's root, which is never turned.
    TweenManager::RotateTo(&GetTransform(), rot, TurnSeconds, RotateMode::Fast);
}

}  // namespace game

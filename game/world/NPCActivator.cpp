#include "game/world/NPCActivator.h"

#include "game/level/GameplayController.h"

namespace game {

void NPCActivator::Update() {
    const Transform* from = player.Get();
    if (from == nullptr) {
        // The character is spawned when the level starts and replaced by a dress offer; the
        // switching waits a frame for the one taken here.
        const GameplayController* level = GameplayController::Instance.Get();
        if (const GameObject* spawned = level != nullptr ? level->spawnedPlayer.Get() : nullptr)
            player = &spawned->GetTransform();
        return;
    }
    for (const Ref<GameObject>& entry : npcs) {
        GameObject* npc = entry.Get();
        if (npc == nullptr) continue;
        const bool near =
            Vector3::Distance(from->Position(), npc->GetTransform().Position()) <= activationRadius;
        if (npc->ActiveSelf() != near) npc->SetActive(near);
    }
}

}  // namespace game

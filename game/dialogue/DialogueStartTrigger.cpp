/*
 * Hands its dialogue to the manager during Awake, so dialogueFile and fileTypeUsed must be set
 * before Awake runs.
 */
#include "game/dialogue/DialogueStartTrigger.h"

#include "engine/core/Log.h"
#include "game/dialogue/DialogueManager.h"

namespace game {

void DialogueStartTrigger::Awake() {
    if (DialogueManager* manager = DialogueManager::instance.Get())
        manager->EnterDialogueMode(dialogueFile, fileTypeUsed);
    else
        Log::Error("Dialogue Manager isn't present");
}

}  // namespace game

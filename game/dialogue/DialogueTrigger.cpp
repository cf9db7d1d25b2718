/*
 * Turns collider callbacks into one flag, playerInRange, which Update combines with the talk key
 * to call Interact. Awake links the trigger to the dialogue manager and may then replace its own
 * fields with the shared settings. OnDestroy undoes that link through the token Awake stored.
 */
#include "game/dialogue/DialogueTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/InputManagerDialogue.h"

namespace game {

void DialogueTrigger::Awake() {
    playerInRange = false;
    if (DialogueManager* manager = DialogueManager::instance.Get()) {
        // Raises whatever the exit event holds when the dialogue opens, the settings' listeners
        // included once they are copied below.
        onEventToken_ = manager->SubscribeToOnEvent([this] { dialogueExitEvent.Invoke(); }, this);
    } else {
        Log::Error("Dialogue Manager isn't present");
    }
    const DialogueTriggerSettings* settings = dialogueTriggerSettings.get();
    // Asking for shared settings without providing any leaves the component's own fields in force.
    if (settingsType != DialogueSettingType::UseDialogueObjectSettings || settings == nullptr)
        return;
    dialogueEnterEvent = settings->dialogueEnterEvent;
    dialogueExitEvent = settings->dialogueExitEvent;
    fileTypeUsed = settings->fileTypeUsed;
    inkJSON = settings->inkJSON;
    TXTFile = settings->TXTFile;
    // The component's own tag wins: the default "Player" stays unless it was cleared to an empty
    // string.
    if (playerTag.empty()) playerTag = settings->playerTag;
}

void DialogueTrigger::OnDestroy() {
    // The subscribed lambda holds a bare this, so it must not outlive the trigger. Token 0 means
    // Awake found no manager.
    if (DialogueManager* manager = DialogueManager::instance.Get(); manager && onEventToken_ != 0)
        manager->UnsubscribeFromOnEvent(onEventToken_);
    onEventToken_ = 0;
}

void DialogueTrigger::Update() {
    if (playerInRange && InputManagerDialogue::isInteracting()) Interact();
}

// Does not check playerInRange itself; Update does. A null TXTFile only warns, and the manager is
// still called with it.
void DialogueTrigger::Interact() {
    if (TXTFile == nullptr) Log::Warning("No TXT Text Asset File Added");
    if (DialogueManager* manager = DialogueManager::instance.Get())
        manager->EnterDialogueMode(TXTFile, FileTypeUsed::TXT);
    else
        Log::Error("Dialogue Manager isn't present");
}

void DialogueTrigger::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag(playerTag)) return;
    playerInRange = true;
    dialogueEnterEvent.Invoke();
}

void DialogueTrigger::OnTriggerExit(Collider& other) {
    if (!other.GetGameObject().CompareTag(playerTag)) return;
    playerInRange = false;
    dialogueExitEvent.Invoke();
}

}  // namespace game

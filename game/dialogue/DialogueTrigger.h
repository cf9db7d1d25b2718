// What the 3D and the 2D dialogue triggers share: a zone that knows when the player's body is in
// it and opens its dialogue when the player presses the talk key ("I") there, or taps the zone's
// talk prompt (Interact). Entering and leaving raise dialogueEnterEvent and dialogueExitEvent
// (show and hide the prompt); opening any dialogue raises dialogueExitEvent too, so prompts
// hide while a dialogue is open. Pressing again during the dialogue starts it over.
//
// The dialogue manager must exist when the trigger is made: without one the trigger logs an
// error and its prompt does not hide during dialogues.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "game/Common.h"
#include "game/dialogue/DialogueTriggerSettings.h"
#include "game/dialogue/FileTypeUsed.h"
#include "game/dialogue/TextAsset.h"

namespace game {

class DialogueTrigger : public Component {
public:
    // Take the settings below from `dialogueTriggerSettings` or keep the component's own.
    DialogueSettingType settingsType = DialogueSettingType::UseScriptSettings;
    std::shared_ptr<DialogueTriggerSettings> dialogueTriggerSettings;
    EventList<> dialogueEnterEvent;
    EventList<> dialogueExitEvent;
    // The tag of the player's body.
    std::string playerTag = "Player";
    bool playerInRange = false;
    FileTypeUsed fileTypeUsed = FileTypeUsed::TXT;
    // The story sources; the dialogue is opened from TXTFile.
    std::shared_ptr<const TextAsset> inkJSON;
    std::shared_ptr<const TextAsset> TXTFile;

    // What the talk key does while the player is in the zone: opens the dialogue of TXTFile
    // (warning when there is none). For an on-screen talk prompt.
    void Interact();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    int onEventToken_ = 0;
};

}  // namespace game

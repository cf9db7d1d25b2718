// Settings a number of dialogue triggers share: a data asset the triggers copy from when they
// are made with DialogueSettingType::UseDialogueObjectSettings.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Events.h"
#include "game/Common.h"
#include "game/dialogue/FileTypeUsed.h"
#include "game/dialogue/TextAsset.h"

namespace game {

enum class DialogueSettingType { UseDialogueObjectSettings = 0, UseScriptSettings = 1 };

struct DialogueTriggerSettings {
    EventList<> dialogueEnterEvent;
    EventList<> dialogueExitEvent;
    std::string playerTag;
    FileTypeUsed fileTypeUsed = FileTypeUsed::TXT;
    std::shared_ptr<const TextAsset> inkJSON;
    std::shared_ptr<const TextAsset> TXTFile;
};

}  // namespace game

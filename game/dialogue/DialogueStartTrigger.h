// Opens a dialogue as soon as it is made: a scene's opening announcement. Build it after the
// dialogue manager and the character manager.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/Common.h"
#include "game/dialogue/FileTypeUsed.h"
#include "game/dialogue/TextAsset.h"

namespace game {

class DialogueStartTrigger : public Component {
public:
    FileTypeUsed fileTypeUsed = FileTypeUsed::TXT;
    std::shared_ptr<const TextAsset> dialogueFile;

    void Awake() override;
};

}  // namespace game

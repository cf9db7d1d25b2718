// One running dialogue: the story's blocks, read when it starts, handed out one line at a time.
// Each line handed out announces its speaker to the character manager (the "speaker" tag, or
// "Unknown"), empty lines included; the manager ends the dialogue on the end marker "done".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/dialogue/DialogueBlock.h"
#include "game/dialogue/FileTypeUsed.h"
#include "game/dialogue/TextAsset.h"

namespace game {

class StoryObject {
public:
    // What NextLine returns once the story is over.
    static constexpr const char* EndMarker = "done";

    FileTypeUsed fileTypeUsed;
    std::shared_ptr<const TextAsset> textAsset;
    std::vector<DialogueBlock> dialogueList;
    // The tags of the block most recently handed out, keys and values in lower case.
    TagDictionary otherTags;
    // The next block to hand out.
    int dialogueIndex = 0;
    // The line most recently handed out.
    std::string text;

    StoryObject(FileTypeUsed type, std::shared_ptr<const TextAsset> asset);

    // Reads the story's blocks with the dialogue manager's reader (a TXT story without one
    // logs a warning and has no blocks) and rewinds it. Throws DialogueReadError when the
    // reader refuses the text.
    void StartStory();
    // A block is left to hand out.
    bool CanContinue() const;
    // The next line that has text, announcing the speaker of every block it passes; "done"
    // when none is left.
    std::string NextLine();
};

}  // namespace game

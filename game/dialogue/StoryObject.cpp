#include "game/dialogue/StoryObject.h"

#include "engine/core/Log.h"
#include "game/dialogue/CharacterManager.h"
#include "game/dialogue/DialogueManager.h"

namespace game {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

StoryObject::StoryObject(FileTypeUsed type, std::shared_ptr<const TextAsset> asset)
    : fileTypeUsed(type), textAsset(std::move(asset)) {}

void StoryObject::StartStory() {
    dialogueList.clear();
    if (fileTypeUsed == FileTypeUsed::TXT) {
        DialogueManager* manager = DialogueManager::instance.Get();
        if (manager != nullptr && manager->tXTReader != nullptr) {
            // The reader's flag says only whether there was a text; no text reads as no lines.
            manager->tXTReader->ReadTXT(textAsset, dialogueList);
        } else {
            engine::Log::Warning(
                "No TXTReader added to Dialogue Manager so can't handle TXT Files. Use default "
                "if no custom is made");
        }
    }
    dialogueIndex = 0;
}

bool StoryObject::CanContinue() const {
    return fileTypeUsed == FileTypeUsed::TXT && dialogueIndex >= 0 &&
           static_cast<size_t>(dialogueIndex) < dialogueList.size();
}

std::string StoryObject::NextLine() {
    // Empty lines are passed over in this loop rather than by calling again, so a story of
    // thousands of empty lines cannot run the stack out.
    while (CanContinue()) {
        const DialogueBlock& block = dialogueList[static_cast<size_t>(dialogueIndex)];
        text = block.dialogueLine;
        otherTags.clear();
        for (const auto& [key, value] : block.characterTags) otherTags[Lower(key)] = Lower(value);
        const auto speaker = otherTags.find("speaker");
        const std::string name = speaker != otherTags.end() ? speaker->second : "Unknown";
        if (CharacterManager* characters = CharacterManager::instance.Get())
            characters->InvokeTheCharacter(name, otherTags);
        ++dialogueIndex;
        if (!text.empty()) return text;
    }
    return EndMarker;
}

}  // namespace game

// A speaker of dialogue lines: authored in the character manager's list (with a display name and
// a portrait) or made on the fly for a speaker name the list does not know yet.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/Common.h"
#include "game/dialogue/DialogueBlock.h"

namespace game {

class Character {
public:
    // 0 for speakers made on the fly.
    int id = 0;
    // The speaker's key, as lines name it in their "speaker" tag (case is ignored).
    std::string name;
    // The name shown; `name` is shown when it is empty.
    std::string displayName;
    std::shared_ptr<Texture> portrait;
    // The speaker's body in the scene, for listeners that turn a camera or play a gesture.
    Ref<GameObject> body;
    // The tags of the speaker's latest line.
    TagDictionary CharacterTags;
    // Raised on each of the speaker's lines.
    EventList<> characterSpeaking;

    void SetCharacterTags(const TagDictionary& tags) { CharacterTags = tags; }
    // The value of tag `key` (any case) of the latest line: true and `value` set when it is
    // there, else false and `value` empty.
    bool LookForCharacterTag(std::string_view key, std::string& value) const;
    // Raises characterSpeaking.
    void InvokeCharacter() { characterSpeaking.Invoke(); }
};

}  // namespace game

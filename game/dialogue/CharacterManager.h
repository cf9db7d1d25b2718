// The character manager: the list of speakers, the one speaking now, and the panel's name label
// and portrait that show it. Every line a story hands out names its speaker here
// (InvokeTheCharacter); a name the list does not know becomes a new speaker with the default
// portrait. One manager at a time: the newest one made replaces the one before.
//
// On each line, in this order: the speaker's tags are set; characterChanged is raised when the
// speaker is not the one of the line before; EachDialogueLine and then the speaker's own
// characterSpeaking are raised; the name and portrait are shown. A listener of the first two
// may still change the speaker's portrait for this line (a mood's face, say).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"
#include "game/dialogue/Character.h"

namespace game {

class CharacterManager : public Component {
public:
    static inline Ref<CharacterManager> instance;

    // Shown names lose a trailing run of digits ("teacher2" is shown as "teacher").
    bool removeEndingNumber = false;
    Ref<Text> characterName;
    Ref<Image> characterPortrait;
    // The portrait of speakers made on the fly.
    std::shared_ptr<Texture> defaultPortrait;
    // Raised with the new speaker when the speaker changes.
    EventList<Character&> characterChanged;
    std::vector<std::shared_ptr<Character>> characters;
    // The speaker of the latest line, or null before the first.
    std::shared_ptr<Character> currentSpeakingCharacter;
    // Raised with the speaker on every line.
    CallbackList<Character&> EachDialogueLine{"EachDialogueLine"};

    // Makes the speaker called `name` (any case) the current one for a line with these tags.
    void InvokeTheCharacter(const std::string& name, const TagDictionary& characterTags);
    // The current manager's speaker of the latest line, or null.
    static std::shared_ptr<Character> CurrentSpeakingCharacter();
    // `input` without its trailing run of ASCII digits.
    static std::string RemoveEndingNumber(std::string_view input);

    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Character> FindOrCreate(const std::string& name);
    void Show(const Character& speaker);
};

}  // namespace game

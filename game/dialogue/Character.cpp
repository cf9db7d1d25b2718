/*
 * Looks up a tag of the speaker's latest line after lowering the key's ASCII letters; it relies on
 * the stored keys being lower case already.
 */
#include "game/dialogue/Character.h"

namespace game {

bool Character::LookForCharacterTag(std::string_view key, std::string& value) const {
    std::string lower(key);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto found = CharacterTags.find(lower);
    if (found == CharacterTags.end()) {
        value.clear();
        return false;
    }
    value = found->second;
    return true;
}

}  // namespace game

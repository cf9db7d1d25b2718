// One line of a dialogue text asset, as the reader hands it to the story: the line's text with
// its tags removed, and the tags themselves ("#speaker:teacher" gives speaker = teacher).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace game {

// Tag key to tag value. Ordered, so a line's tags read back in one fixed order.
using TagDictionary = std::map<std::string, std::string, std::less<>>;

struct DialogueBlock {
    // The line's text with every tag removed and the white space at both ends trimmed; may be
    // empty.
    std::string dialogueLine;
    // The line's tags, keys in lower case, values as written.
    TagDictionary characterTags;
};

}  // namespace game

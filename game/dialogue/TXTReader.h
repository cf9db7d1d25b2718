// The base of the readers that turn a text asset into dialogue blocks. A dialogue manager holds
// one reader for its TXT stories (DialogueManager::tXTReader); TextTXTReader is the one that
// understands the game's format, and a custom format is a reader of its own.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/dialogue/DialogueBlock.h"
#include "game/dialogue/TextAsset.h"

namespace game {

// A text a reader refuses: it is not UTF-8, too long, or a line repeats a tag key. `line` is
// the 1-based line the problem is on (0 when it is the text as a whole); what() says it all,
// "line 3: the tag key \"mood\" appears more than once".
class DialogueReadError : public std::runtime_error {
public:
    DialogueReadError(size_t line, const std::string& problem);
    size_t line;
};

class TXTReader {
public:
    virtual ~TXTReader() = default;

    // The last text asset read.
    std::shared_ptr<const TextAsset> textFile;

    // Reads `text` into `dialogueBlocks`. The base reader keeps `text` as textFile and gives no
    // blocks; it returns true exactly when there is a text. Readers throw DialogueReadError
    // for a text they refuse.
    virtual bool ReadTXT(std::shared_ptr<const TextAsset> text,
                         std::vector<DialogueBlock>& dialogueBlocks);
};

}  // namespace game

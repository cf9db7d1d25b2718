/*
 * Supplies a base reader that remembers the asset without parsing it, and an error whose message
 * names a line only when the number isn't 0.
 */
#include "game/dialogue/TXTReader.h"

namespace game {

namespace {
std::string Where(size_t line, const std::string& problem) {
    return line == 0 ? problem : "line " + std::to_string(line) + ": " + problem;
}
}  // namespace

DialogueReadError::DialogueReadError(size_t lineNumber, const std::string& problem)
    : std::runtime_error(Where(lineNumber, problem)), line(lineNumber) {}

bool TXTReader::ReadTXT(std::shared_ptr<const TextAsset> text,
                        std::vector<DialogueBlock>& dialogueBlocks) {
    dialogueBlocks.clear();
    // Tested before the move below, which leaves text null.
    const bool present = text != nullptr;
    textFile = std::move(text);
    return present;
}

}  // namespace game

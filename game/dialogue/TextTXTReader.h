// The reader of the game's dialogue text format:
//
//   - The text is split at every line feed, and nothing else; every piece is a line, empty
//     ones included (the empty piece after a final line feed too). A carriage return left by
//     CR-LF line ends is white space, trimmed away with the rest.
//   - A tag is "#", a key, ":" and a value, key and value each one or more word characters
//     (ASCII letters, digits, underscore): the regular expression #(\w+):(\w+). Tags may
//     stand anywhere in the line; the text around them stays. Keys are kept in lower case,
//     values as written, and a key may appear once per line.
//   - A line's text is the line with every tag removed, trimmed of white space at both ends.
//
//   Good morning, class! #speaker:teacher #mood:happy
//     -> text "Good morning, class!", tags speaker = teacher, mood = happy
//   I'm #mood:very-happy today   -> text "I'm -happy today", tags mood = very
//
// Tags are matched by hand rather than with std::regex: the match is the regular expression's
// (leftmost, greedy, scanned once left to right, and \w is ASCII as std::regex has it in the
// "C" locale; the tests hold the two side by side), at a small fraction of the cost, which a
// ten-thousand-line story read in a frame needs (bench/DialogueBench.cpp).
//
// A text the reader refuses throws DialogueReadError, naming the line: one that is not UTF-8,
// one longer than kMaxTextBytes or of more than kMaxLines lines, a line longer than
// kMaxLineBytes, and a line that repeats a tag key. Nothing is read from a refused text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "game/dialogue/TXTReader.h"

namespace game {

class TextTXTReader : public TXTReader {
public:
    // Far beyond any conversation (a long one is a few hundred lines of a hundred bytes), and
    // small enough that a damaged or hostile file cannot stall a frame or fill the memory.
    static constexpr size_t kMaxTextBytes = size_t{4} << 20;
    static constexpr size_t kMaxLines = 100'000;
    static constexpr size_t kMaxLineBytes = 16 * 1024;

    // Keeps `text` as textFile and reads its blocks, one a line, into `dialogueBlocks` (no
    // blocks without a text). Always true; throws DialogueReadError for a refused text, leaving
    // `dialogueBlocks` empty.
    bool ReadTXT(std::shared_ptr<const TextAsset> text,
                 std::vector<DialogueBlock>& dialogueBlocks) override;

    // The blocks of a bare text, as ReadTXT reads them.
    static std::vector<DialogueBlock> Parse(std::string_view text);
};

}  // namespace game

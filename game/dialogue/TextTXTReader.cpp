/*
 * Turns a text into one block per line. Parse first checks the whole text for size, encoding and
 * line count, then cuts it at line feeds and has ReadLine separate the tags from the words in each
 * piece. Line length and repeated keys are checked during that second stage. A refusal at either
 * stage is thrown, and ReadTXT assigns the caller's list only after Parse returns, so no partial
 * result gets out.
 */
#include "game/dialogue/TextTXTReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace game {
namespace {

// \w as std::regex has it in the "C" locale.
constexpr std::array<bool, 256> kWord = [] {
    std::array<bool, 256> word{};
    for (int c = 0; c < 256; ++c)
        word[c] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return word;
}();

bool IsWord(char c) {
    // The cast matters where char is signed: bytes of 0x80 and above would otherwise index the
    // table with a negative number.
    return kWord[static_cast<unsigned char>(c)];
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The offset of the first byte that does not begin a well-formed UTF-8 character (no overlong
// forms, no surrogates, nothing above U+10FFFF), or npos.
size_t FirstInvalidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        // Plain ASCII, eight bytes at a time.
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            // A set top bit in any of the eight bytes means non-ASCII, and the code below then
            // takes one character. memcpy lets the load start at any alignment.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t code;
        uint32_t least;
        // The lead byte gives the sequence length, its own payload bits, and the least code point
        // that needs that length.
        if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, least = 0x10000;
        } else {
            // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a character.
            return i;
        }
        // The text ends inside the character; this check also keeps the loop below within the
        // text.
        if (n - i < length) return i;
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return i;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // C0 AF decodes to 0x2F, below the two-byte least of 0x80, so it is overlong. ED A0 80
        // decodes to 0xD800, a surrogate.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += length;
    }
    return std::string_view::npos;
}

void Trim(std::string& text) {
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && IsSpace(text[begin])) ++begin;
    // The tail goes first, which keeps begin valid. Text that is all white space ends with begin
    // equal to end and becomes empty.
    text.resize(end);
    text.erase(0, begin);
}

DialogueBlock ReadLine(std::string_view line, size_t number) {
    DialogueBlock block;
    std::string& text = block.dialogueLine;
    const size_t n = line.size();
    size_t copied = 0;  // the line before this offset is in `text` or was a tag
    size_t from = 0;
    for (size_t hash; (hash = line.find('#', from)) != std::string_view::npos;) {
        size_t keyEnd = hash + 1;
        while (keyEnd < n && IsWord(line[keyEnd])) ++keyEnd;
        // What the key scan passed over holds no "#": the next try starts after it.
        from = keyEnd;
        // A failed match leaves copied alone, so its characters stay in the text: "#a#b:c" gives
        // the text "#a" and the tag b = c.
        if (keyEnd == hash + 1 || keyEnd == n || line[keyEnd] != ':') continue;
        size_t valueEnd = keyEnd + 1;
        while (valueEnd < n && IsWord(line[valueEnd])) ++valueEnd;
        // With an empty value the search resumes at the colon, so in "#a:#b:c" the second "#" is
        // still found.
        if (valueEnd == keyEnd + 1) continue;

        std::string key(line.substr(hash + 1, keyEnd - hash - 1));
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        auto [entry, added] = block.characterTags.try_emplace(
            std::move(key), line.substr(keyEnd + 1, valueEnd - keyEnd - 1));
        // try_emplace keeps the first value and reports the clash. Keys are lowered before this,
        // so #Mood:x and #mood:y in one line count as a repeat.
        if (!added)
            throw DialogueReadError(number,
                                    "the tag key \"" + entry->first + "\" appears more than once");
        text.append(line.substr(copied, hash - copied));
        copied = from = valueEnd;
    }
    text.append(line.substr(copied));
    Trim(text);
    return block;
}

size_t LineOf(std::string_view text, size_t offset) {
    return static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n')) + 1;
}

}  // namespace

bool TextTXTReader::ReadTXT(std::shared_ptr<const TextAsset> text,
                            std::vector<DialogueBlock>& dialogueBlocks) {
    dialogueBlocks.clear();
    // Set before parsing, so the member keeps the text alive while Parse views it, and a refused
    // text still becomes textFile.
    textFile = std::move(text);
    if (textFile != nullptr) dialogueBlocks = Parse(textFile->text);
    return true;
}

std::vector<DialogueBlock> TextTXTReader::Parse(std::string_view text) {
    // Checked first, so the scans below run over a bounded length.
    if (text.size() > kMaxTextBytes)
        throw DialogueReadError(0, "the text is " + std::to_string(text.size()) +
                                       " bytes long, more than " + std::to_string(kMaxTextBytes));
    if (const size_t bad = FirstInvalidUtf8(text); bad != std::string_view::npos) {
        // The offending byte is never a line feed, so the search may start at it.
        const size_t lineStart = text.rfind('\n', bad);
        // Columns count bytes from 1, not characters: with the line feed at offset 2 and the bad
        // byte at 3, the column is 1.
        const size_t column = lineStart == std::string_view::npos ? bad + 1 : bad - lineStart;
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
        throw DialogueReadError(LineOf(text, bad), "the text is not UTF-8 (byte " +
                                                       std::string(byte) + " at column " +
                                                       std::to_string(column) + ")");
    }
    // One more than the line feeds, matching the loop below: "a\n" makes two blocks and an empty
    // text makes one empty block.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (lines > kMaxLines)
        throw DialogueReadError(0, "the text has " + std::to_string(lines) + " lines, more than " +
                                       std::to_string(kMaxLines));

    std::vector<DialogueBlock> blocks;
    // The line limit has been checked by now, which bounds this allocation.
    blocks.reserve(lines);
    size_t start = 0;
    for (size_t number = 1;; ++number) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (line.size() > kMaxLineBytes)
            throw DialogueReadError(number, "the line is " + std::to_string(line.size()) +
                                                " bytes long, more than " +
                                                std::to_string(kMaxLineBytes));
        blocks.push_back(ReadLine(line, number));
        // Tested after the push, so the last piece gets its block even when it is empty.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return blocks;
}

}  // namespace game

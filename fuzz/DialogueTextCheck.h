// The dialogue text reader held against a reading of its own rules made the slow, plain way:
// tags found and removed with std::regex and the format's two patterns, UTF-8 checked against
// the table of well-formed byte sequences, lines split and counted apart. Disagreement(text)
// says where the game's reader (TextTXTReader::Parse) differs, or is empty when it does not.
// The fuzz target and the unit tests both use it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "game/dialogue/TextTXTReader.h"

namespace dialoguecheck {

// libstdc++'s regex recurses once a character; the reference reads lines up to this long.
inline constexpr size_t kReferenceLineBytes = 512;

struct ReferenceLine {
    std::string text;
    game::TagDictionary tags;
    bool repeatedKey = false;
};

inline ReferenceLine ReadWithRegex(const std::string& line) {
    static const std::regex read("#(\\w+):(\\w+)");
    static const std::regex remove("#\\w+:\\w+");
    ReferenceLine out;
    for (auto match = std::sregex_iterator(line.begin(), line.end(), read);
         match != std::sregex_iterator(); ++match) {
        std::string key = (*match)[1].str();
        std::transform(key.begin(), key.end(), key.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        if (!out.tags.emplace(key, (*match)[2].str()).second) {
            out.repeatedKey = true;
            return out;
        }
    }
    out.text = std::regex_replace(line, remove, "");
    const char* space = " \t\n\v\f\r";
    const size_t first = out.text.find_first_not_of(space);
    out.text = first == std::string::npos
                   ? std::string()
                   : out.text.substr(first, out.text.find_last_not_of(space) - first + 1);
    return out;
}

// Well-formed UTF-8, by the table of byte sequences (each lead byte's allowed second byte).
inline bool IsUtf8(std::string_view s) {
    auto in = [](unsigned char b, int lo, int hi) { return b >= lo && b <= hi; };
    for (size_t i = 0; i < s.size();) {
        const auto at = [&](size_t k) {
            return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
        };
        const unsigned char b = at(0);
        int length = 0;
        if (b <= 0x7F)
            length = 1;
        else if (in(b, 0xC2, 0xDF))
            length = in(at(1), 0x80, 0xBF) ? 2 : 0;
        else if (b == 0xE0)
            length = in(at(1), 0xA0, 0xBF) ? 3 : 0;
        else if (in(b, 0xE1, 0xEC) || in(b, 0xEE, 0xEF))
            length = in(at(1), 0x80, 0xBF) ? 3 : 0;
        else if (b == 0xED)
            length = in(at(1), 0x80, 0x9F) ? 3 : 0;
        else if (b == 0xF0)
            length = in(at(1), 0x90, 0xBF) ? 4 : 0;
        else if (in(b, 0xF1, 0xF3))
            length = in(at(1), 0x80, 0xBF) ? 4 : 0;
        else if (b == 0xF4)
            length = in(at(1), 0x80, 0x8F) ? 4 : 0;
        if (length == 0 || i + length > s.size()) return false;
        for (int k = 2; k < length; ++k)
            if (!in(at(k), 0x80, 0xBF)) return false;
        i += length;
    }
    return true;
}

inline std::vector<std::string> SplitAtLineFeeds(std::string_view text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

inline std::string Disagreement(std::string_view text) {
    using game::TextTXTReader;
    std::vector<game::DialogueBlock> blocks;
    bool refused = false;
    size_t refusedLine = 0;
    try {
        blocks = TextTXTReader::Parse(text);
    } catch (const game::DialogueReadError& error) {
        refused = true;
        refusedLine = error.line;
    }

    // Refusals of the text as a whole come first, in this order.
    const bool tooLong = text.size() > TextTXTReader::kMaxTextBytes;
    const bool utf8 = !tooLong && IsUtf8(text);
    if (tooLong || !utf8) {
        if (!refused) return tooLong ? "a text over the size cap was read" : "non-UTF-8 was read";
        return {};
    }
    const std::vector<std::string> lines = SplitAtLineFeeds(text);
    if (lines.size() > TextTXTReader::kMaxLines) {
        return refused && refusedLine == 0 ? std::string() : "a text of too many lines was read";
    }
    // Then line by line: its length, then its tags.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (line.size() > TextTXTReader::kMaxLineBytes) {
            return refused && refusedLine == i + 1 ? std::string() : where + "an over-long line";
        }
        if (line.size() > kReferenceLineBytes) {
            // Too long for the reference: only a refusal on this line can be judged.
            if (refused && refusedLine == i + 1) return {};
            continue;
        }
        const ReferenceLine expected = ReadWithRegex(line);
        if (expected.repeatedKey) {
            return refused && refusedLine == i + 1 ? std::string()
                                                   : where + "a repeated tag key was not refused";
        }
        if (refused && refusedLine == i + 1) return where + "refused, but the key is not repeated";
        if (refused) continue;
        if (blocks[i].dialogueLine != expected.text) {
            return where + "text \"" + blocks[i].dialogueLine + "\", expected \"" + expected.text +
                   "\"";
        }
        if (blocks[i].characterTags != expected.tags) return where + "the tags differ";
    }
    if (refused) return "refused on line " + std::to_string(refusedLine) + " for no reason";
    if (blocks.size() != lines.size()) return "not one block a line";
    return {};
}

}  // namespace dialoguecheck

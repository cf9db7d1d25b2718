// Turns a label's UTF-8 text into styled characters: each code point with the colour and
// weight its enclosing rich-text tags give it. Recognised tags are "<b>", "</b>",
// "<color=NAME>", "<color=#RRGGBB>", "<color=#RRGGBBAA>" and "</color>"; a tag styles exactly
// the characters up to its own closing tag. Tags must nest properly: a closing tag that does
// not close the innermost open tag, an opening tag never closed, and any unknown or malformed
// tag are kept as plain characters, so the reader sees what was written instead of losing
// text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct StyledChar {
    uint32_t codepoint = 0;
    bool hasColor = false;  // false: the label's own colour
    Color color;            // the innermost colour tag's colour when hasColor
    bool bold = false;
};

class RichText {
public:
    // The styled characters of `text`; without `richText` every character is plain.
    static std::vector<StyledChar> Parse(std::string_view text, bool richText);
    // The colour a "<color=...>" tag value names: a name such as "yellow" or "#RRGGBB" /
    // "#RRGGBBAA" in hexadecimal; nothing for anything else.
    static std::optional<Color> ParseColor(std::string_view value);
    // UTF-8 to code points; a malformed byte sequence becomes U+FFFD.
    static std::vector<uint32_t> DecodeUtf8(std::string_view text);
    static void AppendUtf8(std::string& out, uint32_t codepoint);
};

}  // namespace engine

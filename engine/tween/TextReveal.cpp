// Scans a text once, stepping over whole tags and whole code points.
#include "engine/tween/TextReveal.h"

#include <cctype>

namespace engine {
namespace {

// Length of the markup tag starting at `i`, or 0 when none starts there. A tag is '<', an
// optional '/', a letter, then anything up to the next '>' on the same line; so a lone '<' in
// prose ("a < b") stays a visible character.
size_t TagLength(std::string_view text, size_t i) {
    if (text[i] != '<') return 0;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '/') ++j;
    if (j >= text.size() || !std::isalpha(static_cast<unsigned char>(text[j]))) return 0;
    for (; j < text.size(); ++j) {
        if (text[j] == '>') return j - i + 1;
        if (text[j] == '<' || text[j] == '\n') return 0;
    }
    return 0;
}

// Bytes of the UTF-8 code point starting at `i`; a stray continuation byte counts alone.
size_t CodePointLength(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t n = 1;
    if (lead >= 0xF0)
        n = 4;
    else if (lead >= 0xE0)
        n = 3;
    else if (lead >= 0xC0)
        n = 2;
    size_t len = 1;
    while (len < n && i + len < text.size() &&
           (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
        ++len;
    return len;
}

}  // namespace

int TextReveal::VisibleLength(std::string_view text, bool richText) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        if (size_t tag = richText ? TagLength(text, i) : 0) {
            i += tag;
            continue;
        }
        i += CodePointLength(text, i);
        ++count;
    }
    return count;
}

std::string TextReveal::Reveal(std::string_view text, int count, bool richText) {
    std::string out;
    out.reserve(text.size());
    int shown = 0;
    for (size_t i = 0; i < text.size();) {
        if (size_t tag = richText ? TagLength(text, i) : 0) {
            out.append(text.substr(i, tag));
            i += tag;
            continue;
        }
        const size_t len = CodePointLength(text, i);
        if (shown < count) {
            out.append(text.substr(i, len));
            ++shown;
        } else if (!richText) {
            break;
        }
        i += len;
    }
    return out;
}

}  // namespace engine

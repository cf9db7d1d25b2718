// UTF-8 decoding and the rich-text tag parser with proper-nesting checks.
#include "engine/ui/RichText.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Parsing works on decoded code points in three passes: the text is split into plain runs and
// candidate tags, closing tags are paired with open ones through a stack, and the runs are then
// written out with the styles open around them. Tokens hold ranges into the decoded text rather
// than copies, so a tag that finds no partner can still be written out as it was typed. The colour
// lookup decides whether a colour tag counts as a tag at all.
enum class TagType { Bold, Color };

// Either a plain run or one tag; `type`, `closing`, `color` and `matched` matter only when `isTag`
// is set.
struct Token {
    bool isTag = false;
    bool closing = false;
    TagType type = TagType::Bold;
    Color color;
    size_t begin = 0;  // code point range in the decoded text
    size_t end = 0;
    bool matched = false;
};

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// The colour names rich text accepts, as web colours.
constexpr std::array<NamedColor, 23> Names{{
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
}};

// Red sits in the top byte and alpha in the lowest: 0xffa500ff gives red 1, green 165/255, blue 0
// and alpha 1.
Color FromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the inside of "<...>" as a tag, or says it is none.
bool ClassifyTag(std::string_view inside, Token& token) {
    // The comparison is exact, so "<B>" or "<b >" is not a tag and stays text.
    if (inside == "b" || inside == "/b") {
        token.type = TagType::Bold;
        token.closing = inside[0] == '/';
        return true;
    }
    if (inside == "/color") {
        token.type = TagType::Color;
        token.closing = true;
        return true;
    }
    constexpr std::string_view prefix = "color=";
    if (inside.substr(0, prefix.size()) != prefix) return false;
    std::string_view value = inside.substr(prefix.size());
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    std::optional<Color> color = RichText::ParseColor(value);
    if (!color) return false;
    token.type = TagType::Color;
    token.closing = false;
    token.color = *color;
    return true;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        // Six digits fill only the low 24 bits, so they move up a byte to make room for full
        // alpha: "#ff8000" reads as 0x00ff8000 and becomes 0xff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xff;
        return FromRgba(v);
    }
    for (const NamedColor& n : Names)
        if (n.name == value) return FromRgba(n.rgba);
    return std::nullopt;
}

std::vector<uint32_t> RichText::DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    // Each code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead before it, or a byte of 0xf8 and above, cannot
            // start a sequence.
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // Settled before the loop reads ahead, so a sequence cut off by the end of the text is
        // never read past it.
        bool ok = i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xc0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Only the lead byte is skipped, so what follows gets its own chance: 0xe2 followed by
            // 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void RichText::AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For U+00E9 the top bits give 0xc3 and the low six give 0xa9.
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

std::vector<StyledChar> RichText::Parse(std::string_view text, bool richText) {
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(cps.size());
    if (!richText) {
        for (uint32_t cp : cps) out.push_back({cp, false, Color::White(), false});
        return out;
    }

    // Split into plain runs and candidate tags. A '<' with no '>' before the next '<' is plain.
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '<') {
            size_t j = i + 1;
            while (j < cps.size() && cps[j] != '>' && cps[j] != '<' && cps[j] < 0x80) ++j;
            if (j < cps.size() && cps[j] == '>') {
                std::string inside;
                // The scan stopped at anything from 0x80 up, so each code point here fits in one
                // char.
                for (size_t k = i + 1; k < j; ++k) inside.push_back(static_cast<char>(cps[k]));
                Token tag;
                tag.begin = i;
                tag.end = j + 1;
                // When this fails, the '<' alone joins the plain run below and scanning goes on at
                // the next character.
                if (ClassifyTag(inside, tag)) {
                    tag.isTag = true;
                    tokens.push_back(tag);
                    i = j + 1;
                    continue;
                }
            }
        }
        // A new run starts only at the beginning or after a tag; otherwise the character extends
        // the last run.
        if (tokens.empty() || tokens.back().isTag)
            tokens.push_back(Token{false, false, {}, {}, i, i});
        tokens.back().end = i + 1;
        ++i;
    }

    // Pair each closing tag with the innermost open tag when they agree; unpaired tags are text.
    std::vector<size_t> open;
    // `open` holds indexes because the tokens are marked in place. A closing tag that disagrees
    // leaves the stack as it was: in "<b><color=red>x</b></color>" the "</b>" meets the colour tag
    // and stays text, "</color>" still pairs, and "<b>" is left unmatched, so "x</b>" is drawn in
    // red.
    for (size_t t = 0; t < tokens.size(); ++t) {
        Token& token = tokens[t];
        if (!token.isTag) continue;
        if (!token.closing) {
            open.push_back(t);
        } else if (!open.empty() && tokens[open.back()].type == token.type) {
            token.matched = true;
            tokens[open.back()].matched = true;
            open.pop_back();
        }
    }

    // Points into `tokens`, which must not grow from here on.
    std::vector<const Token*> styles;
    auto emit = [&](size_t begin, size_t end) {
        StyledChar sc;
        // Walks from the innermost style outwards, so the first colour met wins, while bold at any
        // depth counts.
        for (auto it = styles.rbegin(); it != styles.rend(); ++it) {
            if ((*it)->type == TagType::Color && !sc.hasColor) {
                sc.hasColor = true;
                sc.color = (*it)->color;
            }
            if ((*it)->type == TagType::Bold) sc.bold = true;
        }
        for (size_t k = begin; k < end; ++k) {
            sc.codepoint = cps[k];
            out.push_back(sc);
        }
    };
    for (const Token& token : tokens) {
        // Matched pairs nest properly, so the style popped at a closing tag is the one its own
        // opening tag pushed. The tags themselves write no characters.
        if (token.isTag && token.matched) {
            if (token.closing)
                styles.pop_back();
            else
                styles.push_back(&token);
            continue;
        }
        // Unmatched tags come through here too, and take the styles around them like other text.
        emit(token.begin, token.end);
    }
    return out;
}

}  // namespace engine

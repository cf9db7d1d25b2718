// The typing effect's view of a text: how many characters a reader sees, and the text cut down
// to its first few visible characters. Characters are UTF-8 code points, so a cut never splits
// one. With rich text, markup tags such as "<color=red>" and "</b>" are not characters: they
// are kept whole wherever they stand, so a partly typed text stays well-formed markup.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct TextReveal {
    // The number of visible characters in `text`.
    static int VisibleLength(std::string_view text, bool richText);
    // `text` with every visible character after the first `count` removed (tags kept when
    // `richText`). A count at or beyond the visible length returns the whole text.
    static std::string Reveal(std::string_view text, int count, bool richText);
};

}  // namespace engine

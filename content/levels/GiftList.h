// The gifts of the mystery-gift panel, read from "content/levels/gifts.json": the panel of
// every level draws its two offers from this list. Each gift is a gift look (the prop she wears
// once it is claimed, content/prefabs/Looks.h) and the title on its card:
//
//   {
//     "gifts": [
//       {"look": "tiara", "title": "Sparkly tiara"},
//       {"look": "heartBalloon", "title": "Heart balloon"}
//     ]
//   }
//
// Reading never fails and never throws. A gift whose entry is wrong (a field missing, of the
// wrong type or unknown, a look that is not a gift look, a look offered twice) is logged as an
// error naming the file and the field and left out; the others are offered. A missing,
// unreadable or broken file offers no gift (the panel then says so in the log and closes).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct Gift {
    // The gift look, and its index among the gift looks (the prop's index on the character).
    std::string look;
    int itemIndex = 0;
    // The card's caption.
    std::string title;
};

struct GiftList {
    std::vector<Gift> gifts;

    // The list in `file`.
    static GiftList Load(const std::filesystem::path& file);
    // The same from text already read; `fileName` names the source in error lines.
    static GiftList Parse(std::string_view text, std::string_view fileName);
    // "levels/gifts.json" in the content folder (engine/platform/ContentFolder.h).
    static std::filesystem::path DefaultPath();
};

}  // namespace content

// Reading of the gift list, entry by entry, with the level files' field reader, so its error
// lines read like theirs ("gifts[1].look \"crown\" is not a gift look: tiara, ...").
#include "content/levels/GiftList.h"

#include <algorithm>

#include "content/levels/DataFile.h"
#include "content/levels/LevelFields.h"
#include "content/prefabs/Looks.h"
#include "engine/platform/ContentFolder.h"

namespace content {
namespace {

constexpr const char* kNoGifts = "no gift is offered";

}  // namespace

GiftList GiftList::Parse(std::string_view text, std::string_view fileName) {
    const DataFileReport report("Gift", fileName);
    GiftList list;
    const std::optional<nlohmann::json> root = ParseDataObject(text, report, kNoGifts);
    if (!root) return list;
    // The error count is shared by the top reader and every entry, so whether one gift is good has
    // to be told from the change in it, not from its value.
    LevelErrors errors("Gift file " + std::string(fileName));
    Fields top(*root, "", errors);
    // The list getter passes over a missing key in silence, so the absence is asked about and
    // reported here.
    if (!top.Has("gifts")) {
        top.Report("gifts", std::string("is missing; ") + kNoGifts);
        return list;
    }
    top.List("gifts", [&](Fields& entry) {
        const int before = errors.Count();
        Gift gift;
        gift.look = entry.Text("look");
        gift.title = entry.Text("title");
        gift.itemIndex = GiftLookIndex(gift.look);
        // An empty look has already been reported by the text getter, so it gets no second error.
        if (!gift.look.empty() && gift.itemIndex < 0)
            entry.Report("look", "\"" + gift.look + "\" is not a gift look: " + GiftLookNames());
        // Just accepted gifts are compared: if the first "tiara" is refused for lacking a title, a
        // second, complete one is still offered.
        const auto offered = std::find_if(list.gifts.begin(), list.gifts.end(),
                                          [&](const Gift& g) { return g.look == gift.look; });
        if (offered != list.gifts.end())
            entry.Report("look", "\"" + gift.look + "\" is offered already");
        // Unknown fields must be reported before the count is compared, or an entry with a
        // misspelt field would be kept.
        entry.Finish();
        if (errors.Count() == before)
            list.gifts.push_back(std::move(gift));
        else
            entry.Report("", "is left out of the mystery gift");
    });
    top.Finish();
    return list;
}

GiftList GiftList::Load(const std::filesystem::path& file) {
    const DataFileReport report("Gift", file.string());
    const std::optional<std::string> text = ReadDataFile(file, report, kNoGifts);
    return text ? Parse(*text, file.string()) : GiftList{};
}

std::filesystem::path GiftList::DefaultPath() {
    return engine::ContentFolder::Path() / "levels" / "gifts.json";
}

}  // namespace content

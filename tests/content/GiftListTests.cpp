// The mystery gift's list: the shipped file offers a card for gift looks the character carries;
// a broken file offers none and a broken entry is left out, each problem logged naming the file
// and the field, the other gifts still offered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/levels/GiftList.h"
#include "content/prefabs/Looks.h"
#include "engine/core/Log.h"
#include "support/TestFolder.h"

using content::Gift;
using content::GiftList;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// What stands before each error the table below expects. It holds the name that test passes to
// Parse, so the two must change together. The missing-file test can't use it, since its message
// names the full path.
const std::string kPrefix = "Gift file gifts.json: ";

// Reduces a list to its look names in order, so one vector comparison checks which gifts are
// offered, how many and in what order. Titles and indexes are not compared.
std::vector<std::string> Looks(const GiftList& list) {
    std::vector<std::string> looks;
    for (const Gift& gift : list.gifts) looks.push_back(gift.look);
    return looks;
}

}  // namespace

TEST(GiftListTest, TheShippedListOffersGiftLooksWithTheirTitlesWithoutAnError) {
    // Made before the load, so that errors logged while the file is read are counted.
    LogCapture log;
    const GiftList list = GiftList::Load(GiftList::DefaultPath());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Without this an empty list would skip the loop below and leave its checks unrun.
    ASSERT_GE(list.gifts.size(), 2u);
    for (const Gift& gift : list.gifts) {
        SCOPED_TRACE(gift.look);
        EXPECT_FALSE(gift.title.empty());
        // The range checks are ASSERTs because the index is used as a subscript just below: a
        // failure ends the test before the vector is read out of bounds.
        ASSERT_GE(gift.itemIndex, 0);
        ASSERT_LT(gift.itemIndex, static_cast<int>(content::GiftLooks().size()));
        EXPECT_EQ(content::GiftLooks()[static_cast<size_t>(gift.itemIndex)].name, gift.look);
    }
}

TEST(GiftListTest, AnEntryIsReadWithItsLooksIndexAmongTheGiftLooks) {
    const GiftList list = GiftList::Parse(
        R"({"gifts": [{"look": "starMedal", "title": "Star medal"},
                      {"look": "tiara", "title": "Sparkly tiara"}]})",
        "gifts.json");
    ASSERT_EQ(list.gifts.size(), 2u);
    EXPECT_EQ(list.gifts[0].look, "starMedal");
    EXPECT_EQ(list.gifts[0].title, "Star medal");
    // The expected index is looked up rather than written as a number, so reordering the gift
    // looks does not break the test.
    EXPECT_EQ(list.gifts[0].itemIndex, content::GiftLookIndex("starMedal"));
    EXPECT_EQ(list.gifts[1].itemIndex, content::GiftLookIndex("tiara"));
    // Catches a lookup that gives the same answer for both names, which the two comparisons above
    // would accept.
    EXPECT_NE(list.gifts[0].itemIndex, list.gifts[1].itemIndex);
}

TEST(GiftListTest, ABrokenFileOffersNoGiftAndABrokenEntryIsLeftOut) {
    struct Case {
        const char* what;
        const char* text;
        // Error texts without kPrefix. Their number is checked too, so an extra error fails the
        // case.
        std::vector<std::string> errors;
        std::vector<std::string> offered;
    };
    // The unknown-look message ends with the known names. Taking them from the content keeps that
    // case right when a look is added.
    const std::string giftLooks = content::GiftLookNames();
    // The byte in a JSON error counts from 1 and points just past the text that ran out: the empty
    // text gives 1, and the 11 characters of {"gifts": [ give 12.
    const Case cases[] = {
        {"an empty file", "", {"not valid JSON (at byte 1); no gift is offered"}, {}},
        {"not JSON", R"({"gifts": [)", {"not valid JSON (at byte 12); no gift is offered"}, {}},
        {"not an object", "[1]", {"the top level is not an object; no gift is offered"}, {}},
        {"no list", "{}", {"gifts is missing; no gift is offered"}, {}},
        {"a list that is not one",
         R"({"gifts": {"look": "tiara"}})",
         {"gifts is not a list ([...])"},
         {}},
        {"an entry that is not an object",
         R"({"gifts": ["tiara", {"look": "tiara", "title": "Tiara"}]})",
         {"gifts[0] is not an object ({...})"},
         {"tiara"}},
        {"a missing look",
         R"({"gifts": [{"title": "Crown"}, {"look": "tiara", "title": "Tiara"}]})",
         {"gifts[0].look is missing", "gifts[0] is left out of the mystery gift"},
         {"tiara"}},
        {"an unknown look",
         R"({"gifts": [{"look": "crown", "title": "Crown"}, {"look": "tiara", "title": "T"}]})",
         {"gifts[0].look \"crown\" is not a gift look: " + giftLooks,
          "gifts[0] is left out of the mystery gift"},
         {"tiara"}},
        {"a title that is a number",
         R"({"gifts": [{"look": "tiara", "title": 3}, {"look": "starMedal", "title": "Medal"}]})",
         {"gifts[0].title is not a non-empty text", "gifts[0] is left out of the mystery gift"},
         {"starMedal"}},
        {"a look offered twice",
         R"({"gifts": [{"look": "tiara", "title": "A"}, {"look": "tiara", "title": "B"}]})",
         {"gifts[1].look \"tiara\" is offered already", "gifts[1] is left out of the mystery gift"},
         {"tiara"}},
        {"a misspelt field",
         R"({"gifts": [{"look": "tiara", "title": "A", "colour": "gold"}]})",
         {"gifts[0].colour is not a field the reader knows (look, title)",
          "gifts[0] is left out of the mystery gift"},
         {}},
        {"an unknown field of the file",
         R"({"gifts": [{"look": "tiara", "title": "A"}], "cards": 2})",
         {"cards is not a field the reader knows (gifts)"},
         {"tiara"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture for each case, so the count below holds no errors from the cases before it.
        LogCapture log;
        const GiftList list = GiftList::Parse(c.text, "gifts.json");
        EXPECT_EQ(Looks(list), c.offered);
        EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(c.errors.size()));
        for (const std::string& error : c.errors)
            EXPECT_TRUE(log.Has(LogLevel::Error, kPrefix + error)) << [&] {
                // Runs only when the expectation fails, as gtest evaluates a streamed message only
                // then; it lists what was logged instead.
                std::string lines;
                for (const auto& entry : log.Entries()) lines += entry.text + "\n";
                return lines;
            }();
    }
}

TEST(GiftListTest, AMissingFileOffersNoGift) {
    // No gifts.json is written into this folder, so Load meets a path with no file.
    testsupport::TestFolder folder("gifts");
    const std::filesystem::path file = folder.Path() / "gifts.json";
    LogCapture log;
    EXPECT_TRUE(GiftList::Load(file).gifts.empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Gift file " + file.string() +
                                             ": the file is missing; no gift is offered"));
}

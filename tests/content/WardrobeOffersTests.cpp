// The wardrobe's offers of content/wardrobe/wardrobe.json: the shipped file, a full override,
// and bad input, which logs an error naming the file and the field and keeps the built-in value
// of just what it touched.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/wardrobe/WardrobeOffers.h"
#include "engine/core/Log.h"
#include "support/TestFolder.h"

using content::WardrobeOffer;
using content::WardrobeOffers;
using engine::LogCapture;
using engine::LogLevel;
using Json = nlohmann::json;

namespace {

// Checks what prices, flags and video rewards come out of JSON text, with the built-in defaults as
// the yardstick. The two helpers turn those defaults back into a JSON document, so a test can
// alter one spot, dump the document to text, parse it and compare the result. Errors are read from
// a LogCapture, which has to exist before the parse or load it watches. An entry gets a flag key
// only when the flag is true, which fits a reader that takes an absent flag as false.
Json List(const std::vector<WardrobeOffer>& offers) {
    Json list = Json::array();
    for (const WardrobeOffer& o : offers) {
        Json entry = {{"price", o.price}};
        if (o.canUnlockOnGems) entry["canUnlockOnGems"] = true;
        if (o.canUnlockOnAd) entry["canUnlockOnAd"] = true;
        list.push_back(entry);
    }
    return list;
}

// A complete, valid document of the built-in offers.
Json DefaultDocument() {
    // Built from Defaults() and not typed out, so parsing it unchanged gives the defaults back and
    // the edited spot is the one difference a test sees.
    const WardrobeOffers d = WardrobeOffers::Defaults();
    return {{"dresses", List(d.dresses)},
            {"hairs", List(d.hairs)},
            {"glasses", List(d.glasses)},
            {"videoCoins", d.videoCoins},
            {"videoGems", d.videoGems}};
}

}  // namespace

TEST(WardrobeOffersTest, TheShippedFileSellsEveryItemOfTheCharacterWithoutAnError) {
    LogCapture log;
    const WardrobeOffers offers = WardrobeOffers::Load(WardrobeOffers::DefaultPath());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Compares the whole struct, so changing a shipped price needs the same change in the built-in
    // defaults.
    EXPECT_EQ(offers, WardrobeOffers::Defaults());
    EXPECT_EQ(offers.dresses.size(), size_t{WardrobeOffers::kDresses});
    EXPECT_EQ(offers.hairs.size(), size_t{WardrobeOffers::kHairs});
    EXPECT_EQ(offers.glasses.size(), size_t{WardrobeOffers::kGlasses});
    // Every kind has something for each way of paying.
    for (const auto* kind : {&offers.dresses, &offers.hairs, &offers.glasses}) {
        int coins = 0, gems = 0, videos = 0;
        // Item 0 is left out of the tally, so it cannot be what satisfies one of the three checks
        // below.
        for (size_t i = 1; i < kind->size(); ++i) {
            // Each item is tallied once: the gems flag is looked at first, then the ad flag, and
            // an item with neither counts as sold for coins.
            const WardrobeOffer& o = (*kind)[i];
            (o.canUnlockOnGems ? gems : o.canUnlockOnAd ? videos : coins) += 1;
        }
        EXPECT_GT(coins, 0);
        EXPECT_GT(gems, 0);
        EXPECT_GT(videos, 0);
    }
}

TEST(WardrobeOffersTest, AFileSetsEveryPriceFlagAndVideoReward) {
    Json doc = DefaultDocument();
    // Replaces the whole entry, so a flag the default had is dropped too and the expected value
    // depends only on what is written here.
    doc["dresses"][1] = {{"price", 999}, {"canUnlockOnGems", true}};
    // Item 9 is the last hair, and 0 is the lowest price the range accepts.
    doc["hairs"][9] = {{"price", 0}, {"canUnlockOnAd", true}};
    doc["glasses"][3] = {{"price", 75}};
    doc["videoCoins"] = 250;
    doc["videoGems"] = 4;
    LogCapture log;
    const WardrobeOffers offers = WardrobeOffers::Parse(doc.dump(), "wardrobe.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The initialiser order is price, gems flag, ad flag.
    EXPECT_EQ(offers.dresses[1], (WardrobeOffer{999, true, false}));
    EXPECT_EQ(offers.hairs[9], (WardrobeOffer{0, false, true}));
    EXPECT_EQ(offers.glasses[3], (WardrobeOffer{75, false, false}));
    EXPECT_EQ(offers.videoCoins, 250);
    EXPECT_EQ(offers.videoGems, 4);
}

TEST(WardrobeOffersTest, BadInputLogsTheFieldAndKeepsTheBuiltInValueOfWhatItTouched) {
    const WardrobeOffers d = WardrobeOffers::Defaults();
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        // Null means the input is acceptable and no error may be logged.
        const char* logged;
        // Left empty, the result must equal the defaults exactly.
        std::function<void(WardrobeOffers&)> expected;  // the defaults changed as expected
    };
    // Each row damages one spot of a valid document. The document holds the default values, so
    // keeping the built-in value of the damaged spot makes the whole result equal the defaults
    // again.
    const Case cases[] = {
        {"a negative price", [](Json& j) { j["hairs"][2]["price"] = -5; },
         "hairs[2].price is not a whole number from 0 to 1000000", nullptr},
        {"a price beyond the range", [](Json& j) { j["dresses"][1]["price"] = 5000000000LL; },
         "dresses[1].price is not a whole number", nullptr},
        {"a price as text", [](Json& j) { j["glasses"][4]["price"] = "120"; },
         "glasses[4].price is not a whole number", nullptr},
        {"a missing price", [](Json& j) { j["glasses"][1].erase("price"); },
         "glasses[1].price is missing", nullptr},
        {"a flag of the wrong kind", [](Json& j) { j["dresses"][3]["canUnlockOnGems"] = 1; },
         "dresses[3].canUnlockOnGems is not true or false", nullptr},
        {"an entry that is not an object", [](Json& j) { j["hairs"][4] = 3; },
         "hairs[4] is not an object", nullptr},
        {"a list that is not a list", [](Json& j) { j["glasses"] = "none"; },
         "glasses is not a list", nullptr},
        {"a missing list", [](Json& j) { j.erase("dresses"); }, "dresses is missing", nullptr},
        {"a short list", [](Json& j) { j["hairs"].erase(9); }, "hairs has no entry for item 9",
         nullptr},
        {"too many entries",
         [](Json& j) {
             // A valid entry at index 8, one past the last dress. It is reported and dropped, so
             // the list keeps its 8 items.
             j["dresses"].push_back({{"price", 7}});
         },
         "dresses[8]: the wardrobe has only 8 items", nullptr},
        {"a missing video reward", [](Json& j) { j.erase("videoGems"); }, "videoGems is missing",
         nullptr},
        {"a flag left out means coins",
         [](Json& j) {
             // The one row that is accepted: the price is taken and both flags come out false,
             // whatever the built-in dress 3 has.
             j["dresses"][3] = {{"price", 40}};
         },
         nullptr,
         [](WardrobeOffers& o) {
             o.dresses[3] = {40, false, false};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = DefaultDocument();
        c.damage(doc);
        // A new capture per row, so the count starts at 0 each time.
        LogCapture log;
        const WardrobeOffers offers = WardrobeOffers::Parse(doc.dump(), "wardrobe.json");
        WardrobeOffers expected = d;
        if (c.expected) c.expected(expected);
        EXPECT_EQ(offers, expected);
        if (c.logged) {
            // Exactly one error, so a missing list is reported once and not again for each of its
            // items.
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            // Matching a fragment lets a row give just the start of a message, such as the price
            // rows that leave out the range.
            EXPECT_TRUE(log.HasFragment(LogLevel::Error,
                                        std::string("Wardrobe file wardrobe.json: ") + c.logged));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        }
    }
}

TEST(WardrobeOffersTest, AFileThatIsNotUsableGivesTheBuiltInOffers) {
    // Nothing is written into this folder, so the path loaded at the end names a file that does
    // not exist.
    testsupport::TestFolder folder("wardrobe-offers");
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
    };
    // 1e999 follows the JSON grammar but is too large for a double, so the parser refuses it and
    // it is reported like broken syntax.
    const Case cases[] = {
        {"not JSON", "{\"dresses\": [", "not valid JSON"},
        {"a number beyond the reader", "{\"videoCoins\": 1e999}", "not valid JSON"},
        {"not an object", "[1, 2, 3]", "the top level is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Nothing of an unusable text is kept: the result is the defaults as a whole.
        EXPECT_EQ(WardrobeOffers::Parse(c.text, "wardrobe.json"), WardrobeOffers::Defaults());
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, c.logged));
    }
    LogCapture log;
    EXPECT_EQ(WardrobeOffers::Load(folder / "missing.json"), WardrobeOffers::Defaults());
    EXPECT_TRUE(
        log.HasFragment(LogLevel::Error, "the file is missing; the built-in offers are used"));
}

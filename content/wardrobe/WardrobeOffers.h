// What the wardrobe sells, read from "content/wardrobe/wardrobe.json": for every dress,
// hairstyle and pair of glasses its price and how it is sold (coins, gems, or a rewarded video
// only), and what the free-currency videos of the shortage panels pay. The items themselves are
// the looks the character is built with (8 dresses, 10 hairstyles, 9 glasses); the n-th entry
// of a list in the file describes item n.
//
//   {
//     "dresses": [ {"price": 0}, {"price": 150}, {"price": 5, "canUnlockOnGems": true},
//                  {"price": 0, "canUnlockOnAd": true}, ... ],
//     "hairs": [ ... ], "glasses": [ ... ],
//     "videoCoins": 100, "videoGems": 2
//   }
//
// An entry without a flag is sold for coins; "canUnlockOnGems" wins over "canUnlockOnAd". Item
// 0 of each kind is the one a new player owns and is never sold. Reading never fails: a missing
// or unreadable file, text that is not JSON, or a field that is missing, of the wrong kind or
// out of range logs an error naming the file and the field and keeps the built-in value of just
// that field.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace content {

struct WardrobeOffer {
    int price = 0;
    bool canUnlockOnGems = false;
    bool canUnlockOnAd = false;

    bool operator==(const WardrobeOffer&) const = default;
};

struct WardrobeOffers {
    static constexpr int kDresses = 8;
    static constexpr int kHairs = 10;
    static constexpr int kGlasses = 9;
    // The highest price and video reward the file may give.
    static constexpr int kMaxAmount = 1000000;

    std::vector<WardrobeOffer> dresses;
    std::vector<WardrobeOffer> hairs;
    std::vector<WardrobeOffer> glasses;
    int videoCoins = 100;
    int videoGems = 2;

    // The shipped offers.
    static WardrobeOffers Defaults();
    // Defaults() with the file's values laid over them, field by field.
    static WardrobeOffers Load(const std::filesystem::path& file);
    // The same from text already read; `fileName` names the source in error lines.
    static WardrobeOffers Parse(std::string_view text, std::string_view fileName);
    // "wardrobe/wardrobe.json" in the content folder (engine/platform/ContentFolder.h).
    static std::filesystem::path DefaultPath();

    bool operator==(const WardrobeOffers&) const = default;
};

}  // namespace content

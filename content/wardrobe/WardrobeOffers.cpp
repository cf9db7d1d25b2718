// Reading of the wardrobe's offers. Error lines name the file and the field ("hairs[3].price")
// and say what was wanted; the built-in value of that one field stays in place.
#include "content/wardrobe/WardrobeOffers.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/levels/DataFile.h"
#include "engine/platform/ContentFolder.h"

namespace content {
namespace {

using Json = nlohmann::json;

// The helpers fill a WardrobeOffer by position (price, canUnlockOnGems, canUnlockOnAd), so the
// field order in the struct must not change without them. No flag set means sold for coins.
WardrobeOffer Coins(int price) {
    return {price, false, false};
}
WardrobeOffer Gems(int price) {
    return {price, true, false};
}
// A video item costs nothing, so its price stays 0 and the ad flag alone decides how it is sold.
WardrobeOffer Video() {
    return {0, false, true};
}

// Ends the messages where a whole list or the whole file is passed over; problems with a single
// field word their own ending.
constexpr const char* kInstead = "the built-in offers are used";

// Reads the fields of one wardrobe file, reporting each problem with the file's name.
class Reader : public DataFileReport {
public:
    explicit Reader(std::string_view fileName) : DataFileReport("Wardrobe", fileName) {}

    // A whole number from 0 to kMaxAmount at `key` of `object` into `out`.
    void Amount(const Json& object, const char* key, const std::string& where, int& out) const {
        const auto found = object.find(key);
        // On entry `out` already holds the built-in value, so each early return keeps it just by
        // not writing.
        if (found == object.end()) {
            Error(where + key + " is missing; the built-in value " + std::to_string(out) +
                  " is used");
            return;
        }
        // The type test comes first because reading a string or fraction as an integer would throw
        // or truncate: 12.5 is refused here, not rounded to 12. Comparing as int64_t, before the
        // narrowing below, keeps a number such as 5000000000 from wrapping into an accepted int.
        if (!found->is_number_integer() || found->get<int64_t>() < 0 ||
            found->get<int64_t>() > WardrobeOffers::kMaxAmount) {
            Error(where + key + " is not a whole number from 0 to " +
                  std::to_string(WardrobeOffers::kMaxAmount) + "; the built-in value " +
                  std::to_string(out) + " is used");
            return;
        }
        out = static_cast<int>(found->get<int64_t>());
    }

    // An optional flag: absent means false.
    void Flag(const Json& object, const char* key, const std::string& where, bool& out,
              bool builtIn) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            // Absence overrides a built-in true. Dress 3 is built in as 5 gems; an entry of just
            // {"price": 5} turns it into a dress for 5 coins.
            out = false;
            return;
        }
        if (!found->is_boolean()) {
            Error(where + key + " is not true or false; the built-in value is used");
            out = builtIn;
            return;
        }
        out = found->get<bool>();
    }

    // Lays the list at `key` over `offers` by index. The vector arrives filled with the built-in
    // offers and its size never changes here, so a file can alter items but not add or remove
    // them.
    void List(const Json& root, const char* key, std::vector<WardrobeOffer>& offers) const {
        const auto found = root.find(key);
        if (found == root.end() || !found->is_array()) {
            Error(std::string(key) + (found == root.end() ? " is missing" : " is not a list") +
                  "; " + kInstead);
            return;
        }
        for (size_t i = 0; i < found->size(); ++i) {
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            // Surplus entries are reported one by one: a dresses list of 10 logs errors for [8]
            // and [9] and still applies 0 to 7.
            if (i >= offers.size()) {
                Error(where + ": the wardrobe has only " + std::to_string(offers.size()) +
                      " items of this kind; the entry is ignored");
                continue;
            }
            const Json& entry = (*found)[i];
            if (!entry.is_object()) {
                Error(where + " is not an object; its built-in offer is used");
                continue;
            }
            WardrobeOffer& offer = offers[i];
            const WardrobeOffer builtIn = offer;
            Amount(entry, "price", where + ".", offer.price);
            Flag(entry, "canUnlockOnGems", where + ".", offer.canUnlockOnGems,
                 builtIn.canUnlockOnGems);
            Flag(entry, "canUnlockOnAd", where + ".", offer.canUnlockOnAd, builtIn.canUnlockOnAd);
        }
        // A short list is allowed; the items past its end were never touched and keep their
        // built-in offers.
        for (size_t i = found->size(); i < offers.size(); ++i)
            Error(std::string(key) + " has no entry for item " + std::to_string(i) +
                  "; its built-in offer is used");
    }
};

}  // namespace

// The length of each list is also the number of entries List accepts for it, so the counts must
// match kDresses, kHairs and kGlasses. The video rewards come from the member initialisers.
WardrobeOffers WardrobeOffers::Defaults() {
    WardrobeOffers offers;
    offers.dresses = {Coins(0), Coins(150), Coins(250), Gems(5),
                      Video(),  Coins(400), Gems(10),   Video()};
    offers.hairs = {Coins(0),   Coins(100), Coins(150), Video(), Gems(3),
                    Coins(200), Coins(80),  Video(),    Gems(6), Coins(300)};
    offers.glasses = {Coins(0), Coins(60),  Coins(90), Video(), Coins(120),
                      Gems(4),  Coins(150), Video(),   Gems(8)};
    return offers;
}

WardrobeOffers WardrobeOffers::Parse(std::string_view text, std::string_view fileName) {
    WardrobeOffers offers = Defaults();
    const Reader read(fileName);
    const std::optional<nlohmann::json> root = ParseDataObject(text, read, kInstead);
    if (!root) return offers;
    try {
        read.List(*root, "dresses", offers.dresses);
        read.List(*root, "hairs", offers.hairs);
        read.List(*root, "glasses", offers.glasses);
        // The empty prefix makes an error name the plain top-level field, without a list index.
        read.Amount(*root, "videoCoins", "", offers.videoCoins);
        read.Amount(*root, "videoGems", "", offers.videoGems);
    } catch (const Json::exception& error) {
        read.Error(std::string("a value the reader cannot take (") + error.what() + "); " +
                   kInstead);
        // The exception may arrive with some lists already overlaid, so the partly changed
        // `offers` is dropped and a fresh set returned.
        return Defaults();
    }
    return offers;
}

WardrobeOffers WardrobeOffers::Load(const std::filesystem::path& file) {
    // The path serves as the source name both for read errors and for the field errors Parse
    // reports.
    const std::optional<std::string> text = ReadDataFile(file, Reader(file.string()), kInstead);
    return text ? Parse(*text, file.string()) : Defaults();
}

std::filesystem::path WardrobeOffers::DefaultPath() {
    return engine::ContentFolder::Path() / "wardrobe" / "wardrobe.json";
}

}  // namespace content

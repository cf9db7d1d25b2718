// Field-by-field reading of the fetched configuration document and the writer of the pushed
// one. Reading never throws: every value is type-checked before it is taken.
#include "game/ads/AdConfiguration.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/ServerCommunicator.h"

namespace game::ZentariStudio {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The result is a view into the caller's characters, so it must not outlive them; text of nothing
// but whitespace comes back empty.
std::string_view Trim(std::string_view text) {
    // The cast matters because isspace has undefined behaviour for negative values, which a plain
    // char can hold for bytes of non-ASCII text.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Treats a JSON null like a missing key, so callers test one pointer for both. The pointer leads
// into `object` and is good only while that document lives.
const Json* Present(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

void WarnWrongType(std::string_view key) {
    Log::Warning("Ad configuration: \"" + std::string(key) +
                 "\" has a value of the wrong type; the current setting is kept");
}

// A JSON integer, a number with no fractional part, or text holding a whole number.
std::optional<long long> ReadInteger(const Json& value) {
    if (value.is_number_integer()) {
        // Values above LLONG_MAX would turn negative in the conversion below, so
        // 9223372036854775808 is refused here.
        if (value.is_number_unsigned() && value.get<unsigned long long>() > LLONG_MAX)
            return std::nullopt;
        return value.get<long long>();
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // The 9e18 bound stays under the limit of long long, about 9.22e18, which keeps the cast
        // defined. 2.0 gives 2, while 2.5 gives nullopt.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9e18)
            return static_cast<long long>(number);
        return std::nullopt;
    }
    if (value.is_string()) {
        std::string_view text = Trim(value.get_ref<const std::string&>());
        // from_chars accepts a leading minus but not a plus, so the plus is dropped by hand.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        long long number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The end check demands that all of the text was used: " 12 " gives 12 after trimming, but
        // "12abc" stops at the a and is refused.
        if (!text.empty() && error == std::errc() && end == text.data() + text.size())
            return number;
    }
    return std::nullopt;
}

// Both forms are kept because StopShowingAdsFor tests the sign of the number but compares the text
// with the application's version.
struct Version {
    double value = 0;
    std::string text;
};

// A decimal number given as JSON number or as text; its text is what the server wrote.
std::optional<Version> ReadVersion(const Json& value) {
    if (value.is_number()) return Version{value.get<double>(), value.dump()};
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    std::string_view digits = Trim(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A second dot ends the number early, so "1.2" is read and "1.2.3" is refused. The finite test
    // is needed because from_chars also accepts words such as "inf" and "nan".
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(number))
        return std::nullopt;
    return Version{number, text};
}

// The value named by a JSON text or number; nullopt for anything else.
template <typename E>
std::optional<E> ReadEnum(const Json& value) {
    if (value.is_string()) return TryParseEnum<E>(value.get_ref<const std::string&>());
    // A whole number goes through the same parser as a name, in its decimal text: 2 and 2.0 both
    // arrive as "2". Fractions and booleans give nullopt.
    if (auto number = ReadInteger(value); number && value.is_number())
        return TryParseEnum<E>(std::to_string(*number));
    return std::nullopt;
}

// A key of a placement object: missing, wrong-typed or naming no value gives the default.
template <typename E>
E PlacementEnum(const Json& object, const char* key, E fallback) {
    const Json* value = Present(object, key);
    if (value == nullptr) return fallback;
    return ReadEnum<E>(*value).value_or(fallback);
}

// A missing key or a value that is not an array gives an empty sequence. E must have an enumerator
// called Admob, which stands in for unreadable entries.
template <typename E>
std::vector<E> PlacementSequence(const Json& object, const char* key) {
    std::vector<E> sequence;
    const Json* value = Present(object, key);
    if (value == nullptr || !value->is_array()) return sequence;
    sequence.reserve(value->size());
    // An unreadable entry is replaced rather than dropped, so the sequence keeps its length and
    // the later networks keep their positions.
    for (const Json& entry : *value) sequence.push_back(ReadEnum<E>(entry).value_or(E::Admob));
    return sequence;
}

// Builds the placement from the object alone, so nothing of a former placement at the same
// position survives. An empty object gives a complete default placement, and faulty values inside
// a placement fall back without a warning.
Placement ReadPlacement(const Json& object) {
    Placement placement;
    placement.name = PlacementEnum(object, "name", PlacementName::MainMenu);
    placement.bannerAd = PlacementEnum(object, "banner_ad", BannerAdNetwork::Admob);
    placement.bannerAdSize = PlacementEnum(object, "banner_ad_size", BannerAdSize::StandardBanner);
    placement.bannerAdPosition = PlacementEnum(object, "banner_ad_position", AdPosition::Top);
    // No key of the document governs this flag, so replacing the placements turns it off in each
    // of them.
    placement.allowBannerCollabsible = false;
    placement.interstitialAdSequence =
        PlacementSequence<InterstitialAdNetwork>(object, "interstitial_sequence");
    placement.failOverInterstitialAd =
        PlacementEnum(object, "failover_interstitial", InterstitialAdNetwork::Admob);
    placement.rewardedVideoAdSequence =
        PlacementSequence<RewardedVideoAdNetwork>(object, "rewarded_sequence");
    placement.failOverRewardedAd =
        PlacementEnum(object, "failover_rewarded", RewardedVideoAdNetwork::Admob);
    // Unlike the other networks of a placement, this one defaults to None, so an MREC has to be
    // named by the document.
    placement.mrecAd = PlacementEnum(object, "mrec_ad", MRECAdNetwork::None);
    placement.mrecAdPosition = PlacementEnum(object, "mrec_ad_position", AdPosition::Bottom);
    return placement;
}

// Joins a JSON key to the AdIds field it fills through a pointer to member, which lets one loop in
// ReadIds write fields of every network.
struct IdKey {
    const char* key;
    std::string AdIds::*field;
};

struct NetworkIds {
    const char* member;
    std::vector<IdKey> keys;
};

// Built on the first call and shared afterwards. A row here is enough for ReadIds to read a new
// id, but GenerateAppDataJson lists its fields separately and needs its own line.
const std::vector<NetworkIds>& IdTable() {
    static const std::vector<NetworkIds> table = {
        {"Admob",
         {{"app_id", &AdIds::admobAppId},
          {"ad_unit_banner", &AdIds::admobBannerId},
          {"ad_unit_interstitial", &AdIds::admobInterstitialId},
          {"ad_unit_rewarded", &AdIds::admobRewardedVideoId},
          {"ad_unit_mrec", &AdIds::admobMrecId},
          {"ad_unit_app_open", &AdIds::admobAppOpenId}}},
        {"LevelPlay",
         {{"app_id", &AdIds::levelPlayAppKey},
          {"ad_unit_banner", &AdIds::levelPlayBannerId},
          {"ad_unit_interstitial", &AdIds::levelPlayInterstitialId},
          {"ad_unit_rewarded", &AdIds::levelPlayRewardedVideoId},
          {"ad_unit_mrec", &AdIds::levelPlayMrecId}}},
        {"Applovin", {{"sdk_key", &AdIds::applovinSdkKey}}},
        {"Facebook",
         {{"app_id", &AdIds::facebookAppId},
          {"ad_unit_banner", &AdIds::facebookBannerId},
          {"ad_unit_interstitial", &AdIds::facebookInterstitialId},
          {"ad_unit_rewarded", &AdIds::facebookRewardedVideoId}}},
        {"Chartboost",
         {{"app_id", &AdIds::chartboostAppId}, {"app_signature", &AdIds::chartboostAppSignature}}},
    };
    return table;
}

// Absence means different things at the two levels. A network that is missing or null keeps its
// ids, but a network that is present has its missing or null ids cleared: {"Admob": {"app_id":
// "a"}} sets admobAppId and empties the other five Admob ids in the table. An id of the wrong type
// keeps its current value.
void ReadIds(AdIds& ids, const Json& object) {
    for (const NetworkIds& network : IdTable()) {
        const Json* member = Present(object, network.member);
        if (member == nullptr) continue;
        if (!member->is_object()) {
            WarnWrongType(std::string("ids.") + network.member);
            continue;
        }
        for (const IdKey& id : network.keys) {
            const Json* value = Present(*member, id.key);
            if (value == nullptr)
                (ids.*id.field).clear();
            else if (value->is_string())
                ids.*id.field = value->get<std::string>();
            else
                WarnWrongType(std::string("ids.") + network.member + "." + id.key);
        }
    }
}

// Without "hide_ads" the switch stays as it is and nothing is logged, even if a serving version is
// given.
void ReadAdSwitch(AdConfiguration& config, const Json& document, std::string_view appVersion) {
    const Json* hideAds = Present(document, "hide_ads");
    if (hideAds == nullptr) return;
    std::optional<long long> hide = ReadInteger(*hideAds);
    const Json* serving = Present(document, "serving_affected_version");
    // A missing version ends up as nullopt just like an unreadable one, so the test below covers
    // both.
    std::optional<Version> version = serving != nullptr ? ReadVersion(*serving) : std::nullopt;
    if (!hide || !version) {
        Log::Warning(
            "Ad configuration: \"hide_ads\" needs an integer and a numeric "
            "\"serving_affected_version\"; the ad switch is kept");
        return;
    }
    config.stopShowingAds = StopShowingAdsFor(*hide, version->value, version->text, appVersion);
}

// Has three outcomes: a missing key or a wrong type leaves `field` alone, a readable value sets
// it, and a text or number that names no enumerator sets `fallback`, not the current setting.
template <typename E>
void ReadTopEnum(const Json& document, const char* key, E& field, E fallback) {
    const Json* value = Present(document, key);
    if (value == nullptr) return;
    if (!value->is_string() && !value->is_number()) {
        WarnWrongType(key);
        return;
    }
    field = ReadEnum<E>(*value).value_or(fallback);
}

// Floats are written with the shortest digits that read back as the same float ("0.5", not
// "0.5000000001...").
double FloatForJson(float value) {
    // JSON cannot express infinity or NaN, so these are written as 0.
    if (!std::isfinite(value)) return 0;
    char buffer[32];
    // Widening 0.1f directly to double would print as 0.10000000149011612. Writing the float's
    // shortest text, "0.1", and reading that as a double gives a value that prints as 0.1.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

// ApplyServerDocument without its guard against errors of the JSON reader.
bool ReadServerDocument(AdConfiguration& config, std::string_view documentText,
                        std::string_view appVersion) {
    // With exceptions switched off, malformed text yields a discarded value instead of a throw.
    // That value is not an object either, so the next test catches both cases and only the message
    // tells them apart.
    const Json document = Json::parse(documentText, nullptr, false);
    if (!document.is_object()) {
        Log::Error(document.is_discarded()
                       ? "Ad configuration: the server's reply is not JSON; the current "
                         "configuration is kept"
                       : "Ad configuration: the server's reply is not a JSON object; the "
                         "current configuration is kept");
        return false;
    }

    // The sections are independent: one that is missing or of the wrong type does not stop the
    // later ones from being read.
    ReadAdSwitch(config, document, appVersion);
    ReadTopEnum(document, "ad_show_mechanism", config.adShowMechanism, AdShowMechanism::Priority);
    ReadTopEnum(document, "app_open_ad", config.appOpenAd, AppOpenAdNetwork::Admob);

    if (const Json* status = Present(document, "app_open_after_inter_status")) {
        // Any integer other than 0 turns the setting on, also as text such as "1". A JSON true or
        // false is not an integer, so it logs the warning and keeps the setting.
        if (auto value = ReadInteger(*status))
            config.settings.showAppOpenAdAfterEveryInterstitial = *value != 0;
        else
            WarnWrongType("app_open_after_inter_status");
    }

    if (const Json* scenes = Present(document, "scenes")) {
        if (scenes->is_array()) {
            // Read in place: a copy of a reply's value recurses as deep as it is nested.
            static const Json kNoKeys = Json::object();
            std::vector<Placement> placements;
            placements.reserve(scenes->size());
            for (const Json& element : *scenes) {
                // One placement is added per element, so the count so far is also the index of the
                // element being read.
                if (!element.is_object())
                    WarnWrongType("scenes[" + std::to_string(placements.size()) + "]");
                // An element that is not an object still takes its place, as a default placement.
                // The position is the placement index, so skipping element 1 of three would move
                // element 2 to index 1.
                placements.push_back(ReadPlacement(element.is_object() ? element : kNoKeys));
            }
            // The whole array is replaced, never merged: an empty "scenes" leaves no placements.
            config.placements = std::move(placements);
        } else {
            WarnWrongType("scenes");
        }
    }

    if (const Json* ids = Present(document, "ids")) {
        if (ids->is_object())
            ReadIds(config.adIds, *ids);
        else
            WarnWrongType("ids");
    }
    // True means that the document was an object, not that every key in it was usable.
    return true;
}

}  // namespace

// The two conditions combine as an exclusive or. With hideAds 1 and serving version 1.2,
// application "1.2" stops its ads and "1.3" shows them; with hideAds 0 the two swap. A serving
// version of 0 makes `otherVersion` false, so hideAds alone decides. Versions are compared as
// exact text, so "1.0" and "1" count as different.
bool StopShowingAdsFor(long long hideAds, double servingVersion,
                       std::string_view servingVersionText, std::string_view appVersion) {
    const bool otherVersion = servingVersion > 0 && appVersion != servingVersionText;
    return (hideAds != 0) != otherVersion;
}

bool ApplyServerDocument(AdConfiguration& config, std::string_view documentText,
                         std::string_view appVersion) {
    // Read into a copy, so that a reply the reader gives up on half-way changes nothing.
    AdConfiguration updated = config;
    try {
        if (!ReadServerDocument(updated, documentText, appVersion)) return false;
    } catch (const Json::exception&) {
        Log::Error(
            "Ad configuration: the server's reply holds a value that cannot be read; the current "
            "configuration is kept");
        return false;
    }
    // The only write to the caller's configuration, reached after the entire document has been
    // read.
    config = std::move(updated);
    return true;
}

bool LoadIdsFromServer(AdConfiguration& config) {
    const std::string text =
        ServerCommunicator::GetNetworkIdsJson(config.bundleIdentifier, ToString(config.platform));
    // Returning here keeps an empty answer from being parsed and logged as a reply that is not
    // JSON.
    if (text.empty()) return false;
    return ApplyServerDocument(config, text, Application::Version());
}

// The ordered JSON type keeps members in the order they are assigned, so moving a line moves its
// member in the output. The top-level keys differ from those ReadServerDocument looks for, so this
// text cannot be fed back through ApplyServerDocument to restore a configuration.
std::string GenerateAppDataJson(const AdConfiguration& config) {
    OrderedJson document;
    document["appName"] = config.appName;
    document["bundleIdentifier"] = config.bundleIdentifier;
    document["appleId"] = config.appleId;
    document["platform"] = ToString(config.platform);
    document["adShowMechanism"] = ToString(config.adShowMechanism);
    document["stopShowingAds"] = config.stopShowingAds;
    document["useTestAds"] = config.useTestAds;
    document["appOpenAd"] = ToString(config.appOpenAd);

    // Starting from an explicit array makes an empty list come out as [] rather than null; the two
    // sequences below do the same.
    OrderedJson placements = OrderedJson::array();
    for (const Placement& p : config.placements) {
        OrderedJson placement;
        placement["name"] = ToString(p.name);
        placement["bannerAd"] = ToString(p.bannerAd);
        placement["bannerAdSize"] = ToString(p.bannerAdSize);
        placement["bannerAdPosition"] = ToString(p.bannerAdPosition);
        placement["allowBannerCollabsible"] = p.allowBannerCollabsible;
        placement["interstitialAdSequence"] = OrderedJson::array();
        for (auto network : p.interstitialAdSequence)
            placement["interstitialAdSequence"].push_back(ToString(network));
        placement["failOverInterstitialAd"] = ToString(p.failOverInterstitialAd);
        placement["rewardedVideoAdSequence"] = OrderedJson::array();
        for (auto network : p.rewardedVideoAdSequence)
            placement["rewardedVideoAdSequence"].push_back(ToString(network));
        placement["failOverRewardedAd"] = ToString(p.failOverRewardedAd);
        placement["mrecAd"] = ToString(p.mrecAd);
        placement["mrecAdPosition"] = ToString(p.mrecAdPosition);
        placements.push_back(std::move(placement));
    }
    document["placements"] = std::move(placements);

    // A fetched document can change only the first of these settings; the retry values go out as
    // the configuration already held them.
    OrderedJson settings;
    settings["showAppOpenAdAfterEveryInterstitial"] =
        config.settings.showAppOpenAdAfterEveryInterstitial;
    settings["retryAfterFailingToLoadAd"] = config.settings.retryAfterFailingToLoadAd;
    settings["maxRetryCount"] = config.settings.maxRetryCount;
    settings["retryInterval"] = FloatForJson(config.settings.retryInterval);
    document["settings"] = std::move(settings);

    const AdIds& ids = config.adIds;
    // The ids are written flat under their field names, not grouped by network as ReadIds expects
    // them, and an unset id goes out as an empty string.
    OrderedJson adIds;
    adIds["admobAppId"] = ids.admobAppId;
    adIds["admobAppOpenId"] = ids.admobAppOpenId;
    adIds["admobBannerId"] = ids.admobBannerId;
    adIds["admobInterstitialId"] = ids.admobInterstitialId;
    adIds["admobRewardedVideoId"] = ids.admobRewardedVideoId;
    adIds["admobMrecId"] = ids.admobMrecId;
    adIds["levelPlayAppKey"] = ids.levelPlayAppKey;
    adIds["levelPlayBannerId"] = ids.levelPlayBannerId;
    adIds["levelPlayInterstitialId"] = ids.levelPlayInterstitialId;
    adIds["levelPlayRewardedVideoId"] = ids.levelPlayRewardedVideoId;
    adIds["levelPlayMrecId"] = ids.levelPlayMrecId;
    adIds["applovinSdkKey"] = ids.applovinSdkKey;
    adIds["facebookAppId"] = ids.facebookAppId;
    adIds["facebookBannerId"] = ids.facebookBannerId;
    adIds["facebookInterstitialId"] = ids.facebookInterstitialId;
    adIds["facebookRewardedVideoId"] = ids.facebookRewardedVideoId;
    adIds["facebookMrecId"] = ids.facebookMrecId;
    adIds["chartboostAppId"] = ids.chartboostAppId;
    adIds["chartboostAppSignature"] = ids.chartboostAppSignature;
    document["adIds"] = std::move(adIds);

    // Invalid UTF-8 in a text field becomes U+FFFD so the document always parses.
    return document.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace game::ZentariStudio

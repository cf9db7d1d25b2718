// Reading of the ad settings file. Error lines name the file, the key or the byte offset of a
// syntax error, never a value: the parser's own messages quote the text around the error, so
// they are not passed on.
#include "game/ads/AdSettings.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/ContentFolder.h"

namespace game::ZentariStudio {
namespace {

using Json = nlohmann::json;

// Ties a JSON key to the member it fills, so one loop in ReadFields covers these texts. A further
// text setting needs a member in AdSettings and a row in the table below.
struct TextField {
    const char* key;
    std::string AdSettings::*field;
};

// The lookup compares keys exactly, so letter case in the file must match the spelling here.
constexpr TextField kTextFields[] = {
    {"linkBase", &AdSettings::linkBase},
    {"appName", &AdSettings::appName},
    {"bundleIdentifier", &AdSettings::bundleIdentifier},
    {"appleId", &AdSettings::appleId},
    {"maxSdkKey", &AdSettings::maxSdkKey},
    {"maxBannerAdUnitId", &AdSettings::maxBannerAdUnitId},
    {"maxInterstitialAdUnitId", &AdSettings::maxInterstitialAdUnitId},
    {"maxRewardedAdUnitId", &AdSettings::maxRewardedAdUnitId},
    {"maxAppOpenAdUnitId", &AdSettings::maxAppOpenAdUnitId},
    {"maxMrecAdUnitId", &AdSettings::maxMrecAdUnitId},
    {"mintegralAppId", &AdSettings::mintegralAppId},
    {"mintegralAppKey", &AdSettings::mintegralAppKey},
    {"mintegralUserId", &AdSettings::mintegralUserId},
    {"solarEngineAppKey", &AdSettings::solarEngineAppKey},
};

// A separate type from TextField because a pointer to member is bound to its class: one into AdIds
// cannot point into AdSettings.
struct IdField {
    const char* key;
    std::string AdIds::*field;
};

constexpr IdField kIdFields[] = {
    {"admobAppId", &AdIds::admobAppId},
    {"admobAppOpenId", &AdIds::admobAppOpenId},
    {"admobBannerId", &AdIds::admobBannerId},
    {"admobInterstitialId", &AdIds::admobInterstitialId},
    {"admobRewardedVideoId", &AdIds::admobRewardedVideoId},
    {"admobMrecId", &AdIds::admobMrecId},
    {"levelPlayAppKey", &AdIds::levelPlayAppKey},
    {"levelPlayBannerId", &AdIds::levelPlayBannerId},
    {"levelPlayInterstitialId", &AdIds::levelPlayInterstitialId},
    {"levelPlayRewardedVideoId", &AdIds::levelPlayRewardedVideoId},
    {"levelPlayMrecId", &AdIds::levelPlayMrecId},
    {"applovinSdkKey", &AdIds::applovinSdkKey},
    {"facebookAppId", &AdIds::facebookAppId},
    {"facebookBannerId", &AdIds::facebookBannerId},
    {"facebookInterstitialId", &AdIds::facebookInterstitialId},
    {"facebookRewardedVideoId", &AdIds::facebookRewardedVideoId},
    {"facebookMrecId", &AdIds::facebookMrecId},
    {"chartboostAppId", &AdIds::chartboostAppId},
    {"chartboostAppSignature", &AdIds::chartboostAppSignature},
};

// `key` is the dotted path and `wanted` completes the sentence, for example: "simulation.fillRate"
// is not a number from 0 to 1. Pass neither of them text taken from the file, since both are
// logged.
void WrongType(const std::filesystem::path& file, std::string_view key, std::string_view wanted) {
    Log::Error("Ad settings file " + file.string() + ": \"" + std::string(key) + "\" is not " +
               std::string(wanted) + "; its default is used");
}

// `key` is what gets looked up in `object`; `keyPath` is what the log prints. They differ for
// nested ids, as with "admobAppId" and "adIds.admobAppId".
void ReadText(const Json& object, const char* key, std::string& field,
              const std::filesystem::path& file, std::string_view keyPath) {
    auto found = object.find(key);
    // An absent key and an explicit null mean the same: keep the default and log nothing.
    if (found == object.end() || found->is_null()) return;
    if (found->is_string())
        field = found->get<std::string>();
    else
        WrongType(file, keyPath, "text");
}

// A number within [low, high] (high may be infinite), or nullopt when the value is not a
// number or is out of range.
std::optional<double> NumberIn(const Json& value, double low, double high) {
    // Text is not converted, so "0.5" in quotes is refused while 0.5 is taken.
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // The finite test is needed besides the bounds: NaN compares false with both of them, and
    // infinity would pass when `high` is infinite.
    if (!std::isfinite(number) || number < low || number > high) return std::nullopt;
    return number;
}

// Expects `object` to be a JSON object; ReadFields checks that before calling. Each field is
// judged alone, so one bad value does not cost the others.
void ReadSimulation(const Json& object, AdSettings::Simulation& simulation,
                    const std::filesystem::path& file) {
    // Seconds are kept as floats: a number beyond the largest float would become infinite.
    constexpr double kMostSeconds = std::numeric_limits<float>::max();
    // Each present field with a usable value replaces its default; anything else keeps it.
    auto read = [&](const char* key, auto&& apply, std::string_view wanted) {
        // `apply` stores the value and returns true, or leaves the field alone and returns false,
        // which produces one error line under the "simulation." path.
        auto found = object.find(key);
        if (found == object.end() || found->is_null()) return;
        if (!apply(*found)) WrongType(file, std::string("simulation.") + key, wanted);
    };
    read(
        "fillRate",
        [&](const Json& v) {
            // Both ends are allowed: 0 and 1 pass, while 1.5 is refused and fillRate stays at 1.0.
            auto n = NumberIn(v, 0.0, 1.0);
            if (n) simulation.fillRate = static_cast<float>(*n);
            return n.has_value();
        },
        "a number from 0 to 1");
    read(
        "latencySeconds",
        [&](const Json& v) {
            auto n = NumberIn(v, 0.0, kMostSeconds);
            if (n) simulation.latencySeconds = static_cast<float>(*n);
            return n.has_value();
        },
        "a number of seconds, 0 or more");
    read(
        "failureCode",
        [&](const Json& v) {
            // The parser holds 3.0 as a floating-point number, so it is refused here like 3.7. No
            // fraction is silently cut off by the cast below.
            if (!v.is_number_integer()) return false;
            // A double holds every 32-bit integer exactly, so comparing as double loses nothing
            // and the cast to int cannot overflow.
            const auto n =
                NumberIn(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            if (n) simulation.failureCode = static_cast<int>(*n);
            return n.has_value();
        },
        "a whole number");
    read(
        "seed",
        [&](const Json& v) {
            if (!v.is_number_integer()) return false;
            // -1 passes the integer test above but fails the lower bound; 4294967296 fails the
            // upper one. Without the range check the cast would be undefined.
            const auto n = NumberIn(v, 0.0, std::numeric_limits<uint32_t>::max());
            if (n) simulation.seed = static_cast<uint32_t>(*n);
            return n.has_value();
        },
        "a whole number from 0 to 4294967295");
    read(
        "rewardedSeconds",
        [&](const Json& v) {
            auto n = NumberIn(v, 0.0, kMostSeconds);
            if (n) simulation.rewardedSeconds = static_cast<float>(*n);
            return n.has_value();
        },
        "a number of seconds, 0 or more");
    read(
        "rewardedCanBeSkipped",
        [&](const Json& v) {
            // Only a JSON boolean counts; 1 and "true" are reported as the wrong type.
            if (v.is_boolean()) simulation.rewardedCanBeSkipped = v.get<bool>();
            return v.is_boolean();
        },
        "true or false");
}

// Lays every field of a parsed settings object over `settings`.
void ReadFields(const Json& document, AdSettings& settings, const std::filesystem::path& file) {
    // These keys sit at the top level, so the key is also the path to print.
    for (const TextField& field : kTextFields)
        ReadText(document, field.key, settings.*field.field, file, field.key);

    if (auto found = document.find("platform"); found != document.end() && !found->is_null()) {
        // The value must be JSON text: "apple" and "1" both give Apple through TryParseEnum, but a
        // bare number 1 is not a string and is reported.
        std::optional<Platform> platform;
        if (found->is_string()) platform = TryParseEnum<Platform>(found->get<std::string>());
        if (platform)
            settings.platform = *platform;
        else
            WrongType(file, "platform", "\"Google\" or \"Apple\"");
    }

    // A wrong type here costs the whole group: one error line, and all the ids keep their
    // defaults. Inside a proper object each id is checked on its own.
    if (auto found = document.find("adIds"); found != document.end() && !found->is_null()) {
        if (found->is_object()) {
            for (const IdField& field : kIdFields)
                ReadText(*found, field.key, settings.adIds.*field.field, file,
                         std::string("adIds.") + field.key);
        } else {
            WrongType(file, "adIds", "an object");
        }
    }

    if (auto found = document.find("minSecondsBetweenInterstitials");
        found != document.end() && !found->is_null()) {
        // The upper bound is the largest float, so the narrowing cast stays finite; a negative
        // number is refused and the default kept.
        if (auto seconds = NumberIn(*found, 0.0, std::numeric_limits<float>::max()))
            settings.minSecondsBetweenInterstitials = static_cast<float>(*seconds);
        else
            WrongType(file, "minSecondsBetweenInterstitials", "a number of seconds, 0 or more");
    }
    if (auto found = document.find("noInterstitialBeforeFirstCompletedLevel");
        found != document.end() && !found->is_null()) {
        if (found->is_boolean())
            settings.noInterstitialBeforeFirstCompletedLevel = found->get<bool>();
        else
            WrongType(file, "noInterstitialBeforeFirstCompletedLevel", "true or false");
    }

    if (auto found = document.find("simulation"); found != document.end() && !found->is_null()) {
        if (found->is_object())
            ReadSimulation(*found, settings.simulation, file);
        else
            WrongType(file, "simulation", "an object");
    }
}

// Guards `current`. Current() holds it through the first load, so two threads arriving together
// read the file once.
std::mutex currentMutex;
// Empty until the first Current() or SetCurrent(), and not emptied again after that.
std::optional<AdSettings> current;

}  // namespace

std::string AdSettings::EffectiveBundleIdentifier() const {
    // Resolved at each call rather than stored, so bundleIdentifier itself still tells whether the
    // file supplied one.
    return bundleIdentifier.empty() ? Application::BundleIdentifier() : bundleIdentifier;
}

sdk::common::AdSimulation AdSettings::Simulation::ToAdSimulation() const {
    sdk::common::AdSimulation result;
    result.fillRate = fillRate;
    result.latencySeconds = latencySeconds;
    result.failureCode = failureCode;
    result.seed = seed;
    result.rewardedSeconds = rewardedSeconds;
    result.rewardedCanBeSkipped = rewardedCanBeSkipped;
    return result;
}

std::filesystem::path AdSettings::DefaultPath() {
    return engine::ContentFolder::Path() / "ads" / "settings.json";
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    engine::AtomicFile::ReadResult read = engine::AtomicFile::ReadRegularFile(file);
    switch (read.status) {
        case engine::AtomicFile::ReadStatus::Read:
            return Parse(read.text, file);
        case engine::AtomicFile::ReadStatus::Missing:
            Log::Error("Ad settings file " + file.string() + " is missing; the defaults are used");
            return AdSettings{};
        // Covers each status other than Read and Missing, so a file that exists but cannot be read
        // is reported differently from an absent one.
        default:
            Log::Error("Ad settings file " + file.string() +
                       " could not be read; the defaults are used");
            return AdSettings{};
    }
}

// Works in three steps: parse the text, require an object at the top, then lay its fields over the
// defaults. A failure in any step returns plain defaults, never a partly filled result.
AdSettings AdSettings::Parse(std::string_view text, const std::filesystem::path& file) {
    AdSettings settings;
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& failure) {
        // Only the byte offset is taken from the exception. The parse_error handler must stand
        // before the one for its base class, Json::exception, which would otherwise catch it
        // first.
        Log::Error("Ad settings file " + file.string() + " is damaged (not JSON, at byte " +
                   std::to_string(failure.byte) + "); the defaults are used");
        return settings;
    } catch (const Json::exception&) {
        // A number beyond what the reader holds (1e999); its message would quote the text.
        Log::Error("Ad settings file " + file.string() +
                   " is damaged (a number out of range); the defaults are used");
        return settings;
    }
    // Text such as [] or 3 is valid JSON and parses without an exception, but has no keys to look
    // up.
    if (!document.is_object()) {
        Log::Error("Ad settings file " + file.string() +
                   " is damaged (not a JSON object); the defaults are used");
        return settings;
    }
    try {
        ReadFields(document, settings, file);
    } catch (const Json::exception&) {
        Log::Error("Ad settings file " + file.string() +
                   " is damaged (a value the reader cannot take); the defaults are used");
        // Some fields may already have been overwritten when the exception came, so a fresh object
        // is returned instead of `settings`.
        return AdSettings{};
    }
    return settings;
}

// The reference points into `current`, which SetCurrent assigns in place, so a caller that keeps
// the reference sees the new values afterwards. Copy the settings to hold on to a fixed state.
const AdSettings& AdSettings::Current() {
    std::lock_guard lock(currentMutex);
    // When SetCurrent has run first, the file is not read at all. A failed load is kept too: the
    // defaults it returns fill `current`, and the file is not tried again.
    if (!current) current = Load(DefaultPath());
    return *current;
}

void AdSettings::SetCurrent(const AdSettings& settings) {
    std::lock_guard lock(currentMutex);
    current = settings;
}

}  // namespace game::ZentariStudio

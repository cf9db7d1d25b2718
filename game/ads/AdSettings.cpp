// Reading of the ad settings file. Error lines name the file, the key or the byte offset of a
// syntax error, never a value: the parser's own messages quote the text around the error, so
// they are not passed on.
#include "game/ads/AdSettings.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game::ZentariStudio {
namespace {

using Json = nlohmann::json;

struct TextField {
    const char* key;
    std::string AdSettings::*field;
};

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

void WrongType(const std::filesystem::path& file, std::string_view key, std::string_view wanted) {
    Log::Error("Ad settings file " + file.string() + ": \"" + std::string(key) + "\" is not " +
               std::string(wanted) + "; its default is used");
}

void ReadText(const Json& object, const char* key, std::string& field,
              const std::filesystem::path& file, std::string_view keyPath) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return;
    if (found->is_string())
        field = found->get<std::string>();
    else
        WrongType(file, keyPath, "text");
}

std::mutex currentMutex;
std::optional<AdSettings> current;

}  // namespace

std::string AdSettings::EffectiveBundleIdentifier() const {
    return bundleIdentifier.empty() ? Application::BundleIdentifier() : bundleIdentifier;
}

std::filesystem::path AdSettings::DefaultPath() {
    // This file sits in <project>/game/ads/.
    const std::filesystem::path source(__FILE__);
    if (source.is_absolute())
        return source.parent_path().parent_path().parent_path() / "content" / "ads" /
               "settings.json";
    return std::filesystem::path("content") / "ads" / "settings.json";
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    AdSettings settings;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        Log::Error("Ad settings file " + file.string() + " is missing; the defaults are used");
        return settings;
    }
    std::ifstream stream(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream && !stream.eof()) {
        Log::Error("Ad settings file " + file.string() +
                   " could not be read; the defaults are used");
        return settings;
    }

    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& failure) {
        Log::Error("Ad settings file " + file.string() + " is damaged (not JSON, at byte " +
                   std::to_string(failure.byte) + "); the defaults are used");
        return settings;
    }
    if (!document.is_object()) {
        Log::Error("Ad settings file " + file.string() +
                   " is damaged (not a JSON object); the defaults are used");
        return settings;
    }

    for (const TextField& field : kTextFields)
        ReadText(document, field.key, settings.*field.field, file, field.key);

    if (auto found = document.find("platform"); found != document.end() && !found->is_null()) {
        std::optional<Platform> platform;
        if (found->is_string()) platform = TryParseEnum<Platform>(found->get<std::string>());
        if (platform)
            settings.platform = *platform;
        else
            WrongType(file, "platform", "\"Google\" or \"Apple\"");
    }

    if (auto found = document.find("adIds"); found != document.end() && !found->is_null()) {
        if (found->is_object()) {
            for (const IdField& field : kIdFields)
                ReadText(*found, field.key, settings.adIds.*field.field, file,
                         std::string("adIds.") + field.key);
        } else {
            WrongType(file, "adIds", "an object");
        }
    }
    return settings;
}

const AdSettings& AdSettings::Current() {
    std::lock_guard lock(currentMutex);
    if (!current) current = Load(DefaultPath());
    return *current;
}

void AdSettings::SetCurrent(const AdSettings& settings) {
    std::lock_guard lock(currentMutex);
    current = settings;
}

}  // namespace game::ZentariStudio

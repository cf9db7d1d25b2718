// The vocabulary of the game's ad mediation: the enumerations that name platforms, selection
// mechanisms, placements, networks, sizes and positions, the three configuration records
// (Placement, AdIds, Settings), and the text form of every enumeration value. The text form is
// the value's name; it is what the configuration server sends and what log lines print.
// Reading text accepts any letter case and whole numbers; text that names no value yields
// nullopt (TryParseEnum) or the caller's fallback (ParseEnumOr).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Common.h"

namespace game::ZentariStudio {

enum class Platform : int32_t { Google = 0, Apple = 1 };
enum class AdShowMechanism : int32_t { Priority = 0, RoundRobin = 1 };
enum class PlacementName : int32_t {
    Splash = 0,
    MainMenu = 1,
    LevelSelection = 2,
    PlayerSelection = 3,
    Gameplay = 4,
    Loading = 5,
    ExtraScene1 = 6,
    ExtraScene2 = 7,
    ExtraScene3 = 8
};
// Each format numbers its networks differently (Applovin is 3 for banners, 4 for
// interstitials): never convert one network enumeration into another.
enum class BannerAdNetwork : int32_t {
    None = 0,
    Admob = 1,
    LevelPlay = 2,
    Applovin = 3,
    Facebook = 4
};
enum class BannerAdSize : int32_t { StandardBanner = 0, AdaptiveBanner = 1, LargeBanner = 2 };
enum class AdPosition : int32_t {
    Top = 0,
    TopLeft = 1,
    TopRight = 2,
    Bottom = 3,
    BottomLeft = 4,
    BottomRight = 5
};
enum class InterstitialAdNetwork : int32_t {
    None = 0,
    Admob = 1,
    LevelPlay = 2,
    Chartboost = 3,
    Applovin = 4,
    Facebook = 5
};
enum class RewardedVideoAdNetwork : int32_t {
    None = 0,
    Admob = 1,
    LevelPlay = 2,
    Chartboost = 3,
    Applovin = 4,
    Facebook = 5
};
enum class AppOpenAdNetwork : int32_t { None = 0, Admob = 1 };
enum class MRECAdNetwork : int32_t { None = 0, Admob = 1, LevelPlay = 2 };

// One screen's ad configuration. The controller keeps an array of them; the position in that
// array is the placement index (the "scene index" of log lines).
struct Placement {
    PlacementName name = PlacementName::Splash;
    BannerAdNetwork bannerAd = BannerAdNetwork::None;
    BannerAdSize bannerAdSize = BannerAdSize::StandardBanner;
    AdPosition bannerAdPosition = AdPosition::Top;
    bool allowBannerCollabsible = false;
    std::vector<InterstitialAdNetwork> interstitialAdSequence;
    InterstitialAdNetwork failOverInterstitialAd = InterstitialAdNetwork::None;
    std::vector<RewardedVideoAdNetwork> rewardedVideoAdSequence;
    RewardedVideoAdNetwork failOverRewardedAd = RewardedVideoAdNetwork::None;
    MRECAdNetwork mrecAd = MRECAdNetwork::None;
    AdPosition mrecAdPosition = AdPosition::Top;

    bool operator==(const Placement&) const = default;
};

// Network ids; an absent id is empty text.
struct AdIds {
    std::string admobAppId;
    std::string admobAppOpenId;
    std::string admobBannerId;
    std::string admobInterstitialId;
    std::string admobRewardedVideoId;
    std::string admobMrecId;
    std::string levelPlayAppKey;
    std::string levelPlayBannerId;
    std::string levelPlayInterstitialId;
    std::string levelPlayRewardedVideoId;
    std::string levelPlayMrecId;
    std::string applovinSdkKey;
    std::string facebookAppId;
    std::string facebookBannerId;
    std::string facebookInterstitialId;
    std::string facebookRewardedVideoId;
    std::string facebookMrecId;
    std::string chartboostAppId;
    std::string chartboostAppSignature;

    bool operator==(const AdIds&) const = default;
};

// The retry policy handed to every adapter at start, and one carried flag no rule reads.
struct Settings {
    bool showAppOpenAdAfterEveryInterstitial = false;
    bool retryAfterFailingToLoadAd = false;
    int32_t maxRetryCount = 0;
    float retryInterval = 0;

    bool operator==(const Settings&) const = default;
};

// The value's name ("RoundRobin"); a number outside the enumeration prints as its decimal.
std::string ToString(Platform value);
std::string ToString(AdShowMechanism value);
std::string ToString(PlacementName value);
std::string ToString(BannerAdNetwork value);
std::string ToString(BannerAdSize value);
std::string ToString(AdPosition value);
std::string ToString(InterstitialAdNetwork value);
std::string ToString(RewardedVideoAdNetwork value);
std::string ToString(AppOpenAdNetwork value);
std::string ToString(MRECAdNetwork value);

// The value named by `text` in any letter case ("roundrobin"), or by a whole number that is one
// of the enumeration's values ("1", " +1 "); surrounding spaces are ignored. nullopt otherwise,
// including numbers outside the enumeration.
template <typename E>
std::optional<E> TryParseEnum(std::string_view text);

// TryParseEnum, or `fallback` when the text names no value.
template <typename E>
E ParseEnumOr(std::string_view text, E fallback) {
    return TryParseEnum<E>(text).value_or(fallback);
}

}  // namespace game::ZentariStudio

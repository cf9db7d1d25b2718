// Name tables of the ad enumerations and the text conversions built on them. Every enumeration
// numbers its values 0..n-1, so a table indexed by the value gives the name.
#include "game/ads/AdTypes.h"

#include <array>
#include <cctype>
#include <charconv>
#include <span>

namespace game::ZentariStudio {
namespace {

// Left undefined on purpose of the lookup: using an enumeration that has no table fails at compile
// time.
template <typename E>
struct Names;

#define ZENTARI_NAMES(Enum, ...)                                   \
    template <>                                                    \
    struct Names<Enum> {                                           \
        static constexpr std::string_view table[] = {__VA_ARGS__}; \
    };

// Position in a row is the numeric value, so names must follow the enumerators' order. "Applovin"
// is entry 3 for banners but entry 4 for interstitials.
ZENTARI_NAMES(Platform, "Google", "Apple")
ZENTARI_NAMES(AdShowMechanism, "Priority", "RoundRobin")
ZENTARI_NAMES(PlacementName, "Splash", "MainMenu", "LevelSelection", "PlayerSelection", "Gameplay",
              "Loading", "ExtraScene1", "ExtraScene2", "ExtraScene3")
ZENTARI_NAMES(BannerAdNetwork, "None", "Admob", "LevelPlay", "Applovin", "Facebook")
ZENTARI_NAMES(BannerAdSize, "StandardBanner", "AdaptiveBanner", "LargeBanner")
ZENTARI_NAMES(AdPosition, "Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight")
ZENTARI_NAMES(InterstitialAdNetwork, "None", "Admob", "LevelPlay", "Chartboost", "Applovin",
              "Facebook")
ZENTARI_NAMES(RewardedVideoAdNetwork, "None", "Admob", "LevelPlay", "Chartboost", "Applovin",
              "Facebook")
ZENTARI_NAMES(AppOpenAdNetwork, "None", "Admob")
ZENTARI_NAMES(MRECAdNetwork, "None", "Admob", "LevelPlay")

#undef ZENTARI_NAMES

template <typename E>
std::string NameOf(E value) {
    const std::span<const std::string_view> table(Names<E>::table);
    const auto index = static_cast<int32_t>(value);
    // The range test comes before the indexing, so static_cast<AdPosition>(9) yields "9" instead
    // of reading past the six names.
    if (index >= 0 && static_cast<size_t>(index) < table.size()) return std::string(table[index]);
    return std::to_string(index);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char matter: std::tolower is undefined for a negative char other than
    // EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns a narrower view of the caller's characters without copying, so it lives no longer than
// they do.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// Tries the names first, then a whole number. For BannerAdNetwork, " +1 " is trimmed to "+1",
// matches no name, and parses to 1, which is Admob.
template <typename E>
std::optional<E> TryParseEnum(std::string_view text) {
    const std::span<const std::string_view> table(Names<E>::table);
    text = Trim(text);
    for (size_t i = 0; i < table.size(); ++i)
        if (EqualsIgnoringCase(text, table[i])) return static_cast<E>(i);

    std::string_view digits = text;
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number must use up the whole text: "1x" stops at the x and is refused, as is a number
    // too large for 64 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // Checked while still 64 bits wide; 4294967297 cut to 32 bits would become 1 and pass as a
    // value.
    if (number < 0 || static_cast<uint64_t>(number) >= table.size()) return std::nullopt;
    return static_cast<E>(number);
}

// The template's body is visible only in this file, so each enumeration needs its explicit
// instantiation here for other files to link. A new one needs a row in both lists.
#define ZENTARI_CONVERSIONS(Enum)      \
    std::string ToString(Enum value) { \
        return NameOf(value);          \
    }                                  \
    template std::optional<Enum> TryParseEnum<Enum>(std::string_view);

ZENTARI_CONVERSIONS(Platform)
ZENTARI_CONVERSIONS(AdShowMechanism)
ZENTARI_CONVERSIONS(PlacementName)
ZENTARI_CONVERSIONS(BannerAdNetwork)
ZENTARI_CONVERSIONS(BannerAdSize)
ZENTARI_CONVERSIONS(AdPosition)
ZENTARI_CONVERSIONS(InterstitialAdNetwork)
ZENTARI_CONVERSIONS(RewardedVideoAdNetwork)
ZENTARI_CONVERSIONS(AppOpenAdNetwork)
ZENTARI_CONVERSIONS(MRECAdNetwork)

#undef ZENTARI_CONVERSIONS

}  // namespace game::ZentariStudio

// Tests for the ad enumerations' text forms: names both ways, any letter case, whole numbers,
// texts that name no value, and the per-format numbering of networks.
#include <gtest/gtest.h>

#include "game/ads/AdTypes.h"

namespace game::ZentariStudio {
namespace {

TEST(AdTypesTest, EveryValuePrintsItsNameAndReadsBack) {
    // TryParseEnum returns an optional, and an empty one equals no value, so a name that cannot be
    // read back fails here just like one that reads back as another value. The bound 8 is a
    // literal: a PlacementName added past it is not covered until the loop is widened.
    for (int i = 0; i <= 8; ++i) {
        auto name = static_cast<PlacementName>(i);
        EXPECT_EQ(TryParseEnum<PlacementName>(ToString(name)), name) << ToString(name);
    }
    EXPECT_EQ(ToString(PlacementName::ExtraScene3), "ExtraScene3");
    EXPECT_EQ(ToString(AdShowMechanism::RoundRobin), "RoundRobin");
    EXPECT_EQ(ToString(BannerAdSize::AdaptiveBanner), "AdaptiveBanner");
    EXPECT_EQ(ToString(AdPosition::BottomRight), "BottomRight");
    EXPECT_EQ(ToString(Platform::Apple), "Apple");
    EXPECT_EQ(ToString(MRECAdNetwork::LevelPlay), "LevelPlay");
    EXPECT_EQ(ToString(AppOpenAdNetwork::None), "None");
    // A number outside the enumeration still prints something a log reader can use.
    EXPECT_EQ(ToString(static_cast<AdPosition>(17)), "17");
}

TEST(AdTypesTest, TextsInAnyLetterCaseAndNumbersAreRead) {
    struct Case {
        std::string text;
        std::optional<AdShowMechanism> expected;
    };
    const Case cases[] = {
        {"RoundRobin", AdShowMechanism::RoundRobin},
        {"roundrobin", AdShowMechanism::RoundRobin},
        {"ROUNDROBIN", AdShowMechanism::RoundRobin},
        {"rOuNdRoBiN", AdShowMechanism::RoundRobin},
        {" RoundRobin ", AdShowMechanism::RoundRobin},
        {"1", AdShowMechanism::RoundRobin},
        {"+1", AdShowMechanism::RoundRobin},
        {"0", AdShowMechanism::Priority},
        {"priority", AdShowMechanism::Priority},
        {"2", std::nullopt},
        {"-1", std::nullopt},
        {"1.0", std::nullopt},
        {"Round Robin", std::nullopt},
        {"RoundRobinX", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TryParseEnum<AdShowMechanism>(c.text), c.expected) << c.text;

    // The fallback comes back only when the text names no value. The second check uses a fallback
    // other than the expected TopLeft, so it can pass only if the text was really read.
    EXPECT_EQ(ParseEnumOr("sideways", AdPosition::Bottom), AdPosition::Bottom);
    EXPECT_EQ(ParseEnumOr("topleft", AdPosition::Bottom), AdPosition::TopLeft);
}

TEST(AdTypesTest, NetworksAreNumberedPerFormat) {
    EXPECT_EQ(TryParseEnum<BannerAdNetwork>("Applovin"), BannerAdNetwork::Applovin);
    // A number has meaning only within its own format's enumeration. Chartboost takes 3 among the
    // interstitial networks and Applovin follows at 4, while the banner networks give 3 to
    // Applovin, so the same text "3" reads as two different networks below.
    EXPECT_EQ(static_cast<int>(BannerAdNetwork::Applovin), 3);
    EXPECT_EQ(static_cast<int>(InterstitialAdNetwork::Applovin), 4);
    EXPECT_EQ(TryParseEnum<InterstitialAdNetwork>("3"), InterstitialAdNetwork::Chartboost);
    EXPECT_EQ(TryParseEnum<BannerAdNetwork>("3"), BannerAdNetwork::Applovin);
    // Chartboost serves only interstitials and rewarded videos.
    EXPECT_EQ(TryParseEnum<BannerAdNetwork>("Chartboost"), std::nullopt);
    EXPECT_EQ(TryParseEnum<RewardedVideoAdNetwork>("chartboost"),
              RewardedVideoAdNetwork::Chartboost);
    // No MREC network is numbered 3, so a number that is good for banners and interstitials is
    // refused here.
    EXPECT_EQ(TryParseEnum<MRECAdNetwork>("3"), std::nullopt);
    EXPECT_EQ(TryParseEnum<AppOpenAdNetwork>("admob"), AppOpenAdNetwork::Admob);
}

}  // namespace
}  // namespace game::ZentariStudio

// The mystery-gift panel: each opening offers two distinct gifts drawn from the seeded random
// source with the first selected (two cards: both, in either order; one: that one; none: an
// error and the panel closes), the offered cards go to their slots, a second selection moves the
// highlight, a claim without a video warns and waits for a new selection, and a watched video
// puts the gift's prop on her for the level and closes the panel, saving nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/activities/GiftItem.h"
#include "game/activities/MysteryGiftHandler.h"
#include "game/level/CharacterCustomizer.h"
#include "game/services/Toaster.h"
#include "sdk/common/TestAdScreens.h"
#include "support/StandInAds.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using namespace engine;
namespace standinads = testsupport::standinads;

// The props the character carries for the mystery gift.
constexpr int kProps = 5;

// Each test calls Start first, which builds the level, the panel and its gift cards; Open, Close
// and PropsWorn all go through the controller that Start brings up. Tests then act by invoking the
// buttons' click events and read the outcome from the handler's lists, the cards' active state and
// the props on the player.
class MysteryGiftTest : public testsupport::LevelTest {
protected:
    MysteryGiftTest() {
        standinads::ResetSdks();
        // Set in the constructor so that the hook is in place before Start calls StartLevel.
        decoratePlayer = [](GameObject& root) {
            auto* dresser = root.GetComponent<CharacterCustomizer>();
            // Prop i lands at index i of the options list, so the indices PropsWorn returns match
            // the numbers in the prop names.
            for (int i = 0; i < kProps; ++i) {
                GameObject* prop =
                    GameObject::Create("Prop" + std::to_string(i), &root.GetTransform());
                // Props begin switched off, so one found active later was put on by a claim.
                prop->SetActive(false);
                dresser->mystryGiftOptions.emplace_back(prop);
            }
        };
    }
    void TearDown() override {
        LevelTest::TearDown();
        standinads::Restore();
    }

    // The level in play, a video ready when `withVideo`, and the panel (the level controller's
    // mysteryGiftPanel, closed) with `cards` gift cards, card i unlocking prop kProps - 1 - i.
    MysteryGiftHandler* Start(int cards, bool withVideo = true) {
        // The video is made ready before the level starts. Without it the ads stay as the
        // constructor's reset left them.
        if (withVideo) standinads::StartMaxWithRewardedVideo(Frames());
        StartLevel();
        GameObject* panel = controller->mysteryGiftPanel.Get();
        // The panel is inactive here, so the handler does not wake until the first Open; the first
        // test relies on this.
        auto* handler = panel->AddComponent<MysteryGiftHandler>();
        for (int i = 0; i < cards; ++i) {
            GameObject* card =
                GameObject::Create("Card" + std::to_string(i), &panel->GetTransform());
            auto* gift = card->AddComponent<GiftItem>();
            gift->selectButton =
                GameObject::Create("Select", &card->GetTransform())->AddComponent<Button>();
            gift->highlightImage =
                GameObject::Create("Highlight", &card->GetTransform())->AddComponent<Image>();
            // Reversed so that card and prop numbers differ: with five props Card0 unlocks prop 4,
            // Card1 prop 3 and Card3 prop 1. Code that used the card's position instead of
            // itemIndex would put on the wrong prop, except for Card2, where both are 2.
            gift->itemIndex = kProps - 1 - i;
            handler->giftItems.emplace_back(gift);
        }
        handler->claimButton =
            GameObject::Create("Claim", &panel->GetTransform())->AddComponent<Button>();
        Run();
        return handler;
    }
    // Opens through the controller's own method rather than by activating the panel, then runs so
    // the handler can make its draw.
    void Open() {
        controller->MysteryGiftPanel();
        Run();
    }
    // Switches the panel off directly, which closes it without claiming anything.
    void Close() {
        controller->mysteryGiftPanel->SetActive(false);
        Run();
    }
    // Names in the order drawn, so the first entry is the gift that starts out selected.
    static std::vector<std::string> Offered(const MysteryGiftHandler& h) {
        std::vector<std::string> names;
        for (const Ref<GiftItem>& g : h.activeGifts) names.push_back(g->GetGameObject().name);
        return names;
    }
    // Names in card order, whatever the draw order was; compare with Offered only after sorting
    // that.
    static std::vector<std::string> Shown(const MysteryGiftHandler& h) {
        std::vector<std::string> names;
        for (const Ref<GiftItem>& g : h.giftItems)
            if (g->GetGameObject().ActiveSelf()) names.push_back(g->GetGameObject().name);
        return names;
    }
    // The cards shown with their highlight on.
    static std::vector<std::string> Highlighted(const MysteryGiftHandler& h) {
        // Hidden cards are skipped, so a highlight left on a card that is not offered does not
        // count.
        std::vector<std::string> names;
        for (const Ref<GiftItem>& g : h.giftItems)
            if (g->GetGameObject().ActiveSelf() && g->highlightImage->Enabled())
                names.push_back(g->GetGameObject().name);
        return names;
    }
    // The result is ascending by index, so an expected list must be sorted too.
    std::vector<int> PropsWorn() {
        std::vector<int> worn;
        const auto& props =
            controller->spawnedPlayer->GetComponent<CharacterCustomizer>()->mystryGiftOptions;
        for (int i = 0; i < kProps; ++i)
            if (props[static_cast<size_t>(i)]->ActiveSelf()) worn.push_back(i);
        return worn;
    }
    // A file that cannot be opened gives an empty string rather than a failure.
    std::string SaveFileText() const {
        std::ifstream in(folder_ / "GameData.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(MysteryGiftTest, EachOpeningOffersTwoDistinctGiftsWithTheFirstSelected) {
    MysteryGiftHandler* h = Start(4);
    EXPECT_EQ(MysteryGiftHandler::instance.Get(), nullptr) << "the handler wakes with its panel";
    // Reseeds, then records the ordered pair from 20 openings, so two calls with the same seed can
    // be compared whole.
    auto openings = [&](uint32_t seed) {
        Random::InitState(seed);
        std::vector<std::vector<std::string>> pairs;
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            Open();
            EXPECT_EQ(MysteryGiftHandler::instance.Get(), h);
            const std::vector<std::string> offered = Offered(*h);
            EXPECT_EQ(offered.size(), 2u);
            // EXPECT does not stop the run, so this return keeps the indexing below within bounds.
            // ASSERT would not compile here, because the lambda returns a value.
            if (offered.size() != 2) return pairs;
            EXPECT_NE(offered[0], offered[1]);
            std::vector<std::string> sorted = offered;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(Shown(*h), sorted);
            EXPECT_EQ(h->selectedGift.Get(), h->activeGifts[0].Get());
            EXPECT_EQ(Highlighted(*h), std::vector<std::string>{offered[0]});
            EXPECT_TRUE(h->claimButton->interactable);
            // One claim handler however often the panel opened.
            EXPECT_EQ(h->claimButton->onClick.ListenerCount(), 1u);
            pairs.push_back(offered);
            Close();
            // Closing has to drop the claim listener; if it stayed, the next opening would add a
            // second and one click would claim twice.
            EXPECT_EQ(h->claimButton->onClick.ListenerCount(), 0u);
        }
        return pairs;
    };
    const auto first = openings(7);
    // Four cards allow 4 x 3 = 12 ordered pairs; more than three different ones in 20 openings
    // rules out a fixed or barely varying offer.
    EXPECT_GT(std::set<std::vector<std::string>>(first.begin(), first.end()).size(), 3u);
    // The seed replays the draws.
    EXPECT_EQ(openings(7), first);
}

TEST_F(MysteryGiftTest, TwoGiftsAreBothOfferedEveryTimeInEitherOrder) {
    MysteryGiftHandler* h = Start(2);
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 12; ++i) {
        Open();
        std::vector<std::string> offered = Offered(*h);
        // Stored before the sort below, so the set tells Card0, Card1 from Card1, Card0 and must
        // end with both.
        orders.insert(offered);
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, (std::vector<std::string>{"Card0", "Card1"}));
        Close();
    }
    EXPECT_EQ(orders.size(), 2u);
}

TEST_F(MysteryGiftTest, FewerThanTwoGiftsOfferWhatThereIsAndNoneClosesThePanelWithAnError) {
    struct Case {
        int cards;
        std::vector<std::string> offered;
        bool stays;
    };
    const Case cases[] = {{1, {"Card0"}, true}, {0, {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        MysteryGiftHandler* h = Start(c.cards, false);
        // Capturing starts after the level is up, so the log holds what the opening itself writes.
        LogCapture log;
        Open();
        EXPECT_EQ(Offered(*h), c.offered);
        EXPECT_EQ(controller->mysteryGiftPanel->ActiveSelf(), c.stays);
        EXPECT_EQ(log.Has(LogLevel::Error,
                          "Mystery gift panel: there is no gift to offer; the panel closes"),
                  !c.stays);
        // The condition also guards the index: with no cards activeGifts is empty and has no first
        // element.
        EXPECT_EQ(h->selectedGift.Get(), c.stays ? h->activeGifts[0].Get() : nullptr);
        EXPECT_EQ(h->claimButton->onClick.ListenerCount(), c.stays ? 1u : 0u);
    }
}

TEST_F(MysteryGiftTest, TheOfferedGiftsGoToTheirSlots) {
    MysteryGiftHandler* h = Start(3);
    GameObject* row = GameObject::Create("Row", &controller->mysteryGiftPanel->GetTransform());
    row->GetTransform().SetPosition({0, 1, 0});
    // The slots sit two units either side of the row, far enough apart that swapped gifts would
    // fail the distance check.
    for (Vector3 at : {Vector3{-2, 1, 0}, Vector3{2, 1, 0}}) {
        GameObject* slot = GameObject::Create("Slot", &row->GetTransform());
        slot->GetTransform().SetPosition(at);
        h->giftPositions.emplace_back(&slot->GetTransform());
    }
    Open();
    ASSERT_EQ(h->activeGifts.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const Transform& gift = h->activeGifts[k]->GetTransform();
        // The gift becomes a child of the slot's parent, beside the slot and not under it, while
        // still taking the slot's position.
        EXPECT_EQ(gift.Parent(), &row->GetTransform());
        EXPECT_LT(Vector3::Distance(gift.Position(), h->giftPositions[k]->Position()), 1e-5f);
    }
}

TEST_F(MysteryGiftTest, SelectingTheSecondGiftMovesTheHighlightToIt) {
    MysteryGiftHandler* h = Start(4);
    Open();
    GiftItem* second = h->activeGifts[1].Get();
    second->selectButton->onClick.Invoke();
    EXPECT_EQ(h->selectedGift.Get(), second);
    // The list must hold exactly this name, so the first gift's highlight has to be off as well.
    EXPECT_EQ(Highlighted(*h), std::vector<std::string>{second->GetGameObject().name});
    EXPECT_TRUE(h->claimButton->interactable);
    // Selecting it again changes nothing.
    second->selectButton->onClick.Invoke();
    EXPECT_EQ(Highlighted(*h), std::vector<std::string>{second->GetGameObject().name});
}

TEST_F(MysteryGiftTest, AClaimWithoutAVideoWarnsAndWaitsForANewSelection) {
    MysteryGiftHandler* h = Start(3, false);
    Open();
    const std::string first = h->activeGifts[0]->GetGameObject().name;
    LogCapture log;
    h->claimButton->onClick.Invoke();
    Run();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Player claimed gift: " + first));
    EXPECT_EQ(sdk::common::TestAdScreen::Showing(), nullptr);
    EXPECT_TRUE(toaster->toastObj->ActiveSelf());
    EXPECT_EQ(toaster->toastText->text, "No video is available right now. Try again later!");
    EXPECT_TRUE(controller->mysteryGiftPanel->ActiveSelf());
    // The failed claim leaves the panel open but locks the button, so repeated clicks cannot claim
    // until a gift is selected.
    EXPECT_FALSE(h->claimButton->interactable);
    EXPECT_TRUE(PropsWorn().empty());
    // This gift is already the selected one; choosing it again must still unlock the button.
    h->activeGifts[0]->selectButton->onClick.Invoke();
    EXPECT_TRUE(h->claimButton->interactable);
    // With nothing selected a claim does nothing.
    h->selectedGift.Reset();
    // Drops the earlier claim's line, which would otherwise match the check below.
    log.Clear();
    h->ClaimSelectedGift();
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "Player claimed gift"));
    // A claim with no selection must leave before it locks the button.
    EXPECT_TRUE(h->claimButton->interactable);
}

TEST_F(MysteryGiftTest, AWatchedVideoPutsTheGiftOnHerForTheLevelAndClosesThePanel) {
    MysteryGiftHandler* h = Start(4);
    // Taken before any gift is claimed, as the baseline for the comparison at the end.
    const std::string saved = SaveFileText();
    Open();
    GiftItem* second = h->activeGifts[1].Get();
    second->selectButton->onClick.Invoke();
    h->claimButton->onClick.Invoke();
    Run(2);
    EXPECT_TRUE(controller->mysteryGiftPanel->ActiveSelf()) << "not before the video is watched";
    standinads::WatchShowingVideo(Frames());
    EXPECT_EQ(PropsWorn(), std::vector<int>{second->itemIndex});
    EXPECT_FALSE(controller->mysteryGiftPanel->ActiveSelf());

    // A second gift adds to the first.
    RunSeconds(1);
    Open();
    // The new draw may include the gift already worn. Offered gifts are distinct and unlock
    // different props, so at most one of the two matches: if prop 3 is worn and the draw is Card1
    // (prop 3) and Card0 (prop 4), this picks Card0 and props 3 and 4 are expected.
    GiftItem* other = h->activeGifts[0]->itemIndex != second->itemIndex ? h->activeGifts[0].Get()
                                                                        : h->activeGifts[1].Get();
    other->selectButton->onClick.Invoke();
    h->claimButton->onClick.Invoke();
    Run(2);
    standinads::WatchShowingVideo(Frames());
    std::vector<int> expected = {second->itemIndex, other->itemIndex};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PropsWorn(), expected);
    EXPECT_EQ(SaveFileText(), saved) << "a gift lasts for the level only";
}

}  // namespace
}  // namespace game

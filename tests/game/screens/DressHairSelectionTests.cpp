// The wardrobe component on the smallest wardrobe that shows it (four dresses, four hairstyles,
// three glasses, each kind with a coin, a gem and a video item): entering, the lock state and
// locked offers, the preview, confirming owned items, switching screens, the currency labels,
// buying with coins and gems, the shortage panels, video unlocks and videos for currency, the
// moves on and back, and the faults a damaged save or session must not turn into an
// out-of-bounds read or a lost coin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/MaxMediationManager.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/screens/DressHairSelection.h"
#include "game/screens/ScreenFixture.h"
#include "game/services/Toaster.h"
#include "sdk/common/TestAdScreens.h"
#include "support/StandInAds.h"

namespace game {
namespace {

using sdk::common::TestAdScreen;

// Builds a complete wardrobe from small item tables and works it through the same public handlers
// its buttons would call. A test first sets the saved record and the session's choices, because
// the component reads them when it starts, then selects, buys or watches. Three states are kept
// apart throughout: the component's selected indices are what the preview shows, the GameManager
// indices are what is confirmed, and the saved record holds ownership and currency. Checks on
// FromFile show that a change was saved and not just made in memory.
struct Item {
    int price;
    bool gems;
    bool video;
};
// Item 0 of each kind is owned by a fresh save.
const std::vector<Item> kDresses = {
    {0, false, false}, {50, false, false}, {5, true, false}, {0, false, true}};
// The fields are price, gems, video: {3, true, false} costs three gems. A video item has price 0,
// and that 0 is what its tag shows.
const std::vector<Item> kHairs = {
    {0, false, false}, {100, false, false}, {3, true, false}, {0, false, true}};
// This table has no video entry, so the video tests work with dresses and hairstyles.
const std::vector<Item> kGlasses = {{0, false, false}, {30, false, false}, {2, true, false}};

// Registers the scenes the wardrobe can move to and supplies the builders and readers the tests
// share. The readers look at the widgets themselves, so a test checks what a player would see as
// well as the stored state.
class DressHairSelectionTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        for (const char* scene : {"Wardrobe", "LevelSelection", "ModeSelection"}) {
            const std::string marker = std::string(scene) + " Root";
            // The marker is captured by value because the builder runs when the scene loads, after
            // the loop's string is gone.
            SceneManager::AddToBuildList(scene, [marker] { GameObject::Create(marker); });
        }
        SceneManager::LoadScene("Wardrobe");
        Run(1);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        // Only tests that called VideosReady replaced the ads, so only they have something to
        // restore.
        if (videos_) testsupport::standinads::Restore();
    }

    static GameObject* Hidden(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    // The Image is needed because the selected and normal looks of an item button are told apart
    // by its sprite.
    static Button* Btn(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    static GameObject* Tag(const std::string& name, bool shown) {
        GameObject* tag = GameObject::Create(name);
        GameObject::Create("Label", &tag->GetTransform())->AddComponent<Text>();
        tag->SetActive(shown);
        return tag;
    }
    // Buttons and prices are appended in step, so one index names the same item in both lists. The
    // prices go straight into the component's own list passed by the caller.
    static std::vector<ItemBtnClass> Items(const std::vector<Item>& items, const char* kind,
                                           std::vector<int>& prices) {
        std::vector<ItemBtnClass> buttons;
        for (size_t i = 0; i < items.size(); ++i) {
            buttons.push_back({Btn(kind + std::to_string(i)), items[i].gems, items[i].video});
            prices.push_back(items[i].price);
        }
        return buttons;
    }

    // The wardrobe, started. Its three screens, as the scene is authored, all shown: the
    // component shows the dress screen when it starts.
    DressHairSelection& Wardrobe() {
        auto* w = GameObject::Create("Wardrobe")->AddComponent<DressHairSelection>();
        w->dressBtns = Items(kDresses, "Dress", w->playerPrices);
        w->hairBtns = Items(kHairs, "Hair", w->hairPrices);
        w->glassesBtns = Items(kGlasses, "Glasses", w->glassesPrices);
        for (Ref<Text>* label :
             {&w->availableCoinsTextInPS, &w->availableCoinsTextInHS, &w->availableCoinsTextInGS,
              &w->availableGemsTextInPS, &w->availableGemsTextInHS, &w->availableGemsTextInGS})
            *label = GameObject::Create("Label")->AddComponent<Text>();
        // There is a single video button, playerBuyWithAdBtn, shared by the three screens;
        // hairstyle tests therefore check a button named for the player.
        for (Ref<Button>* b :
             {&w->playerBuyBtn, &w->playerBuyWithGemBtn, &w->playerBuyWithAdBtn, &w->playerPlayBtn,
              &w->hairBuyBtn, &w->hairBuyWithGemBtn, &w->hairPlayBtn, &w->glassesBuyBtn,
              &w->glassesBuyWithGemBtn, &w->glassesPlayBtn})
            *b = Btn("Button");
        // The coin tag starts shown and the gem tag hidden, so a hidden coin tag after entering
        // proves that the component hid it.
        w->priceTag = Tag("PriceTag", true);
        w->gemTag = Tag("GemTag", false);
        w->lockedIndicator = GameObject::Create("Lock");
        for (int i = 0; i < 3; ++i) {
            GameObject* tab = GameObject::Create("Tab" + std::to_string(i));
            // The highlight must be the tab's first child, since the tab test looks for it at
            // child 0.
            GameObject::Create("Highlight", &tab->GetTransform());
            w->selectionPanelBtns.push_back(tab);
        }
        w->playerScreen = GameObject::Create("PlayerScreen");
        w->hairScreen = GameObject::Create("HairScreen");
        w->glassesScreen = GameObject::Create("GlassesScreen");
        w->NotEnoughCoins = Hidden("NotEnoughCoins");
        w->NotEnoughGems = Hidden("NotEnoughGems");
        // Three dress objects for four dresses: dress 3 is beyond the preview's options.
        for (int i = 0; i < 4; ++i) w->textures.push_back(Texture::Create(1, 1));
        for (int i = 0; i < 3; ++i) w->playersOptions.push_back(GameObject::Create("DressObject"));
        for (int i = 0; i < 4; ++i) w->hairOptions.push_back(GameObject::Create("HairObject"));
        w->glassesOptions.push_back(nullptr);  // glasses 0: none
        for (int i = 1; i < 3; ++i)
            w->glassesOptions.push_back(GameObject::Create("GlassesObject"));
        w->normalBtnSprite = Texture::Create(1, 1);
        w->selectedBtnSprite = Texture::Create(1, 1);
        w->playerRenderer = GameObject::Create("Preview")->AddComponent<MeshRenderer>();
        Canvas* canvas = UiFactory::CreateCanvas("Loading");
        w->loadingScreen = &canvas->GetGameObject();
        w->loadingBarFg = UiFactory::CreateImage(&canvas->GetTransform(), "Bar");
        w->loadingPercentageText = UiFactory::CreateText(&canvas->GetTransform(), "Percent", "");
        canvas->GetGameObject().SetActive(false);
        // All references are set by now; the component starts in this frame and reads them, along
        // with the saved record and the session's choices.
        Run(1);
        wardrobe_ = w;
        return *w;
    }

    // A MAX manager with a rewarded video loaded, past its start-up.
    void VideosReady() {
        // Set before the start-up so that TearDown restores the ads even if the start-up fails
        // partway.
        videos_ = true;
        testsupport::standinads::StartMaxWithRewardedVideo(Frames());
    }
    void WatchVideo() { testsupport::standinads::WatchShowingVideo(Frames()); }

    // A missing object counts as hidden. ActiveSelf reads the object's own flag, so a button can
    // count as shown while the screen it serves is hidden.
    static bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }
    static bool Shown(const Ref<Button>& b) { return b && b->GetGameObject().ActiveSelf(); }
    // The search includes inactive objects, so the label of a hidden tag can be read too.
    static std::string Label(const Ref<GameObject>& tag) {
        return tag->GetComponentInChildren<Text>(true)->text;
    }
    // Gives -1 when nothing is shown and -2 when more than one option is. With options 0 and 2
    // both active, shown goes from -1 to 0 and then to -2, so a preview that fails to hide the old
    // item cannot pass for a single one.
    static int ShownIndex(const std::vector<Ref<GameObject>>& options) {
        int shown = -1;
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i] && options[i]->ActiveSelf()) shown = shown == -1 ? int(i) : -2;
        return shown;
    }
    static std::string LabelText(const Ref<Text>& label) { return label->text; }

    DressHairSelection* wardrobe_ = nullptr;
    bool videos_ = false;
};

// ---- Entering ----

TEST_F(DressHairSelectionTest, EnteringShowsTheDressScreenTheConfirmedItemsAndTheCounters) {
    Saved().coins = 230;
    Saved().gems = 7;
    // The hairstyle has to be both chosen in the session and owned to open as confirmed; the dress
    // and glasses stay at the session's default of 0.
    GameManager::Instance().selectedHairIndex = 2;
    Saved().unlockedHairs[2] = true;
    DressHairSelection& w = Wardrobe();
    EXPECT_TRUE(Shown(w.playerScreen));
    EXPECT_FALSE(Shown(w.hairScreen));
    EXPECT_FALSE(Shown(w.glassesScreen));
    // The component points at the saved lists themselves and not at copies, so an unlock made
    // through these pointers changes the record that gets saved.
    EXPECT_EQ(w.playerUnlocked, &Saved().unlockedPlayers);
    EXPECT_EQ(w.hairUnlocked, &Saved().unlockedHairs);
    EXPECT_EQ(w.glassesUnlocked, &Saved().unlockedGlasses);
    EXPECT_EQ(w.selectedHairIndex, 2);
    EXPECT_EQ(ShownIndex(w.hairOptions), 2);
    EXPECT_EQ(ShownIndex(w.glassesOptions), -1);  // glasses 0 is none
    EXPECT_EQ(w.playerRenderer->material.texture, w.textures[0]);
    EXPECT_FALSE(Shown(w.priceTag));
    EXPECT_FALSE(Shown(w.lockedIndicator));
    EXPECT_TRUE(Shown(w.playerPlayBtn));
    for (const Ref<Text>* coins :
         {&w.availableCoinsTextInPS, &w.availableCoinsTextInHS, &w.availableCoinsTextInGS})
        EXPECT_EQ(LabelText(*coins), "230");
    EXPECT_EQ(LabelText(w.availableGemsTextInGS), "7");
    EXPECT_EQ(w.hairBtns[2].btn->GetComponent<Image>()->sprite, w.selectedBtnSprite);
    EXPECT_EQ(w.hairBtns[0].btn->GetComponent<Image>()->sprite, w.normalBtnSprite);
}

TEST_F(DressHairSelectionTest, GemLabelsAreWrittenOnlyWhenAllThreeExist) {
    Saved().gems = 9;
    DressHairSelection& w = Wardrobe();
    w.UpdateAvailableCoins();
    for (const Ref<Text>* gems :
         {&w.availableGemsTextInPS, &w.availableGemsTextInHS, &w.availableGemsTextInGS})
        EXPECT_EQ(LabelText(*gems), "9");

    Saved().gems = 11;
    Saved().coins = 12;
    Text* kept = w.availableGemsTextInPS.Get();
    // One missing gem label blocks all three: the two that remain keep 9 although the record says
    // 11. The coin labels do not depend on them and move on to 12.
    w.availableGemsTextInHS.Reset();
    w.UpdateAvailableCoins();
    EXPECT_EQ(kept->text, "9");
    EXPECT_EQ(LabelText(w.availableGemsTextInGS), "9");
    EXPECT_EQ(LabelText(w.availableCoinsTextInHS), "12");
}

// ---- Selecting ----

TEST_F(DressHairSelectionTest, ALockedItemShowsTheOfferOfItsCurrency) {
    struct Case {
        const char* what;
        // A pointer to the handler lets one table cover the three kinds of item.
        void (DressHairSelection::*select)(int);
        int index;
        bool gemTag, coinButton, gemButton;
        std::string price;  // on the tag of the item's currency
    };
    // The video row shows the gem tag, reading 0, but neither the coin nor the gem button; the
    // video button is its one way to buy.
    const Case cases[] = {
        {"a dress for coins", &DressHairSelection::SelectPlayer, 1, false, true, false, "50"},
        {"a dress for gems", &DressHairSelection::SelectPlayer, 2, true, false, true, "5"},
        {"a dress by video", &DressHairSelection::SelectPlayer, 3, true, false, false, "0"},
        {"a hairstyle for coins", &DressHairSelection::SelectHair, 1, false, true, false, "100"},
        {"a hairstyle for gems", &DressHairSelection::SelectHair, 2, true, false, true, "3"},
        {"glasses for gems", &DressHairSelection::SelectGlasses, 2, true, false, true, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new wardrobe, because tags and buttons keep their state from one
        // selection to the next.
        DressHairSelection& w = Wardrobe();
        (w.*c.select)(c.index);
        // The coin tag is shown for a coin item and hidden for a video item; for a gem item
        // it keeps what the lock state of the three kinds left it at.
        if (c.coinButton) EXPECT_TRUE(Shown(w.priceTag));
        if (!c.coinButton && !c.gemButton) EXPECT_FALSE(Shown(w.priceTag));
        EXPECT_EQ(Shown(w.gemTag), c.gemTag);
        EXPECT_EQ(Label(c.gemTag ? w.gemTag : w.priceTag), c.price);
        // The offer sets the buttons of all three screens.
        for (const Ref<Button>* b : {&w.playerBuyBtn, &w.hairBuyBtn, &w.glassesBuyBtn})
            if (c.coinButton) EXPECT_TRUE(Shown(*b));
        for (const Ref<Button>* b :
             {&w.playerBuyWithGemBtn, &w.hairBuyWithGemBtn, &w.glassesBuyWithGemBtn})
            EXPECT_EQ(Shown(*b), c.gemButton);
        // The video button comes with each of these locked offers, including those priced in coins
        // or gems.
        EXPECT_TRUE(Shown(w.playerBuyWithAdBtn));
        EXPECT_TRUE(Shown(w.lockedIndicator));
        for (const Ref<Button>* b : {&w.playerPlayBtn, &w.hairPlayBtn, &w.glassesPlayBtn})
            EXPECT_FALSE(Shown(*b));
        // Shown on the preview, but not confirmed.
        EXPECT_EQ(GameManager::Instance().selectedPlayerIndex, 0);
        EXPECT_EQ(GameManager::Instance().selectedHairIndex, 0);
        EXPECT_EQ(GameManager::Instance().selectedGlassesIndex, 0);
        Destroy(&w.GetGameObject());
        Run(1);
    }
}

// The capture is cleared between selections, so each check sees just the message of its own step.
// The last step, a coin dress followed by a gem hairstyle, must add no info line at all.
TEST_F(DressHairSelectionTest, TheDressLockStateLogsWhichButtonsAGemOrVideoDressGets) {
    DressHairSelection& w = Wardrobe();
    LogCapture log;
    w.SelectPlayer(2);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Gems Btns ============================="));
    log.Clear();
    w.SelectPlayer(3);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Ads Btns ============================="));
    log.Clear();
    w.SelectPlayer(1);
    w.SelectHair(2);  // only the dress's step logs
    EXPECT_EQ(log.Count(LogLevel::Info), 0);
}

TEST_F(DressHairSelectionTest, AnOwnedItemAfterALockedOneHidesTheOfferAndIsConfirmedAndSaved) {
    // Hairstyle 2 is a gem item, but once it is owned its price no longer matters and no offer may
    // appear for it.
    Saved().unlockedHairs[2] = true;
    DressHairSelection& w = Wardrobe();
    w.HairPlayBtnClick();
    w.SelectHair(1);
    // The locked hairstyle's offer must really be up first, or the checks that it is hidden would
    // prove nothing.
    ASSERT_TRUE(Shown(w.priceTag));
    ASSERT_TRUE(Shown(w.playerBuyWithAdBtn));
    w.SelectHair(2);
    EXPECT_FALSE(Shown(w.priceTag));
    EXPECT_FALSE(Shown(w.playerBuyWithAdBtn));
    EXPECT_FALSE(Shown(w.lockedIndicator));
    EXPECT_TRUE(Shown(w.hairPlayBtn));
    EXPECT_EQ(GameManager::Instance().selectedHairIndex, 2);
    EXPECT_EQ(ShownIndex(w.hairOptions), 2);
    EXPECT_EQ(w.hairBtns[2].btn->GetComponent<Image>()->sprite, w.selectedBtnSprite);
    EXPECT_EQ(w.hairBtns[1].btn->GetComponent<Image>()->sprite, w.normalBtnSprite);
    // Confirming saves, so the file is written even though nothing changed in it.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "GameData.json"));
}

// The limit is the number of dress objects, three, and not the number of textures, four. Texture 3
// exists, yet selecting dress 3 moves the index and leaves the renderer on texture 1.
TEST_F(DressHairSelectionTest, ADressBeyondThePreviewsOptionsKeepsThePreviewsPattern) {
    DressHairSelection& w = Wardrobe();
    w.SelectPlayer(1);
    ASSERT_EQ(w.playerRenderer->material.texture, w.textures[1]);
    w.SelectPlayer(3);  // a dress of the list that the preview has no object for
    EXPECT_EQ(w.selectedPlayerIndex, 3);
    EXPECT_EQ(w.playerRenderer->material.texture, w.textures[1]);
    // All three objects are off, including that of dress 1, whose pattern is still on the
    // renderer.
    for (const Ref<GameObject>& dress : w.playersOptions) EXPECT_FALSE(dress->ActiveSelf());
}

TEST_F(DressHairSelectionTest, ALockedItemZeroShowsNoOfferAndIsNeitherConfirmedNorSold) {
    // A damaged save that owns glasses 1 but not glasses 0.
    Saved().unlockedGlasses[0] = false;
    Saved().unlockedGlasses[1] = true;
    Saved().coins = 500;
    // Glasses 1 are owned and confirmed, so the session's index must stay at 1 while the locked
    // item 0 is on the preview.
    GameManager::Instance().selectedGlassesIndex = 1;
    DressHairSelection& w = Wardrobe();
    w.GlassesPlayBtnClick();
    w.SelectGlasses(0);
    EXPECT_TRUE(Shown(w.lockedIndicator));
    EXPECT_FALSE(Shown(w.gemTag));
    EXPECT_FALSE(Shown(w.glassesBuyWithGemBtn));
    EXPECT_EQ(GameManager::Instance().selectedGlassesIndex, 1);
    // The tag is given a price that 500 coins easily cover, so the refusal must come from the item
    // and not from an unreadable price or a lack of coins.
    w.priceTag->GetComponentInChildren<Text>(true)->text = "10";
    w.BuyItem();
    EXPECT_EQ(Saved().coins, 500);
    EXPECT_FALSE(Saved().unlockedGlasses[0]);
}

// ---- Screens and tabs ----

TEST_F(DressHairSelectionTest, OpeningAScreenBringsBackTheConfirmedItemsWithoutAnOffer) {
    Saved().unlockedPlayers[1] = true;
    GameManager::Instance().selectedPlayerIndex = 1;
    DressHairSelection& w = Wardrobe();
    w.HairPlayBtnClick();
    w.SelectHair(1);    // locked, for coins
    w.SelectPlayer(2);  // locked, for gems, on the hidden dress screen
    ASSERT_TRUE(Shown(w.lockedIndicator));

    // Opening a screen puts all three kinds back to the session's choices, not just the kind it
    // shows: the dress goes from 2 to 1 and the hairstyle from 1 to 0. Both confirmed items are
    // owned, so the pending offer disappears with them.
    w.DressPlayBtnClick();
    EXPECT_TRUE(Shown(w.playerScreen));
    EXPECT_FALSE(Shown(w.hairScreen));
    EXPECT_FALSE(Shown(w.glassesScreen));
    EXPECT_EQ(w.selectedPlayerIndex, 1);
    EXPECT_EQ(w.selectedHairIndex, 0);
    EXPECT_EQ(w.playerRenderer->material.texture, w.textures[1]);
    EXPECT_EQ(ShownIndex(w.hairOptions), 0);
    EXPECT_FALSE(Shown(w.lockedIndicator));
    EXPECT_FALSE(Shown(w.priceTag));
    EXPECT_FALSE(Shown(w.playerBuyBtn));
    EXPECT_FALSE(Shown(w.playerBuyWithGemBtn));
    EXPECT_FALSE(Shown(w.playerBuyWithAdBtn));
    EXPECT_TRUE(Shown(w.playerPlayBtn));

    w.GlassesPlayBtnClick();
    EXPECT_TRUE(Shown(w.glassesScreen));
    EXPECT_FALSE(Shown(w.playerScreen));
    EXPECT_TRUE(Shown(w.glassesPlayBtn));
}

TEST_F(DressHairSelectionTest, ATabLightsItsOwnHighlightOnly) {
    DressHairSelection& w = Wardrobe();
    // The highlights are created active, so the first tab already has to turn two of them off. The
    // order 2, 0, 1 then moves the light in both directions.
    for (int tab : {2, 0, 1}) {
        w.SelectionPanelBtn(tab);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(
                w.selectionPanelBtns[i]->GetTransform().GetChild(0)->GetGameObject().ActiveSelf(),
                i == tab);
    }
}

// ---- Buying ----

TEST_F(DressHairSelectionTest, BuyingWithExactlyEnoughCoinsUnlocksConfirmsAndSavesIt) {
    // Equal to the price of hairstyle 1, the boundary case: 100 minus 100 leaves 0 and must not
    // count as a shortage.
    Saved().coins = 100;
    DressHairSelection& w = Wardrobe();
    w.HairPlayBtnClick();
    w.SelectHair(1);
    w.BuyItem();
    EXPECT_EQ(Saved().coins, 0);
    EXPECT_TRUE(Saved().unlockedHairs[1]);
    EXPECT_EQ(GameManager::Instance().selectedHairIndex, 1);
    EXPECT_EQ(LabelText(w.availableCoinsTextInHS), "0");
    EXPECT_FALSE(Shown(w.NotEnoughCoins));
    EXPECT_FALSE(Shown(w.hairBuyBtn));
    EXPECT_TRUE(Shown(w.hairPlayBtn));
    EXPECT_FALSE(Shown(w.lockedIndicator));
    // Read back from the file, so the coins taken and the item gained were saved together.
    const GameData file = FromFile();
    EXPECT_EQ(file.coins, 0);
    EXPECT_TRUE(file.unlockedHairs[1]);
}

// The two tags keep separate prices, and selecting a gem dress leaves the coin tag at 50. The
// purchase has to take 5 from the 8 gems and leave 3; going by the coin tag would ask for 50 and
// fail.
TEST_F(DressHairSelectionTest, BuyingWithGemsChargesTheGemTagsPriceWhateverTheCoinTagSays) {
    Saved().gems = 8;
    Saved().coins = 500;
    DressHairSelection& w = Wardrobe();
    w.SelectPlayer(1);  // the coin tag reads 50
    w.SelectPlayer(2);  // the gem tag reads 5
    ASSERT_EQ(Label(w.priceTag), "50");
    w.BuyItemWithGem();
    EXPECT_EQ(Saved().gems, 3);
    EXPECT_EQ(Saved().coins, 500);
    EXPECT_TRUE(Saved().unlockedPlayers[2]);
    EXPECT_EQ(GameManager::Instance().selectedPlayerIndex, 2);
    EXPECT_EQ(FromFile().gems, 3);
}

TEST_F(DressHairSelectionTest, TooLittleCurrencyShowsItsPanelAndChangesNothing) {
    struct Case {
        const char* what;
        int dress;
        void (DressHairSelection::*buy)();
        bool coinsPanel;
    };
    const Case cases[] = {
        {"coins", 1, &DressHairSelection::BuyItem, true},
        {"gems", 2, &DressHairSelection::BuyItemWithGem, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each amount is one short of its price: 49 coins for a dress at 50, and 4 gems for a
        // dress at 5.
        Saved().coins = 49;
        Saved().gems = 4;
        DressHairSelection& w = Wardrobe();
        w.SelectPlayer(c.dress);
        (w.*c.buy)();
        // Exactly one panel opens, the one for the currency that ran short.
        EXPECT_EQ(Shown(w.NotEnoughCoins), c.coinsPanel);
        EXPECT_EQ(Shown(w.NotEnoughGems), !c.coinsPanel);
        EXPECT_EQ(Saved().coins, 49);
        EXPECT_EQ(Saved().gems, 4);
        EXPECT_FALSE(Saved().unlockedPlayers[c.dress]);
        EXPECT_EQ(GameManager::Instance().selectedPlayerIndex, 0);
        EXPECT_TRUE(Shown(w.lockedIndicator));
        Destroy(&w.GetGameObject());
        Run(1);
    }
}

TEST_F(DressHairSelectionTest, APriceThatIsNotAWholeNumberBuysNothing) {
    // In order: empty, trailing letter, negative, fraction, and a number too large for a 32-bit
    // integer. A reader that stopped at the first odd character would take 12 from 12a or 3 from
    // 3.5, and 1000 coins would cover either.
    for (const char* price : {"", "12a", "-5", "3.5", "99999999999"}) {
        SCOPED_TRACE(price);
        Saved().coins = 1000;
        DressHairSelection& w = Wardrobe();
        w.SelectPlayer(1);
        // The purchase takes its price from the tag's text and not from the price list, which is
        // why changing the label alone is enough to spoil it.
        w.priceTag->GetComponentInChildren<Text>(true)->text = price;
        LogCapture log;
        w.BuyItem();
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "is not a whole number; nothing is bought"));
        EXPECT_EQ(Saved().coins, 1000);
        EXPECT_FALSE(Saved().unlockedPlayers[1]);
        Destroy(&w.GetGameObject());
        Run(1);
    }
}

TEST_F(DressHairSelectionTest, ABuyButtonOnAnOwnedItemTakesNoMoney) {
    Saved().coins = 200;
    Saved().unlockedPlayers[1] = true;
    DressHairSelection& w = Wardrobe();
    w.SelectPlayer(2);
    w.SelectPlayer(1);  // owned; the coin tag still reads 50 from before
    // Written by hand so that the price is readable and 200 coins cover it; ownership is then the
    // one thing left to stop the charge.
    w.priceTag->GetComponentInChildren<Text>(true)->text = "50";
    w.BuyItem();
    EXPECT_EQ(Saved().coins, 200);
}

TEST_F(DressHairSelectionTest, BoughtItemsAndCoinsAreThereAfterARestart) {
    Saved().coins = 180;
    Saved().gems = 3;
    {
        DressHairSelection& w = Wardrobe();
        w.SelectPlayer(1);
        w.BuyItem();
        w.HairPlayBtnClick();
        w.SelectHair(2);
        w.BuyItemWithGem();
        // The wardrobe holds pointers to the saved lists, so it is removed before the record
        // behind them is reset.
        Destroy(&w.GetGameObject());
        Run(1);
    }
    // A new launch: the record read again from the file, a fresh session.
    GameDataManager::ResetForTests();
    // The session's choices go back to their defaults as well. The dress index of 1 checked at the
    // end therefore comes from selecting the owned dress again, not from the earlier purchase.
    GameManager::ResetForNewSession();
    // 180 minus 50 for the dress leaves 130, and hairstyle 2 used up the three gems.
    EXPECT_EQ(Saved().coins, 130);
    EXPECT_EQ(Saved().gems, 0);
    EXPECT_TRUE(Saved().unlockedPlayers[1]);
    EXPECT_TRUE(Saved().unlockedHairs[2]);
    DressHairSelection& again = Wardrobe();
    again.SelectPlayer(1);
    EXPECT_FALSE(Shown(again.lockedIndicator));
    EXPECT_EQ(GameManager::Instance().selectedPlayerIndex, 1);
}

TEST_F(DressHairSelectionTest, UnlockingBeyondAShortSavedListGrowsTheList) {
    // A save written with a shorter list of hairstyles (it loads as it is).
    Saved().unlockedHairs = {true, false};
    Saved().gems = 3;
    DressHairSelection& w = Wardrobe();
    w.HairPlayBtnClick();
    w.SelectHair(2);
    // Index 2 lies past the two saved entries and counts as locked.
    EXPECT_TRUE(Shown(w.lockedIndicator));
    w.BuyItemWithGem();
    // The list grows just far enough to hold index 2, giving three entries and not one for each of
    // the four hairstyles.
    ASSERT_EQ(Saved().unlockedHairs.size(), 3u);
    EXPECT_TRUE(Saved().unlockedHairs[2]);
    EXPECT_EQ(Saved().gems, 0);
}

// ---- Videos ----

TEST_F(DressHairSelectionTest, AVideoUnlockWhileTheHairScreenIsShownUnlocksTheShownHairstyleOnly) {
    VideosReady();
    DressHairSelection& w = Wardrobe();
    w.SelectPlayer(3);  // a locked dress stays shown on the dress screen
    w.HairPlayBtnClick();
    // Opening the hair screen put the dress back to the confirmed one, so dress 3 is set again by
    // hand. Now both kinds point at a locked video item, and the screen being shown has to decide
    // which one the reward unlocks.
    w.selectedPlayerIndex = 3;
    w.SelectHair(3);
    Saved().coins = 40;
    // The panel is opened by hand to show that the reward closes it. The 40 coins are there to
    // show that a video unlock charges nothing.
    w.NotEnoughCoins->SetActive(true);
    w.BuyItemByWatchingVideo();
    EXPECT_FALSE(Saved().unlockedHairs[3]);  // not before the reward
    WatchVideo();
    EXPECT_TRUE(Saved().unlockedHairs[3]);
    EXPECT_FALSE(Saved().unlockedPlayers[3]);
    EXPECT_EQ(GameManager::Instance().selectedHairIndex, 3);
    EXPECT_EQ(GameManager::Instance().selectedPlayerIndex, 0);
    EXPECT_EQ(Saved().coins, 40);
    // The reward brings back the play buttons of all three screens and hides their buy buttons,
    // not just those of the hair screen.
    for (const Ref<Button>* b : {&w.playerPlayBtn, &w.hairPlayBtn, &w.glassesPlayBtn})
        EXPECT_TRUE(Shown(*b));
    for (const Ref<Button>* b :
         {&w.playerBuyBtn, &w.playerBuyWithGemBtn, &w.playerBuyWithAdBtn, &w.hairBuyBtn,
          &w.hairBuyWithGemBtn, &w.glassesBuyBtn, &w.glassesBuyWithGemBtn})
        EXPECT_FALSE(Shown(*b));
    EXPECT_FALSE(Shown(w.priceTag));
    EXPECT_FALSE(Shown(w.NotEnoughCoins));
    EXPECT_FALSE(Shown(w.lockedIndicator));
    EXPECT_TRUE(FromFile().unlockedHairs[3]);
}

TEST_F(DressHairSelectionTest, AVideoClosedBeforeItsRewardUnlocksNothing) {
    VideosReady();
    DressHairSelection& w = Wardrobe();
    w.SelectPlayer(3);
    w.BuyItemByWatchingVideo();
    Run(2);
    // Stops the test if no video came up, since the next line closes it through this pointer.
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    TestAdScreen::Showing()->Close();
    Run(2);
    EXPECT_FALSE(Saved().unlockedPlayers[3]);
    EXPECT_TRUE(Shown(w.lockedIndicator));
}

TEST_F(DressHairSelectionTest, VideosForCurrencyPayOnTheirRewardAndShowItAtOnce) {
    VideosReady();
    Saved().coins = 10;
    Saved().gems = 1;
    DressHairSelection& w = Wardrobe();
    // The argument is the amount to add once the reward arrives: 10 plus 100 gives 110 coins, and
    // the gem video below brings 1 plus 2 to 3.
    w.WatchVideoGetCoins(100);
    WatchVideo();
    w.WatchVideoGetGems(2);
    WatchVideo();
    EXPECT_EQ(Saved().coins, 110);
    EXPECT_EQ(Saved().gems, 3);
    // The test does not refresh the counters itself, so the reward must have rewritten the labels.
    EXPECT_EQ(LabelText(w.availableCoinsTextInPS), "110");
    EXPECT_EQ(LabelText(w.availableGemsTextInGS), "3");
    EXPECT_EQ(FromFile().coins, 110);
}

TEST_F(DressHairSelectionTest, NoVideoReadyToastsTheWarningAndGrantsNothing) {
    // The services supply the toaster; VideosReady is not called, so there is no video to show.
    BuildServices();
    DressHairSelection& w = Wardrobe();
    w.SelectPlayer(3);
    Saved().coins = 5;
    w.BuyItemByWatchingVideo();
    Toaster* toaster = Toaster::Instance.Get();
    ASSERT_NE(toaster, nullptr);
    EXPECT_TRUE(toaster->toastObj->ActiveSelf());
    EXPECT_EQ(toaster->toastText->text, "No video is available right now. Try again later!");
    w.WatchVideoGetCoins(100);
    // Leaves time for a late reward or video to turn up before checking that nothing was granted.
    RunSeconds(3);
    EXPECT_FALSE(Saved().unlockedPlayers[3]);
    EXPECT_EQ(Saved().coins, 5);
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
}

// ---- Moving on ----

TEST_F(DressHairSelectionTest, NextFakeLoadsTheLevelSelectionAndBackLoadsTheModeSelection) {
    struct Case {
        const char* what;
        void (DressHairSelection::*move)();
        double seconds;  // until the load starts
        const char* scene;
    };
    const Case cases[] = {
        {"next", &DressHairSelection::NextScene, 2.5, "LevelSelection"},
        {"back", &DressHairSelection::BackBtnClick, 3.0, "ModeSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded again for each case, because the one before it ended in another scene.
        SceneManager::LoadScene("Wardrobe");
        Run(1);
        DressHairSelection& w = Wardrobe();
        (w.*c.move)();
        EXPECT_TRUE(w.loadingScreen->ActiveSelf());
        // The load is pinned between two checks: for next, still in the wardrobe at 2.4 seconds
        // and gone by 2.7; for back, 2.9 and 3.2.
        RunSeconds(c.seconds - 0.1);
        EXPECT_EQ(ActiveScene(), "Wardrobe");
        RunSeconds(0.3);
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

// ---- Damaged input ----

TEST_F(DressHairSelectionTest, ASessionChoiceBeyondTheItemsIsLoggedAndItemZeroKept) {
    struct Case {
        const char* what;
        // Pointers to data members pair the session's field with the component's field that should
        // follow it.
        int GameManager::*choice;
        int value;
        int DressHairSelection::*shown;
    };
    // The values are 4, the first index past four dresses, then one below zero, then one far
    // outside the list.
    const Case cases[] = {
        {"a dress past the list", &GameManager::selectedPlayerIndex, 4,
         &DressHairSelection::selectedPlayerIndex},
        {"a negative hairstyle", &GameManager::selectedHairIndex, -1,
         &DressHairSelection::selectedHairIndex},
        {"glasses far past the list", &GameManager::selectedGlassesIndex, 1000000,
         &DressHairSelection::selectedGlassesIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the choice set by the previous case, so that just one field is out of range at a
        // time.
        GameManager::ResetForNewSession();
        GameManager::Instance().*c.choice = c.value;
        // The capture must exist before the wardrobe is built, because the error is logged while
        // it starts.
        LogCapture log;
        DressHairSelection& w = Wardrobe();
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "the session's choice names"));
        EXPECT_EQ(w.*c.shown, 0);
        // The session's own field is corrected too. Opening a screen goes back to the session's
        // choices, so a bad index left there would return.
        EXPECT_EQ(GameManager::Instance().*c.choice, 0);
        // Every screen opens on item 0, confirmed.
        for (void (DressHairSelection::*open)() :
             {&DressHairSelection::DressPlayBtnClick, &DressHairSelection::HairPlayBtnClick,
              &DressHairSelection::GlassesPlayBtnClick})
            (w.*open)();
        EXPECT_EQ(w.*c.shown, 0);
        EXPECT_FALSE(Shown(w.lockedIndicator));
        EXPECT_EQ(w.playerRenderer->material.texture, w.textures[0]);
        Destroy(&w.GetGameObject());
        Run(1);
    }
}

TEST_F(DressHairSelectionTest, AnItemWithoutAPriceIsNotOfferedAndCannotBeBought) {
    Saved().coins = 1000;
    DressHairSelection& w = Wardrobe();
    w.SelectPlayer(1);
    ASSERT_EQ(Label(w.priceTag), "50");
    // Only the price of dress 0 is left, while the coin tag still reads 50 from the selection
    // before. With 1000 coins at hand, the purchase must be refused because the item has no price,
    // not because of what the tag says.
    w.playerPrices.resize(1);
    LogCapture log;
    w.SelectPlayer(1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "dress 1 has no price; it is not offered"));
    w.BuyItem();
    EXPECT_EQ(Saved().coins, 1000);
    EXPECT_FALSE(Saved().unlockedPlayers[1]);
}

// ---- In a level ----

TEST_F(DressHairSelectionTest, InALevelAConfirmedItemRedressesTheSpawnedCharacter) {
    GameObject* level = Hidden("Level");
    auto* controller = level->AddComponent<GameplayController>();
    // The controller sits on an inactive object, and the test assigns Instance itself so that the
    // wardrobe finds this level.
    GameplayController::Instance = controller;
    GameObject* player = GameObject::Create("Player");
    auto* dresser = player->AddComponent<CharacterCustomizer>();
    for (int i = 0; i < 4; ++i) dresser->hairOptions.push_back(GameObject::Create("Hair"));
    for (int i = 0; i < 4; ++i) dresser->dressTexture.push_back(Texture::Create(1, 1));
    dresser->schoolDressRenderer = player->AddComponent<MeshRenderer>();
    // The wardrobe reaches the character's customizer through this player object.
    controller->spawnedPlayer = player;
    Saved().unlockedHairs[2] = true;
    Saved().unlockedPlayers[1] = true;
    Saved().coins = 100;
    DressHairSelection& w = Wardrobe();

    w.HairPlayBtnClick();
    w.SelectHair(2);
    // All four hair objects were created active, so a single shown index also proves that the
    // other three were turned off.
    EXPECT_EQ(ShownIndex(dresser->hairOptions), 2);
    w.SelectHair(1);  // locked: shown on the preview only
    EXPECT_EQ(ShownIndex(dresser->hairOptions), 2);
    // The 100 coins are exactly the price of hairstyle 1. Buying confirms it, and that
    // confirmation is what carries it from the preview to the character.
    w.BuyItem();
    EXPECT_EQ(ShownIndex(dresser->hairOptions), 1);
    w.DressPlayBtnClick();
    w.SelectPlayer(1);
    EXPECT_EQ(dresser->schoolDressRenderer->material.texture, dresser->dressTexture[1]);
    // Instance is static and would outlast this test, so it is cleared to keep later tests out of
    // a level.
    GameplayController::Instance.Reset();
}

}  // namespace
}  // namespace game

// The scene "PlayerSelection" as a player meets it, by taps: the preview is the level's own
// character model on a turning turntable, dressed as items are tapped; the items are sold as
// content/wardrobe/wardrobe.json says, with a lock and price on each locked one; buying, the
// shortage panels with their close and video buttons, the video unlock, the price tags beside
// their buttons only, the moves on and back, a layout that fits portrait and landscape, what the
// player bought after a restart; and the same wardrobe inside a level, re-dressing her there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/BuildList.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Primitives.h"
#include "content/wardrobe/WardrobeOffers.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdmobAdsController.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/screens/DressHairSelection.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/common/TestAdScreens.h"
#include "support/EngineFixture.h"
#include "support/StandInAds.h"
#include "support/TestFolder.h"

namespace {

using namespace engine;
using content::FindDeep;
using content::WardrobeOffers;
using game::DressHairSelection;
using sdk::common::TestAdScreen;

class PlayerSelectionSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Comes before the records are reset, so that whatever is loaded next is read from this
        // test's folder and not from one left by another run.
        DataFolder::SetOverride(folder_.Path());
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        testsupport::standinads::Prepare(testsupport::standinads::Quick());
        game::ZentariStudio::AdmobAdsController::Register();
        Input::Reset();
        UiSystem::Install();
        Physics::Install(Frames());
        Animation::Install(Frames());
        content::RegisterBuildList();
        // A scene that builds nothing. The restart test goes through it to leave the wardrobe
        // before the records are dropped.
        SceneManager::AddToBuildList("Empty", [] {});
    }
    // Undoes the static state set up above, which would otherwise carry over into the next test.
    // The folder override is lifted last, so the records are dropped while the data folder is
    // still the test's own.
    void TearDown() override {
        EngineTest::TearDown();
        Input::Reset();
        Overlay2D::SetProvider(nullptr);
        testsupport::standinads::Restore();
        // The layout test changes the screen size, and the size is global.
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        DataFolder::SetOverride({});
    }

    // The wardrobe, past the fade that clears the screen as it opens and the ads' start-up.
    DressHairSelection& Open() {
        SceneManager::LoadScene("PlayerSelection");
        Frames().RunSeconds(3.2);
        // Looked up anew at each call, so wardrobe_ follows the scene just loaded. After a second
        // Open(), use the new reference and not one kept from before.
        wardrobe_ = FindObjectOfType<DressHairSelection>();
        EXPECT_NE(wardrobe_, nullptr);
        return *wardrobe_;
    }
    // The live record, by reference: writing to it before Open() sets what the player already
    // owns. Fetch it again after ResetForTests() instead of holding on to an old reference.
    static game::GameData& Saved() { return game::GameDataManager::Instance().gameData; }

    // A finger down and up at the middle of the shown object of that name.
    void Tap(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        // An ASSERT in a helper leaves only the helper. The test is marked failed but goes on with
        // its next line.
        ASSERT_NE(go, nullptr) << name << " is not shown";
        const Rect r = go->GetComponent<RectTransform>()->ScreenRect();
        const Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        Input::FeedPointer(at, true);
        // Press and release each get a frame of their own, so the UI sees the finger down before
        // it sees it lifted.
        Run(1);
        Input::FeedPointer(at, false);
        Run(1);
    }
    void WatchVideo() {
        // Two frames let the video asked for by the last tap come up before it is watched.
        Run(2);
        testsupport::standinads::WatchShowingVideo(Frames());
    }
    // Find sees only active objects, so being found by name means being on screen. To reach
    // something hidden, the tests use FindDeep from a known parent.
    static bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }
    // The index of the single active option, -1 when none is active and -2 when several are. With
    // options 2 and 5 both on, shown goes -1, 2, -2 and stays -2, so a hairstyle left on under the
    // new one fails the comparison. Empty slots are skipped.
    static int ShownIndex(const std::vector<Ref<GameObject>>& options) {
        int shown = -1;
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i] && options[i]->ActiveSelf()) shown = shown == -1 ? int(i) : -2;
        return shown;
    }
    // The lock badge of item `name` is shown.
    static bool Locked(const std::string& name) {
        // Searches below the wardrobe and reads the badge's own flag, so it also answers for items
        // on a tab that is not open. A name that matches no item gives false as well.
        GameObject* item = FindDeep(FindObjectOfType<DressHairSelection>()->GetTransform(), name);
        return item != nullptr && FindDeep(item->GetTransform(), "LockBadge")->ActiveSelf();
    }

    // Made with the fixture, so it exists before SetUp() and outlasts TearDown(). It also stays
    // the same across the restart inside a test.
    testsupport::TestFolder folder_{"player-selection"};
    DressHairSelection* wardrobe_ = nullptr;
};

TEST_F(PlayerSelectionSceneTest, ThePreviewIsTheLevelsCharacterDressedAsItemsAreTapped) {
    DressHairSelection& w = Open();
    // Her own model: the skirt of the humanoid standing on the turntable, every hairstyle and
    // pair of glasses of the level's character in its slots.
    MeshRenderer* skirt = w.playerRenderer.Get();
    ASSERT_NE(skirt, nullptr);
    EXPECT_EQ(skirt->GetGameObject().name, "Skirt");
    EXPECT_NE(skirt->GetGameObject().GetComponentInParent<Animator>(), nullptr);
    GameObject* turntable = GameObject::Find("Turntable");
    ASSERT_NE(turntable, nullptr);
    EXPECT_TRUE(skirt->GetTransform().IsChildOf(&turntable->GetTransform()));
    EXPECT_EQ(w.hairOptions.size(), 10u);
    EXPECT_EQ(w.glassesOptions.size(), 9u);
    EXPECT_EQ(w.textures.size(), 8u);

    // The number in an item's name is its index from zero, so DressItem2 goes with textures[2] and
    // HairItem5 with hairOptions[5].
    Tap("DressItem2");
    EXPECT_EQ(skirt->material.texture, w.textures[2]);
    Tap("HairTab");
    Tap("HairItem5");
    EXPECT_EQ(ShownIndex(w.hairOptions), 5);
    Tap("GlassesTab");
    Tap("GlassesItem6");
    EXPECT_EQ(ShownIndex(w.glassesOptions), 6);
    // Tried on, not confirmed: all three are locked.
    EXPECT_EQ(game::GameManager::Instance().selectedHairIndex, 0);
}

TEST_F(PlayerSelectionSceneTest, TheTurntableTurnsAndBringsHerFaceBackWhenAnItemIsPicked) {
    Open();
    Transform& turntable = GameObject::Find("Turntable")->GetTransform();
    const float before = turntable.LocalEulerAngles().y;
    Frames().RunSeconds(2);
    // The angle wraps at 360, so a plain difference would mislead: from 350 to 20 is a turn of 30,
    // not -330. The limits below allow 5 to 30 degrees a second over the two seconds.
    const float turned = Mathf::DeltaAngle(before, turntable.LocalEulerAngles().y);
    EXPECT_GT(turned, 10);
    EXPECT_LT(turned, 60);  // slowly
    // Lets her turn further, so that the pick has an angle to undo.
    Frames().RunSeconds(8);
    Tap("DressItem1");
    Frames().RunSeconds(1);
    // Zero is the angle at which she faces front. DeltaAngle also accepts an approach from the
    // other side: 359.8 is 0.2 away.
    EXPECT_NEAR(Mathf::DeltaAngle(turntable.LocalEulerAngles().y, 0), 0, 0.5f);
    // And the camera moves in on her head for the hair screen.
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject().name, "WardrobeCamera");
    const Vector3 stage = GameObject::Find("WardrobeStage")->GetTransform().Position();
    // Measured while the dress tab is open, before the camera moves. The hair view must be over 30
    // percent nearer: from 5 units away, it has to end below 3.5.
    const float wide = Vector3::Distance(camera->GetTransform().Position(), stage);
    Tap("HairTab");
    Frames().RunSeconds(1);
    EXPECT_LT(Vector3::Distance(camera->GetTransform().Position(), stage), wide * 0.7f);
}

TEST_F(PlayerSelectionSceneTest, ItemsAreSoldAsTheWardrobeFileSaysWithALockOnTheLockedOnes) {
    const WardrobeOffers offers = WardrobeOffers::Load(WardrobeOffers::DefaultPath());
    // Set before Open(), so the scene starts with this hairstyle owned and its badge has to be
    // hidden.
    Saved().unlockedHairs[4] = true;
    DressHairSelection& w = Open();
    // One row for each sort of item, so the same checks run on dresses, hair and glasses. The four
    // lists are matched by index.
    struct Kind {
        const std::vector<game::ItemBtnClass>* buttons;
        const std::vector<int>* prices;
        const std::vector<content::WardrobeOffer>* offers;
        const std::vector<bool>* owned;
    };
    const Kind kinds[] = {
        {&w.dressBtns, &w.playerPrices, &offers.dresses, &Saved().unlockedPlayers},
        {&w.hairBtns, &w.hairPrices, &offers.hairs, &Saved().unlockedHairs},
        {&w.glassesBtns, &w.glassesPrices, &offers.glasses, &Saved().unlockedGlasses},
    };
    for (const Kind& k : kinds) {
        // Stops here on a mismatch, because the loop below indexes the buttons by the offers'
        // count.
        ASSERT_EQ(k.buttons->size(), k.offers->size());
        for (size_t i = 0; i < k.offers->size(); ++i) {
            SCOPED_TRACE((*k.buttons)[i].btn->GetGameObject().name);
            const content::WardrobeOffer& offer = (*k.offers)[i];
            EXPECT_EQ((*k.prices)[i], offer.price);
            EXPECT_EQ((*k.buttons)[i].canUnlockOnGems, offer.canUnlockOnGems);
            EXPECT_EQ((*k.buttons)[i].canUnlockOnAd, offer.canUnlockOnAd);
            GameObject& cell = (*k.buttons)[i].btn->GetGameObject();
            GameObject* badge = FindDeep(cell.GetTransform(), "LockBadge");
            ASSERT_NE(badge, nullptr);
            // The badge's own flag is read, since the hair and glasses cells sit on tabs that are
            // not open.
            EXPECT_EQ(badge->ActiveSelf(), !(*k.owned)[i]);
            EXPECT_NE(FindDeep(cell.GetTransform(), "Picture"), nullptr);
            const std::string price =
                FindDeep(badge->GetTransform(), "Price")->GetComponent<Text>()->text;
            // Only an item sold by video alone shows the video label. One that takes gems shows
            // its number even if a video would do too, so a price of 5 gems reads "5". The text is
            // checked on owned items as well, though their badge is hidden.
            EXPECT_EQ(price, offer.canUnlockOnAd && !offer.canUnlockOnGems
                                 ? "\u25B6 Video"
                                 : std::to_string(offer.price));
        }
    }
}

TEST_F(PlayerSelectionSceneTest, BuyingWithExactlyEnoughCoinsAndWhatWasBoughtAfterARestart) {
    // These two checks hold the test to its edge case: 100 coins against a price of 100 leaves 0.
    // If the starting coins or the wardrobe file change, the test stops here and not at a puzzling
    // balance later.
    ASSERT_EQ(Saved().coins, 100);
    ASSERT_EQ(WardrobeOffers::Load(WardrobeOffers::DefaultPath()).hairs[1].price, 100);
    Open();
    Tap("HairTab");
    Tap("HairItem1");
    EXPECT_TRUE(Shown("PriceTag"));
    Tap("BuyWithCoinsButton");
    EXPECT_EQ(Saved().coins, 0);
    EXPECT_FALSE(Locked("HairItem1"));
    EXPECT_EQ(GameObject::Find("CoinsText")->GetComponent<Text>()->text, "0");
    EXPECT_FALSE(Shown("LockedIndicator"));
    EXPECT_TRUE(Shown("NextButton"));

    // A new launch: the record read again from the file.
    SceneManager::LoadScene("Empty");
    Run(2);
    // Drops the record from memory only. The folder stays, and the test itself saves nothing, so
    // the purchase must have written the file for the checks below to pass.
    game::GameDataManager::ResetForTests();
    game::GameManager::ResetForNewSession();
    Open();
    EXPECT_EQ(GameObject::Find("CoinsText")->GetComponent<Text>()->text, "0");
    EXPECT_FALSE(Locked("HairItem1"));
    // A neighbour that was not bought stays locked, so the record did not simply come back with
    // everything open.
    EXPECT_TRUE(Locked("HairItem2"));
}

TEST_F(PlayerSelectionSceneTest, TheShortagePanelOffersAVideoForCoinsAndClosesWithItsButton) {
    Open();
    // A fresh record has 100 coins, so the purchase falls short and opens the panel.
    Tap("DressItem5");  // 400 coins
    Tap("BuyWithCoinsButton");
    ASSERT_TRUE(Shown("NotEnoughCoins"));
    Tap("WatchVideoCoinsButton");
    WatchVideo();
    const int paid = WardrobeOffers::Load(WardrobeOffers::DefaultPath()).videoCoins;
    // The full 100 is still there under the reward, so the failed purchase took nothing.
    EXPECT_EQ(Saved().coins, 100 + paid);
    EXPECT_EQ(GameObject::Find("CoinsText")->GetComponent<Text>()->text,
              std::to_string(100 + paid));
    EXPECT_TRUE(Shown("NotEnoughCoins"));  // up until the player closes it
    // Both shortage panels are closed by a button of this name, so close one before opening the
    // other, or the tap could land on the wrong one.
    Tap("CloseButton");
    EXPECT_FALSE(Shown("NotEnoughCoins"));
    // The video pays coins but does not complete the purchase.
    EXPECT_TRUE(Locked("DressItem5"));

    Tap("DressItem3");  // 5 gems
    Tap("BuyWithGemsButton");
    ASSERT_TRUE(Shown("NotEnoughGems"));
    Tap("WatchVideoGemsButton");
    WatchVideo();
    // Equal to the reward alone, because a fresh record holds no gems.
    EXPECT_EQ(Saved().gems, WardrobeOffers::Load(WardrobeOffers::DefaultPath()).videoGems);
    Tap("CloseButton");
    EXPECT_FALSE(Shown("NotEnoughGems"));
}

TEST_F(PlayerSelectionSceneTest,
       AVideoUnlocksTheShownGlassesAndThePriceTagsStandBesideTheirButtons) {
    Open();
    Tap("GlassesTab");
    Tap("GlassesItem5");  // gems
    EXPECT_TRUE(Shown("GemTag"));
    EXPECT_TRUE(Shown("BuyWithGemsButton"));
    EXPECT_FALSE(Shown("BuyWithCoinsButton"));
    // The coin tag is still up by the lock state, but its face is not beside a coin button.
    GameObject* coinFace = FindDeep(wardrobe_->priceTag->GetTransform(), "Face");
    EXPECT_FALSE(coinFace->ActiveSelf());
    Tap("GlassesItem3");  // by video
    EXPECT_FALSE(Shown("BuyWithGemsButton"));
    // The tag object stays active while its Face is hidden, so Shown("GemTag") would not tell
    // whether the player sees a price.
    EXPECT_TRUE(wardrobe_->gemTag->ActiveSelf());
    EXPECT_FALSE(FindDeep(wardrobe_->gemTag->GetTransform(), "Face")->ActiveSelf());
    Tap("WatchVideoButton");
    WatchVideo();
    EXPECT_TRUE(Saved().unlockedGlasses[3]);
    // Unlocking by video also puts the glasses on as the confirmed choice, unlike merely trying on
    // a locked item.
    EXPECT_EQ(game::GameManager::Instance().selectedGlassesIndex, 3);
    EXPECT_FALSE(Locked("GlassesItem3"));
    // Glasses are the last of the three steps, so an owned pair offers Play where the earlier
    // steps offer Next.
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_FALSE(Shown("LockedIndicator"));
}

TEST_F(PlayerSelectionSceneTest, PlayGoesOnToTheLevelSelectionAndBackToTheModeSelection) {
    // The taps that lead out of the wardrobe, the seconds the loading screen stays up, and the
    // scene that follows.
    struct Case {
        const char* what;
        std::vector<const char*> taps;
        double seconds;
        const char* scene;
    };
    const Case cases[] = {
        {"play", {"NextButton", "NextButton", "PlayButton"}, 2.5, "LevelSelection"},
        {"back", {"BackButton"}, 3.0, "ModeSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        for (const char* name : c.taps) Tap(name);
        EXPECT_TRUE(Shown("LoadingScreen"));
        // Brackets the moment of the change: for play, the wardrobe is still active at 2.4 seconds
        // and the level selection is there by 2.7. The margins absorb the frames used by the taps.
        Frames().RunSeconds(c.seconds - 0.1);
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "PlayerSelection");
        Frames().RunSeconds(0.3);
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), c.scene);
    }
}

TEST_F(PlayerSelectionSceneTest, EveryControlFitsTheScreenClearOfTheBannersInPortraitAndLandscape) {
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}, Vector2{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        // Set before Open(), so the scene is laid out for this size from the start.
        Screen::SetSize(int(size.x), int(size.y));
        DressHairSelection& w = Open();
        Canvas* canvas = w.GetGameObject().GetComponentInParent<Canvas>();
        // Screen pixels per canvas unit. The ad band and the font sizes are in canvas units, while
        // ScreenRect() is in pixels, so they are multiplied by this before being compared.
        const float unit = canvas->ScaleFactor(Screen::Width(), Screen::Height());
        const float band = content::menukit::AdBand(*canvas) * unit;
        for (const char* tab : {"DressTab", "HairTab", "GlassesTab"}) {
            Tap(tab);
            // A locked item, so the buy row and its tag show too.
            Tap(std::string(tab) == "DressTab"  ? "DressItem1"
                : std::string(tab) == "HairTab" ? "HairItem1"
                                                : "GlassesItem1");
            std::vector<Rect> controls;
            for (Button* b : w.GetGameObject().GetComponentsInChildren<Button>()) {
                const Rect r = b->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
                SCOPED_TRACE(b->GetGameObject().name);
                // Half a pixel of slack on each side allows for rounding in the layout.
                EXPECT_GE(r.x, -0.5f);
                EXPECT_LE(r.x + r.width, Screen::Width() + 0.5f);
                EXPECT_GE(r.y, band - 0.5f);
                EXPECT_LE(r.y + r.height, Screen::Height() - band + 0.5f);
                controls.push_back(r);
            }
            // No two controls overlap, nor the coin and gem counters.
            for (const char* counter : {"CoinsCounter", "GemsCounter"})
                controls.push_back(
                    GameObject::Find(counter)->GetComponent<RectTransform>()->ScreenRect());
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const Rect& a = controls[i];
                    const Rect& b = controls[j];
                    // Two rectangles overlap when they cross on both axes by more than half a
                    // pixel. If a spans x 0 to 100 and b starts at 99.8, then 99.8 < 99.5 is false
                    // and they only touch. The last two indexes in a failure message are the coin
                    // and gem counters.
                    EXPECT_FALSE(a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f &&
                                 a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f)
                        << i << " and " << j;
                }
            // Readable: no label smaller than the kit's small size on this screen.
            for (Text* label : w.GetGameObject().GetComponentsInChildren<Text>()) {
                // A label shrinks with each scaled parent, so the scales are multiplied up to the
                // root. Size 30 under a parent at 0.8, on a screen with unit 1.5, is drawn at 36
                // pixels.
                float scale = unit;
                for (Transform* t = &label->GetTransform(); t != nullptr; t = t->Parent())
                    scale *= t->LocalScale().y;
                EXPECT_GE(label->fontSize * scale, content::menukit::kSmallSize * unit - 0.01f)
                    << label->GetGameObject().name;
            }
        }
    }
}

// ---- In a level ----

TEST_F(PlayerSelectionSceneTest, TheInLevelWardrobeRedressesTheSpawnedCharacter) {
    // Owned beforehand, so these two can be worn without buying. Hairstyle 5 is left locked for
    // the preview-only check.
    Saved().unlockedHairs[3] = true;
    Saved().unlockedGlasses[2] = true;
    // Chosen before the load, since this test skips the menus in which a player would pick mode
    // and level.
    game::GameManager::Instance().currentGameMode = game::GameMode::CAREER;
    game::GameManager::Instance().selectedLevelIndex = 0;
    SceneManager::LoadScene("Gameplay");
    Run(3);
    game::GameplayController* level = game::GameplayController::Instance.Get();
    ASSERT_NE(level, nullptr);
    Frames().RunSeconds(1.5);
    level->HideObjective();
    Run(2);
    // Reached through its parent because it is in the scene but switched off, where Find would
    // miss it.
    GameObject* stage =
        FindDeep(GameObject::Find("GameplayCanvas")->GetTransform(), "SelectionTheme");
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->ActiveSelf());
    EXPECT_FALSE(GameObject::Find("WardrobeStage"));

    Tap("WardrobeButton");
    // The wardrobe opens from dark the first time, as it does in the menu.
    Frames().RunSeconds(1.1);
    EXPECT_TRUE(Shown("SelectionTheme"));
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->GetGameObject().name, "WardrobeCamera");
    EXPECT_FALSE(level->gameplayCanvas->ActiveSelf());
    // The character standing in the level, not the wardrobe's preview, so the indexes below tell
    // what she really wears.
    auto* dresser = level->spawnedPlayer->GetComponent<game::CharacterCustomizer>();
    ASSERT_NE(dresser, nullptr);

    Tap("HairTab");
    Tap("HairItem3");
    EXPECT_EQ(ShownIndex(dresser->hairOptions), 3);
    Tap("HairItem5");  // locked: the preview only
    EXPECT_EQ(ShownIndex(dresser->hairOptions), 3);
    Tap("GlassesTab");
    Tap("GlassesItem2");
    EXPECT_EQ(ShownIndex(dresser->glassesOptions), 2);
    Tap("DoneButton");
    Run(1);
    EXPECT_FALSE(Shown("SelectionTheme"));
    EXPECT_FALSE(Shown("WardrobeStage"));
    EXPECT_TRUE(level->gameplayCanvas->ActiveSelf());
    // The view returns to the level's own camera, and the clothes picked stay on her after the
    // wardrobe closes.
    EXPECT_EQ(Camera::Main(), level->playerCamera.Get());
    EXPECT_EQ(ShownIndex(dresser->hairOptions), 3);
    EXPECT_EQ(ShownIndex(dresser->glassesOptions), 2);
}

}  // namespace

// The rewarded outfit offers: the pickup standing in a level (its button while the player is
// near, the item put on, saved and re-applied after the video, the pickup gone) and the level's
// dress-change panel (the offered dress and its picture, hiding when already owned, the
// character swapped at her pose, the warning toast when no video is ready). Rewarded videos come
// from the MAX stand-in through the real manager; the video screen is run out or closed by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/SolarEngineAnalytics.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/world/ChangeDressPack.h"
#include "game/world/WatchVideoToGetItem.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/max/MaxSdk.h"
#include "support/EngineFixture.h"
#include "support/StandInAds.h"
#include "tests/game/ads/FakeAdNetwork.h"

namespace game {
namespace {

using sdk::common::TestAdScreen;
using sdk::max::MaxSdk;
using namespace ZentariStudio;

// Well outside the trigger spheres used here, which have a radius of 1 and stand at the origin or
// at z = 5.
constexpr Vector3 kFarAway{20, 0, 0};

// Every test gets its own save folder, a fresh session and a level with one character. Ads are not
// started in SetUp: a test that needs a video calls StartAds first, while the others call the
// completion handler directly or need no video at all.
class OutfitPickupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running at the same time out of
        // each other's saves.
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-outfit-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        // The folder is redirected before the data manager is reset, so the next Instance() call
        // loads from this empty folder and not from a real save.
        DataFolder::SetOverride(folder_);
        GameDataManager::ResetForTests();
        GameManager::ResetForNewSession();
        AudioDevice::Select(AudioBackend::Silent);
        Physics::Install(*engine_);
        testsupport::standinads::Prepare(testsupport::standinads::Quick());
        ZentariAds::RegisterAdapter<FakeAdNetwork>("Admob");

        GameObject* level = GameObject::Create("Level");
        // Switched off before the controller is added, so the level's own start-up code stays out
        // of these tests. That is why Instance and spawnedPlayer are filled in by hand.
        level->SetActive(false);
        controller = level->AddComponent<GameplayController>();
        GameplayController::Instance = controller;
        player = Character("Player0");
        controller->spawnedPlayer = player;
    }
    void TearDown() override {
        // The scene goes down first, while the controller and the managers its objects may use are
        // still there. The folder is deleted last, once the override no longer points to it.
        testsupport::EngineTest::TearDown();
        GameplayController::Instance.Reset();
        testsupport::standinads::Restore();
        GameManager::ResetForNewSession();
        GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }

    // The ad services with MAX filling every load (or none), run past start-up and the first
    // loads.
    void StartAds(float maxFillRate = 1.0f) {
        // A local copy of the global settings, so the fill rate changed below reaches MaxSdk only
        // through Configure.
        sdk::common::AdSimulation max = sdk::common::AdSimulation::Global();
        max.fillRate = maxFillRate;
        MaxSdk::Configure(max);
        auto* ads = GameObject::Create("Ads")->AddComponent<ZentariAds>();
        // Admob is the name under which SetUp registered the fake network, so this placement
        // doesn't reach a real one.
        ads->placements = {Placement{.name = PlacementName::Gameplay,
                                     .rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob}}};
        auto* solar = GameObject::Create("SolarEngine")->AddComponent<SolarEngineAnalytics>();
        solar->solarAppKey = "5e9b1dcb1093a9eefb1ba42f72d65615";
        solar->autoInitializeOnStart = false;
        auto* manager = GameObject::Create("Max")->AddComponent<MaxMediationManager>();
        manager->RewardedAdUnitId = "rewarded-unit";
        manager->InterstitialAdUnitId = "inter-unit";
        Frames().RunSeconds(3.1);
        Run(3);
    }
    // Runs the open rewarded video to its reward and closes it.
    void WatchToTheEnd() {
        Run(2);
        TestAdScreen* screen = TestAdScreen::Showing();
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own checks.
        ASSERT_NE(screen, nullptr);
        screen->FinishCountdown();
        Run(2);
        // Looked up again because the screen may have gone by itself once the countdown ended; the
        // old pointer must not be used after those frames.
        screen = TestAdScreen::Showing();
        if (screen != nullptr) screen->Close();
        Run(2);
    }

    // A character tagged "Player" with a body collider and four hairstyles and three glasses.
    static GameObject* Character(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->tag = "Player";
        go->AddComponent<CapsuleCollider>(0.3f, 1.8f)->isBody = true;
        auto* customizer = go->AddComponent<CharacterCustomizer>();
        // Index 2 exists in both lists, so the tests can use it for hair and for glasses. The
        // options are children of the character and go with it when it is swapped.
        for (int i = 0; i < 4; ++i)
            customizer->hairOptions.emplace_back(
                GameObject::Create("Hair" + std::to_string(i), &go->GetTransform()));
        for (int i = 0; i < 3; ++i)
            customizer->glassesOptions.emplace_back(
                GameObject::Create("Glasses" + std::to_string(i), &go->GetTransform()));
        return go;
    }
    // Gives the index of the single active option, -1 if none is active and -2 if several are.
    // With options 0 and 1 active, `shown` goes from -1 to 0 to -2, and it stays at -2 whatever
    // follows, so a style left on beside the new one can't pass for a valid index.
    static int ShownIndex(const std::vector<Ref<GameObject>>& options) {
        int shown = -1;
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i]->ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // Starts inactive, so a button seen active was switched on by the code being tested or by the
    // test itself.
    static Button* HiddenButton(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<Button>();
    }
    // A pickup with a trigger volume away from the player.
    WatchVideoToGetItem* Pickup(std::string itemType, int itemIndex) {
        GameObject* go = GameObject::Create("Pickup");
        // Five units from the origin with a radius of 1, so a player at the origin starts outside.
        // The `item` field is left unset on purpose; the first pickup test checks what it becomes.
        go->GetTransform().SetPosition({0, 0, 5});
        go->AddComponent<SphereCollider>(1.0f)->isTrigger = true;
        auto* pickup = go->AddComponent<WatchVideoToGetItem>();
        pickup->watchVideoBtn = HiddenButton("WatchVideoBtn");
        pickup->itemType = std::move(itemType);
        pickup->itemIndex = itemIndex;
        return pickup;
    }
    void WalkTo(GameObject* body, Vector3 position) {
        // The body jumps to its new place, and the frame that follows lets physics report the
        // trigger being entered or left.
        body->GetTransform().SetPosition(position);
        Run();
    }
    // The dress-change panel with its two dress pictures.
    ChangeDressPack* DressPanel() {
        GameObject* panel = GameObject::Create("ChangeDressPanel");
        auto* pack = panel->AddComponent<ChangeDressPack>();
        pack->watchVideoBtn = HiddenButton("DressVideoBtn");
        // The order of the two children matters: child 0 is the picture of dress 4 and child 1
        // that of dress 6, and the selection test checks them by index.
        GameObject* holder = GameObject::Create("Pictures", &panel->GetTransform());
        GameObject::Create("Dress4Picture", &holder->GetTransform());
        GameObject::Create("Dress6Picture", &holder->GetTransform());
        pack->dressImageHolder = &holder->GetTransform();
        return pack;
    }
    static CharacterCustomizer& Outfit(GameObject* character) {
        return *character->GetComponent<CharacterCustomizer>();
    }
    static GameData ReloadedSave() {
        // Drops the data in memory so that Instance() reads the file again. A change that was
        // never saved is lost here, which is how the tests tell whether a save took place. The
        // result is a copy.
        GameDataManager::ResetForTests();
        return GameDataManager::Instance().gameData;
    }

    GameplayController* controller = nullptr;
    GameObject* player = nullptr;

private:
    std::filesystem::path folder_;
};

// ---------------------------------------------------------------- the pickup

TEST_F(OutfitPickupTest, PickupOffersItsButtonOnlyWhileThePlayerIsNear) {
    StartAds();
    WatchVideoToGetItem* pickup = Pickup("Hairs", 2);
    GameObject* teacher = GameObject::Create("Teacher");
    teacher->tag = "Teacher";
    teacher->GetTransform().SetPosition(kFarAway);
    // The same body collider as the player's, so physics reports this entry too and the pickup
    // itself has to turn it down.
    teacher->AddComponent<CapsuleCollider>(0.3f, 1.8f)->isBody = true;
    Run();
    // Pickup() left `item` empty, so the component has filled in its own object, the one that is
    // to disappear after the video.
    EXPECT_EQ(pickup->item.Get(), &pickup->GetGameObject());
    Button* button = pickup->watchVideoBtn.Get();

    WalkTo(teacher, {0, 0, 5});
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    WalkTo(player, {0, 0, 5});
    EXPECT_TRUE(button->GetGameObject().ActiveSelf());
    // One request per tap, however often the player came near.
    WalkTo(player, kFarAway);
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    WalkTo(player, {0, 0, 5});
    // The player has come near twice by now. A listener added on each entry would make this 2, and
    // one tap would then ask for two videos.
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
    button->onClick.Invoke();
    Run(2);
    EXPECT_NE(TestAdScreen::Showing(), nullptr);
}

TEST_F(OutfitPickupTest, WatchedVideoPutsTheItemOnSavesAndRemovesThePickup) {
    StartAds();
    struct Case {
        const char* itemType;
        int itemIndex;
        // A pointer to member lets one loop check a different selection field for each item type.
        int GameManager::*selection;
    };
    const Case cases[] = {
        {"Hairs", 2, &GameManager::selectedHairIndex},
        {"Glasses", 1, &GameManager::selectedGlassesIndex},
        {"Players", 3, &GameManager::selectedPlayerIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemType);
        // Clears the selections left by the row before, so each row starts from the defaults
        // although the ads and the character are shared.
        GameManager::ResetForNewSession();
        WatchVideoToGetItem* pickup = Pickup(c.itemType, c.itemIndex);
        Run();
        // A change made in memory only, so the reload shows whether the pickup saved.
        GameDataManager::Instance().gameData.coins = 4321;
        // Shown by hand in place of walking the player in. The frame run before this is needed for
        // the listener to be in place.
        pickup->watchVideoBtn->GetGameObject().SetActive(true);
        pickup->watchVideoBtn->onClick.Invoke();
        WatchToTheEnd();

        EXPECT_EQ(GameManager::Instance().*c.selection, c.itemIndex);
        EXPECT_FALSE(pickup->watchVideoBtn->GetGameObject().ActiveSelf());
        EXPECT_FALSE(pickup->GetGameObject().ActiveSelf());
        const CharacterCustomizer& outfit = Outfit(player);
        // All three indices are compared, not only the rewarded one, because the whole outfit is
        // applied again from the session's selections.
        EXPECT_EQ(outfit.selectedHairIndex, GameManager::Instance().selectedHairIndex);
        EXPECT_EQ(outfit.selectedGlassesIndex, GameManager::Instance().selectedGlassesIndex);
        EXPECT_EQ(outfit.selectedschoolDressIndex, GameManager::Instance().selectedPlayerIndex);
        // 4321 was set in memory only, so it can come back from the file only if the pickup saved
        // after the reward.
        EXPECT_EQ(ReloadedSave().coins, 4321);
    }
}

TEST_F(OutfitPickupTest, HairPickupShowsTheNewHairstyleOnTheCharacter) {
    StartAds();
    WatchVideoToGetItem* pickup = Pickup("Hairs", 2);
    Run();
    // All the hairstyles are created active, so a result of 0 also shows that the customizer has
    // already hidden the other three.
    EXPECT_EQ(ShownIndex(Outfit(player).hairOptions), 0);
    pickup->WatchVideo();
    WatchToTheEnd();
    EXPECT_EQ(GameManager::Instance().selectedHairIndex, 2);
    EXPECT_EQ(ShownIndex(Outfit(player).hairOptions), 2);
}

TEST_F(OutfitPickupTest, NegativeIndexOrUnknownTypeAppliesNothingButThePickupStillGoes) {
    StartAds();
    struct Case {
        const char* itemType;
        int itemIndex;
        bool warns;
    };
    // The two rows fail for different reasons: a known type with a negative index is skipped
    // silently, while an unknown type with a usable index logs the warning.
    const Case cases[] = {{"Hairs", -1, false}, {"Shoes", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemType);
        GameManager::ResetForNewSession();
        // Starts at 1 and not at the default 0, so a stray reset to 0 would be noticed as well as
        // a stray write of the row's index.
        GameManager::Instance().selectedHairIndex = 1;
        WatchVideoToGetItem* pickup = Pickup(c.itemType, c.itemIndex);
        Run();
        GameDataManager::Instance().gameData.coins = 999;
        LogCapture log;
        pickup->WatchVideo();
        WatchToTheEnd();
        EXPECT_EQ(log.Has(LogLevel::Warning, "Invalid item type!"), c.warns);
        EXPECT_EQ(GameManager::Instance().selectedHairIndex, 1);
        EXPECT_EQ(GameManager::Instance().selectedPlayerIndex, 0);
        EXPECT_EQ(GameManager::Instance().selectedGlassesIndex, 0);
        // Nothing was applied, so nothing may be saved: the 999 set in memory must be gone after
        // the reload.
        EXPECT_NE(ReloadedSave().coins, 999);
        EXPECT_FALSE(pickup->GetGameObject().ActiveSelf());
    }
}

TEST_F(OutfitPickupTest, VideoClosedBeforeTheRewardLeavesThePickup) {
    StartAds();
    WatchVideoToGetItem* pickup = Pickup("Hairs", 2);
    Run();
    pickup->WatchVideo();
    Run(2);
    ASSERT_NE(TestAdScreen::Showing(), nullptr);
    // Closed without FinishCountdown, so no reward is earned and the pickup must stay active.
    TestAdScreen::Showing()->Close();
    Run(3);
    EXPECT_EQ(GameManager::Instance().selectedHairIndex, 0);
    EXPECT_TRUE(pickup->GetGameObject().ActiveSelf());
}

// ---------------------------------------------------------------- the dress-change panel

TEST_F(OutfitPickupTest, DressSelectionOffersDressFourOrSixWithItsPicture) {
    struct Case {
        int index;
        int offered;
        bool firstPicture;
    };
    // Only 4 gives dress 4; any other index tried here falls to dress 6. The rows with 5 and -1
    // show that 6 is the fallback and not just an exact match.
    const Case cases[] = {{4, 4, true}, {5, 6, false}, {6, 6, false}, {-1, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ChangeDressPack* pack = DressPanel();
        Run();
        pack->ChangeDressSelection(c.index);
        EXPECT_EQ(pack->itemIndex, c.offered);
        EXPECT_EQ(pack->dressImageHolder->GetChild(0)->GetGameObject().ActiveSelf(),
                  c.firstPicture);
        EXPECT_EQ(pack->dressImageHolder->GetChild(1)->GetGameObject().ActiveSelf(),
                  !c.firstPicture);
        // Neither dress is owned in a fresh save: the panel stays.
        EXPECT_TRUE(pack->GetGameObject().ActiveSelf());
        // Each row builds its own panel, so the old one is removed and a frame is run to complete
        // the destruction before the next is made.
        Destroy(&pack->GetGameObject());
        Run();
    }
}

TEST_F(OutfitPickupTest, AlreadyOwnedDressHidesThePanelAtOnce) {
    // Ownership is looked up for the dress offered, not for the index passed in: the later call
    // with 5 becomes an offer of dress 6, which is owned, so the panel hides. Dress 4 is not
    // owned, so the first call leaves the panel open.
    GameDataManager::Instance().gameData.unlockedPlayers[6] = true;
    ChangeDressPack* pack = DressPanel();
    Run();
    pack->ChangeDressSelection(4);
    EXPECT_TRUE(pack->GetGameObject().ActiveSelf());
    pack->ChangeDressSelection(5);
    EXPECT_FALSE(pack->GetGameObject().ActiveSelf());
}

TEST_F(OutfitPickupTest, DressVideoSwapsTheCharacterAtHerPose) {
    StartAds();
    // Seven slots make index 6 valid; the others stay empty because only dress 6 is put on here.
    controller->playersPrefabs.resize(7);
    controller->playersPrefabs[6] = Prefab([] { return Character("Player6"); });
    const Vector3 pose{3, 0, -2};
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // A position and a turn other than the defaults, so a new character left at the origin would
    // fail the checks.
    player->GetTransform().SetPosition(pose);
    player->GetTransform().SetRotation(turn);
    // The swap destroys the old character, after which the raw `player` pointer must not be used.
    // The Ref can still be asked whether its object is gone.
    Ref<GameObject> oldPlayer = player;
    ChangeDressPack* pack = DressPanel();
    Run();
    pack->ChangeDressSelection(5);
    GameDataManager::Instance().gameData.coins = 777;

    pack->watchVideoBtn->GetGameObject().SetActive(true);
    pack->watchVideoBtn->onClick.Invoke();
    WatchToTheEnd();

    EXPECT_TRUE(oldPlayer.IsGone());
    GameObject* swapped = controller->spawnedPlayer.Get();
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped->name, "Player6");
    EXPECT_EQ(pack->pos, pose);
    EXPECT_LT(Vector3::Distance(swapped->GetTransform().Position(), pose), 1e-4f);
    // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
    // product of 0.9999 allows a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(Quaternion::Dot(swapped->GetTransform().Rotation(), turn)), 0.9999f);
    EXPECT_FALSE(pack->watchVideoBtn->GetGameObject().ActiveSelf());
    EXPECT_FALSE(pack->GetGameObject().ActiveSelf()) << "the offer taken, the panel closes";
    // The swap is for this level only: no selection, nothing saved; the level knows she wears
    // dress 6 now.
    EXPECT_EQ(controller->WornDress(), 6);
    EXPECT_EQ(GameManager::Instance().selectedPlayerIndex, 0);
    EXPECT_NE(ReloadedSave().coins, 777);
}

TEST_F(OutfitPickupTest, DressWithoutACharacterTemplateKeepsTheCurrentCharacter) {
    // With two slots, index 6 lies past the end of the list.
    controller->playersPrefabs.resize(2);
    ChangeDressPack* pack = DressPanel();
    Run();
    pack->ChangeDressSelection(6);
    LogCapture log;
    // Called directly, as if a video had just been watched, so this test needs no ad services.
    pack->OnVideoComplete();
    Run();
    // The old character must survive, so the template has to be checked before anything is
    // destroyed; otherwise the level would be left without a player.
    EXPECT_EQ(controller->spawnedPlayer.Get(), player);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(pack->watchVideoBtn->GetGameObject().ActiveSelf());
}

TEST_F(OutfitPickupTest, DressPanelHairsAndGlassesDressTheCurrentCharacter) {
    struct Case {
        const char* itemType;
        // Null for the unknown type, which has no selection to check; the test branches on this
        // below.
        int GameManager::*selection;
        bool warns;
    };
    const Case cases[] = {{"Hairs", &GameManager::selectedHairIndex, false},
                          {"Glasses", &GameManager::selectedGlassesIndex, false},
                          {"Hats", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemType);
        GameManager::ResetForNewSession();
        ChangeDressPack* pack = DressPanel();
        pack->itemType = c.itemType;
        Run();
        // Set after the first frame, so it holds whatever the panel chose while starting up.
        pack->itemIndex = 2;
        // The character is shared by the rows and keeps its outfit between them. After the glasses
        // row it still wears glasses 2 although the session is reset to 0, so the unknown type has
        // to be compared with what was worn before and not with the defaults.
        const int hairBefore = ShownIndex(Outfit(player).hairOptions);
        const int glassesBefore = ShownIndex(Outfit(player).glassesOptions);
        LogCapture log;
        pack->OnVideoComplete();
        Run();
        EXPECT_EQ(log.Has(LogLevel::Warning, "Invalid item type!"), c.warns);
        EXPECT_EQ(controller->spawnedPlayer.Get(), player);
        if (c.selection != nullptr) {
            EXPECT_EQ(GameManager::Instance().*c.selection, 2);
            // Hair and glasses are both compared with the session, so the hair row expects hair 2
            // together with glasses 0.
            EXPECT_EQ(ShownIndex(Outfit(player).hairOptions),
                      GameManager::Instance().selectedHairIndex);
            EXPECT_EQ(ShownIndex(Outfit(player).glassesOptions),
                      GameManager::Instance().selectedGlassesIndex);
        } else {
            EXPECT_EQ(ShownIndex(Outfit(player).hairOptions), hairBefore);
            EXPECT_EQ(ShownIndex(Outfit(player).glassesOptions), glassesBefore);
        }
        Destroy(&pack->GetGameObject());
        Run();
    }
}

TEST_F(OutfitPickupTest, NoVideoReadyToastsAWarningAndOpensNothing) {
    // With a fill rate of 0 no load succeeds, so the manager is running but has no video to show.
    StartAds(0.0f);
    GameObject* root = GameObject::Create("Toaster");
    auto* toaster = root->AddComponent<Toaster>();
    GameObject* toast = GameObject::Create("Toast", &root->GetTransform());
    toast->SetActive(false);
    toaster->toastObj = toast;
    toaster->toastIcon = GameObject::Create("Icon", &toast->GetTransform())->AddComponent<Image>();
    toaster->toastText = GameObject::Create("Text", &toast->GetTransform())->AddComponent<Text>();
    toaster->warningIcon = Texture::Create(1, 1);
    ChangeDressPack* pack = DressPanel();
    Run();
    // Confirms that the toaster has registered itself; without it the request below would take the
    // quiet path tested at the end.
    ASSERT_EQ(Toaster::Instance.Get(), toaster);

    pack->WatchVideo();
    Run();
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    EXPECT_TRUE(toast->ActiveSelf());
    EXPECT_EQ(toaster->toastText->text, "No video is available right now. Try again later!");
    EXPECT_EQ(toaster->toastIcon->sprite, toaster->warningIcon);
    // The toast takes itself down within 1.6 seconds; nothing here closes it.
    Frames().RunSeconds(1.6);
    EXPECT_FALSE(toast->ActiveSelf());

    // Without a toaster the request is dropped quietly.
    Destroy(root);
    // The frame completes the destruction, so the second request finds no toaster.
    Run();
    LogCapture log;
    pack->WatchVideo();
    Run();
    EXPECT_EQ(TestAdScreen::Showing(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(OutfitPickupTest, DressPanelHidesItsButtonWhenThePlayerLeaves) {
    ChangeDressPack* pack = DressPanel();
    // DressPanel builds no collider, so the trigger is added here, around the origin where the
    // player stands.
    pack->GetGameObject().AddComponent<SphereCollider>(1.0f)->isTrigger = true;
    player->GetTransform().SetPosition({0, 0, 0});
    // The player has to be registered as inside first, or moving away would not count as leaving.
    Run(2);
    // Switched on by hand, so that its being off at the end can come only from the player leaving.
    pack->watchVideoBtn->GetGameObject().SetActive(true);
    WalkTo(player, kFarAway);
    EXPECT_FALSE(pack->watchVideoBtn->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game

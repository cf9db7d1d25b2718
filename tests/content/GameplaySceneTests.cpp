// The gameplay scene as built: every level in the controller's lists with its authored flags,
// its items and spots inside its own root; starting the scene for a level keeps only that level;
// the spawned character carries everything the level code uses; the scene's own wiring (the
// classroom-door zone, the cupboard lock, the F and Enter keys, the --mode and --level flags).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/BuildList.h"
#include "content/levels/LevelTable.h"
#include "content/prefabs/Primitives.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/character/FollowCamera.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/MaxMediationManager.h"
#include "game/level/CharacterAnimator.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/services/ScreenFader.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/world/ChangeDressPack.h"
#include "game/world/DetectionManager.h"
#include "game/world/HumanoidIKController.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"
#include "sdk/common/TestAdScreens.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::GameMode;
using game::ItemType;

namespace {

// Builds the gameplay scene for each test, runs a few frames so that its controller starts, and
// compares the live objects with expected rows, with the level table, or with rectangles and quads
// measured on the screen. The level is chosen through the GameManager session, which has to be
// written before the scene loads. The fixture's helpers then read the controller pointer that
// StartLevel leaves behind, so a test loads a level before it moves her, presses keys or looks
// things up. Layout tests also change the global screen size and put the default back at the end.
const char* const kLevelRoots[] = {"CareerLevel1",     "CareerLevel2",     "CareerLevel3",
                                   "HighSchoolLevel1", "HighSchoolLevel2", "HighSchoolLevel3"};

}  // namespace

class GameplaySceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("gameplay-" + std::to_string(::getpid()));
        // The folder is named after the process id, which the system can hand out again, so a
        // folder left by an earlier run is cleared before the new one is used.
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        // Physics and animation are given the fixture's frame loop, so they advance with each Run.
        // The trigger zones and cutscenes below depend on that.
        Physics::Install(Frames());
        Animation::Install(Frames());
        UiSystem::Install();
        content::RegisterBuildList();
    }
    void TearDown() override {
        // The base fixture is torn down first, and only then are the provider, the save, the
        // session and the folder override reset. These are process-wide and would otherwise carry
        // over into the next test.
        EngineTest::TearDown();
        Overlay2D::SetProvider(nullptr);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        DataFolder::SetOverride({});
        // The folder is deleted last, after the override that points at it has been taken away.
        std::filesystem::remove_all(folder_);
    }
    // Loads the scene for that level and runs until the controller has started it (the other
    // levels' roots are gone by then).
    void StartLevel(GameMode mode, int index) {
        // Mode and index go into the session before the load, because the controller picks its
        // level from there when it starts.
        game::GameManager::Instance().currentGameMode = mode;
        game::GameManager::Instance().selectedLevelIndex = index;
        SceneManager::LoadScene("Gameplay");
        // The scene is built in the first frame and its controller starts in the second, as the
        // test of the first frame after a menu shows. The third leaves a frame for the other
        // levels' roots to go.
        Run(3);
        // Fetched again after every load, so the pointer belongs to the scene just built. Objects
        // that a test took from an earlier level must be looked up again too.
        controller = game::GameplayController::Instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    // Read from the controller on each call and not kept, so after a change of dress swaps the
    // character this gives the one now in play.
    GameObject* Player() const { return controller->spawnedPlayer.Get(); }
    // Null when there is no character or she carries no detector.
    game::DetectionManager* Detector() const {
        return Player() ? Player()->GetComponent<game::DetectionManager>() : nullptr;
    }
    // Puts her at `at` facing `yaw` and lets detection see her there.
    void StandAt(Vector3 at, float yaw) {
        // She is placed directly instead of walking there, so nothing on the way is triggered. The
        // yaw is in degrees, and the three frames give physics and detection time to notice the
        // new place.
        Player()->GetTransform().SetPosition(at);
        Player()->GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
        Run(3);
    }
    // Holds the key for one frame and releases it in the next, so a second Press of the same key
    // counts as a new one.
    void Press(KeyCode key) {
        Input::FeedKey(key, true);
        Run();
        Input::FeedKey(key, false);
        Run();
    }
    // Searches below the running level's root and finds hidden objects too: the tests fetch a spot
    // with it before its item has been picked up. A null result therefore means the object is
    // gone, not just switched off.
    GameObject* InLevel(const char* name) const {
        return content::FindDeep(controller->currentLevelRef.levelObject->GetTransform(), name);
    }

    std::filesystem::path folder_;
    // Not owned, since the scene holds the controller. It is null until StartLevel sets it, or
    // until a test that loads the scene by itself does, and the helpers above that reach into the
    // level follow it.
    game::GameplayController* controller = nullptr;
};

TEST_F(GameplaySceneTest, EachLevelIsBuiltWithItsFlagsItemsAndSpotsAndPlaysAlone) {
    struct Item {
        const char* name;
        ItemType type;
    };
    // One expected level. The four flags say whether the level has a start cutscene, a position
    // for it, a finish cutscene and an alternative finish. CareerLevel2, for example, reads true,
    // true, true, false: everything but the alternative finish.
    struct Case {
        GameMode mode;
        int index;
        const char* root;
        bool startCutscene, startCutscenePosition, finishCutscene, alternativeFinish;
        // Pickable i is carried to placement i.
        std::vector<Item> pickables;
        std::vector<Item> placements;
    };
    // These rows are written out by hand, so a change to a level's cutscenes, items or spots in
    // the scene has to be made here as well. Pairs go by position: in CareerLevel3 the key belongs
    // to the lock and the sheet music to the stand.
    const Case cases[] = {
        {GameMode::CAREER,
         0,
         "CareerLevel1",
         false,
         false,
         false,
         false,
         {{"ReturnedBook", ItemType::Book}},
         {{"LibraryShelfSpot", ItemType::Book}}},
        {GameMode::CAREER,
         1,
         "CareerLevel2",
         true,
         true,
         true,
         false,
         {{"AttendanceSheet", ItemType::Receipt}},
         {{"TeacherDeskSpot", ItemType::Receipt}}},
        {GameMode::CAREER,
         2,
         "CareerLevel3",
         false,
         false,
         true,
         false,
         {{"CupboardKey", ItemType::Key}, {"SheetMusic", ItemType::Book}},
         {{"CupboardLock", ItemType::Key}, {"MusicStandSpot", ItemType::Book}}},
        {GameMode::HIGHSCHOOL,
         0,
         "HighSchoolLevel1",
         false,
         false,
         true,
         true,
         {{"LunchTray", ItemType::Tray}},
         {{"EmptyTableSpot", ItemType::Tray}}},
        {GameMode::HIGHSCHOOL,
         1,
         "HighSchoolLevel2",
         true,
         false,
         true,
         false,
         {{"PocketMoney", ItemType::Cash}},
         {{"ShopCounterSpot", ItemType::Cash}}},
        {GameMode::HIGHSCHOOL,
         2,
         "HighSchoolLevel3",
         false,
         false,
         true,
         false,
         {{"TeaCup", ItemType::Cup}},
         {{"TeacherSpot", ItemType::Cup}}},
    };
    // The table is read here independently of the scene, so texts and rewards are compared with
    // the level file itself and need no copy in the rows above.
    const content::LevelTable table = content::LevelTable::Load(content::LevelTable::DefaultPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        StartLevel(c.mode, c.index);
        ASSERT_EQ(controller->levels.size(), table.Levels(c.mode).size());
        EXPECT_EQ(controller->currentLvl, c.index);
        const game::LevelInfo& info = controller->currentLevelRef;
        ASSERT_NE(info.levelObject.Get(), nullptr);
        EXPECT_EQ(info.levelObject->name, c.root);
        EXPECT_NE(info.spawnPosition.Get(), nullptr);
        EXPECT_NE(info.finishCutscenePosition.Get(), nullptr);
        ASSERT_NE(info.levelItems.Get(), nullptr);
        // Only whether each reference is set counts here, so it is turned into a bool and compared
        // with the row's flag.
        EXPECT_EQ(static_cast<bool>(info.startCutscene), c.startCutscene);
        EXPECT_EQ(static_cast<bool>(info.startCutscenePosition), c.startCutscenePosition);
        EXPECT_EQ(static_cast<bool>(info.finishCutscene), c.finishCutscene);
        EXPECT_EQ(static_cast<bool>(info.alternativeFinishCutscene), c.alternativeFinish);

        // Texts, rewards, timer and outfit come from the level file.
        const content::LevelText& text = table.Levels(c.mode).at(c.index);
        EXPECT_EQ(info.levelObjText, text.levelObjText);
        EXPECT_EQ(info.coinsReward, text.coinsReward);
        EXPECT_EQ(info.gemsReward, text.gemsReward);
        EXPECT_EQ(info.isTimeBased, text.isTimeBased);
        EXPECT_FLOAT_EQ(info.timeInMinutes, text.timeInMinutes);
        EXPECT_EQ(info.showDressChangePanel, text.showDressChangePanel);
        EXPECT_EQ(info.dressToEquip, text.dressToEquip);
        EXPECT_EQ(info.isHighSchoolLevel, text.isHighSchoolLevel);
        EXPECT_EQ(info.startingDress, text.startingDress);
        EXPECT_EQ(controller->levelFailReasons, table.levelFailReasons);
        GameObject* title =
            content::FindDeep(controller->ObjectiveScreen->GetTransform(), "ObjectiveTitle");
        // The title is looked up from the objective screen's own transform, so a label of the same
        // name elsewhere in the scene cannot be taken for it.
        ASSERT_NE(title, nullptr);
        // Players see levels counted from one while the index starts at zero, so index 0 must read
        // "Level 1: " followed by the title.
        EXPECT_EQ(title->GetComponent<Text>()->text,
                  "Level " + std::to_string(c.index + 1) + ": " + text.title);

        // Only this level's root is left, and the career banner shows in CAREER only.
        for (const char* root : kLevelRoots)
            EXPECT_EQ(GameObject::Find(root) != nullptr, std::string(root) == c.root) << root;
        // This levelObject is the controller's own member, the banner, and not the level root that
        // the level's info holds under the same name.
        EXPECT_EQ(controller->levelObject->ActiveSelf(), c.mode == GameMode::CAREER);

        // Both lists are indexed with the same i below, so a difference in length has to end the
        // test first.
        ASSERT_EQ(c.pickables.size(), c.placements.size());
        for (size_t i = 0; i < c.pickables.size(); ++i) {
            GameObject* item = InLevel(c.pickables[i].name);
            GameObject* spot = InLevel(c.placements[i].name);
            ASSERT_NE(item, nullptr) << c.pickables[i].name;
            ASSERT_NE(spot, nullptr) << c.placements[i].name;
            EXPECT_EQ(item->tag, "Pickable");
            EXPECT_EQ(spot->tag, "Placement");
            // Item and spot hang under levelItems, so switching that one object brings out or
            // hides everything the level uses.
            EXPECT_TRUE(item->GetTransform().IsChildOf(&info.levelItems->GetTransform()));
            EXPECT_TRUE(spot->GetTransform().IsChildOf(&info.levelItems->GetTransform()));
            auto* pickable = item->GetComponent<game::Pickable>();
            auto* placement = spot->GetComponent<game::Placement>();
            ASSERT_NE(pickable, nullptr);
            ASSERT_NE(placement, nullptr);
            EXPECT_EQ(pickable->Item(), c.pickables[i].type);
            EXPECT_EQ(placement->requiredItem, c.placements[i].type);
            // The item must point at this very spot. Matching types alone would not show that,
            // since two spots could ask for the same kind of item.
            EXPECT_EQ(pickable->placement.Get(), spot);
            EXPECT_FALSE(spot->ActiveSelf());  // shown when its item is picked up
            // Both volumes reach the floor, where the detector's sphere around her feet is.
            for (GameObject* go : {item, spot}) {
                auto* volume = go->GetComponent<BoxCollider>();
                ASSERT_NE(volume, nullptr) << go->name;
                EXPECT_TRUE(volume->isTrigger) << go->name;
                const ColliderVolume world = volume->WorldVolume();
                // The lowest point of the volume is its centre minus half its height: a centre at
                // 0.5 with a half height of 0.5 gives 0, which passes. A volume that hung higher
                // could be missed by the sphere at her feet.
                EXPECT_LE(world.center.y - world.halfExtents.y, 0.01f) << go->name;
            }
        }
    }
}

TEST_F(GameplaySceneTest, TheSpawnedCharacterCarriesEverythingTheLevelUses) {
    StartLevel(GameMode::CAREER, 0);
    GameObject* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_TRUE(player->ActiveInHierarchy());
    const Vector3 spawn = controller->currentLevelRef.spawnPosition->Position();
    // A few frames have run since she was spawned, so her place is compared by distance, with 0.05
    // units of slack.
    EXPECT_NEAR((player->GetTransform().Position() - spawn).Magnitude(), 0, 0.05f);

    auto* capsule = player->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isBody);
    EXPECT_NE(player->GetComponent<AudioSource>(), nullptr);
    auto* walker = player->GetComponent<ThirdPersonController>();
    ASSERT_NE(walker, nullptr);
    EXPECT_FALSE(walker->walkFootsteps.empty());
    EXPECT_FALSE(walker->runFootsteps.empty());
    auto* animator = player->GetComponent<game::CharacterAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(animator->speedParticles.Get(), nullptr);
    // The controller must hold the animator of the spawned character, not one of a prefab or of
    // another figure in the scene.
    EXPECT_EQ(controller->characterAnimator.Get(), animator);

    auto* dresser = player->GetComponent<game::CharacterCustomizer>();
    ASSERT_NE(dresser, nullptr);
    EXPECT_EQ(dresser->hairOptions.size(), 10u);
    // This has to stop the test on a mismatch because entry 0 is read next. The empty entry counts
    // as one of the nine.
    ASSERT_EQ(dresser->glassesOptions.size(), 9u);
    EXPECT_EQ(dresser->glassesOptions[0].Get(), nullptr);  // glasses 0: none
    EXPECT_GE(dresser->currentDress.size(), 3u);
    EXPECT_EQ(dresser->dressTexture.size(), 8u);
    EXPECT_NE(dresser->schoolDressRenderer.Get(), nullptr);
    EXPECT_NE(dresser->bookPos.Get(), nullptr);
    for (const Ref<GameObject>& prop :
         {dresser->mic, dresser->book, dresser->card, dresser->schoolBag, dresser->graduationCap,
          dresser->roseboke}) {
        // Each prop exists from the spawn on and starts hidden, so showing one is just a matter of
        // switching it on. A missing prop ends the test before it is followed.
        ASSERT_NE(prop.Get(), nullptr);
        EXPECT_FALSE(prop->ActiveSelf()) << prop->name;
    }

    auto* detector = Detector();
    ASSERT_NE(detector, nullptr);
    EXPECT_FLOAT_EQ(detector->maxDistance, 1);
    ASSERT_NE(detector->placementTransform.Get(), nullptr);
    EXPECT_GT(detector->placementTransform->LocalPosition().z, 0);  // in front of her chest
    EXPECT_NE(detector->trayPos.Get(), nullptr);
    for (const auto& sprite :
         {detector->defaultCrosshairSprite, detector->doorCrosshairSprite,
          detector->pickableCrosshairSprite, detector->placementCrosshairSprite})
        EXPECT_NE(sprite, nullptr);
    // Detector and controller share one crosshair image, so a sprite set by the one shows on the
    // image the other holds.
    EXPECT_EQ(detector->crosshairImg.Get(), controller->crossHair.Get());
    EXPECT_NE(player->GetComponentInChildren<game::HumanoidIKController>(true), nullptr);
    EXPECT_EQ(controller->playersPrefabs.size(), 8u);

    // The follow camera shows and follows her.
    Run(2);
    ASSERT_NE(controller->playerCamera.Get(), nullptr);
    EXPECT_TRUE(controller->playerCamera->GetGameObject().ActiveInHierarchy());
    auto* follow = controller->playerCamera->GetGameObject().GetComponent<FollowCamera>();
    ASSERT_NE(follow, nullptr);
    // The address of her transform is compared, not its position: a camera following another
    // object at the same place would fail.
    EXPECT_EQ(follow->target.Get(), &player->GetTransform());
}

TEST_F(GameplaySceneTest, EnterClosesTheObjectiveAndFPicksUpWhatTheButtonOffers) {
    StartLevel(GameMode::CAREER, 0);
    // The objective has to be open at the start, or finding it closed after Enter would prove
    // nothing.
    ASSERT_TRUE(controller->ObjectiveScreen->ActiveSelf());
    Press(KeyCode::Return);
    EXPECT_FALSE(controller->ObjectiveScreen->ActiveSelf());

    // Beside the returns cart the pick-up button shows; F does what it would.
    StandAt({4.5f, 0, 0.45f}, 0);
    // F acts on whatever the detector offers at that moment, so the offer is checked before the
    // key is pressed.
    ASSERT_EQ(Detector()->currentInteraction, game::DetectionManager::InteractionType::Pickup);
    EXPECT_TRUE(controller->pickupBtn->GetGameObject().ActiveSelf());
    Press(KeyCode::F);
    EXPECT_TRUE(Detector()->isCarrying);
    // Picking up hides the item and brings out its spot in one step. The carried state and both
    // objects are checked because the level needs all three to agree.
    EXPECT_FALSE(InLevel("ReturnedBook")->ActiveSelf());
    EXPECT_TRUE(InLevel("LibraryShelfSpot")->ActiveSelf());

    // At the library door F opens the leaf the door button would.
    StandAt({6.0f, 0, 1.2f}, 0);
    // She still carries the book here, and the door is offered all the same. Without that she
    // could not bring the book into the library.
    ASSERT_EQ(Detector()->currentInteraction, game::DetectionManager::InteractionType::Door);
    // The leaf is remembered before the key is pressed. Opening takes its tag away, after which
    // the detector may point at something else.
    GameObject* leaf = Detector()->detectedObject.Get();
    ASSERT_NE(leaf, nullptr);
    Press(KeyCode::F);
    EXPECT_EQ(leaf->tag, "Untagged");
}

TEST_F(GameplaySceneTest, TheClassroomDoorZonePutsTheSheetOutAndSaysWhere) {
    StartLevel(GameMode::CAREER, 1);
    // That is 360 frames, six seconds at 60 frames a second.
    Run(60 * 6);  // the start cutscene and the fade that brings the items out
    ASSERT_TRUE(controller->currentLevelRef.levelItems->ActiveSelf());
    GameObject* sheet = InLevel("AttendanceSheet");
    // The items' root is on by now, but the sheet's own flag is still off. Only the zone at the
    // door brings it out, which is what the next step checks.
    ASSERT_FALSE(sheet->ActiveSelf());
    ASSERT_NE(InLevel("ClassroomDoorZone"), nullptr);

    StandAt({-6.0f, 0, 1.0f}, 0);
    EXPECT_TRUE(sheet->ActiveSelf());
    game::Toaster* toaster = FindObjectOfType<game::Toaster>();
    ASSERT_NE(toaster, nullptr);
    EXPECT_EQ(toaster->toastText->text, "The attendance sheet is on the side table!");
    // The zone needs a moment to go after it has fired. InLevel finds hidden objects as well, so
    // the null below means it was removed.
    Run(2);
    EXPECT_EQ(InLevel("ClassroomDoorZone"), nullptr);  // used once
}

TEST_F(GameplaySceneTest, TheKeyOpensTheCupboardWhichBringsOutTheSheetMusicWithoutWinning) {
    StartLevel(GameMode::CAREER, 2);
    controller->HideObjective();
    // The pointer is taken while the doors still show and is read again after the key has hidden
    // them.
    GameObject* doors = GameObject::Find("CupboardDoors");
    ASSERT_NE(doors, nullptr);
    StandAt({-1.9f, 0, 0.8f}, 0);
    ASSERT_EQ(Detector()->currentInteraction, game::DetectionManager::InteractionType::Pickup);
    // The detector is called directly here, since the keys have a test of their own. The call
    // works on what is in reach, so the offer is checked before it.
    Detector()->PickItem();
    Run(70);
    StandAt({-10.2f, 0, -5.5f}, -90);
    ASSERT_EQ(Detector()->currentInteraction, game::DetectionManager::InteractionType::Place);
    Detector()->PlaceItem();
    // Eighty frames are about 1.33 seconds, enough for the motion to end and for its results to
    // appear.
    Run(80);  // the one-second placing motion

    EXPECT_TRUE(InLevel("CupboardLockDone")->ActiveSelf());
    EXPECT_FALSE(doors->ActiveSelf());
    EXPECT_TRUE(InLevel("SheetMusic")->ActiveSelf());
    // This level has two things to place, and the key is only the first. Winning here would end
    // the level before the sheet music is on its stand.
    EXPECT_EQ(game::GameManager::Instance().currentGameState, game::GameState::Playing);
    // She has not moved since placing the key, so the sheet music must come out within her reach
    // for the offer to change from placing to picking up.
    EXPECT_EQ(Detector()->currentInteraction, game::DetectionManager::InteractionType::Pickup);
}

TEST_F(GameplaySceneTest, TheDressTakenByVideoGetsTheRegularFinishAndNoShotCameraStaysOn) {
    StartLevel(GameMode::HIGHSCHOOL, 0);
    // A reference into the controller, so it shows the level's present state. It is good only
    // until another level is started.
    const game::LevelInfo& level = controller->currentLevelRef;
    ASSERT_TRUE(level.showDressChangePanel);
    ASSERT_TRUE(level.finishCutscene && level.alternativeFinishCutscene);
    // The offer makes sense only while she wears another dress than the level's. If both were the
    // same, the panel would have nothing to give and the rest would test nothing.
    ASSERT_NE(game::GameManager::Instance().selectedPlayerIndex, level.dressToEquip);
    GameObject* panel = controller->changeDressPanel.Get();
    ASSERT_TRUE(panel->ActiveInHierarchy());
    controller->HideObjective();

    // What the video's reward does: her dress's own character takes her place.
    panel->GetComponent<game::ChangeDressPack>()->OnVideoComplete();
    Run(2);
    EXPECT_FALSE(panel->ActiveInHierarchy()) << "nothing left to offer";
    // The worn dress is read from the controller after the swap. It decides which of the two
    // finishes plays: with the level's dress on, the regular one must run and the alternative must
    // stay still.
    EXPECT_EQ(controller->WornDress(), level.dressToEquip);

    controller->LevelComplete(0);
    // Thirty-six frames are 0.6 seconds, just past the dark moment, so the cutscene has started
    // but not ended when it is looked at.
    Run(36);  // the screen is dark at 0.5 s and the cutscene starts
    EXPECT_TRUE(level.finishCutscene->IsPlaying());
    EXPECT_FALSE(level.alternativeFinishCutscene->IsPlaying());
    // Waits for the end screen for at most 600 frames, ten seconds. The bound keeps a cutscene
    // that does not end from hanging the run; the assertion after the loop then reports it.
    for (int frame = 0; frame < 60 * 10 && !controller->levelCompleteScreen->ActiveInHierarchy();
         ++frame)
        Run();
    ASSERT_TRUE(controller->levelCompleteScreen->ActiveInHierarchy());
    // Both cutscenes are looked at, including the one that did not play, because a shot camera
    // left on by either would still be there behind the end screen.
    for (const CutscenePlayer* cutscene :
         {level.finishCutscene.Get(), level.alternativeFinishCutscene.Get()}) {
        const Transform* camera = cutscene->GetTransform().Find("ShotCamera");
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->GetGameObject().ActiveInHierarchy()) << cutscene->Name();
    }
}

TEST_F(GameplaySceneTest, FrozenWithoutEnergyTheRefillStaysWithinReach) {
    StartLevel(GameMode::CAREER, 0);
    controller->HideObjective();
    Run(2);
    GameObject* panel = controller->energyFillPanel.Get();
    // The button starts hidden, so it is reached by going down from the canvas.
    GameObject* refill =
        content::FindDeep(GameObject::Find("GameplayCanvas")->GetTransform(), "EnergyRefillButton");
    ASSERT_NE(refill, nullptr);
    EXPECT_EQ(controller->energyRefillBtn.Get(), refill);
    EXPECT_FALSE(refill->ActiveInHierarchy());

    // Energy is set straight to empty instead of being walked off. The controller notices in its
    // own update, hence the frames before the state is read.
    controller->energy = 0;
    Run(2);
    ASSERT_TRUE(Player()->GetComponent<game::CharacterAnimator>()->IsFrozen());
    EXPECT_TRUE(panel->ActiveInHierarchy());
    // Closing the panel without a refill leaves her frozen, so from here on the small button is
    // the way back to the offer.
    content::FindDeep(panel->GetTransform(), "CloseEnergyPanel")
        ->GetComponent<Button>()
        ->onClick.Invoke();
    Run(2);
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_TRUE(refill->ActiveInHierarchy());
    // Button and panel take turns: a press on the button opens the panel again and hides the
    // button, so the offer can be closed and reopened any number of times.
    refill->GetComponent<Button>()->onClick.Invoke();
    Run(2);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_FALSE(refill->ActiveInHierarchy());
}

TEST_F(GameplaySceneTest, TheModeAndLevelFlagsChooseTheLevelTheSceneStarts) {
    // The flag counts levels from one and the controller from zero, so "2" has to start index 1,
    // which is CareerLevel2.
    auto parsed = app::ParseCommandLine({"--mode", "career", "--level", "2"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    // The choice has to be in the session before the scene loads, as in StartLevel.
    app::ApplySessionChoice(*parsed.options);
    // A run with --mode or --level starts in this scene (app::RunGame).
    SceneManager::LoadScene("Gameplay");
    Run(2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Gameplay");
    // This test loads the scene itself to go the way of a real start, so it has to set the
    // fixture's pointer by hand.
    controller = game::GameplayController::Instance.Get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->currentLvl, 1);
    EXPECT_NE(GameObject::Find("CareerLevel2"), nullptr);
    // The second level of the other mode must be gone as well. That shows the mode flag was
    // followed and not just the number.
    EXPECT_EQ(GameObject::Find("HighSchoolLevel2"), nullptr);
}

// The banners the menus start stay up in the level (50 units of 1/360 of the screen's shorter
// side at the top and at the bottom), so nothing of the heads-up display that takes a touch or
// shows a number sits under them, in portrait or landscape.
TEST_F(GameplaySceneTest, NothingOfTheHeadsUpDisplaySitsUnderTheBanners) {
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // The size is set before the level loads, so the scene is laid out for this shape from its
        // first frame.
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        StartLevel(GameMode::CAREER, 0);
        // Both shapes have a shorter side of 720, so the band is 50 * 720 / 360 = 100 pixels at
        // the top and at the bottom.
        const float band = 50.0f * std::min(size.x, size.y) / 360.0f;
        GameObject* hud = controller->gameplayCanvas.Get();
        ASSERT_NE(hud, nullptr);
        int checked = 0;
        for (Graphic* g : hud->GetComponentsInChildren<Graphic>()) {
            // Plain decoration may run under a banner. What counts is a graphic that takes touches
            // or a text, and only while it is showing.
            const bool counts = g->raycastTarget || dynamic_cast<Text*>(g) != nullptr;
            if (!counts || !g->IsActiveAndEnabled()) continue;
            const Rect r = g->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(r.y, band - 0.5f) << g->GetGameObject().name;
            EXPECT_LE(r.y + r.height, size.y - band + 0.5f) << g->GetGameObject().name;
            ++checked;
        }
        // Guards the loop itself: if the search found nothing, or everything were hidden, no check
        // above would run and the test would pass empty.
        EXPECT_GT(checked, 10);
    }
    // The screen size is global and the fixture's TearDown leaves it alone, so each test that
    // changes it sets it back.
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

// Every control and counter of the heads-up display that may show while she walks stands clear of
// the others and of the banners, in portrait, in landscape (where the HUD is 500 units high) and
// in landscape on a long phone (shorter still): one of the action buttons (they share a place),
// the touch controls, the video offer, the talk prompt of a dialogue zone, the bars, the counters
// and the objective with its text.
TEST_F(GameplaySceneTest, TheHeadsUpDisplaysPartsStandClearOfEachOtherOnEveryScreenShape) {
    const std::pair<int, int> screens[] = {{720, 1280}, {1280, 720}, {2400, 1080}};
    // The names are looked up below the heads-up display whether they show or not. A new control
    // that can be on screen together with these belongs in this list. The action buttons share one
    // place, so DoorButton stands for them all.
    const char* parts[] = {"Coins",
                           "Gems",
                           "StepsBox",
                           "EnergyBox",
                           "PauseButton",
                           "WardrobeButton",
                           "ObjectiveBacking",
                           "MoveStick",
                           "RunButton",
                           "SuperSpeedButton",
                           "JumpButton",
                           "DoorButton",
                           "HairVideoButton",
                           "TalkPrompt"};
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetSize(width, height);
        StartLevel(GameMode::CAREER, 0);
        GameObject* hud = controller->gameplayCanvas.Get();
        ASSERT_NE(hud, nullptr);
        // The action and video buttons, hidden while nothing is offered, are measured where
        // they show.
        controller->ObjectiveText_2->text =
            "A returned book is waiting on the returns cart in the corridor. Pick it up, open "
            "the library door and put the book back in its gap on the shelf.";
        Run(1);
        // The band follows the shorter side: 100 pixels on the two 720 screens, and 50 * 1080 /
        // 360 = 150 on the long phone.
        const float band = 50.0f * std::min(width, height) / 360.0f;
        std::vector<std::pair<std::string, Rect>> rects;
        for (const char* name : parts) {
            GameObject* part = content::FindDeep(hud->GetTransform(), name);
            ASSERT_NE(part, nullptr) << name;
            const Rect r = part->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, -0.5f) << name;
            EXPECT_LE(r.x + r.width, width + 0.5f) << name;
            EXPECT_GE(r.y, band - 0.5f) << name;
            EXPECT_LE(r.y + r.height, height - band + 0.5f) << name;
            rects.emplace_back(name, r);
        }
        // Starting j after i takes each pair once and never a part with itself: 14 parts make 91
        // pairs.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& a = rects[i].second;
                const Rect& b = rects[j].second;
                // Two parts collide only if they overlap on both axes by more than half a pixel.
                // With one ending at x 100, a neighbour starting at 99.6 still passes and one
                // starting at 99 does not, if their heights meet.
                EXPECT_FALSE(a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f &&
                             a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f)
                    << rects[i].first << " and " << rects[j].first;
            }
    }
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

// The pause, level-complete and level-failed screens show the menus' MREC at the top of the
// screen; in portrait, on a phone and a long phone, every part of their boxes (the title, the
// rewards, the buttons) shows below it and above the bottom banner.
TEST_F(GameplaySceneTest, ThePauseAndEndScreensShowBelowTheMrecInPortrait) {
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetSize(width, height);
        StartLevel(GameMode::CAREER, 0);
        // The ad is opened directly in its test form, with no ad manager involved, at the top
        // centre where the screens have to leave room for it.
        sdk::common::TestAdBox* mrec = sdk::common::TestAdBox::Open(
            "Test MREC 300x250", 300, 250, sdk::common::BoxAnchor::TopCenter);
        Run(1);
        const Rect ad = mrec->Body()->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        // Makes sure the ad really has a size. With an empty rectangle, every box would count as
        // below it and the test would say nothing.
        ASSERT_GT(ad.height, 100);
        // In portrait the width is the shorter side, so 1080 gives a band of 150 pixels.
        const float band = 50.0f * width / 360.0f;
        for (GameObject* screen :
             {controller->pauseScreen.Get(), controller->levelCompleteScreen.Get(),
              controller->levelFailedScreen.Get()}) {
            SCOPED_TRACE(screen->name);
            // The screens are switched on directly, one at a time, without playing up to them. The
            // frame that follows lets the layout settle before the box is measured.
            screen->SetActive(true);
            Run(1);
            const Rect box = content::FindDeep(screen->GetTransform(), "Box")
                                 ->GetComponent<RectTransform>()
                                 ->ScreenRect();
            // The y axis runs downwards, so the box has to start at or after the lower edge of the
            // ad.
            EXPECT_GE(box.y, ad.y + ad.height);
            EXPECT_LE(box.y + box.height, height - band);
            screen->SetActive(false);
        }
        // The ad is closed and gets a frame to go, so that the next screen size starts with one ad
        // and not two.
        mrec->Close();
        Run(1);
    }
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

// A frame of 2,000 primitives is already at the renderer's budget; the school with any one level
// and the character stays far below it.
TEST_F(GameplaySceneTest, EveryLevelDrawsFarFewerPrimitivesThanTheRenderBudget) {
    for (GameMode mode : {GameMode::CAREER, GameMode::HIGHSCHOOL})
        for (int index = 0; index < 3; ++index) {
            StartLevel(mode, index);
            // Mesh renderers are counted as the measure of drawn primitives. The limit of 600 is
            // less than a third of the 2,000 named above, which leaves room for a level to grow.
            const size_t drawn = FindObjectsOfType<MeshRenderer>().size();
            EXPECT_LT(drawn, 600u) << game::ModeNameLower(mode) << " " << index + 1;
        }
}

TEST_F(GameplaySceneTest, EveryButtonOfTheScreenIsWiredAndPauseAndResumeWork) {
    // The capture has to exist before the level starts, because the errors it looks for would be
    // logged while the scene is built and wired.
    LogCapture log;
    StartLevel(GameMode::CAREER, 0);
    EXPECT_FALSE(log.HasFragment(LogLevel::Error, "Gameplay screen"));
    struct Wired {
        const char* under;  // the panel the button is on, or the screen's canvas
        const char* name;
    };
    // The panel is part of each row because names repeat: Replay and MainMenu each stand on the
    // pause, level-complete and level-failed screens, and a search by name alone would find just
    // one of them.
    const Wired buttons[] = {
        {"GameplayCanvas", "CloseObjective"},
        {"GameplayCanvas", "PauseButton"},
        {"GameplayCanvas", "WatchVideoEnergy"},
        {"GameplayCanvas", "CloseEnergyPanel"},
        {"GameplayCanvas", "EnergyRefillButton"},
        {"GameplayCanvas", "FillSpeedButton"},
        {"GameplayCanvas", "ConvertButton"},
        {"GameplayCanvas", "ConvertStepsButton"},
        {"GameplayCanvas", "CloseConvertPanel"},
        {"GameplayCanvas", "CloseDressPanel"},
        {"GameplayCanvas", "TalkButton"},
        {"GameplayCanvas", "ChatVideoButton"},
        {"GameplayCanvas", "NotNowButton"},
        {"GameplayCanvas", "NextLineButton"},
        {"GameplayCanvas", "MysteryGiftButton"},
        {"MysteryGiftPanel", "CloseButton"},
        {"PauseScreen", "Resume"},
        {"PauseScreen", "Settings"},
        {"PauseScreen", "Replay"},
        {"PauseScreen", "MainMenu"},
        {"LevelComplete", "Next"},
        {"LevelComplete", "NextMode"},
        {"LevelComplete", "Replay"},
        {"LevelComplete", "MainMenu"},
        {"LevelFailed", "Replay"},
        {"LevelFailed", "Skip"},
        {"LevelFailed", "MainMenu"},
        {"RateUsCanvas", "Star1"},
        {"RateUsCanvas", "Star5"},
        {"RateUsCanvas", "Submit"},
        {"RateUsCanvas", "Later"},
        {"RateUsCanvas", "InfoOk"},
    };
    GameObject* canvas = GameObject::Find("GameplayCanvas");
    GameObject* rateUs = GameObject::Find("RateUsCanvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(rateUs, nullptr);
    for (const Wired& b : buttons) {
        SCOPED_TRACE(std::string(b.under) + "/" + b.name);
        // The rating dialog has a canvas of its own, rows naming GameplayCanvas search that canvas
        // whole, and the other names are panels that must first be found below it.
        GameObject* panel = std::string(b.under) == "RateUsCanvas" ? rateUs
                            : std::string(b.under) == "GameplayCanvas"
                                ? canvas
                                : content::FindDeep(canvas->GetTransform(), b.under);
        ASSERT_NE(panel, nullptr);
        GameObject* go = content::FindDeep(panel->GetTransform(), b.name);
        ASSERT_NE(go, nullptr);
        auto* button = go->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        // This shows that something listens to the button, not that it does the right thing.
        // Pausing and resuming are tried out for real below.
        EXPECT_GE(button->onClick.ListenerCount(), 1u);
    }

    controller->HideObjective();
    GameObject::Find("PauseButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(controller->pauseScreen->ActiveSelf());
    // Pausing works by stopping the game's clock, so the scale must be 0 while paused and exactly
    // 1 again after Resume, or the level would stand still or run at another speed.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    content::FindDeep(controller->pauseScreen->GetTransform(), "Resume")
        ->GetComponent<Button>()
        ->onClick.Invoke();
    EXPECT_FALSE(controller->pauseScreen->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

// ---- Readability of the screen ----

namespace {

// True only when the two share some area. Edges that just touch do not count: a box ending at x
// 100 and one starting at 100 do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 1) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The component has to sit on an object with a RectTransform, since the pointer is followed
// without a check.
Rect ScreenRectOf(Component& c) {
    return c.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
}

// The glyphs the frame draws right after `image` itself: the text of the label inside it.
std::vector<Quad2D> GlyphsDrawnOn(Image& image) {
    DrawList2D list;
    // Builds the same kind of list a frame would, at the present screen size, so callers run
    // frames after a change of size or text before they measure.
    Overlay2D::Build(Screen::Width(), Screen::Height(), list);
    const Rect at = ScreenRectOf(image);
    std::vector<Quad2D> glyphs;
    for (size_t i = 0; i < list.quads.size(); ++i) {
        const Quad2D& q = list.quads[i];
        // The image's own quad is told from the rest by its sprite and by its corner, to within a
        // pixel. Glyph quads take their alpha from the texture, so they are skipped here.
        if (q.alphaFromTexture || q.texture != image.ActiveSprite() ||
            std::fabs(q.rect.x - at.x) > 1 || std::fabs(q.rect.y - at.y) > 1)
            continue;
        // Relies on the drawing order: a label's glyphs follow right behind the image it belongs
        // to, and the first quad that is no glyph ends the text.
        for (size_t k = i + 1; k < list.quads.size() && list.quads[k].alphaFromTexture; ++k)
            glyphs.push_back(list.quads[k]);
        break;
    }
    // Empty when the image was not drawn or carries no text, so callers check the count before
    // they trust a loop over the result.
    return glyphs;
}

}  // namespace

TEST_F(GameplaySceneTest, ThePauseScreensSettingsOpenOverItAndBothFitEitherScreenShape) {
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetSize(width, height);
        StartLevel(GameMode::CAREER, 0);
        controller->HideObjective();
        controller->PauseGame();
        GameObject* pause = controller->pauseScreen.Get();
        // The panel is still hidden, so it is searched for below the canvas, where hidden objects
        // are found as well.
        GameObject* settings =
            content::FindDeep(GameObject::Find("GameplayCanvas")->GetTransform(), "SettingsPanel");
        ASSERT_NE(settings, nullptr);
        EXPECT_FALSE(settings->ActiveSelf());
        EXPECT_GT(settings->GetTransform().GetSiblingIndex(),
                  pause->GetTransform().GetSiblingIndex())
            << "drawn over the pause screen";

        content::FindDeep(pause->GetTransform(), "Settings")
            ->GetComponent<Button>()
            ->onClick.Invoke();
        // Frames go on running while the game's clock stands still, so the panel can open and be
        // laid out during the pause.
        Run(1);
        EXPECT_TRUE(settings->ActiveSelf());
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0) << "the game stays paused";
        for (GameObject* panel : {pause, settings}) {
            const Rect box = ScreenRectOf(
                *content::FindDeep(panel->GetTransform(), "Box")->GetComponent<Image>());
            EXPECT_TRUE(Inside(box, {0, 0, static_cast<float>(width), static_cast<float>(height)}))
                << panel->name;
        }
        // Saving must close the settings alone. If the pause screen went with them, the player
        // would face a stopped game without a way to resume.
        content::FindDeep(settings->GetTransform(), "SaveButton")
            ->GetComponent<Button>()
            ->onClick.Invoke();
        EXPECT_FALSE(settings->ActiveSelf());
        EXPECT_TRUE(pause->ActiveSelf());
    }
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

// The toast, on every screen shape: below the coin and gem counters, and its message right of
// its icon and inside the toast, for the longest toasts the game shows.
TEST_F(GameplaySceneTest, TheToastClearsTheCountersAndItsTextClearsItsIcon) {
    StartLevel(GameMode::CAREER, 0);
    game::Toaster* toaster = game::Toaster::Instance.Get();
    ASSERT_NE(toaster, nullptr);
    const std::string messages[] = {game::MaxMediationManager::NoVideoMessage,
                                    "The attendance sheet is on the side table!"};
    const std::pair<int, int> screens[] = {{720, 1280}, {1080, 2340}, {1280, 720}};
    for (const auto& [width, height] : screens) {
        Screen::SetSize(width, height);
        for (const std::string& message : messages) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ": " + message);
            // The toast stays for 1.5 seconds. The 30 frames before measuring and the 90 after it
            // make two seconds, so each one has left before the next is shown.
            toaster->ShowToast(game::Toaster::ToastType::WARNING, message, 1.5f);
            Run(30);  // the pop-in has ended
            const Rect toast = ScreenRectOf(*toaster->toastObj->GetComponent<Image>());
            // Each counter is a list, because the same number can stand on more than one label.
            // What must stay clear is the box around the number, which is the label's parent.
            for (const auto* counters : {&controller->coinsTxt, &controller->gemsTxt})
                for (const Ref<Text>& label : *counters) {
                    Image* box =
                        label->GetTransform().Parent()->GetGameObject().GetComponent<Image>();
                    ASSERT_NE(box, nullptr);
                    EXPECT_FALSE(Overlap(toast, ScreenRectOf(*box)));
                }
            const Rect icon = ScreenRectOf(*toaster->toastIcon);
            const std::vector<Quad2D> glyphs = GlyphsDrawnOn(*toaster->toastIcon);
            // Without this an empty list would pass the loop below. Even the shorter notice about
            // the attendance sheet has 35 characters besides its spaces, well over the limit.
            ASSERT_GT(glyphs.size(), 20u);
            for (const Quad2D& g : glyphs) {
                // Every glyph has to start right of the icon, so the second line of a wrapped
                // message is held to this as much as the first.
                EXPECT_GE(g.rect.x, icon.x + icon.width);
                EXPECT_TRUE(Inside(g.rect, toast));
            }
            Run(90);  // it has gone again
        }
    }
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

// The objective in the top bar is white on a dark box over any wall: the whole text on it, the
// box as tall as the finished text from the first letter typed.
TEST_F(GameplaySceneTest, TheObjectiveIsTypedOnADarkBoxFittedToTheWholeText) {
    for (const auto& [mode, index] :
         {std::pair{GameMode::CAREER, 0}, {GameMode::CAREER, 2}, {GameMode::HIGHSCHOOL, 0}}) {
        StartLevel(mode, index);
        const std::string& objective = controller->currentLevelRef.levelObjText;
        SCOPED_TRACE(objective);
        Text* label = controller->ObjectiveText_2.Get();
        GameObject* backing = GameObject::Find("ObjectiveBacking");
        ASSERT_NE(backing, nullptr);
        auto* box = backing->GetComponent<Image>();
        ASSERT_NE(box, nullptr);
        // Waits for the first letters, at most 300 frames or five seconds, so the box is measured
        // while the text is still being typed.
        for (int frame = 0; frame < 300 && label->text.empty(); ++frame) Run();
        ASSERT_NE(label->text, objective) << "typing";
        const Rect whileTyping = ScreenRectOf(*box);
        Run(150);
        ASSERT_EQ(label->text, objective);
        const Rect typed = ScreenRectOf(*box);
        // The heights must be equal to the bit: the box is sized for the finished text and must
        // not grow line by line as letters arrive.
        EXPECT_EQ(typed.height, whileTyping.height);

        // A space draws no quad, so each remaining character must have exactly one. "Pick it up"
        // has ten characters, two of them spaces, and would give eight. Fewer would mean that part
        // of the objective is cut off.
        const std::vector<Quad2D> glyphs = GlyphsDrawnOn(*box);
        EXPECT_EQ(glyphs.size(),
                  objective.size() - std::count(objective.begin(), objective.end(), ' '));
        for (const Quad2D& g : glyphs) EXPECT_TRUE(Inside(g.rect, typed, 0));
        // White text on the box laid over the palest wall: WCAG's contrast ratio of 4.5 or more.
        const Color c = box->DrawColor();
        // Turns a colour channel as stored, from 0 to 1, into linear light, as the contrast
        // formula needs it.
        auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        // Lays the box over a white wall first: a black channel at an alpha of 0.8 ends up at 0.2.
        // The palest wall is the worst case for white text.
        auto over = [&](float v) { return linear(c.a * v + (1 - c.a)); };
        const float luminance = 0.2126f * over(c.r) + 0.7152f * over(c.g) + 0.0722f * over(c.b);
        EXPECT_EQ(label->color, Color::White());
        // White has a luminance of 1, hence 1.05 on top. For a ratio of 4.5 the luminance of the
        // backdrop may be at most about 0.183.
        EXPECT_GE(1.05f / (luminance + 0.05f), 4.5f);
    }
}

// The energy bars and their labels stand on a light box, in portrait and in landscape, and the
// labels' ink reads on it over the darkest wall and over the palest: WCAG's contrast ratio of
// 4.5 or more either way.
TEST_F(GameplaySceneTest, TheEnergyBarsAreLabelledInInkOnALightBoxOverAnyWall) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    // The three weights add up to 1, so black gives 0 and white gives 1.
    auto luminance = [&](Color c) {
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    // The lighter value always goes on top, so the order of the arguments does not matter. Black
    // against white gives 1.05 / 0.05 = 21.
    auto contrast = [](float a, float b) {
        return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
    };
    for (const auto& [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetSize(width, height);
        StartLevel(GameMode::CAREER, 0);
        Run(1);
        GameObject* hud = controller->gameplayCanvas.Get();
        ASSERT_NE(hud, nullptr);
        GameObject* backing = content::FindDeep(hud->GetTransform(), "EnergyBox");
        ASSERT_NE(backing, nullptr);
        auto* box = backing->GetComponent<Image>();
        const Rect boxRect = ScreenRectOf(*box);
        for (const char* name :
             {"EnergyLabel", "EnergyFillBack", "SpeedLabel", "SpeedEnergyFillBack"}) {
            GameObject* part = content::FindDeep(backing->GetTransform(), name);
            ASSERT_NE(part, nullptr) << name;
            // No slack here: the bars and labels have to lie wholly on the box, because the
            // contrast worked out below holds only there.
            EXPECT_TRUE(Inside(part->GetComponent<RectTransform>()->ScreenRect(), boxRect, 0))
                << name;
            auto* label = part->GetComponent<Text>();
            // The bars' backgrounds are in the list for their place only. They carry no text, so
            // the contrast check is left out for them.
            if (label == nullptr) continue;
            const Color ink = label->DrawColor(), face = box->DrawColor();
            // Black and white are the two ends any wall colour lies between. The box lets some of
            // the wall through, so the ink has to read against both.
            for (float wall : {0.0f, 1.0f}) {
                // Mixes the box with the wall by the box's alpha: a white face at 0.9 over a black
                // wall gives 0.9, and over a white wall 1.
                const auto over = [&](float v) { return face.a * v + (1 - face.a) * wall; };
                const float backdrop = luminance({over(face.r), over(face.g), over(face.b), 1});
                EXPECT_GE(contrast(luminance(ink), backdrop), 4.5f) << name << " over " << wall;
            }
        }
    }
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

// The frame the gameplay scene is built in comes before the level controller starts: it is
// already dark, its counters show the save and no timer reads "00:00" on an untimed level.
TEST_F(GameplaySceneTest, TheFirstFrameAfterAMenuShowsTheSavedCountersAndNoEmptyTimer) {
    struct Case {
        int open;  // the level row starts the furthest open career level
        bool timed;
    };
    // One untimed and one timed level. With three levels open the session gets index 2, the third
    // career level, which runs against the clock.
    for (const Case& c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.open);
        game::GameData& data = game::GameDataManager::Instance().gameData;
        // The save is filled before any scene loads. Numbers unlike any starting value make it
        // plain that the counters show the save and not a placeholder.
        data.coins = 1234;
        data.gems = 56;
        data.unlockedCareerModeLevels = c.open;
        SceneManager::LoadScene("MainMenu");
        Run(2);
        // The level row leaves the chosen level in the session and the gameplay scene loads.
        game::GameManager::Instance().currentGameMode = GameMode::CAREER;
        game::GameManager::Instance().selectedLevelIndex = c.open - 1;
        SceneManager::LoadScene("Gameplay");
        // Exactly one frame: it builds the scene, and a second would already start the controller
        // and hide what this test is about.
        Run();
        ASSERT_EQ(SceneManager::GetActiveScene().Name(), "Gameplay");
        controller = game::GameplayController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        // The controller fills its list of levels when it starts, so an empty list proves that the
        // frame under test is the one before that.
        ASSERT_TRUE(controller->levels.empty()) << "the controller has not started yet";

        game::ScreenFader* fader = game::ScreenFader::Instance.Get();
        ASSERT_NE(fader, nullptr);
        EXPECT_TRUE(fader->_image->Enabled());
        // Full alpha means that nothing of the half-prepared level can be seen yet. The counters
        // still have to be right, as the fade begins in the very next frame.
        EXPECT_FLOAT_EQ(fader->_image->color.a, 1.0f);
        for (const Ref<Text>& label : controller->coinsTxt) EXPECT_EQ(label->text, "1234");
        for (const Ref<Text>& label : controller->gemsTxt) EXPECT_EQ(label->text, "56");
        for (Text* label : GameObject::Find("GameplayCanvas")->GetComponentsInChildren<Text>())
            EXPECT_NE(label->text, "00:00") << label->GetGameObject().name;

        Run();  // the controller starts: the timer shows only on the level against the clock
        // The label's parent is the timer's box, and it is the box that is shown or hidden as a
        // whole.
        GameObject* timerBox = &controller->levelTimer->GetTransform().Parent()->GetGameObject();
        EXPECT_EQ(timerBox->ActiveInHierarchy(), c.timed);
        if (c.timed) EXPECT_NE(controller->levelTimer->text, "00:00");
        EXPECT_LT(fader->_image->color.a, 1.0f) << "fading in";
    }
}

// A lesson's panel belongs to the play screen: the in-level wardrobe, which takes the play
// screen away while it is open, takes the panel too, and closing it brings both back.
TEST_F(GameplaySceneTest, ALessonsPanelGoesWithThePlayScreenWhileTheWardrobeIsOpen) {
    // The levels are looked up by the name of their file and not by a fixed index, so the test
    // holds when the order of the career changes.
    const content::LevelTable table = content::LevelTable::Defaults();
    for (const auto& [file, panelName] :
         {std::pair{"quiz-day.json", "QuizPanel"}, {"class-debate.json", "DebatePanel"}}) {
        SCOPED_TRACE(file);
        int index = -1;
        for (size_t i = 0; i < table.career.size(); ++i)
            if (table.career[i].file.ends_with(file)) index = static_cast<int>(i);
        // The index stays at -1 if no file name matches. That has to stop the test, as -1 is no
        // level to start.
        ASSERT_GE(index, 0);
        StartLevel(GameMode::CAREER, index);
        controller->HideObjective();
        Run(2);
        GameObject* panel = content::FindDeep(controller->canvas->GetTransform(), panelName);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->ActiveInHierarchy());
        // The panel's own flag is not the point. It must vanish from the hierarchy together with
        // the play screen and come back with it, so ActiveInHierarchy is what is read.
        controller->OpenSelection();
        Run(2);
        EXPECT_FALSE(panel->ActiveInHierarchy());
        controller->CloseSelection();
        Run(2);
        EXPECT_TRUE(panel->ActiveInHierarchy());
    }
}

// On a wide screen the debate's speakers and a conversation's stand where the top bar's
// objective is: it makes way while their panel shows and comes back when the panel goes. Upright
// it stays, above them.
TEST_F(GameplaySceneTest, OnAWideScreenTheObjectiveMakesWayForTheSpeakersOfADebateOrATalk) {
    const content::LevelTable table = content::LevelTable::Defaults();
    // Found by file name, as in the test above. The talk needs no search, because the first career
    // level serves for it.
    int debate = -1;
    for (size_t i = 0; i < table.career.size(); ++i)
        if (table.career[i].file.ends_with("class-debate.json")) debate = static_cast<int>(i);
    ASSERT_GE(debate, 0);
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        const bool wide = width > height;
        SCOPED_TRACE(wide ? "wide" : "upright");
        Screen::SetSize(width, height);
        for (const auto& [level, panelName] :
             {std::pair{debate, "DebatePanel"}, std::pair{0, "ChatBubble"}}) {
            SCOPED_TRACE(panelName);
            StartLevel(GameMode::CAREER, level);
            controller->HideObjective();
            Run(2);
            // Each pass starts a level anew, so canvas, objective and panel are fetched again
            // every time.
            GameObject* hud = controller->gameplayCanvas.Get();
            GameObject* objective = content::FindDeep(hud->GetTransform(), "ObjectiveBacking");
            GameObject* panel = content::FindDeep(hud->GetTransform(), panelName);
            ASSERT_NE(objective, nullptr);
            ASSERT_NE(panel, nullptr);
            panel->SetActive(true);  // the debate's is out already; a talk's shows its bubble
            // The objective answers to the panel a frame later, when the screen updates, so it is
            // not read straight after the switch.
            Run(1);
            // Wide expects the objective hidden and upright expects it shown, so the second shape
            // makes sure that it does not give way without need.
            EXPECT_EQ(objective->ActiveInHierarchy(), !wide);
            panel->SetActive(false);
            Run(1);
            // With the panel gone the objective must show in both shapes, or on a wide screen the
            // player would be left without it after the first talk.
            EXPECT_TRUE(objective->ActiveInHierarchy());
        }
    }
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

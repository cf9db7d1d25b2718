// Building a level from its definition: the hidden root named by mode and number with every
// object of its file under the name the file gives, the record the level controller gets, the
// effects of zones and spots (what they show, hide and say), and the school's tables that level
// files name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/prefabs/Primitives.h"
#include "content/prefabs/SharedServices.h"
#include "content/scenes/gameplay/LevelBuilder.h"
#include "content/scenes/gameplay/School.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Cutscene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "game/activities/AutoTypeMessage.h"
#include "game/activities/DebateClassLevel.h"
#include "game/activities/QuizClassLevel.h"
#include "game/level/GameplayController.h"
#include "game/services/Toaster.h"
#include "game/world/CollissionAndTriggerEnter.h"
#include "game/world/Door.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"
#include "game/world/WatchVideoToGetItem.h"
#include "support/EngineFixture.h"

using namespace engine;
using content::FindDeep;
using content::LevelDefinition;
using content::gameplay::BuildLevel;
using content::gameplay::LevelScene;
using Json = nlohmann::json;

namespace {

// A level with one of every object: a pocket-money errand in the corridor and the cafeteria.
Json EveryObject() {
    // The parts refer to each other by name: BenchZone shows the Stool, which starts hidden, and
    // CounterSpot hides the Clerk and the school's CupboardDoors once the money is placed. The
    // tests look the objects up by these same names, so a rename here has to be carried through
    // them. The rewards, the outfit and the timer of 0.5 minutes are compared as literals in the
    // first test.
    return Json::parse(R"({
      "title": "Errand",
      "levelObjText": "Take the money to the shop.",
      "coinsReward": 12,
      "gemsReward": 3,
      "timer": {"minutes": 0.5},
      "schoolOutfit": 1,
      "rooms": ["corridor", "cafeteria"],
      "spawnPosition": {"at": [-3, 0, -0.5], "yaw": 90},
      "startCutscenePosition": {"at": [-4, 0, 0], "yaw": 45},
      "finishCutscenePosition": {"at": {"from": "ShopCounter", "offset": [0, 0, 1.3]}},
      "scenery": [{"name": "Stool", "look": "sideTable", "at": [1, 0, -1.5], "hidden": true}],
      "people": [{"name": "Clerk", "look": "teacher", "at": [7.5, 0, -10.6], "yaw": 180}],
      "doors": [
        {"name": "ShopDoor", "kind": "button", "at": [9, 0, -4], "yaw": 90},
        {"name": "SideDoor", "kind": "walkThrough", "at": [3, 0, -4]}
      ],
      "items": [
        {"name": "Money", "kind": "Cash", "look": "cash", "at": [2.6, 0, -1.1],
         "model": [0, 0.46, -0.45], "carriedRotation": [-30, 0, 0],
         "spot": {"name": "CounterSpot", "at": {"from": "ShopCounter", "offset": [0, 0, 0.6]},
                  "model": [0, 0.97, -0.5], "finishedLook": "openCupboard",
                  "whenPlaced": {"hide": ["CupboardDoors", "Clerk"], "toast": "Paid!"}}}
      ],
      "zones": [
        {"name": "BenchZone", "look": "blueCircle", "at": [0, 0, 0], "once": false,
         "whenEntered": {"show": ["Stool"], "toast": "A stool appeared!"}}
      ],
      "rewardedPickups": [
        {"name": "Bow", "look": "bowStand", "itemType": "Hairs", "itemIndex": 3, "at": [-1, 0, -1]}
      ],
      "startCutscene": {"duration": 3, "shots": [
        {"time": 0, "at": [-8, 2, 0], "lookAt": [0, 1, 0]},
        {"time": 3, "at": [-2, 2, 0], "lookAt": {"from": "startCutscenePosition"}}]},
      "finishCutscene": {"duration": 4,
        "shots": [{"time": 0, "at": {"from": "finishCutscenePosition", "offset": [0, 1.6, 3]},
                   "lookAt": {"from": "finishCutscenePosition", "offset": [0, 1.3, 0]}}],
        "poses": [{"time": 0.2, "state": "Talkingg_H"},
                  {"time": 1, "state": "Talking", "person": "Clerk", "fade": 0.3}]}
    })");
}

// The school is built anew for each test, and Build may run several times in it, each call adding
// another level root. The controller and the panels are plain fields, empty at first; a test that
// needs them fills them before it calls Build.
class LevelBuilderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        UiSystem::Install();
        school_ = content::gameplay::BuildSchool();
        // The seat is an object of its own, placed on the school's chair, and the builder gets it
        // through the scene. It has to exist before Build, which only passes the pointer on.
        seat_ = &GameObject::Create("SitPosition")->GetTransform();
        seat_->SetPosition(content::gameplay::kSeatChair);
    }
    // Reads `file` as level `number` of HIGHSCHOOL and builds it.
    game::LevelInfo Build(const Json& file, int number) {
        // The JSON is written out as text and goes through the real reader, so a test covers the
        // way from file text to built objects. Nothing is read from disk: errand.json is only a
        // label. Places given with "from" are already plain positions when BuildLevel gets the
        // definition.
        const std::optional<LevelDefinition> level = content::ParseLevelFile(
            file.dump(), {"errand.json", game::GameMode::HIGHSCHOOL, number});
        // An ASSERT returns without a value, which a function returning a record cannot do. So the
        // failure is recorded with EXPECT and an empty record goes back, and the optional is not
        // read when it holds nothing.
        EXPECT_TRUE(level.has_value());
        if (!level) return {};
        // The scene is filled from the fields at this moment. A controller or a panel set after
        // the call does not reach the level it built.
        LevelScene scene;
        scene.env = school_.env;
        scene.offerButton = offer_;
        scene.controller = controller_;
        scene.seat = seat_;
        scene.quizPanel = quizPanel_;
        scene.debatePanel = debatePanel_;
        return BuildLevel(*level, scene);
    }
    // The search starts at this level's own root. That keeps levels built from the same file
    // apart, each with its own Clerk, and it leaves out the school's objects, which have to be
    // looked up under school_.env.
    GameObject* In(const game::LevelInfo& info, const char* name) {
        return FindDeep(info.levelObject->GetTransform(), name);
    }

    content::gameplay::School school_;
    Transform* seat_ = nullptr;
    // No test here sets the button, so each level is built with a null one. The controller below
    // is null as well, except in the test of zones and spots.
    Button* offer_ = nullptr;
    Ref<game::GameplayController> controller_;
    content::gameplay::QuizPanel quizPanel_;
    content::gameplay::DebatePanel debatePanel_;
};

// Counts every component on the cutscene's camera object, so a test can notice an added part
// without naming its type. A cutscene with no ShotCamera gives 0.
size_t CameraParts(const CutscenePlayer& cutscene) {
    const Transform* camera = cutscene.GetTransform().Find("ShotCamera");
    return camera != nullptr ? camera->GetGameObject().GetComponents<Component>().size() : 0;
}

}  // namespace

TEST_F(LevelBuilderTest, EveryObjectOfTheFileIsBuiltUnderItsNameInTheHiddenRoot) {
    const game::LevelInfo info = Build(EveryObject(), 2);
    ASSERT_NE(info.levelObject.Get(), nullptr);
    EXPECT_EQ(info.levelObject->name, "HighSchoolLevel2");
    EXPECT_FALSE(info.levelObject->ActiveSelf());
    // The record the controller copies.
    EXPECT_EQ(info.levelObjText, "Take the money to the shop.");
    EXPECT_EQ(info.coinsReward, 12);
    EXPECT_EQ(info.gemsReward, 3);
    // The flag follows from the timer being in the file. In the same way showDressChangePanel is
    // false below because the file has no dressOffer.
    EXPECT_TRUE(info.isTimeBased);
    EXPECT_FLOAT_EQ(info.timeInMinutes, 0.5f);
    EXPECT_TRUE(info.isHighSchoolLevel);
    EXPECT_EQ(info.startingDress, 1);
    EXPECT_FALSE(info.showDressChangePanel);
    ASSERT_NE(info.spawnPosition.Get(), nullptr);
    EXPECT_EQ(info.spawnPosition->Position(), (Vector3{-3, 0, -0.5f}));
    // The yaw is read back from the rotation as an Euler angle, so it gets a small tolerance,
    // while the position has to match exactly.
    EXPECT_NEAR(info.spawnPosition->EulerAngles().y, 90, 1e-3f);
    ASSERT_NE(info.startCutscenePosition.Get(), nullptr);
    EXPECT_NE(info.finishCutscenePosition.Get(), nullptr);
    // With a start cutscene the items wait for its end.
    ASSERT_NE(info.levelItems.Get(), nullptr);
    EXPECT_FALSE(info.levelItems->ActiveSelf());

    GameObject* money = In(info, "Money");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->tag, "Pickable");
    auto* pickable = money->GetComponent<game::Pickable>();
    ASSERT_NE(pickable, nullptr);
    EXPECT_EQ(pickable->item, game::ItemType::Cash);
    EXPECT_EQ(pickable->targetRotation, (Vector3{-30, 0, 0}));
    GameObject* spot = In(info, "CounterSpot");
    ASSERT_NE(spot, nullptr);
    // The item holds the very spot object built from its "spot" entry, not just its name. The spot
    // starts hidden, since it is shown only when its item is picked up.
    EXPECT_EQ(pickable->placement.Get(), spot);
    EXPECT_EQ(spot->tag, "Placement");
    EXPECT_FALSE(spot->ActiveSelf());
    // The file leaves completesLevel out for this spot, and a spot without it reads as one that
    // completes the level.
    EXPECT_TRUE(spot->GetComponent<game::Placement>()->canUpdateObjective);
    // The finished look is the item's look with the one the spot adds.
    GameObject* done = In(info, "CounterSpotDone");
    ASSERT_NE(done, nullptr);
    EXPECT_NE(FindDeep(done->GetTransform(), "Notes"), nullptr);
    EXPECT_NE(FindDeep(done->GetTransform(), "OpenDoor"), nullptr);

    GameObject* stool = In(info, "Stool");
    ASSERT_NE(stool, nullptr);
    EXPECT_FALSE(stool->ActiveSelf());
    EXPECT_NE(stool->GetComponentInChildren<BoxCollider>(true), nullptr);
    GameObject* clerk = In(info, "Clerk");
    ASSERT_NE(clerk, nullptr);
    EXPECT_NE(clerk->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(In(info, "ClerkBody"), nullptr);
    GameObject* shopDoor = In(info, "ShopDoor");
    ASSERT_NE(shopDoor, nullptr);
    // A button door and a walk-through door differ in their parts: the first has a leaf tagged
    // Door and no Door component on its root, the second carries the component itself.
    EXPECT_EQ(FindDeep(shopDoor->GetTransform(), "LeftLeaf")->tag, "Door");
    EXPECT_EQ(shopDoor->GetComponent<game::Door>(), nullptr);
    GameObject* sideDoor = In(info, "SideDoor");
    ASSERT_NE(sideDoor, nullptr);
    EXPECT_NE(sideDoor->GetComponent<game::Door>(), nullptr);
    GameObject* zone = In(info, "BenchZone");
    ASSERT_NE(zone, nullptr);
    auto* relay = zone->GetComponent<game::CollissionAndTriggerEnter>();
    ASSERT_NE(relay, nullptr);
    EXPECT_TRUE(relay->isTriggerToBeCalled);
    EXPECT_FALSE(relay->isDestroyAfterTrigger);  // "once": false
    EXPECT_NE(FindDeep(zone->GetTransform(), "BlueCircle"), nullptr);
    GameObject* bow = In(info, "Bow");
    ASSERT_NE(bow, nullptr);
    auto* offer = bow->GetComponent<game::WatchVideoToGetItem>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->itemType, "Hairs");
    EXPECT_EQ(offer->itemIndex, 3);
    // These four hang under levelItems, so one switch on that object hides or shows them together.
    // Scenery, people and doors are not part of this check.
    for (GameObject* go : {money, spot, zone, bow})
        EXPECT_TRUE(go->GetTransform().IsChildOf(&info.levelItems->GetTransform())) << go->name;

    // The cutscenes: the camera's keys, her poses as signals, the clerk's as animation cues.
    ASSERT_NE(info.startCutscene.Get(), nullptr);
    ASSERT_NE(info.finishCutscene.Get(), nullptr);
    EXPECT_EQ(info.alternativeFinishCutscene.Get(), nullptr);
    const Timeline& start = *info.startCutscene->timeline;
    EXPECT_FLOAT_EQ(start.duration, 3);
    // The two shots, at 0 and 3 seconds, become two keys of a single transform track and not two
    // tracks.
    ASSERT_EQ(start.transformTracks.size(), 1u);
    EXPECT_EQ(start.transformTracks[0].keys.size(), 2u);
    const Timeline& finish = *info.finishCutscene->timeline;
    // The finish cutscene has two poses, and naming a person is what parts them: the one at 0.2
    // seconds names nobody and becomes the signal, the one at 1 second names the Clerk and becomes
    // the cue on the Clerk's own animator.
    EXPECT_EQ(finish.signals.size(), 1u);
    ASSERT_EQ(finish.animationCues.size(), 1u);
    EXPECT_EQ(finish.animationCues[0].state, "Talking");
    EXPECT_FLOAT_EQ(finish.animationCues[0].fadeDuration, 0.3f);
    EXPECT_EQ(finish.animationCues[0].target.Get(), clerk->GetComponentInChildren<Animator>(true));
}

// The seat level's finish camera carries the part that turns it to the seat once she sits.
TEST_F(LevelBuilderTest, OnlyTheSeatLevelsFinishCameraTurnsToTheSeat) {
    std::vector<size_t> parts;
    // The file is the same for all three levels and only the number changes, so a difference in
    // the counts can come from nothing but the number.
    for (int number : {1, 2, 3}) {
        const game::LevelInfo info = Build(EveryObject(), number);
        ASSERT_NE(info.finishCutscene.Get(), nullptr);
        EXPECT_EQ(info.levelObject->name, "HighSchoolLevel" + std::to_string(number));
        parts.push_back(CameraParts(*info.finishCutscene));
    }
    // The index counts from zero, so 1 means level 2, whose count is parts[1]. If the constant
    // changes, the test stops here and not at the comparisons below, which rest on it.
    ASSERT_EQ(game::GameplayController::SeatLevelIndex, 1);
    // One part more than level 1 is expected. If the camera were missing from all three levels the
    // counts would be 0, 0 and 0, and this line would fail.
    EXPECT_EQ(parts[1], parts[0] + 1);
    EXPECT_EQ(parts[2], parts[0]);
}

TEST_F(LevelBuilderTest, ZonesAndSpotsShowHideAndSayWhatTheirFileNames) {
    // The messages checked below are read from Toaster::Instance, so the services are built before
    // anything can send one. The controller on the next line also has to come before Build, which
    // copies it into the scene.
    content::BuildSharedServices();
    controller_ = GameObject::Create("Level")->AddComponent<game::GameplayController>();
    const game::LevelInfo info = Build(EveryObject(), 1);
    // Both switches are needed: the root is built hidden, and with a start cutscene the items
    // under it are hidden too. An effect that runs when an object shows needs its parents to be
    // on.
    info.levelObject->SetActive(true);
    info.levelItems->SetActive(true);
    GameObject* cupboardDoors = FindDeep(school_.env->GetTransform(), "CupboardDoors");
    ASSERT_NE(cupboardDoors, nullptr);
    game::Toaster* toaster = game::Toaster::Instance.Get();
    ASSERT_NE(toaster, nullptr);

    // The callback is invoked directly in place of someone walking into the zone, so no physics
    // step is needed.
    In(info, "BenchZone")
        ->GetComponent<game::CollissionAndTriggerEnter>()
        ->TriggerCallBack.Invoke();
    EXPECT_TRUE(In(info, "Stool")->ActiveSelf());
    EXPECT_EQ(toaster->toastText->text, "A stool appeared!");

    // The spot's effect runs when the item is in place, that is when its finished look shows.
    In(info, "CounterSpot")->SetActive(true);
    // Showing the spot alone, as picking the money up does, must leave the doors where they are.
    // Only the finished look on the next line sets the effect off.
    EXPECT_TRUE(cupboardDoors->ActiveSelf());
    In(info, "CounterSpotDone")->SetActive(true);
    EXPECT_FALSE(cupboardDoors->ActiveSelf());
    // A single "hide" list reaches two places: CupboardDoors belongs to the school and the Clerk
    // to the level.
    EXPECT_FALSE(In(info, "Clerk")->ActiveSelf());
    EXPECT_EQ(toaster->toastText->text, "Paid!");
}

// A lesson is built under the level's items on the gameplay screen's panel: the quiz with its
// questions and its camera on the class, the introduction with its typed line, its two camera
// set-ups (hidden until a line shows one), the teacher's animations and her place, which stays
// out of the items the completion hides; the debate panel shows while its lesson is out.
TEST_F(LevelBuilderTest, LessonsAreBuiltUnderTheItemsOnTheScreensPanels) {
    // The panels are built before either level, because Build copies their pointers into the
    // scene. Both lessons are then bound to these same screen objects.
    Canvas* canvas = UiFactory::CreateCanvas("Screen", 0, {720, 1280});
    quizPanel_ = content::gameplay::BuildQuizPanel(&canvas->GetTransform());
    debatePanel_ = content::gameplay::BuildDebatePanel(&canvas->GetTransform());
    Json file = EveryObject();
    // The cutscene and the position go together: one of its shots looks at startCutscenePosition,
    // which would otherwise name a mark the level does not have. Without a start cutscene the
    // items also have nothing to wait for.
    file.erase("startCutscene");
    file.erase("startCutscenePosition");
    file["activity"] = Json::parse(R"({
      "kind": "quiz", "requiredCorrectAnswers": 1,
      "camera": {"at": [2, 1.5, -1], "lookAt": {"from": "Clerk"}},
      "questions": [{"question": "How much?", "options": ["1", "2", "3"], "correctOption": 2}]
    })");
    const game::LevelInfo quizLevel = Build(file, 4);
    GameObject* quizObject = In(quizLevel, "QuizClass");
    ASSERT_NE(quizObject, nullptr);
    EXPECT_TRUE(quizObject->GetTransform().IsChildOf(&quizLevel.levelItems->GetTransform()));
    auto* quiz = quizObject->GetComponent<game::QuizClassLevel>();
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->questions.size(), 1u);
    // The list of options is spread over named fields in order, so the third entry is option C.
    // The panel's arrays follow the same order: index 1 is B and index 2 is C.
    EXPECT_EQ(quiz->questions[0].optionC, "3");
    EXPECT_EQ(quiz->requiredCorrectAnswers, 1);
    EXPECT_EQ(quiz->bGCanvas.Get(), quizPanel_.panel);
    EXPECT_EQ(quiz->questionText.Get(), quizPanel_.question);
    EXPECT_EQ(quiz->optionB.Get(), quizPanel_.options[1]);
    EXPECT_EQ(quiz->optionCText.Get(), quizPanel_.optionTexts[2]);
    // Both outcomes are wired by the builder, each exactly once. A second listener would handle
    // the same result twice.
    EXPECT_EQ(quiz->onLevelComplete.ListenerCount(), 1u);
    EXPECT_EQ(quiz->onLevelFailed.ListenerCount(), 1u);
    GameObject* eye = In(quizLevel, "QuizCamera");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->GetTransform().Position(), (Vector3{2, 1.5f, -1}));
    // From the camera to the Clerk is (5.5, -1.5, -9.6) before normalizing. A dot product above
    // 0.999 allows the view to be off by about two and a half degrees.
    const Vector3 toClerk = (Vector3{7.5f, 0, -10.6f} - Vector3{2, 1.5f, -1}).Normalized();
    EXPECT_GT(Vector3::Dot(eye->GetTransform().Forward(), toClerk), 0.999f);
    const Camera* quizCamera = eye->GetComponent<Camera>();
    ASSERT_NE(quizCamera, nullptr);
    EXPECT_LT(quizCamera->depth, FindDeep(quizLevel.finishCutscene->GetTransform(), "ShotCamera")
                                     ->GetComponent<Camera>()
                                     ->depth)
        << "the finish cutscene's camera shows over it";
    EXPECT_FALSE(quizPanel_.panel->ActiveSelf());

    // Only the activity is replaced; the rest of the file stays as it was for the quiz level,
    // which still exists beside the new one.
    file["activity"] = Json::parse(R"({
      "kind": "introduction", "teacher": "Clerk",
      "playerPos": {"at": [7.5, 0, -9], "yaw": 180},
      "playerCamera": {"at": [7, 1.5, -6], "lookAt": [7.5, 1, -9]},
      "opponentCamera": {"at": [7, 1.5, -7], "lookAt": {"from": "Clerk"}},
      "lines": [{"text": "Welcome!"}, {"isPlayer": true, "text": "Hello!"}]
    })");
    const game::LevelInfo introLevel = Build(file, 5);
    GameObject* introObject = In(introLevel, "DebateClass");
    ASSERT_NE(introObject, nullptr);
    EXPECT_TRUE(introObject->GetTransform().IsChildOf(&introLevel.levelItems->GetTransform()));
    auto* intro = introObject->GetComponent<game::DebateClassLevel>();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->introduction);
    ASSERT_EQ(intro->debateList.size(), 2u);
    EXPECT_TRUE(intro->debateList[1].isPlayer);
    EXPECT_EQ(introObject->GetComponent<game::AutoTypeMessage>()->uiText.Get(), debatePanel_.line);
    EXPECT_EQ(intro->questionText.Get(), debatePanel_.line);
    EXPECT_EQ(intro->nextBtn.Get(), debatePanel_.next);
    // The teacher is given by name and has to be the Clerk of this level, not the one of the quiz
    // level built before. The file names no opponent, so the other animator stays null.
    EXPECT_EQ(intro->teacherAnimator.Get(),
              In(introLevel, "Clerk")->GetComponentInChildren<Animator>(true));
    EXPECT_EQ(intro->opponentAnimator.Get(), nullptr);
    for (const Ref<GameObject>* camera : {&intro->playerCamera, &intro->opponentCamera}) {
        ASSERT_NE(camera->Get(), nullptr);
        EXPECT_FALSE((*camera)->ActiveSelf());
        EXPECT_NE((*camera)->GetComponent<Camera>(), nullptr);
    }
    ASSERT_NE(intro->playerPos.Get(), nullptr);
    EXPECT_EQ(intro->playerPos->Position(), (Vector3{7.5f, 0, -9}));
    EXPECT_NEAR(intro->playerPos->EulerAngles().y, 180, 1e-3f);
    EXPECT_FALSE(intro->playerPos->IsChildOf(&introLevel.levelItems->GetTransform()));
    EXPECT_TRUE(intro->playerPos->IsChildOf(&introLevel.levelObject->GetTransform()));

    EXPECT_FALSE(debatePanel_.panel->ActiveSelf());
    // Showing the root is enough here, as the items are not waiting for a start cutscene. The
    // panel then follows the lesson: it goes again when the items alone are hidden, with the root
    // still on.
    introLevel.levelObject->SetActive(true);
    EXPECT_TRUE(debatePanel_.panel->ActiveSelf());
    introLevel.levelItems->SetActive(false);
    EXPECT_FALSE(debatePanel_.panel->ActiveSelf());
}

// The places, rooms and switchable objects level files name are those of the school as built.
TEST_F(LevelBuilderTest, TheSchoolsTablesNameWhatTheSchoolHas) {
    // A level file may name these in its "show" and "hide" lists. A name in the table that the
    // school lacks would pass the reader and leave the builder with nothing to switch.
    for (const char* name : content::gameplay::kSwitchableObjects)
        EXPECT_NE(FindDeep(school_.env->GetTransform(), name), nullptr) << name;
    // The edges count as inside, since a doorway lies right on them. One room holding the place is
    // enough, and height is not looked at.
    for (const content::gameplay::Place& place : content::gameplay::kPlaces) {
        bool inARoom = false;
        for (const content::gameplay::Room& room : content::gameplay::kRooms)
            inARoom |= place.at.x >= room.minX && place.at.x <= room.maxX &&
                       place.at.z >= room.minZ && place.at.z <= room.maxZ;
        EXPECT_TRUE(inARoom) << place.name;
    }
    // The rooms tile the building: the doorways between them lie on two rooms' edges.
    for (const char* doorway : {"ClassroomDoorway", "LibraryDoorway", "MusicRoomDoorway",
                                "CafeteriaDoorway", "ScienceLabDoorway", "ArtRoomDoorway"}) {
        // Each comparison adds 1 for a room that holds the doorway, edges included. A gap between
        // two rooms gives 1 or 0, overlapping rooms can give 3, and a doorway missing from the
        // table of places gives 0, so exactly 2 is asked for.
        int rooms = 0;
        for (const content::gameplay::Place& place : content::gameplay::kPlaces)
            if (std::string(place.name) == doorway)
                for (const content::gameplay::Room& room : content::gameplay::kRooms)
                    rooms += place.at.x >= room.minX && place.at.x <= room.maxX &&
                             place.at.z >= room.minZ && place.at.z <= room.maxZ;
        EXPECT_EQ(rooms, 2) << doorway;
    }
}

// Play-throughs: the bot plays levels headless through taps, the stick and the keys, as a person
// would. First on a small room of its own (a wall with a doorway between the character and the
// item, a stand-in detector showing the action buttons), so the bot's walking, path finding and
// tapping are proven apart from the game, and on the school itself (a walk into its east wing
// and out); then the gameplay scene: every shipped level in order with
// the save file and the analytics journal checked afterwards, an energy bar running dry on the
// way, the timed level lost on the way (the bot says why) and lost by standing still; last, the
// ad start-up of a launch from the boot scene (the mediation controller built there from the ad
// settings, the ad switch the MAX manager takes from it, and the fall-back it serves).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "content/BuildList.h"
#include "content/GameplaySliceFixture.h"
#include "content/levels/LevelTable.h"
#include "content/scenes/gameplay/School.h"
#include "engine/anim/Animator.h"
#include "engine/character/FollowCamera.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/MaxMediationManager.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/GameplayController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/world/WatchVideoToGetItem.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/max/MaxSdk.h"
#include "support/EngineFixture.h"
#include "support/FirstLaunch.h"
#include "support/StandInAds.h"

using namespace engine;
using app::PlayBot;

namespace {

// ---- A small room for the bot ----

// Shows the pick-up button while an item is within reach of the character and nothing is
// carried, the place button while the spot is within reach and the item is carried; the
// buttons take the item and put it down, which shows the level-complete panel.
class ReachButtons final : public Component {
public:
    Ref<Transform> character;
    Ref<GameObject> item, spot, complete;
    Ref<Button> pickup, place;
    bool carrying = false;

    void Start() override {
        Ref<ReachButtons> self = this;
        pickup->onClick.AddListener([self] {
            if (ReachButtons* s = self.Get()) {
                s->item->SetActive(false);
                s->spot->SetActive(true);
                s->carrying = true;
            }
        });
        place->onClick.AddListener([self] {
            if (ReachButtons* s = self.Get()) s->complete->SetActive(true);
        });
    }
    void Update() override {
        const Vector3 at = character->Position();
        auto inReach = [&](const Ref<GameObject>& target) {
            if (!target || !target->ActiveInHierarchy()) return false;
            for (Collider* c : Physics::OverlapSphere(at, 1.0f))
                if (&c->GetGameObject() == target.Get()) return true;
            return false;
        };
        pickup->GetGameObject().SetActive(!carrying && inReach(item));
        place->GetGameObject().SetActive(carrying && inReach(spot) && !complete->ActiveSelf());
    }
};

// A character the bot can walk, at `at`, with a follow camera behind her.
GameObject* WalkingPlayer(Vector3 at) {
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->GetTransform().SetPosition(at);
    auto* controller = player->AddComponent<ThirdPersonController>();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->AddComponent<Camera>();
    eye->AddComponent<FollowCamera>()->target = &player->GetTransform();
    controller->cameraTransform = &eye->GetTransform();
    return player;
}

GameObject* Block(const char* name, Vector3 position, Vector3 size, const char* tag = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<BoxCollider>(size);
    if (tag != nullptr) go->tag = tag;
    return go;
}

// A 12 x 12 floor split at z = 0 by a wall with a 1.6-wide doorway at x = 4. The character
// starts at (-3, 0, -4); the item stands on the far side at (-3, 0.4, 4) behind the wall, the
// spot (hidden until the item is taken) at (3, 0.4, -4). With `walledIn`, the item is boxed in.
void BuildRoom(bool walledIn) {
    Block("Floor", {0, -0.5f, 0}, {12, 1, 12});
    Block("WallLeft", {-1.2f, 1, 0}, {9.6f, 2, 0.3f});  // x -6 .. 3.6
    Block("WallRight", {5.4f, 1, 0}, {1.2f, 2, 0.3f});  // x 4.8 .. 6
    for (float x : {-6.15f, 6.15f}) Block("Side", {x, 1, 0}, {0.3f, 2, 12});
    for (float z : {-6.15f, 6.15f}) Block("End", {0, 1, z}, {12, 2, 0.3f});
    if (walledIn) {
        Block("Cage", {-3, 1, 2.8f}, {3, 2, 0.3f});
        Block("Cage", {-3, 1, 5.2f}, {3, 2, 0.3f});
        Block("Cage", {-4.5f, 1, 4}, {0.3f, 2, 2.7f});
        Block("Cage", {-1.5f, 1, 4}, {0.3f, 2, 2.7f});
    }
    GameObject::Create("Mark")->GetTransform().SetPosition({-5, 0, -5});
    GameObject* nav = GameObject::Create("NavPoints");
    for (Vector3 p : {Vector3{4.2f, 0, -1.2f}, Vector3{4.2f, 0, 1.2f}, Vector3{0, 0, 3}})
        GameObject::Create("Nav", &nav->GetTransform())->GetTransform().SetPosition(p);

    GameObject* player = WalkingPlayer({-3, 0, -4});

    GameObject* item = Block("Book", {-3, 0.4f, 4}, {0.3f, 0.1f, 0.4f}, "Pickable");
    GameObject* spot = Block("Shelf", {3, 0.4f, -4}, {0.6f, 0.1f, 0.6f}, "Placement");
    spot->SetActive(false);

    Canvas* canvas = UiFactory::CreateCanvas("Screen", 0, {720, 1280});
    Transform* root = &canvas->GetTransform();
    TouchControls::Build(*canvas);
    Button* pickup = UiFactory::CreateButton(root, "PickupButton", "Pick up");
    UiFactory::RectOf(*pickup).Place({1, 0}, {-120, 460}, {180, 120});
    Button* place = UiFactory::CreateButton(root, "PlaceButton", "Place");
    UiFactory::RectOf(*place).Place({1, 0}, {-120, 460}, {180, 120});
    Image* complete = UiFactory::CreateImage(root, "LevelComplete", Color(0, 0, 0, 0.5f));
    UiFactory::RectOf(*complete).FillParent();
    complete->GetGameObject().SetActive(false);
    // The objective covers the whole screen until it is closed.
    Image* objective = UiFactory::CreateImage(root, "Objective", Color(0, 0, 0, 0.7f));
    UiFactory::RectOf(*objective).FillParent();
    Button* close = UiFactory::CreateButton(&objective->GetTransform(), "CloseObjective", "OK");
    UiFactory::RectOf(*close).Place({0.5f, 0.5f}, {0, -200}, {240, 100});
    Ref<GameObject> shown = &objective->GetGameObject();
    close->onClick.AddListener([shown] {
        if (GameObject* o = shown.Get()) o->SetActive(false);
    });

    auto* buttons = GameObject::Create("Detector")->AddComponent<ReachButtons>();
    buttons->character = &player->GetTransform();
    buttons->item = item;
    buttons->spot = spot;
    buttons->complete = &complete->GetGameObject();
    buttons->pickup = pickup;
    buttons->place = place;
}

class PlayBotRoomTest : public testsupport::EngineTest,
                        public ::testing::WithParamInterface<PlayBot::Movement> {
protected:
    void SetUp() override {
        Input::Reset();
        Physics::Install(Frames());
        UiSystem::Install();
        game::GameManager::ResetForNewSession();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Input::Reset();
        Overlay2D::SetProvider(nullptr);
    }
};

TEST_P(PlayBotRoomTest, FetchesTheItemThroughTheDoorwayAndPutsItOnTheSpot) {
    BuildRoom(false);
    Run(2);
    PlayBot::Options options;
    options.movement = GetParam();
    options.levelFrameBudget = 60 * 40;
    PlayBot bot(Frames(), options);
    ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();

    EXPECT_FALSE(GameObject::Find("Book"));
    EXPECT_TRUE(GameObject::Find("LevelComplete"));
    // The objective was closed first, then the item taken, then put down, by taps.
    std::vector<std::string> taps;
    for (const std::string& line : bot.Journal())
        if (line.find(" tap ") != std::string::npos) taps.push_back(line.substr(line.find("tap ")));
    ASSERT_EQ(taps.size(), 3u) << bot.JournalTail();
    EXPECT_EQ(taps[0].rfind("tap CloseObjective", 0), 0u) << taps[0];
    EXPECT_EQ(taps[1].rfind("tap PickupButton", 0), 0u) << taps[1];
    EXPECT_EQ(taps[2].rfind("tap PlaceButton", 0), 0u) << taps[2];
    // Both ways through the wall lead by the doorway's nav points.
    const Vector3 at = GameObject::Find("Player")->GetTransform().Position();
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {3, 0, -4}), 1.6f);
}

INSTANTIATE_TEST_SUITE_P(StickAndKeys, PlayBotRoomTest,
                         ::testing::Values(PlayBot::Movement::Stick, PlayBot::Movement::Keys),
                         [](const auto& info) {
                             return info.param == PlayBot::Movement::Stick ? "Stick" : "Keys";
                         });

TEST_F(PlayBotRoomTest, APlanSendsItToANamedPlaceBeforeTheItem) {
    BuildRoom(false);
    Run(2);
    PlayBot bot(Frames());
    app::LevelPlan plan;
    plan.before = {"Mark"};
    ASSERT_TRUE(bot.PlayLevel(plan)) << bot.Failure();
    auto lineOf = [&](const std::string& fragment) {
        const auto& journal = bot.Journal();
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i].find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(lineOf("reached Mark"), 0) << bot.JournalTail();
    EXPECT_LT(lineOf("target zone Mark"), lineOf("reached Mark"));
    EXPECT_LT(lineOf("reached Mark"), lineOf("target item Book"));
}

TEST_F(PlayBotRoomTest, AnUnreachableItemRunsOutTheBudgetWithWhereAndWhat) {
    BuildRoom(true);
    Run(2);
    PlayBot::Options options;
    options.levelFrameBudget = 60 * 8;
    PlayBot bot(Frames(), options);
    EXPECT_FALSE(bot.PlayLevel());
    EXPECT_NE(bot.Failure().find("not completed within 480 frames"), std::string::npos)
        << bot.Failure();
    EXPECT_NE(bot.Failure().find("character at ("), std::string::npos) << bot.Failure();
    EXPECT_NE(bot.Failure().find("trying: walk to item Book"), std::string::npos) << bot.Failure();
    EXPECT_NE(bot.Failure().find("stuck at"), std::string::npos) << bot.Failure();
    // It let go of the stick when it gave up.
    Run();
    EXPECT_EQ(TouchControls::Stick().Magnitude(), 0.0f);
}

// Shows `done` once `walker` has stood at each mark in turn.
class MarksVisited final : public Component {
public:
    Ref<Transform> walker;
    std::vector<Vector3> marks;
    Ref<GameObject> done;
    size_t reached = 0;

    void Update() override {
        if (reached < marks.size()) {
            Vector3 d = walker->Position() - marks[reached];
            d.y = 0;
            if (d.Magnitude() < 0.7f) ++reached;
        }
        if (reached == marks.size()) done->SetActive(true);
    }
};

// The school's east wing is joined to the corridor: the bot walks from the middle of the
// corridor to the lab's bench, on to the art room's easel and back out into the corridor, by
// the school's doorways and nav points.
TEST_F(PlayBotRoomTest, TheEastWingIsWalkedIntoFromTheCorridorAndOutAgain) {
    using namespace content::gameplay;
    BuildSchool();
    GameObject* player = WalkingPlayer({0, 0, 0});
    Canvas* canvas = UiFactory::CreateCanvas("Screen", 0, {720, 1280});
    TouchControls::Build(*canvas);
    Image* done = UiFactory::CreateImage(&canvas->GetTransform(), "LevelComplete");
    done->GetGameObject().SetActive(false);
    const std::vector<Vector3> marks = {
        kLabBench + Vector3{0, 0, -1.4f}, kArtEasel + Vector3{0, 0, 1.6f}, {6, 0, 0}};
    app::LevelPlan plan;
    for (size_t i = 0; i < marks.size(); ++i) {
        const std::string name = "WalkMark" + std::to_string(i);
        GameObject::Create(name)->GetTransform().SetPosition(marks[i]);
        plan.before.push_back(name);
    }
    auto* visited = GameObject::Create("Visits")->AddComponent<MarksVisited>();
    visited->walker = &player->GetTransform();
    visited->marks = marks;
    visited->done = &done->GetGameObject();
    Run(2);

    PlayBot::Options options;
    options.levelFrameBudget = 60 * 60;
    PlayBot bot(Frames(), options);
    ASSERT_TRUE(bot.PlayLevel(plan)) << bot.Failure();
    EXPECT_EQ(visited->reached, marks.size());
}

// ---- The gameplay scene ----

using game::GameMode;

using testsupport::GameplaySliceTest;

struct SliceStage {
    GameMode mode;
    int levelIndex;
    // The end-screen button that leads on; empty on the last level of the slice.
    std::string next;
};

// How the player plays: the stick, watching the dress video, taking the outfit pickups and
// rating the game, or the keys, declining them all and rating later.
struct Player {
    PlayBot::Movement movement;
    bool watchVideos;
    bool submitRating;
};

class GameplaySliceByPlayerTest : public GameplaySliceTest,
                                  public ::testing::WithParamInterface<Player> {};

TEST_P(GameplaySliceByPlayerTest, TheBotPlaysTheWholeSliceInOrderAsAPlayerWould) {
    // Every shipped level in order: Next through each mode, the next-mode button on Career's
    // last level, and High School's last level the end.
    const content::LevelTable table = content::LevelTable::Load(content::LevelTable::DefaultPath());
    std::vector<SliceStage> slice;
    for (GameMode mode : {GameMode::CAREER, GameMode::HIGHSCHOOL}) {
        const int count = static_cast<int>(table.Levels(mode).size());
        for (int i = 0; i < count; ++i)
            slice.push_back({mode, i,
                             i + 1 < count              ? "Next"
                             : mode == GameMode::CAREER ? "NextMode"
                                                        : ""});
    }
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, 0));
    PlayBot::Options options;
    options.levelFrameBudget = 60 * 120;
    options.movement = GetParam().movement;
    options.watchDressVideo = GetParam().watchVideos;
    options.takeOutfitOffers = GetParam().watchVideos;
    options.submitRating = GetParam().submitRating;
    PlayBot bot(Frames(), options);
    int nextPresses = 0;
    for (const SliceStage& stage : slice) {
        const std::string level =
            game::ModeNameLower(stage.mode) + " level " + std::to_string(stage.levelIndex + 1);
        SCOPED_TRACE(level);
        ASSERT_EQ(game::GameManager::Instance().currentGameMode, stage.mode);
        ASSERT_EQ(game::GameManager::Instance().selectedLevelIndex, stage.levelIndex);
        std::vector<std::pair<std::string, int>> offers;
        for (auto* offer : FindObjectsOfType<game::WatchVideoToGetItem>())
            offers.emplace_back(offer->itemType, offer->itemIndex);
        const int hairBefore = game::GameManager::Instance().selectedHairIndex;
        ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();
        // A hairstyle pickup taken with its video is worn from then on; one passed by is not.
        for (const auto& [type, index] : offers)
            if (type == "Hairs")
                EXPECT_EQ(game::GameManager::Instance().selectedHairIndex,
                          GetParam().watchVideos ? index : hairBefore);
        if (stage.next.empty()) break;
        // The last level of a mode offers the next mode instead of the next level.
        EXPECT_EQ(PlayBot::VisibleButton("Next") != nullptr, stage.next == "Next");
        ASSERT_TRUE(bot.Tap(stage.next)) << bot.Failure();
        if (stage.next == "Next") ++nextPresses;
        ASSERT_TRUE(bot.WaitForNextLevel()) << bot.Failure();
        // Every fourth Next meets the rate-us dialog before the level loads.
        EXPECT_EQ(bot.RateUsAnswered(), nextPresses / 4) << "after " << nextPresses << " Next";
    }
    EXPECT_EQ(bot.RateUsAnswered(), nextPresses / 4);

    const auto [coins, gems] = FileRewards();
    const nlohmann::json save = SaveFile();
    EXPECT_EQ(save.value("unlockedCareerModeLevels", 0), static_cast<int>(table.career.size()) + 1);
    EXPECT_EQ(save.value("unlockedHighSchoolLevels", 0),
              static_cast<int>(table.highSchool.size()) + 1);
    EXPECT_EQ(save.value("coins", 0), 100 + coins);
    EXPECT_EQ(save.value("gems", -1), gems);
    EXPECT_GT(save.value("footStepsCount", 0), 0);
    EXPECT_EQ(save.value("gameplaySessionCount", 0), static_cast<int>(slice.size()));

    std::vector<std::string> expected;
    int presses = 0;
    for (const SliceStage& stage : slice) {
        const std::string name =
            game::ModeNameLower(stage.mode) + "_level_" + std::to_string(stage.levelIndex + 1);
        expected.push_back(name + "_started");
        expected.push_back(name + "_completed");
        // A submitted rating is reported between the level it followed and the next one.
        if (stage.next == "Next" && ++presses % 4 == 0 && GetParam().submitRating)
            expected.push_back("5_star_review_submitted");
    }
    EXPECT_EQ(LevelEvents(), expected);
    // The dress offer was answered as asked: a video watched to its end, which closes the
    // panel, or the panel closed by hand.
    auto tapped = [&](const std::string& what) {
        for (const std::string& line : bot.Journal())
            if (line.find("tap " + what) != std::string::npos) return true;
        return false;
    };
    EXPECT_EQ(tapped("WatchVideoDress"), GetParam().watchVideos);
    EXPECT_EQ(tapped("HairVideoButton"), GetParam().watchVideos);
    EXPECT_EQ(tapped("CloseDressPanel"), !GetParam().watchVideos);
}

INSTANTIATE_TEST_SUITE_P(StickAndKeys, GameplaySliceByPlayerTest,
                         ::testing::Values(Player{PlayBot::Movement::Stick, true, true},
                                           Player{PlayBot::Movement::Keys, false, false}),
                         [](const auto& info) {
                             return info.param.movement == PlayBot::Movement::Stick
                                        ? "StickTakingTheVideoOffers"
                                        : "KeysDecliningTheVideoOffers";
                         });

TEST_F(GameplaySliceTest, RunningOutOfEnergyOnTheWayIsAnsweredWithTheRefillVideo) {
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, 0));
    // Two seconds of walking from empty; the panel opens on the way to the book.
    game::GameplayController::Instance->energy = 4;
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();
    auto count = [&](const std::string& fragment) {
        int n = 0;
        for (const std::string& line : bot.Journal()) n += line.find(fragment) != std::string::npos;
        return n;
    };
    EXPECT_GE(count("tap WatchVideoEnergy"), 1) << bot.JournalTail();
    EXPECT_EQ(count("tap CloseEnergyPanel"), 1) << bot.JournalTail();
    EXPECT_GT(game::GameplayController::Instance->energy, 50);
}

TEST_F(GameplaySliceTest, StandingStillInTheTimedLevelFailsItWithTheTimerReasonAndPaysNothing) {
    const content::LevelTable table = content::LevelTable::Load(content::LevelTable::DefaultPath());
    int timed = -1;
    for (size_t i = 0; i < table.career.size() && timed < 0; ++i)
        if (table.career[i].isTimeBased) timed = static_cast<int>(i);
    ASSERT_GE(timed, 0) << "the slice has no timed career level";
    ASSERT_FALSE(table.levelFailReasons.empty());
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, timed));

    PlayBot bot(Frames());
    const int limit = static_cast<int>(table.career[timed].timeInMinutes * 60 * 60) + 60 * 15;
    ASSERT_TRUE(bot.StandStillUntilFailed(limit)) << bot.Failure();
    EXPECT_EQ(bot.FailReasonShown(), table.levelFailReasons[0]);
    EXPECT_EQ(game::GameManager::Instance().currentGameState, game::GameState::Failed);

    const nlohmann::json save = SaveFile();
    EXPECT_EQ(save.value("coins", 0), 100);
    EXPECT_EQ(save.value("gems", -1), 0);
    EXPECT_EQ(save.value("unlockedCareerModeLevels", 0), 1);
    const std::string name = "career_level_" + std::to_string(timed + 1);
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{name + "_started", name + "_failed"}));
}

TEST_F(GameplaySliceTest, ALevelLostOnTheWayEndsThePlayWithTheReasonShown) {
    const content::LevelTable table = content::LevelTable::Load(content::LevelTable::DefaultPath());
    int timed = -1;
    for (size_t i = 0; i < table.career.size() && timed < 0; ++i)
        if (table.career[i].isTimeBased) timed = static_cast<int>(i);
    ASSERT_GE(timed, 0) << "the slice has no timed career level";
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, timed));
    // Three seconds left: too little for any errand of the level.
    game::GameplayController::Instance->timer = 3;
    PlayBot bot(Frames());
    EXPECT_FALSE(bot.PlayLevel());
    EXPECT_NE(bot.Failure().find("the level failed: \"" + table.levelFailReasons[0] + "\""),
              std::string::npos)
        << bot.Failure();
}

// The place of the career level of that file in the shipped list, or -1.
int CareerLevelOf(const content::LevelTable& table, std::string_view file) {
    for (size_t i = 0; i < table.career.size(); ++i)
        if (table.career[i].file.ends_with(file)) return static_cast<int>(i);
    return -1;
}

// The quiz passed: her character, switched off for the quiz, is back in sight for the finish.
TEST_F(GameplaySliceTest, APassedQuizShowsHerAgainForTheFinishCutscene) {
    const content::LevelTable table = content::LevelTable::Defaults();
    const int index = CareerLevelOf(table, "quiz-day.json");
    ASSERT_GE(index, 0) << "no quiz day in the career levels";
    ASSERT_TRUE(table.career[static_cast<size_t>(index)].finishCutscene.has_value());
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, index));
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();
    const Transform& her = game::GameplayController::Instance->spawnedPlayer->GetTransform();
    for (int child = 0; child < 2; ++child)
        EXPECT_TRUE(her.GetChild(child)->GetGameObject().ActiveSelf()) << child;
    EXPECT_EQ(LevelEvents().back(), "career_level_" + std::to_string(index + 1) + "_completed");
}

// The quiz answered wrongly: fewer right answers than the quiz needs fail the level with the
// wrong-answer reason, and nothing is paid.
TEST_F(GameplaySliceTest, AQuizAnsweredWronglyFailsTheLevelWithTheWrongAnswerReason) {
    const content::LevelTable table = content::LevelTable::Defaults();
    const int index = CareerLevelOf(table, "quiz-day.json");
    ASSERT_GE(index, 0) << "no quiz day in the career levels";
    const auto quiz = table.career.begin() + index;
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, index));
    PlayBot::Options options;
    options.answerQuizWrongly = true;
    PlayBot bot(Frames(), options);
    EXPECT_FALSE(bot.PlayLevel());
    EXPECT_NE(bot.Failure().find("the level failed: \"" + table.levelFailReasons[2] + "\""),
              std::string::npos)
        << bot.Failure();
    EXPECT_EQ(table.levelFailReasons[2], "That was not right!");
    // Every question was answered by a tap on a toggle of the quiz panel, each a wrong one.
    int taps = 0;
    for (const std::string& line : bot.Journal())
        taps += line.find(" (wrong)") != std::string::npos;
    EXPECT_EQ(taps, static_cast<int>(
                        std::get<content::QuizActivity>(quiz->activity->data).questions.size()));
    EXPECT_EQ(game::GameManager::Instance().currentGameState, game::GameState::Failed);
    const nlohmann::json save = SaveFile();
    EXPECT_EQ(save.value("coins", 0), 100);
    EXPECT_EQ(save.value("unlockedCareerModeLevels", 0), 1);
    const std::string name = "career_level_" + std::to_string(index + 1);
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{name + "_started", name + "_failed"}));
}

// ---- The ad start-up on the splash ----

using game::ZentariStudio::AdSettings;
using game::ZentariStudio::ZentariAds;

// A launch from the front door by a player who has consented before, with ad settings no other
// test uses, so the mediation controller visibly took them.
class LaunchAdsTest : public GameplaySliceTest {
protected:
    void SetUp() override {
        GameplaySliceTest::SetUp();
        saved_ = AdSettings::Current();
        AdSettings settings = saved_;
        settings.appName = "Launch Test";
        settings.bundleIdentifier = "com.example.launchtest";
        settings.adIds.admobRewardedVideoId = "launch-rewarded";
        AdSettings::SetCurrent(settings);
        PlayerPrefs::SetInt("CONSENT_GIVEN", 1);
    }
    void TearDown() override {
        GameplaySliceTest::TearDown();
        AdSettings::SetCurrent(saved_);
    }
    // Loads build index 0 and runs until the splash has built the mediation controller and it
    // has started up; returns the scene it was built and started in, empty when there was no
    // single controller or it did not start up.
    std::string Launch() {
        SceneManager::LoadScene(0);
        Run(1);
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Consent");
        EXPECT_TRUE(FindObjectsOfType<ZentariAds>().empty()) << "no ads before the splash";
        for (int frame = 0; frame < 30 && FindObjectsOfType<ZentariAds>().empty(); ++frame) Run(1);
        const std::string scene = SceneManager::GetActiveScene().Name();
        const auto built = FindObjectsOfType<ZentariAds>();
        if (built.size() != 1) return {};
        Ref<ZentariAds> controller = built.front();
        Run(1);  // its start-up runs in its first frame
        return controller && controller->StartUpSettled() ? scene : std::string();
    }

    AdSettings saved_;
};

TEST_F(LaunchAdsTest, TheControllerStartsOnTheSplashFromTheAdSettingsAndServesTheFallBack) {
    // MAX never fills, so its rewarded requests go to the controller.
    sdk::common::AdSimulation never = sdk::common::AdSimulation::Global();
    never.fillRate = 0;
    sdk::max::MaxSdk::Configure(never);

    EXPECT_EQ(Launch(), "SplashScreen");
    ZentariAds* boot = &ZentariAds::Instance();
    EXPECT_EQ(boot->appName, "Launch Test");
    EXPECT_EQ(boot->bundleIdentifier, "com.example.launchtest");
    EXPECT_EQ(boot->adIds, AdSettings::Current().adIds);
    EXPECT_FALSE(boot->stopShowingAds);
    const auto gameplay =
        std::find_if(boot->placements.begin(), boot->placements.end(), [](const auto& placement) {
            return placement.name == game::ZentariStudio::PlacementName::Gameplay;
        });
    ASSERT_NE(gameplay, boot->placements.end());
    ASSERT_NE(boot->FindAdnetworkFromNetworksList<game::ZentariStudio::AdmobAdsController>(),
              nullptr);

    // Through the menus into the level: one controller, the splash's, and the MAX manager up
    // with ads running.
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.WalkFrontEnd()) << bot.Failure();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Gameplay");
    EXPECT_EQ(FindObjectsOfType<ZentariAds>().size(), 1u);
    EXPECT_EQ(&ZentariAds::Instance(), boot);
    game::MaxMediationManager& max = game::MaxMediationManager::Instance();
    EXPECT_FALSE(max.AdsStopped());

    // The controller loaded a rewarded video after its start-up; MAX hands it the request.
    ASSERT_FALSE(max.IsRewardedVideoLoaded());
    ASSERT_TRUE(boot->IsRewardedVideoLoaded(game::ZentariStudio::PlacementName::Gameplay));
    bool rewarded = false;
    max.ShowRewardedVideo([&] { rewarded = true; });
    Run(2);
    sdk::common::TestAdScreen* screen = sdk::common::TestAdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetOptions().kind, sdk::common::FullScreenKind::Rewarded);
    screen->FinishCountdown();
    Run(2);
    EXPECT_TRUE(rewarded);
}

TEST_F(LaunchAdsTest, ANetworkUnreachableOnTheSplashStopsTheMaxManagerToo) {
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Launch(), "SplashScreen");
    EXPECT_TRUE(ZentariAds::Instance().stopShowingAds);
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.WalkFrontEnd()) << bot.Failure();
    game::MaxMediationManager& max = game::MaxMediationManager::Instance();
    EXPECT_TRUE(max.AdsStopped());
    EXPECT_FALSE(sdk::max::MaxSdk::IsInterstitialReady(max.InterstitialAdUnitId));
}

}  // namespace

// The flask puzzle's and the drawing board's levels played headless by the bot from their start
// to the level-complete screen, through taps on the 3D view as a player makes them: each level
// is played from its activity's camera with her still and her controls away, pays its rewards
// and opens the next level; and the flask level played with a wrong flask and a right one
// poured twice first, which spoils the mixture and starts the count again before the two right
// flasks solve it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "content/GameplaySliceFixture.h"
#include "content/levels/LevelTable.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/render/Camera.h"
#include "game/activities/DrawingBoard3DBrush.h"
#include "game/activities/ScienceLabPuzzle.h"
#include "game/level/GameplayController.h"
#include "game/state/GameManager.h"

namespace {

using namespace engine;
using app::PlayBot;
using game::GameMode;
using testsupport::GameplaySliceTest;

struct LabLevel {
    GameMode mode;
    const char* file;
};

// The level's number (from 0) in its mode's list, found by its file.
int IndexOf(const LabLevel& level) {
    const content::LevelTable table = content::LevelTable::Load(content::LevelTable::DefaultPath());
    const auto& levels = table.Levels(level.mode);
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].file.ends_with(level.file)) return static_cast<int>(i);
    return -1;
}

int Count(const PlayBot& bot, const std::string& fragment) {
    return static_cast<int>(std::count_if(
        bot.Journal().begin(), bot.Journal().end(),
        [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

class LabLevelPlayTest : public GameplaySliceTest,
                         public ::testing::WithParamInterface<LabLevel> {};

TEST_P(LabLevelPlayTest, TheBotPlaysItFromTheActivitysViewByTappingTheScreen) {
    const int index = IndexOf(GetParam());
    ASSERT_GE(index, 0) << GetParam().file << " is not in the level list";
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GetParam().mode, index));
    Run(3);
    game::GameplayController* level = game::GameplayController::Instance.Get();
    auto* puzzle = FindObjectOfType<game::ScienceLabPuzzle>();
    auto* board = FindObjectOfType<game::DrawingBoard3DBrush>();
    ASSERT_TRUE(puzzle != nullptr || board != nullptr);
    // The activity's camera shows it; she stands still with her controls and the crosshair away.
    const Camera* view = puzzle != nullptr ? puzzle->cam.Get() : board->cam.Get();
    EXPECT_EQ(Camera::Main(), view);
    EXPECT_TRUE(
        level->spawnedPlayer->GetComponentInChildren<ThirdPersonController>()->IsInCutscene);
    EXPECT_FALSE(level->movementPanel->ActiveInHierarchy());
    EXPECT_FALSE(level->crossHair->GetGameObject().ActiveInHierarchy());
    const int coins = game::GameDataManager::Instance().gameData.coins;

    PlayBot bot(Frames());
    ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();
    if (puzzle != nullptr) {
        EXPECT_EQ(Count(bot, "tap Flask"), static_cast<int>(puzzle->correctFlaskIndexes.size()));
        EXPECT_EQ(Count(bot, "a wrong flask"), 0);
    } else {
        EXPECT_EQ(Count(bot, "tap DrawingBoard"), 1);
    }
    const nlohmann::json save = SaveFile();
    EXPECT_EQ(save.value("coins", 0), coins + level->currentLevelRef.coinsReward);
    const char* unlocked = GetParam().mode == GameMode::CAREER ? "unlockedCareerModeLevels"
                                                               : "unlockedHighSchoolLevels";
    EXPECT_EQ(save.value(unlocked, 0), index + 2);
    const std::string name =
        game::ModeNameLower(GetParam().mode) + "_level_" + std::to_string(index + 1);
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{name + "_started", name + "_completed"}));
}

INSTANTIATE_TEST_SUITE_P(
    FlasksAndDrawings, LabLevelPlayTest,
    ::testing::Values(LabLevel{GameMode::CAREER, "career/lab-assistant.json"},
                      LabLevel{GameMode::CAREER, "career/art-club.json"},
                      LabLevel{GameMode::HIGHSCHOOL, "highschool/first-chemistry-lesson.json"},
                      LabLevel{GameMode::HIGHSCHOOL, "highschool/art-class.json"}),
    [](const auto& info) {
        std::string name;
        for (const char* c = std::strrchr(info.param.file, '/') + 1; *c != '.'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(GameplaySliceTest, AWrongFlaskAndARightOnePouredTwiceSpoilTheMixtureBeforeItIsSolved) {
    const int index = IndexOf({GameMode::CAREER, "career/lab-assistant.json"});
    ASSERT_GE(index, 0);
    ASSERT_NO_FATAL_FAILURE(StartGameplay(GameMode::CAREER, index));
    Ref<game::ScienceLabPuzzle> puzzle = FindObjectOfType<game::ScienceLabPuzzle>();
    ASSERT_TRUE(puzzle);
    ASSERT_EQ(puzzle->correctFlaskIndexes.size(), 2u);

    // Watched every frame: the mixture's colour and the right flasks chosen.
    bool turnedRed = false, emptiedAfterOne = false;
    size_t chosen = 0;
    PlayBot::Options options;
    options.pourWrongAndRepeatedFlasksFirst = true;
    options.stopWhen = [&] {
        if (game::ScienceLabPuzzle* p = puzzle.Get()) {
            const Color c = p->flaskRenderer->material.color;
            turnedRed |= c.r > 0.95f && c.g < 0.05f && c.b < 0.05f;
            emptiedAfterOne |= chosen == 1 && p->selectedCorrectFlasks.empty();
            chosen = p->selectedCorrectFlasks.size();
        }
        return false;
    };
    PlayBot bot(Frames(), options);
    ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();

    // A wrong flask, A, A again (red, the count starts over), then A and B.
    EXPECT_EQ(Count(bot, "tap Flask"), 5) << bot.JournalTail();
    EXPECT_EQ(Count(bot, "a wrong flask"), 1);
    const std::string a = "tap Flask" + std::to_string(puzzle->correctFlaskIndexes[0] + 1) + " ";
    const std::string b = "tap Flask" + std::to_string(puzzle->correctFlaskIndexes[1] + 1) + " ";
    EXPECT_EQ(Count(bot, a), 3);
    EXPECT_EQ(Count(bot, b), 1);
    EXPECT_TRUE(turnedRed);
    EXPECT_TRUE(emptiedAfterOne);
    EXPECT_TRUE(puzzle->isFinished);
    EXPECT_EQ(game::GameManager::Instance().currentGameState, game::GameState::Won);
}

}  // namespace

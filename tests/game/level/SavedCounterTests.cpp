// The level's rewards and counts at the top of the 32-bit range: a completed level, the coin
// and footstep videos, footsteps and level starts all stop at the largest value instead of
// wrapping into a negative count that is then saved.
#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/EventSystem.h"
#include "tests/game/level/EconomyFixture.h"

namespace {

using namespace engine;
using testsupport::EconomyTest;

using SavedCounterTest = EconomyTest;

TEST_F(SavedCounterTest, ALevelRewardAtTheTopOfTheCountersKeepsThemThere) {
    careerLevels = std::vector<testsupport::LevelDescription>(3);
    careerLevels[0].coinsReward = 50;
    careerLevels[0].gemsReward = 2;
    Saved().coins = INT_MAX - 10;
    Saved().gems = INT_MAX;
    Saved().gameplaySessionCount = INT_MAX;
    GameplayController* c = StartLevel();
    EXPECT_EQ(Saved().gameplaySessionCount, INT_MAX) << "the level start counts no further";
    c->LevelComplete(0.1f);
    RunSeconds(1);
    const game::GameData saved = FromFile();
    EXPECT_EQ(saved.coins, INT_MAX);
    EXPECT_EQ(saved.gems, INT_MAX);
    EXPECT_EQ(saved.gameplaySessionCount, INT_MAX);
    EXPECT_EQ(saved.unlockedCareerModeLevels, 2);
}

TEST_F(SavedCounterTest, VideoRewardsAndFootstepsAtTheTopKeepTheCountersThere) {
    auto* c = Started();
    VideosAvailable();
    Saved().coins = INT_MAX - 30;
    auto* offer =
        GameObject::Create("FreeCoins", &c->canvas->GetTransform())->AddComponent<Button>();
    EventSystem::SetSelected(&offer->GetGameObject());
    c->WatchVideoGetCoins(50);
    Run(2);
    WatchVideo();
    EXPECT_EQ(Saved().coins, INT_MAX);

    Saved().footStepsCount = 60;
    c->ConvertStepsToCoinsBtn();
    Run(2);
    WatchVideo();
    EXPECT_EQ(Saved().coins, INT_MAX);
    EXPECT_EQ(Saved().footStepsCount, 10);

    Saved().footStepsCount = INT_MAX;
    Hold(true);
    RunSeconds(2);
    Hold(false);
    const game::GameData saved = FromFile();
    EXPECT_EQ(saved.footStepsCount, INT_MAX);
    EXPECT_EQ(saved.coins, INT_MAX);
}

}  // namespace

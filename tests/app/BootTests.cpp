// Running the game headless, end to end: the first run of a fresh data folder creates the save
// and starts the ad-mediation controller without an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Boot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Random.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace {

// A fresh data folder and save record for a headless run of five frames, with the network taken
// as reachable (the mediation controller's start-up looks at it first: a run must not depend on
// it); all put back afterwards.
class FreshHeadlessRun {
public:
    explicit FreshHeadlessRun(const std::string& name)
        : folder(std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder);
        game::GameDataManager::ResetForTests();
        engine::Application::SetReachabilityOverride(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        options.headless = true;
        options.frames = 5;
        options.dataDir = folder.string();
    }
    ~FreshHeadlessRun() {
        engine::Application::SetReachabilityOverride(std::nullopt);
        game::GameDataManager::ResetForTests();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }

    const std::filesystem::path folder;
    app::Options options;
};

}  // namespace

TEST(BootTest, FirstHeadlessRunCreatesTheSaveFileAndTheLog) {
    FreshHeadlessRun run("boot");
    const std::filesystem::path& folder = run.folder;
    engine::LogCapture log;
    EXPECT_EQ(app::RunGame(run.options), 0);

    EXPECT_TRUE(std::filesystem::exists(folder / "GameData.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "schoolday.log"));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info,
                "Save record: 100 coins, 0 gems, career levels open 1, high school levels open 1"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Stopped after 5 frames"));
    // The mediation controller starts in the first frames, without a server and without an error.
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info, "Initializing Network: ZentariStudio.AdmobAdsController"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The bot plays on from the last career level through the next-mode button into high school,
// and the run's frame limit ends it in the middle of a level without an error.
TEST(BootTest, AutoplayPlaysOnFromTheChosenLevelUntilTheRunEnds) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("boot-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    game::GameDataManager::ResetForTests();
    game::GameManager::ResetForNewSession();
    engine::LogCapture log;

    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mode = game::GameMode::CAREER;
    options.level = 3;
    options.frames = 1200;
    options.dataDir = folder.string();
    EXPECT_EQ(app::RunGame(options), 0);

    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Info, "Autoplay: career level 3 completed"));
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Info,
                                "Autoplay: the run ended during highschool level 1"));
    EXPECT_FALSE(log.HasFragment(engine::LogLevel::Error, "Autoplay"));
    const game::GameData& saved = game::GameDataManager::Instance().gameData;
    // Completing level 3 opens every level up to the one after it, although only the first
    // was open when the run began.
    EXPECT_EQ(saved.unlockedCareerModeLevels, 4);
    EXPECT_EQ(saved.unlockedHighSchoolLevels, 1);
    EXPECT_EQ(game::GameManager::Instance().currentGameMode, game::GameMode::HIGHSCHOOL);

    game::GameDataManager::ResetForTests();
    game::GameManager::ResetForNewSession();
    engine::DataFolder::SetOverride({});
    std::filesystem::remove_all(folder);
}

// --stats: the summary at exit, and the frame in which the level is first drawn as played (the
// boot scene is built at the end of frame 1 and loads the level, built at the end of frame 2).
TEST(BootTest, StatsRunLogsWhenTheLevelIsFirstDrawnAndTheSummaryAtExit) {
    for (const bool stats : {false, true}) {
        SCOPED_TRACE(stats ? "with --stats" : "without");
        FreshHeadlessRun run("boot-stats");
        engine::LogCapture log;
        run.options.stats = stats;
        EXPECT_EQ(app::RunGame(run.options), 0);
        EXPECT_EQ(
            log.HasFragment(
                engine::LogLevel::Info,
                "Frame statistics:\nframes                 5, 2 with a scene load\nwhole frame "),
            stats);
        EXPECT_EQ(log.HasFragment(engine::LogLevel::Info, "peak memory (RSS) "), stats);
        EXPECT_EQ(
            log.HasFragment(engine::LogLevel::Info, "Scene 'Gameplay' first drawn in frame 3, "),
            stats);
    }
}

TEST(BootTest, UnknownSceneIsRefused) {
    engine::LogCapture log;
    app::Options options;
    options.headless = true;
    options.frames = 1;
    options.scene = "Nowhere";
    options.dataDir = (std::filesystem::temp_directory_path() / "boot-unknown").string();
    EXPECT_EQ(app::RunGame(options), 2);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Unknown scene: Nowhere"));
    engine::DataFolder::SetOverride({});
    std::filesystem::remove_all(options.dataDir);
}

TEST(BootTest, ScriptedTapsPressForOneFrame) {
    engine::Engine engine;
    const std::vector<app::Tap> taps{{100, 200, 2}};
    for (int64_t frame = 0; frame < 5; ++frame) {
        app::FeedTaps(taps, frame);
        const bool down = engine::Input::GetMouseButton();
        EXPECT_EQ(down, frame == 2) << "frame " << frame;
        if (frame == 2) EXPECT_EQ(engine::Input::MousePosition(), (engine::Vector2{100, 200}));
        if (frame == 3) EXPECT_TRUE(engine::Input::GetMouseButtonUp());
        engine.RunFrame();
    }
}

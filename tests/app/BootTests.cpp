// Running the game headless, end to end: the first run of a fresh data folder opens on the
// consent, creates the save and the log; a tap on the consent's accept button leads through the
// splash, which starts the ad-mediation controller without an error; --autoplay walks a fresh
// player through the front end into the first level, and from --mode and --level plays on; a
// run clears what killed runs left and refuses a folder another copy holds; and the built game
// run offscreen as a whole process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/Boot.h"
#include "content/levels/LevelTable.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/OffscreenSupport.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace {

// A fresh data folder for one test, and the process-wide state a run leaves behind reset
// afterwards.
class FreshFolder {
public:
    explicit FreshFolder(const std::string& name) : folder_(name) { Reset(); }
    ~FreshFolder() {
        Reset();
        engine::DataFolder::SetOverride({});
        engine::PlayerPrefs::SetPath({});
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }
    // The run's reset between two runs in the same folder, as a new launch starts.
    static void Reset() {
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
    }

private:
    testsupport::TestFolder folder_;
};

}  // namespace

TEST(BootTest, AFreshRunOpensOnTheConsentAndItsAcceptLeadsThroughTheSplashToTheAds) {
    FreshFolder folder("boot");
    // The controller's start-up looks at the network first; this run must not depend on it.
    engine::Application::SetReachabilityOverride(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::LogCapture log;

    app::Options options;
    options.headless = true;
    options.frames = 5;
    options.dataDir = folder.Path().string();
    EXPECT_EQ(app::RunGame(options), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "GameData.json"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "schoolday.log"));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info,
                "Save record: 100 coins, 0 gems, career levels open 1, high school levels open 1"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Stopped after 5 frames"));
    // Nothing of the ads before the player has answered the consent.
    EXPECT_FALSE(log.HasFragment(engine::LogLevel::Info, "Initializing Network"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Again, tapping "Accept and play" (the middle of the 720x1280 screen, low on the dialog).
    log.Clear();
    FreshFolder::Reset();
    options.frames = 120;
    options.taps = {{360, 868, 20}};
    EXPECT_EQ(app::RunGame(options), 0);
    // The mediation controller starts on the splash, without a server and without an error.
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info, "Initializing Network: ZentariStudio.AdmobAdsController"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The answer is in the preferences file of the data folder.
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CONSENT_GIVEN"), 1);

    engine::Application::SetReachabilityOverride(std::nullopt);
}

TEST(BootTest, AutoplayWalksAFreshPlayerThroughTheFrontEndIntoTheFirstLevel) {
    FreshFolder folder("boot-front-end");
    engine::LogCapture log;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    // The first level is completed at about frame 1500: the wardrobe's three screens and its
    // 2.5-second loading come before the level selection.
    options.frames = 1800;
    options.dataDir = folder.Path().string();
    EXPECT_EQ(app::RunGame(options), 0);
    // High School waits for two Career levels, so a fresh player's first level is Career's.
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Info, "Autoplay: career level 1 completed"))
        << "consent, splash, main menu and the screens after it were not walked";
    EXPECT_FALSE(log.HasFragment(engine::LogLevel::Error, "Autoplay"));
    EXPECT_EQ(game::GameDataManager::Instance().gameData.unlockedCareerModeLevels, 2);
}

// The bot plays on from the last career level through the next-mode button into high school,
// and the run's frame limit ends it in the middle of a level without an error.
TEST(BootTest, AutoplayPlaysOnFromTheChosenLevelUntilTheRunEnds) {
    FreshFolder folder("boot-autoplay");
    engine::LogCapture log;

    app::Options options;
    options.headless = true;
    options.autoplay = true;
    const int last = static_cast<int>(
        content::LevelTable::Load(content::LevelTable::DefaultPath()).career.size());
    options.mode = game::GameMode::CAREER;
    options.level = last;
    options.frames = 1200;
    options.dataDir = folder.Path().string();
    EXPECT_EQ(app::RunGame(options), 0);

    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Info,
                                "Autoplay: career level " + std::to_string(last) + " completed"));
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Info,
                                "Autoplay: the run ended during highschool level 1"));
    EXPECT_FALSE(log.HasFragment(engine::LogLevel::Error, "Autoplay"));
    const game::GameData& saved = game::GameDataManager::Instance().gameData;
    // Completing the last level opens every level up to the one after it, although only the
    // first was open when the run began.
    EXPECT_EQ(saved.unlockedCareerModeLevels, last + 1);
    EXPECT_EQ(saved.unlockedHighSchoolLevels, 1);
    EXPECT_EQ(game::GameManager::Instance().currentGameMode, game::GameMode::HIGHSCHOOL);
}

// A fresh data folder for one headless run of five frames; the save record and the data
// folder go back to their defaults afterwards.
struct HeadlessRunInFolder {
    testsupport::TestFolder folder{"boot"};
    app::Options options;
    HeadlessRunInFolder() {
        game::GameDataManager::ResetForTests();
        options.headless = true;
        options.frames = 5;
        options.dataDir = folder.Path().string();
    }
    ~HeadlessRunInFolder() {
        game::GameDataManager::ResetForTests();
        engine::DataFolder::SetOverride({});
    }
};

// A run starts by taking the data folder; what earlier, killed runs left behind there is
// removed, and the earlier runs' logs are kept under numbered names.
TEST(BootTest, ARunClearsStaleTemporariesAndKeepsTheEarlierLogs) {
    const HeadlessRunInFolder run;
    const std::filesystem::path& folder = run.folder.Path();
    for (const char* name : {"GameData.json.tmp-4242-1", "GameData.json.tmp-00ff00ff00ff00ff"})
        std::ofstream(folder / name) << "{\"coins\": 1";
    std::ofstream(folder / "schoolday.log") << "an earlier run\n";

    EXPECT_EQ(app::RunGame(run.options), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "GameData.json.tmp-4242-1"));
    EXPECT_FALSE(std::filesystem::exists(folder / "GameData.json.tmp-00ff00ff00ff00ff"));
    std::ifstream earlier(folder / "schoolday.log.1");
    std::string line;
    std::getline(earlier, line);
    EXPECT_EQ(line, "an earlier run");
}

TEST(BootTest, AFolderHeldByAnotherCopyIsRefusedWithoutTouchingIt) {
    const HeadlessRunInFolder run;
    const std::filesystem::path& folder = run.folder.Path();
    std::ofstream(folder / "schoolday.log") << "the other copy's log\n";
    std::ofstream(folder / "GameData.json.tmp-0123456789abcdef") << "being written";
    engine::LogCapture log;
    {
        const engine::DataFolderLock other(folder);
        ASSERT_EQ(other.GetState(), engine::DataFolderLock::State::Held);
        EXPECT_EQ(app::RunGame(run.options), 3);
    }
    EXPECT_TRUE(
        log.HasFragment(engine::LogLevel::Error,
                        "The game is already running on the data folder " + folder.string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "GameData.json")) << "no save was written";
    EXPECT_FALSE(std::filesystem::exists(folder / "schoolday.log.1")) << "its log stays";
    EXPECT_TRUE(std::filesystem::exists(folder / "GameData.json.tmp-0123456789abcdef"));
}

// --stats: the summary at exit, and the frame in which the level is first drawn as played
// (--mode and --level go straight to it: built at the end of frame 1, started in frame 2).
TEST(BootTest, StatsRunLogsWhenTheLevelIsFirstDrawnAndTheSummaryAtExit) {
    for (const bool stats : {false, true}) {
        SCOPED_TRACE(stats ? "with --stats" : "without");
        HeadlessRunInFolder run;
        run.options.mode = game::GameMode::CAREER;
        run.options.level = 1;
        run.options.stats = stats;
        engine::LogCapture log;
        EXPECT_EQ(app::RunGame(run.options), 0);
        EXPECT_EQ(
            log.HasFragment(
                engine::LogLevel::Info,
                "Frame statistics:\nframes                 5, 1 with a scene load\nwhole frame "),
            stats);
        EXPECT_EQ(log.HasFragment(engine::LogLevel::Info, "peak memory (RSS) "), stats);
        EXPECT_EQ(
            log.HasFragment(engine::LogLevel::Info, "Scene 'Gameplay' first drawn in frame 2, "),
            stats);
        game::GameManager::ResetForNewSession();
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

// The game drawing offscreen, as a whole process: it ends with status 0, which in the sanitizer
// build also means the leak checker found nothing at its exit (the OpenGL driver's blocks are
// the driver's own, kept for the process's life; tests/lsan.supp names its libraries).
TEST(BootTest, AnOffscreenRunEndsCleanly) {
    const testsupport::TestFolder folder("offscreen");
    const std::filesystem::path data = folder / "data";
    testsupport::GameProcess game({"--offscreen", "--frames", "30", "--data-dir", data.string()},
                                  folder.Path());
    ASSERT_TRUE(game.Started());
    const std::optional<int> status = game.WaitFor(std::chrono::seconds(60));
    ASSERT_TRUE(status) << "the run did not end";
    const std::string errors = game.Stderr();
    const int exitStatus = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    if (exitStatus == 1 &&
        (errors.find("Could not open an offscreen window") != std::string::npos ||
         errors.find("Could not create an OpenGL") != std::string::npos))
        SKIP_OR_FAIL_WITHOUT_GL();
    EXPECT_EQ(exitStatus, 0) << errors;
    EXPECT_NE(
        testsupport::GameProcess::ReadAll(data / "schoolday.log").find("Stopped after 30 frames"),
        std::string::npos);
}

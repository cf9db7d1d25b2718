// Running the game headless, end to end: the first run of a fresh data folder opens on the
// consent, creates the save and the log; a tap on the consent's accept button leads through the
// splash, which starts the ad-mediation controller without an error; --autoplay walks a fresh
// player through the front end (buying in the wardrobe) into the first level and back through
// the main menu into the next, and from --mode and --level plays on; a run clears what killed
// runs left and refuses a folder another copy holds; and the built game run offscreen as a
// whole process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/Boot.h"
#include "app/PlayBot.h"
#include "content/levels/LevelTable.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/OffscreenSupport.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/MaxMediationManager.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/common/TestAdScreens.h"
#include "support/GameProcess.h"
#include "support/StandInAds.h"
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

TEST(BootTest, AutoplayShopsInTheWardrobePlaysTheFirstLevelAndComesBackThroughTheMainMenu) {
    FreshFolder folder("boot-front-end");
    engine::LogCapture log;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    // The first level is completed at about frame 1800 (the wardrobe's purchases, its video
    // and the loading screens come before it), the main menu is back about 200 frames later,
    // the second level is in play at about 2900 and completed at about 4100.
    options.frames = 3500;
    options.dataDir = folder.Path().string();
    EXPECT_EQ(app::RunGame(options), 0);
    // High School waits for two Career levels, so a fresh player's first level is Career's.
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Info, "Autoplay: career level 1 completed"))
        << "consent, splash, main menu and the screens after it were not walked";
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Info, "Autoplay: back on the main menu"));
    // From the main menu on into the next level, as the bot plays on.
    EXPECT_TRUE(
        log.HasFragment(engine::LogLevel::Info, "Autoplay: the run ended during career level 2"));
    EXPECT_FALSE(log.HasFragment(engine::LogLevel::Error, "Autoplay"));

    // The save as the next launch reads it.
    FreshFolder::Reset();
    const game::GameData& saved = game::GameDataManager::Instance().gameData;
    const content::LevelDefinition first = content::LevelTable::Defaults().career.at(0);
    EXPECT_TRUE(saved.unlockedHairs.at(1)) << "bought with the fresh save's 100 coins";
    EXPECT_TRUE(saved.unlockedGlasses.at(3)) << "unlocked by a video";
    EXPECT_EQ(saved.coins, 100 - 100 + first.coinsReward);
    EXPECT_EQ(saved.gems, first.gemsReward);
    EXPECT_EQ(saved.unlockedCareerModeLevels, 2);
}

// The bot plays on from the last career level through the next-mode button into high school,
// and the run's frame limit ends it in the middle of a level without an error.
TEST(BootTest, AutoplayPlaysOnFromTheChosenLevelUntilTheRunEnds) {
    FreshFolder folder("boot-autoplay");
    engine::LogCapture log;
    const int last = static_cast<int>(content::LevelTable::Defaults().career.size());

    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mode = game::GameMode::CAREER;
    options.level = last;
    options.frames = 1400;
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

namespace {

using engine::GameObject;

// A finger down and up on the named slider at `fraction` of its width, as a player sets it.
void SetSlider(engine::Engine& engine, const char* name, float fraction) {
    GameObject* slider = GameObject::Find(name);
    ASSERT_NE(slider, nullptr) << name;
    const engine::Rect r = slider->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vector2 at{r.x + r.width * fraction, r.y + r.height / 2};
    engine::Input::FeedPointer(at, true);
    engine.RunFrame();
    engine::Input::FeedPointer(at, false);
    engine.RunFrame();
}

// The back key pressed and released.
void PressBack(engine::Engine& engine) {
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    engine.RunFrame();
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    engine.RunFrame();
}

// The volume the sound device plays the first voice of `source` at (-1 when none plays).
float DeviceVolume(const std::string& source) {
    for (const engine::AudioVoiceInfo& voice : engine::AudioDevice::Current().Voices())
        if (voice.source == source) return voice.volume;
    return -1;
}

// The item's lock shows on its button in the wardrobe.
bool Locked(const char* item) {
    GameObject* button = GameObject::Find(item);
    if (button == nullptr) return false;
    for (engine::Transform* t : button->GetComponentsInChildren<engine::Transform>(true))
        if (t->GetGameObject().name == "LockBadge") return t->GetGameObject().ActiveSelf();
    return false;
}

}  // namespace

// Two runs on one data folder, as a player launches the game twice: in the first she sets the
// volumes and the graphics in the main menu's settings, earns coins in its store and buys
// glasses in the wardrobe; the second opens with the sound device playing at her volumes, the
// renderer at her quality level, her coins on the counters and her glasses owned.
TEST(BootTest, APlayersChoicesSurviveARestart) {
    FreshFolder folder("boot-restart");
    // The ad stand-ins as a new process has them, whatever tests ran before.
    testsupport::standinads::ResetSdks();
    engine::Application::SetReachabilityOverride(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::LogCapture log;
    app::Options options;
    options.headless = true;
    options.frames = 60 * 120;
    options.dataDir = folder.Path().string();

    float soundVolume = -1, musicVolume = -1;
    int coins = -1;
    EXPECT_EQ(
        app::RunGame(
            options,
            [&](engine::Engine& engine) {
                app::PlayBot bot(engine);
                ASSERT_TRUE(bot.Tap("AcceptButton")) << bot.Failure();
                ASSERT_TRUE(bot.WaitForScene("MainMenu")) << bot.Failure();
                ASSERT_TRUE(bot.Tap("SettingsButton")) << bot.Failure();
                SetSlider(engine, "SoundSlider", 0.4f);
                SetSlider(engine, "MusicSlider", 0.2f);
                ASSERT_TRUE(bot.Tap("QualityLow")) << bot.Failure();
                ASSERT_TRUE(bot.Tap("SaveButton")) << bot.Failure();
                // The store's video, once MAX has one.
                for (int i = 0;
                     i < 600 && !game::MaxMediationManager::Instance().IsRewardedVideoLoaded(); ++i)
                    engine.RunFrame();
                ASSERT_TRUE(bot.Tap("StoreButton")) << bot.Failure();
                ASSERT_TRUE(bot.Tap("WatchVideoCoins")) << bot.Failure();
                for (int i = 0; i < 60 && sdk::common::TestAdScreen::Showing() == nullptr; ++i)
                    engine.RunFrame();
                testsupport::standinads::WatchShowingVideo(engine);
                PressBack(engine);  // the store closes
                ASSERT_TRUE(bot.Tap("PlayButton")) << bot.Failure();
                ASSERT_TRUE(bot.Tap("NextButton")) << bot.Failure();
                ASSERT_TRUE(bot.WaitForScene("PlayerSelection")) << bot.Failure();
                ASSERT_TRUE(bot.Tap("GlassesTab")) << bot.Failure();
                ASSERT_TRUE(bot.Tap("GlassesItem1")) << bot.Failure();
                ASSERT_TRUE(bot.Tap("BuyWithCoinsButton")) << bot.Failure();
                engine.RunFrame();
                const game::GameData& d = game::GameDataManager::Instance().gameData;
                soundVolume = d.soundVolume;
                musicVolume = d.musicVolume;
                coins = d.coins;
                engine::Application::Quit();
            }),
        0);
    // What she chose: no longer the fresh save's.
    EXPECT_NEAR(soundVolume, 0.4f, 0.05f);
    EXPECT_NEAR(musicVolume, 0.2f, 0.05f);
    EXPECT_EQ(coins, 100 + 100 - 60);

    // A new launch: nothing of the first run is left in memory.
    engine::Application::CancelQuit();
    FreshFolder::Reset();
    engine::PlayerPrefs::SetPath({});
    engine::QualitySettings::SetQualityLevel(2);
    testsupport::standinads::ResetSdks();
    EXPECT_EQ(app::RunGame(
                  options,
                  [&](engine::Engine& engine) {
                      app::PlayBot bot(engine);
                      // The consent is remembered: the splash comes by itself.
                      ASSERT_TRUE(bot.WaitForScene("MainMenu")) << bot.Failure();
                      EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
                      EXPECT_FLOAT_EQ(DeviceVolume("MusicAudioSource"), musicVolume);
                      EXPECT_EQ(GameObject::Find("CoinsText")->GetComponent<engine::Text>()->text,
                                std::to_string(coins));
                      // A click of the store's button is heard at her sound volume.
                      ASSERT_TRUE(bot.Tap("StoreButton")) << bot.Failure();
                      EXPECT_FLOAT_EQ(DeviceVolume("ShortAudioSource"), soundVolume);
                      PressBack(engine);
                      ASSERT_TRUE(bot.Tap("PlayButton")) << bot.Failure();
                      ASSERT_TRUE(bot.Tap("NextButton")) << bot.Failure();
                      ASSERT_TRUE(bot.WaitForScene("PlayerSelection")) << bot.Failure();
                      ASSERT_TRUE(bot.Tap("GlassesTab")) << bot.Failure();
                      EXPECT_FALSE(Locked("GlassesItem1"));
                      EXPECT_TRUE(Locked("GlassesItem2"));
                      engine::Application::Quit();
                  }),
              0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    engine::Application::CancelQuit();
    engine::QualitySettings::SetQualityLevel(2);
    testsupport::standinads::Restore();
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

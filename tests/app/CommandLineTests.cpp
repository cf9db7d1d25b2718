// The schoolday command line: accepted flags and the errors for wrong ones, the content folder
// flag tried on the built game itself, and the ad flags reaching the ad SDK stand-ins when the
// game boots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Boot.h"
#include "app/CommandLine.h"
#include "content/levels/LevelTable.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/ads/AdSettings.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/common/AdSimulator.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"

using app::ParseCommandLine;

// Feeds argument lists to ParseCommandLine, whose result holds either filled options or the text
// of an error. The tests before the process runs look mainly at that result. Others carry parsed
// options further: into the session with ApplySessionChoice, into an ad simulation with ApplyTo,
// or through a short headless run, in this process with RunGame or in a separate one with
// GameProcess. The session, the ad simulation and the ad settings are shared by the whole test
// process, so tests that change them reset or restore them around their checks.
TEST(CommandLineTest, TapsAreKeptInTheOrderGiven) {
    auto r = ParseCommandLine({"--tap", "360,640@30", "--tap", "10.5,20@0"});
    ASSERT_TRUE(r.options) << r.error;
    // The second tap has the earlier frame, 0 after 30, so a list sorted by frame would fail here.
    // Exact comparison is fine for 10.5 because a float holds it without rounding.
    EXPECT_EQ(r.options->taps, (std::vector<app::Tap>{{360, 640, 30}, {10.5f, 20, 0}}));
}

TEST(CommandLineTest, AcceptsEveryFlag) {
    auto r =
        ParseCommandLine({"--headless", "--frames", "120", "--seconds", "2.5", "--data-dir",
                          "/tmp/x", "--scene", "Boot", "--seed", "42", "--autoplay", "--stats"});
    // ASSERT ends the test when there are no options, so the lines below never dereference an
    // empty result, and the parser's own message is printed.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_TRUE(r.options->stats);
    EXPECT_EQ(*r.options->frames, 120);
    EXPECT_DOUBLE_EQ(*r.options->seconds, 2.5);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(r.options->scene, "Boot");
    EXPECT_EQ(r.options->seed, 42u);
}

TEST(CommandLineTest, DefaultsWithoutFlags) {
    auto r = ParseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_FALSE(r.options->autoplay);
    EXPECT_FALSE(r.options->stats);
    // Frames and seconds stay empty when their flags are absent. That is different from an
    // explicit 0, which --frames accepts as a value.
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->seconds);
    EXPECT_TRUE(r.options->scene.empty());
    EXPECT_FALSE(r.options->offscreen);
    // The default picture is upright, 720 wide and 1280 high; --landscape alone turns exactly this
    // size into 1280x720.
    EXPECT_EQ(r.options->width, 720);
    EXPECT_EQ(r.options->height, 1280);
    EXPECT_TRUE(r.options->screenshot.empty());
}

// The size and the orientation are settled from the whole line, not flag by flag. In the third
// case 480x800 is taller than wide, so --landscape swaps it to 800x480; in the fourth 1024x600 is
// already wide and stays, even though --landscape came first.
TEST(CommandLineTest, DisplayFlagsSetSizeOrientationAndPicture) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    const Case cases[] = {
        {{"--size", "480x800"}, 480, 800},
        {{"--landscape"}, 1280, 720},
        {{"--size", "480x800", "--landscape"}, 800, 480},
        {{"--landscape", "--size", "1024x600"}, 1024, 600},  // already landscape: kept
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->width, c.width) << c.args[0];
        EXPECT_EQ(r.options->height, c.height) << c.args[0];
    }
    // The frame count is part of a valid screenshot request, since the picture is of the last
    // frame counted: 3 here. Without it the parser refuses the line.
    auto r = ParseCommandLine({"--offscreen", "--screenshot", "/tmp/a.png", "--frames", "3"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->offscreen);
    EXPECT_EQ(r.options->screenshot, "/tmp/a.png");
    EXPECT_EQ(*r.options->frames, 3);
    // A visible window can take the picture too.
    EXPECT_TRUE(ParseCommandLine({"--screenshot", "a.png", "--frames", "1"}).options);
}

// Each case must give no options and exactly the expected text, so rewording a message in the
// parser means changing it here too.
TEST(CommandLineTest, WrongFlagsAreRefusedWithAReason) {
    // Shared by the --size cases, which try a missing half, a third number, a minus sign and a
    // capital X as the separator. 15 and 8193 each lie one step outside the range from 16 to 8192.
    const std::string SizeError =
        "--size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, such as 720x1280";
    // Expected when --frames is absent, when it is 0, and when only --seconds is given: a length
    // in seconds does not say which frame to picture.
    const std::string FramesError =
        "--screenshot needs --frames N (N from 1): the picture is of frame N";
    // Covers both sides of the range (1.01 and -0.5), a word, and nan, which a check for "below 0
    // or above 1" alone would let through, as every ordered comparison with nan is false.
    const std::string FillError = "--ad-fill needs a fill rate from 0 to 1, such as 0.5";
    // Infinity is refused as well as negatives. So is 1e300: it is a finite double but far beyond
    // the largest float, about 3.4e38, and the simulation keeps its latency as a float.
    const std::string LatencyError = "--ad-latency needs a number of seconds, 0 or more";
    // The end of the message only; the cases put the flag, the folder as it was typed and a space
    // in front of it.
    const std::string NotAFolder =
        "is not a folder: it should hold the game's levels/, ads/ and sounds/";
    // The shipped levels, and the first number past each mode's last.
    const content::LevelTable shipped = content::LevelTable::Defaults();
    // Taken from the table so that adding levels does not break the test. With 12 career levels,
    // for example, the case would pass 13 and expect "--level 13 is past the last level: career
    // has 12 levels". The expected text is always plural, so it fits as long as the mode does not
    // have exactly one level.
    const std::string careerLevels = std::to_string(shipped.career.size());
    const std::string pastCareer = std::to_string(shipped.career.size() + 1);
    // Used in a case without --mode, where the number is checked against highschool, the mode a
    // session starts with.
    const std::string highSchoolLevels = std::to_string(shipped.highSchool.size());
    const std::string pastHighSchool = std::to_string(shipped.highSchool.size() + 1);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Many cases sit just past an edge: 4294967296 is one more than an unsigned 32-bit seed can
    // hold, and level 0 is one below the first. Others give a path that exists but is of the wrong
    // kind: /dev/null is not a folder and /tmp is not a file. --ad-fail and --ad-fill clash in
    // either order, even when the rate is 0 and both would ask for the same thing.
    const Case cases[] = {
        {{"--fly"}, "Unknown option: --fly"},
        {{"--tap"}, "--tap needs a pixel and a frame as X,Y@N, such as 360,640@30"},
        {{"--tap", "360,640"}, "--tap needs a pixel and a frame as X,Y@N, such as 360,640@30"},
        {{"--tap", "360@640,30"}, "--tap needs a pixel and a frame as X,Y@N, such as 360,640@30"},
        {{"--tap", "-1,5@3"}, "--tap needs a pixel and a frame as X,Y@N, such as 360,640@30"},
        {{"--frames"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--frames", "-3"}, "--frames needs a whole number of frames, 0 or more"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds, 0 or more"},
        {{"--seconds", "1s"}, "--seconds needs a number of seconds, 0 or more"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--size"}, SizeError},
        {{"--size", "720"}, SizeError},
        {{"--size", "720x"}, SizeError},
        {{"--size", "x1280"}, SizeError},
        {{"--size", "720x1280x2"}, SizeError},
        {{"--size", "-720x1280"}, SizeError},
        {{"--size", "15x1280"}, SizeError},
        {{"--size", "720x8193"}, SizeError},
        {{"--size", "720X1280"}, SizeError},
        {{"--headless", "--offscreen"}, "--headless and --offscreen cannot be used together"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--offscreen", "--screenshot", "a.png"}, FramesError},
        {{"--offscreen", "--screenshot", "a.png", "--frames", "0"}, FramesError},
        {{"--offscreen", "--screenshot", "a.png", "--seconds", "1"}, FramesError},
        {{"--headless", "--screenshot", "a.png", "--frames", "2"},
         "--screenshot needs pictures: it cannot be used with --headless"},
        {{"--ad-fill"}, FillError},
        {{"--ad-fill", "1.01"}, FillError},
        {{"--ad-fill", "-0.5"}, FillError},
        {{"--ad-fill", "half"}, FillError},
        {{"--ad-fill", "nan"}, FillError},
        {{"--ad-fill", "0.5", "--ad-fail"}, "--ad-fail and --ad-fill cannot be used together"},
        {{"--ad-fail", "--ad-fill", "0"}, "--ad-fail and --ad-fill cannot be used together"},
        {{"--ad-latency"}, LatencyError},
        {{"--ad-latency", "-1"}, LatencyError},
        {{"--ad-latency", "inf"}, LatencyError},
        {{"--ad-latency", "1e300"}, LatencyError},
        {{"--ad-latency", "2s"}, LatencyError},
        {{"--ad-seed"}, "--ad-seed needs a whole number from 0 to 4294967295"},
        {{"--ad-seed", "-1"}, "--ad-seed needs a whole number from 0 to 4294967295"},
        {{"--ad-seed", "4294967296"}, "--ad-seed needs a whole number from 0 to 4294967295"},
        {{"--mode"}, "--mode needs career or highschool"},
        {{"--mode", "CAREER"}, "--mode needs career or highschool"},
        {{"--mode", "enemy"}, "--mode needs career or highschool"},
        {{"--level"}, "--level needs a level number, 1 or more"},
        {{"--level", "0"}, "--level needs a level number, 1 or more"},
        {{"--level", "-2"}, "--level needs a level number, 1 or more"},
        {{"--level", "two"}, "--level needs a level number, 1 or more"},
        {{"--level", "1.5"}, "--level needs a level number, 1 or more"},
        {{"--mode", "career", "--level", pastCareer},
         "--level " + pastCareer + " is past the last level: career has " + careerLevels +
             " levels"},
        {{"--level", pastHighSchool},
         "--level " + pastHighSchool + " is past the last level: highschool has " +
             highSchoolLevels + " levels"},
        {{"--content-dir"}, "--content-dir needs a folder"},
        {{"--content-dir", ""}, "--content-dir needs a folder"},
        {{"--content-dir", "/no/such/folder"}, "--content-dir /no/such/folder " + NotAFolder},
        {{"--content-dir", "/dev/null"}, "--content-dir /dev/null " + NotAFolder},
        {{"--ad-settings"}, "--ad-settings needs a settings file"},
        {{"--ad-settings", ""}, "--ad-settings needs a settings file"},
        {{"--ad-settings", "/no/such/settings.json"},
         "--ad-settings: there is no file /no/such/settings.json"},
        {{"--ad-settings", "/tmp"}, "--ad-settings: there is no file /tmp"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        // EXPECT rather than ASSERT, so one wrong case does not hide the results of those after
        // it. The error can be read whether or not there are options.
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
}

namespace {

// The built game run to its end with `args`: its exit status (-1 when a signal ended it) and
// what it wrote to standard error. Its output files go into `folder`.
std::pair<int, std::string> RunToTheEnd(const std::vector<std::string>& args,
                                        const std::filesystem::path& folder,
                                        const std::string& name) {
    // The name tells apart the output of runs that share a folder, as "played" and "refused" do
    // below.
    testsupport::GameProcess game(args, folder, name);
    if (!game.Started()) return {-1, "the game did not start"};
    // The wait is limited to a minute so that a game that hangs fails the test instead of stopping
    // the whole suite.
    const std::optional<int> status = game.WaitFor(std::chrono::seconds(60));
    // The value is a raw wait status, so WIFEXITED has to be asked before WEXITSTATUS, which means
    // something only after a normal exit. A run with no status in time also gives -1, a value no
    // real exit status can take.
    if (!status || !WIFEXITED(*status)) return {-1, game.Stderr()};
    return {WEXITSTATUS(*status), game.Stderr()};
}

}  // namespace

// --level is checked against the levels of the content folder the game will read: the one
// --content-dir gives, wherever it comes on the command line.
TEST(CommandLineTest, TheLevelNumberIsCheckedAgainstTheLevelsOfTheContentFolderGiven) {
    const testsupport::TestFolder content("content");
    // Neither copy_file nor ofstream creates parent folders, so this has to come first.
    std::filesystem::create_directories(content / "levels");
    // A shipped level is copied so that the single entry in the list below is a real level file.
    std::filesystem::copy_file(
        content::LevelTable::DefaultPath().parent_path() / "career" / "library-helper.json",
        content / "levels" / "one.json");
    // The unnamed stream is closed at the end of the statement, so the list is completely written
    // before the parser reads the folder. It gives career one level and highschool none.
    std::ofstream(content / "levels" / "levels.json") << R"({"levelFailReasons": ["a", "b", "c"],
              "levels": {"CAREER": ["one.json"], "HIGHSCHOOL": []}})";
    const std::string folder = content.Path().string();
    // The folder comes last, after the level it decides about. Level 2 exceeds the one career
    // level, and the message uses the singular "1 level".
    auto past = ParseCommandLine({"--mode", "career", "--level", "2", "--content-dir", folder});
    EXPECT_FALSE(past.options);
    EXPECT_EQ(past.error, "--level 2 is past the last level: career has 1 level");
    // Here the folder comes first, and 1 is the highest number allowed.
    auto first = ParseCommandLine({"--content-dir", folder, "--mode", "career", "--level", "1"});
    EXPECT_TRUE(first.options) << first.error;
    // The shipped levels count without the flag.
    EXPECT_TRUE(ParseCommandLine({"--mode", "career", "--level", "3"}).options);
}

// --content-dir: the game reads its levels and settings from the folder given (here an empty
// one, so both readers name their missing file in it), and a folder that does not exist ends
// the run at once with the reason and the usage, and a non-zero status.
TEST(CommandLineTest, ContentDirIsTheFolderTheGameReadsOrAClearError) {
    // Two folders are needed: the game writes its log into the data folder, while the content
    // folder must stay empty for the missing-file messages to appear.
    const testsupport::TestFolder content("content");
    const testsupport::TestFolder data("data");
    auto parsed = ParseCommandLine({"--content-dir", content.Path().string()});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->contentDir, content.Path().string());

    const auto [played, playErrors] =
        RunToTheEnd({"--headless", "--scene", "Gameplay", "--frames", "5", "--content-dir",
                     content.Path().string(), "--data-dir", data.Path().string()},
                    data.Path(), "played");
    // Missing levels and settings are logged but do not end the run: it still plays its five
    // frames and exits with 0.
    EXPECT_EQ(played, 0) << playErrors;
    const std::string log = testsupport::GameProcess::ReadAll(data / "schoolday.log");
    // The line break in the searched text makes the path match to its end, so a longer path that
    // merely starts the same would not pass.
    EXPECT_NE(log.find("Content folder: " + content.Path().string() + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Level file " + (content / "levels" / "levels.json").string() +
                       ": the file is missing"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Ad settings file " + (content / "ads" / "settings.json").string() +
                       " is missing"),
              std::string::npos)
        << log;

    // Only the path is made, never the folder, so the parser has to refuse it.
    const std::filesystem::path missing = content / "not-here";
    const auto [refused, refusal] =
        RunToTheEnd({"--headless", "--frames", "5", "--content-dir", missing.string(), "--data-dir",
                     data.Path().string()},
                    data.Path(), "refused");
    EXPECT_EQ(refused, 2);
    EXPECT_NE(refusal.find("schoolday: --content-dir " + missing.string() + " is not a folder"),
              std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find("Usage: schoolday"), std::string::npos) << refusal;
    EXPECT_NE(app::UsageText().find("--content-dir DIR"), std::string::npos);
}

// Players count levels from 1 and the session from 0, so --level 3 becomes index 2. Without
// --level the index stays 0, and the two flags work in either order.
TEST(CommandLineTest, ModeAndLevelSetTheSessionBeforeTheFirstScene) {
    struct Case {
        std::vector<std::string> args;
        game::GameMode mode;
        int levelIndex;
    };
    const Case cases[] = {
        {{"--mode", "career", "--level", "3"}, game::GameMode::CAREER, 2},
        {{"--level", "2", "--mode", "career"}, game::GameMode::CAREER, 1},
        {{"--mode", "highschool"}, game::GameMode::HIGHSCHOOL, 0},
        // Without --mode the session's default mode is kept.
        {{"--level", "3"}, game::GameMode::HIGHSCHOOL, 2},
        {{"--mode", "career"}, game::GameMode::CAREER, 0},
    };
    for (const Case& c : cases) {
        // The session is shared, so each case starts from a fresh one. Otherwise index 1 left by
        // the second case could still be there when the third expects 0.
        game::GameManager::ResetForNewSession();
        auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.options) << r.error;
        app::ApplySessionChoice(*r.options);
        EXPECT_EQ(game::GameManager::Instance().currentGameMode, c.mode) << c.args[0];
        // The label is the second argument, which exists because every case here has at least two.
        EXPECT_EQ(game::GameManager::Instance().selectedLevelIndex, c.levelIndex) << c.args[1];
    }
    // Also leaves a fresh session behind for the tests that follow.
    game::GameManager::ResetForNewSession();
    auto none = ParseCommandLine({"--scene", "Gameplay"});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->mode);
    EXPECT_FALSE(none.options->level);
    EXPECT_EQ(none.options->scene, "Gameplay");
}

// A flag set to zero counts as given, not as absent: fill 0, latency 0 and seed 0 each replace the
// file's value. --ad-fail acts as a fill rate of 0.
TEST(CommandLineTest, AdFlagsOverrideOnlyWhatTheyName) {
    struct Case {
        std::vector<std::string> args;
        float fillRate, latencySeconds;
        uint32_t seed;
    };
    // The file's values in these cases: fill 0.5, latency 2 s, seed 77.
    const Case cases[] = {
        {{}, 0.5f, 2.0f, 77u},
        {{"--ad-fill", "0"}, 0.0f, 2.0f, 77u},
        {{"--ad-fill", "1"}, 1.0f, 2.0f, 77u},
        {{"--ad-fill", "0.3"}, 0.3f, 2.0f, 77u},
        {{"--ad-fail"}, 0.0f, 2.0f, 77u},
        {{"--ad-latency", "0"}, 0.5f, 0.0f, 77u},
        {{"--ad-latency", "1.25", "--ad-seed", "4294967295"}, 0.5f, 1.25f, 4294967295u},
        {{"--ad-seed", "0", "--ad-fill", "0.75"}, 0.75f, 2.0f, 0u},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.options) << r.error;
        // A new local simulation for each case keeps the overrides of one case out of the next and
        // leaves the shared one alone.
        sdk::common::AdSimulation simulation;
        simulation.fillRate = 0.5f;
        simulation.latencySeconds = 2.0f;
        simulation.seed = 77u;
        // No ad flag names the failure code, so 8 must come through every case unchanged.
        simulation.failureCode = 8;
        r.options->ads.ApplyTo(simulation);
        // The first case has no arguments at all, so args[0] cannot be read without this check.
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        // Compared with a small tolerance, since a rate such as 0.3 has no exact binary form.
        EXPECT_FLOAT_EQ(simulation.fillRate, c.fillRate) << label;
        EXPECT_FLOAT_EQ(simulation.latencySeconds, c.latencySeconds) << label;
        EXPECT_EQ(simulation.seed, c.seed) << label;
        EXPECT_EQ(simulation.failureCode, 8) << label;
    }
    EXPECT_NE(app::UsageText().find("--ad-fill RATE"), std::string::npos);
}

// Runs the game headless for two frames with the given ad settings and flags, then restores the
// stand-ins' settings and the kept ad settings for the tests that follow.
class BootAdSimulationTest : public ::testing::Test {
protected:
    // Saves copies of the shared settings before a test changes them. The process id in the folder
    // name keeps test programs running side by side apart, and removing the folder first clears
    // what an earlier run with the same id may have left.
    void SetUp() override {
        saved_ = sdk::common::AdSimulation::Global();
        savedSettings_ = game::ZentariStudio::AdSettings::Current();
        folder_ =
            std::filesystem::temp_directory_path() / ("boot-ads-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        game::GameDataManager::ResetForTests();
    }
    // Puts back both saved copies, then drops the data folder override before deleting the folder,
    // so the override does not go on naming a folder that is gone.
    void TearDown() override {
        sdk::common::AdSimulation::Configure(saved_);
        game::ZentariStudio::AdSettings::SetCurrent(savedSettings_);
        game::GameDataManager::ResetForTests();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // The game runs inside this process, unlike in RunToTheEnd, so the caller can read the shared
    // settings afterwards. The arguments are taken by value, so the common flags are added to a
    // private copy. A failed ASSERT here leaves only this method; the calling test carries on with
    // its own checks.
    void Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--frames", "2", "--data-dir", folder_.string()});
        auto r = ParseCommandLine(args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(app::RunGame(*r.options), 0);
    }

    // Held by value: a reference to the shared object would change along with it and leave nothing
    // to restore.
    sdk::common::AdSimulation saved_;
    game::ZentariStudio::AdSettings savedSettings_;
    std::filesystem::path folder_;
};

TEST_F(BootAdSimulationTest, FileSettingsReachTheStandIns) {
    // Starts from the current settings, so whatever is not set below keeps its usual value.
    game::ZentariStudio::AdSettings settings = savedSettings_;
    settings.simulation.fillRate = 0.4f;
    settings.simulation.latencySeconds = 1.5f;
    settings.simulation.failureCode = 2;
    settings.simulation.seed = 99u;
    settings.simulation.rewardedSeconds = 8.0f;
    settings.simulation.rewardedCanBeSkipped = false;
    game::ZentariStudio::AdSettings::SetCurrent(settings);
    Run({});
    const sdk::common::AdSimulation& applied = sdk::common::AdSimulation::Global();
    EXPECT_FLOAT_EQ(applied.fillRate, 0.4f);
    EXPECT_FLOAT_EQ(applied.latencySeconds, 1.5f);
    EXPECT_EQ(applied.failureCode, 2);
    EXPECT_EQ(applied.seed, 99u);
    EXPECT_FLOAT_EQ(applied.rewardedSeconds, 8.0f);
    EXPECT_FALSE(applied.rewardedCanBeSkipped);
}

TEST_F(BootAdSimulationTest, AdSettingsFlagReplacesTheShippedFile) {
    // SetUp removed this folder and the stream below would not create it.
    std::filesystem::create_directories(folder_);
    const std::filesystem::path file = folder_ / "ads.json";
    std::ofstream(file) << R"({"linkBase": "http://127.0.0.1:8080/",
                               "bundleIdentifier": "com.example.trial",
                               "simulation": {"fillRate": 0.25, "seed": 12}})";
    // The file is found in the same folder that Run passes as the data folder. Its seed of 12
    // gives way to the 3 on the command line, while its fill rate of 0.25 has no rival flag and
    // stays.
    Run({"--ad-settings", file.string(), "--ad-seed", "3"});
    // The link base and bundle identifier show that the whole settings object was replaced, not
    // just its simulation part.
    EXPECT_EQ(game::ZentariStudio::AdSettings::Current().linkBase, "http://127.0.0.1:8080/");
    EXPECT_EQ(game::ZentariStudio::AdSettings::Current().bundleIdentifier, "com.example.trial");
    const sdk::common::AdSimulation& applied = sdk::common::AdSimulation::Global();
    EXPECT_FLOAT_EQ(applied.fillRate, 0.25f);
    EXPECT_EQ(applied.seed, 3u);  // the flags still win over the file
}

TEST_F(BootAdSimulationTest, FlagsWinOverTheFile) {
    game::ZentariStudio::AdSettings settings = savedSettings_;
    // Each value differs from the flag that competes with it, so a pass shows which side won: 1.0
    // against 0, 1.5 against 0.25 and 99 against 5.
    settings.simulation.fillRate = 1.0f;
    settings.simulation.latencySeconds = 1.5f;
    settings.simulation.seed = 99u;
    settings.simulation.failureCode = 2;
    game::ZentariStudio::AdSettings::SetCurrent(settings);
    Run({"--ad-fill", "0", "--ad-latency", "0.25", "--ad-seed", "5"});
    const sdk::common::AdSimulation& applied = sdk::common::AdSimulation::Global();
    EXPECT_FLOAT_EQ(applied.fillRate, 0.0f);
    EXPECT_FLOAT_EQ(applied.latencySeconds, 0.25f);
    EXPECT_EQ(applied.seed, 5u);
    // What no flag names still comes from the file.
    EXPECT_EQ(applied.failureCode, 2);
}

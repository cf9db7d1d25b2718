// The game as a process: a stop signal ends it within a second with its save whole, even when
// its save file is a pipe that would hang a plain read; a second copy on the same data folder
// is refused with a clear message and a non-zero status and leaves the first one's files alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "game/state/GameDataFileHandler.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::GameProcess;

class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("schoolday-process-" + std::to_string(std::random_device{}()));
        data_ = folder_ / "data";
        fs::create_directories(data_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path Save() const { return data_ / "GameData.json"; }
    // The save file is a regular file holding a record.
    bool SaveIsWhole() const {
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(Save(), ec))) return false;
        return game::GameDataFileHandler::Parse(GameProcess::ReadAll(Save()), "save").status ==
               game::GameDataFileHandler::ReadStatus::Loaded;
    }
    // A run with no limit of its own: it plays until it is stopped.
    std::vector<std::string> Endless() const {
        return {"--headless", "--data-dir", data_.string()};
    }

    // The run ended on its own after the signal, or (a frame that took too long, a slow
    // machine) the watchdog ended it by that signal.
    static bool StoppedBy(int status, int signal) {
        return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
               (WIFSIGNALED(status) && WTERMSIG(status) == signal);
    }

    fs::path folder_;
    fs::path data_;
};

TEST_F(GameProcessTest, AStopSignalEndsTheGameWithinASecondEvenWithAPipeForItsSave) {
    ASSERT_EQ(::mkfifo(Save().c_str(), 0644), 0);
    GameProcess game(Endless(), folder_);
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(GameProcess::Eventually([&] { return SaveIsWhole(); }, 10s))
        << "the game never got past reading its save file";
    game.Signal(SIGTERM);
    const std::optional<int> status = game.WaitFor(1000ms);
    ASSERT_TRUE(status) << "still running a second after the signal";
    EXPECT_TRUE(StoppedBy(*status, SIGTERM)) << *status;
    EXPECT_TRUE(SaveIsWhole());
}

TEST_F(GameProcessTest, AnInterruptEndsAGameStillStarting) {
    GameProcess game(Endless(), folder_);
    ASSERT_TRUE(game.Started());
    // Soon after the start, before the first save or in the middle of it.
    std::this_thread::sleep_for(30ms);
    game.Signal(SIGINT);
    const std::optional<int> status = game.WaitFor(1000ms);
    ASSERT_TRUE(status) << "still running a second after the signal";
    EXPECT_TRUE(StoppedBy(*status, SIGINT)) << *status;
    std::error_code ec;
    if (fs::exists(Save(), ec)) EXPECT_TRUE(SaveIsWhole());
}

TEST_F(GameProcessTest, ASecondCopyOnTheSameFolderIsRefusedAndLeavesTheFirstAlone) {
    GameProcess first(Endless(), folder_, "first");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(GameProcess::Eventually([&] { return SaveIsWhole(); }, 10s));

    GameProcess second({"--headless", "--frames", "5", "--data-dir", data_.string()}, folder_,
                       "second");
    const std::optional<int> status = second.WaitFor(10s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << *status;
    EXPECT_NE(
        second.Stderr().find("The game is already running on the data folder " + data_.string() +
                             " (process " + std::to_string(first.Pid()) + ")"),
        std::string::npos)
        << second.Stderr();
    EXPECT_FALSE(fs::exists(data_ / "schoolday.log.1")) << "the first copy's log was not moved";

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitFor(1000ms));
    GameProcess third({"--headless", "--frames", "5", "--data-dir", data_.string()}, folder_,
                      "third");
    const std::optional<int> after = third.WaitFor(10s);
    ASSERT_TRUE(after);
    EXPECT_TRUE(WIFEXITED(*after) && WEXITSTATUS(*after) == 0) << "the folder is free again";
}

}  // namespace

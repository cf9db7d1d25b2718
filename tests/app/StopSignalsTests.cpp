// Stop signals in a run that never returns to its main loop (a start-up step that blocks): the
// watchdog flushes the pending saves and ends the process by the signal within its grace
// period, or at once on a second signal. Each case runs in a child process (a death test).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/StopSignals.h"
#include "engine/platform/FileSyncer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class StopSignalsDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The child runs the test binary afresh, so no thread of earlier tests is missing in
        // it; the marker's name is the same in the child and here.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        marker_ = fs::temp_directory_path() /
                  (std::string("schoolday-stop-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::error_code ignored;
        fs::remove(marker_, ignored);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove(marker_, ignored);
    }

    // In the child: a save waiting for its flush, the signals installed, `signals` sent, then
    // a step that ignores the quit request for `blocked`. Exits 0 when nothing ended it.
    void BlockedRun(int signals, std::chrono::milliseconds blocked,
                    std::chrono::milliseconds grace = app::StopSignals::kDefaultGrace) const {
        engine::FileSyncer::Shared().SetSyncFunction(
            [marker = marker_](const fs::path& path) { std::ofstream(marker) << path.string(); });
        engine::FileSyncer::Shared().RequestSync("/saves/GameData.json");
        app::StopSignals::Install(grace);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < signals; ++i) {
            // Apart, so that the system does not merge them into one.
            if (i > 0) std::this_thread::sleep_for(50ms);
            ::kill(::getpid(), SIGTERM);
        }
        while (std::chrono::steady_clock::now() - start < blocked) std::this_thread::sleep_for(5ms);
        std::_Exit(0);
    }

    std::string Marker() const {
        std::ifstream in(marker_);
        std::string text;
        std::getline(in, text);
        return text;
    }

    fs::path marker_;
};

TEST_F(StopSignalsDeathTest, ABlockedRunEndsByTheSignalWithinASecondWithItsSavesFlushed) {
    static_assert(app::StopSignals::kDefaultGrace < 1s);
    EXPECT_EXIT(BlockedRun(1, 1000ms), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(Marker(), "/saves/GameData.json");
}

TEST_F(StopSignalsDeathTest, ASecondSignalEndsTheRunAtOnce) {
    // Well inside the grace period: only the second signal can end it in time.
    EXPECT_EXIT(BlockedRun(2, 2000ms, 10s), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(Marker(), "/saves/GameData.json");
}

TEST_F(StopSignalsDeathTest, ARunThatEndedIsLeftAlone) {
    EXPECT_EXIT(
        {
            app::StopSignals::Install();
            app::StopSignals::RunEnded();
            std::signal(SIGTERM, SIG_IGN);
            ::kill(::getpid(), SIGTERM);
            std::this_thread::sleep_for(1000ms);
            std::_Exit(7);
        },
        testing::ExitedWithCode(7), "");
}

}  // namespace

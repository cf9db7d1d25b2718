// Tests for the ANRSupervisor watchdog stand-in with a 0.2 s stall threshold: silence while the
// main loop ticks, one report per stall (log line and report file), re-arming when ticks
// resume, start before create refused, stop joining the thread, and the test stall triggering
// a report. Waits for the watchdog are bounded polls, never assertions on how long things take.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "sdk/android/ANRSupervisor.h"

namespace sdk::android {
namespace {

using namespace std::chrono_literals;
using engine::LogLevel;

class ANRSupervisorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("anr-standin-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        engine::DataFolder::SetOverride(folder_);
        ANRSupervisor::ResetForTests();
        ANRSupervisor::SetStallThreshold(200ms);
    }
    void TearDown() override {
        ANRSupervisor::ResetForTests();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // Ticks like a main loop at about 100 frames a second for the given time.
    static void TickFor(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            ANRSupervisor::Tick();
            std::this_thread::sleep_for(10ms);
        }
    }
    // Waits (bounded) until the watchdog has written `count` reports.
    static bool WaitForReports(int count) {
        for (int i = 0; i < 300 && ANRSupervisor::ReportCount() < count; ++i)
            std::this_thread::sleep_for(10ms);
        return ANRSupervisor::ReportCount() >= count;
    }
    int ReportFiles() const {
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with("anr-")) ++files;
        return files;
    }
    std::filesystem::path folder_;
};

TEST_F(ANRSupervisorTest, NoReportWhileTheMainLoopTicks) {
    // A generous threshold: on a shared, loaded machine a 10 ms tick can be late by far more
    // than the 0.2 s the stall tests use, and that must not read as a stall here.
    ANRSupervisor::SetStallThreshold(2s);
    engine::LogCapture log;
    ANRSupervisor::Create();
    ANRSupervisor::Start();
    ASSERT_TRUE(ANRSupervisor::IsRunning());
    TickFor(800ms);
    ANRSupervisor::Stop();

    EXPECT_EQ(ANRSupervisor::ReportCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(ReportFiles(), 0);
}

TEST_F(ANRSupervisorTest, AStallIsReportedOnceWithItsDurationAndReArmsWhenTicksResume) {
    engine::LogCapture log;
    ANRSupervisor::Create();
    ANRSupervisor::Start();
    TickFor(50ms);
    std::this_thread::sleep_for(600ms);  // the stall: no ticks, three thresholds long
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(ANRSupervisor::ReportCount(), 1) << "one stall, one report";

    EXPECT_TRUE(
        log.HasFragment(LogLevel::Error, "ANRSupervisor: the main thread has not responded for "));
    const auto report = ANRSupervisor::LastReportPath();
    EXPECT_EQ(report.parent_path(), folder_);
    const std::string name = report.filename().string();
    EXPECT_TRUE(name.starts_with("anr-") && name.ends_with("Z.txt")) << name;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    EXPECT_TRUE(body.starts_with("time: ")) << body;
    const auto at = body.find("main thread stalled for: ");
    ASSERT_NE(at, std::string::npos) << body;
    EXPECT_GT(std::stod(body.substr(at + 25)), 0.2) << body;

    TickFor(300ms);
    EXPECT_EQ(ANRSupervisor::ReportCount(), 1);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(WaitForReports(2));
    ANRSupervisor::Stop();
    EXPECT_EQ(ReportFiles(), 2);
}

TEST_F(ANRSupervisorTest, StartBeforeCreateIsRefused) {
    engine::LogCapture log;
    ANRSupervisor::Start();
    EXPECT_TRUE(log.Has(LogLevel::Error, "ANRSupervisor: start called before create"));
    EXPECT_FALSE(ANRSupervisor::IsRunning());
    EXPECT_EQ(ANRSupervisor::StartCalls(), 1);
}

TEST_F(ANRSupervisorTest, StopJoinsTheThreadAndNothingIsReportedAfterwards) {
    ANRSupervisor::Create();
    ANRSupervisor::Start();
    ANRSupervisor::Start();  // a second start keeps the one thread
    EXPECT_EQ(ANRSupervisor::StartCalls(), 2);
    ASSERT_TRUE(ANRSupervisor::IsRunning());
    ANRSupervisor::Stop();
    EXPECT_FALSE(ANRSupervisor::IsRunning());
    ANRSupervisor::Stop();  // harmless when stopped
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(ANRSupervisor::ReportCount(), 0);

    ANRSupervisor::Start();  // restartable after a stop
    EXPECT_TRUE(ANRSupervisor::IsRunning());
}

TEST_F(ANRSupervisorTest, TheTestStallTriggersAReport) {
    ANRSupervisor::Create();
    ANRSupervisor::Start();
    ANRSupervisor::Tick();
    ANRSupervisor::GenerateANROnMainThreadTEST();
    ASSERT_TRUE(WaitForReports(1));
    ANRSupervisor::Stop();
    EXPECT_EQ(ReportFiles(), 1);
}

}  // namespace
}  // namespace sdk::android

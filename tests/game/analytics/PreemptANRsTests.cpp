// Tests for PreemptANRs with a 0.2 s watchdog threshold: starting the component starts the
// watchdog and frames keep it quiet across a scene load; every copy that starts calls start
// again; the watchdog stops when the last copy goes, engine teardown included; the test button
// stalls the main thread into a report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "game/analytics/PreemptANRs.h"
#include "sdk/android/ANRSupervisor.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using sdk::android::ANRSupervisor;

class PreemptANRsTest : public testsupport::EngineTest {
protected:
    PreemptANRsTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("preempt-anrs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        ANRSupervisor::ResetForTests();
        ANRSupervisor::SetStallThreshold(200ms);
    }
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        ANRSupervisor::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // Frames paced like a running game, about 100 a second.
    void RunPaced(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            Run(1);
            std::this_thread::sleep_for(10ms);
        }
    }
    static PreemptANRs* Add() { return GameObject::Create("ANR")->AddComponent<PreemptANRs>(); }
    std::filesystem::path folder_;
};

TEST_F(PreemptANRsTest, StartsTheWatchdogAndFramesKeepItQuietAcrossLoads) {
    // Generous, so a late frame on a loaded machine is not taken for a stall.
    ANRSupervisor::SetStallThreshold(2s);
    SceneManager::AddToBuildList("Boot", [] { Add(); });
    SceneManager::AddToBuildList("Menu", [] {});
    SceneManager::LoadScene("Boot");
    Run(2);
    EXPECT_TRUE(ANRSupervisor::IsRunning());
    EXPECT_EQ(ANRSupervisor::StartCalls(), 1);

    SceneManager::LoadScene("Menu");
    RunPaced(700ms);
    EXPECT_TRUE(ANRSupervisor::IsRunning());
    EXPECT_EQ(FindObjectsOfType<PreemptANRs>().size(), 1u);
    EXPECT_EQ(ANRSupervisor::ReportCount(), 0);

    engine_.reset();  // teardown destroys the survivor and with it stops the watchdog
    EXPECT_FALSE(ANRSupervisor::IsRunning());
}

TEST_F(PreemptANRsTest, EveryCopyStartsItAndTheLastOneGoingStopsIt) {
    PreemptANRs* first = Add();
    PreemptANRs* second = Add();
    Run(1);
    EXPECT_EQ(ANRSupervisor::StartCalls(), 2);
    EXPECT_TRUE(ANRSupervisor::IsRunning());

    Destroy(&first->GetGameObject());
    Run(1);
    EXPECT_TRUE(ANRSupervisor::IsRunning());
    Destroy(&second->GetGameObject());
    Run(1);
    EXPECT_FALSE(ANRSupervisor::IsRunning());
}

TEST_F(PreemptANRsTest, TheTestButtonStallsTheMainThreadIntoAReport) {
    PreemptANRs* bridge = Add();
    Run(1);
    ASSERT_EQ(ANRSupervisor::ReportCount(), 0);
    bridge->OnTestButtonClicked();
    for (int i = 0; i < 300 && ANRSupervisor::ReportCount() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(ANRSupervisor::ReportCount(), 1);
    EXPECT_EQ(ANRSupervisor::StartCalls(), 2);
    EXPECT_TRUE(std::filesystem::exists(ANRSupervisor::LastReportPath()));
}

}  // namespace
}  // namespace game

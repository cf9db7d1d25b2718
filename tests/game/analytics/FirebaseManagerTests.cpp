// Tests for FirebaseManager: events dropped before Firebase is ready (and not sent later) and
// delivered after; the dependency answer reaching the main thread only through the queue the
// next frame drains; OnInitializedEvent raised once, on the main thread, even with two managers;
// the unavailable path with its exact error text; unsubscribing and subscribing from several
// threads; the manager surviving a scene load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MainThreadQueue.h"
#include "game/analytics/FirebaseManager.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using engine::LogLevel;
using sdk::firebase::DependencyStatus;
using sdk::firebase::FirebaseApp;

// Readiness, the event and the dependency check are reached through static members and so outlive
// a test. The fixture therefore resets both classes before and after each test, and gives each
// test its own data folder from which the recorded events are read back.
class FirebaseManagerTest : public testsupport::EngineTest {
protected:
    FirebaseManagerTest() {
        // The process id and test name together keep test processes running side by side from
        // sharing an events file.
        folder_ = std::filesystem::temp_directory_path() /
                  ("firebase-manager-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        FirebaseManager::ResetForTests();
        FirebaseApp::ResetForTests();
        // Set after the reset, so that the reset cannot undo it.
        FirebaseApp::SetCheckDelay(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Checks still running would post into the next test's queue.
        FirebaseManager::ResetForTests();
        FirebaseApp::ResetForTests();
        testsupport::EngineTest::TearDown();
        // The override stays until engine teardown is over, so a late write still lands in the
        // test's folder, which is deleted last.
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    static FirebaseManager* AddManager() {
        return GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    }
    // Runs the frame that starts the manager, lets the check finish, runs the frame that drains
    // its answer.
    void StartAndAnswer() {
        Run(1);
        FirebaseApp::JoinPendingChecks();
        Run(1);
    }
    // Reads one JSON object per line, in file order. If the file was never created, the first
    // getline fails and the list is empty, which the unavailable test relies on. A malformed line
    // makes the parser throw and fails the test.
    std::vector<std::string> RecordedNames() const {
        std::vector<std::string> names;
        std::ifstream in(folder_ / sdk::firebase::FirebaseAnalytics::kFileName);
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }
    std::filesystem::path folder_;
};

TEST_F(FirebaseManagerTest, EventsBeforeReadyAreDroppedAndLaterOnesDelivered) {
    AddManager();
    // No frame has run yet, so the manager has not started and both overloads are called before
    // readiness.
    FirebaseManager::LogEvent("career_level_1_started");
    FirebaseManager::LogEvent("career_level_1_started", "mode", "career");
    StartAndAnswer();
    ASSERT_TRUE(FirebaseManager::isReady);
    FirebaseManager::LogEvent("career_level_1_completed");
    FirebaseManager::LogEvent("5_star_review_submitted");
    FirebaseManager::LogEvent("shop_opened", "from", "menu");
    Run(3);

    // Comparing the whole list checks the order too, and would expose an early event that was kept
    // and sent late.
    EXPECT_EQ(RecordedNames(),
              (std::vector<std::string>{"career_level_1_completed", "5_star_review_submitted",
                                        "shop_opened"}));
}

TEST_F(FirebaseManagerTest, TheAnswerArrivesThroughTheMainThreadQueueAndIsRaisedOnce) {
    engine::LogCapture log;
    int raised = 0;
    std::thread::id raisedOn;
    FirebaseManager::OnInitializedEvent.Subscribe([&] {
        ++raised;
        raisedOn = std::this_thread::get_id();
    });
    AddManager();
    AddManager();  // a second copy checks again but readiness comes once
    Run(1);
    FirebaseApp::JoinPendingChecks();

    // Both checks have answered on their worker threads; nothing has reached game state yet.
    EXPECT_EQ(MainThreadQueue::Pending(), 2u);
    EXPECT_FALSE(FirebaseManager::isReady);
    EXPECT_EQ(raised, 0);

    // This one frame drains both answers: the first makes the manager ready, and the second must
    // neither raise the event nor log again.
    Run(1);
    EXPECT_TRUE(FirebaseManager::isReady);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_TRUE(log.Has(LogLevel::Info, "Firebase is initialized."));
    // Has would also pass on a repeated line, so exact matches are counted.
    int initializedLines = 0;
    for (const auto& entry : log.Entries())
        initializedLines += entry.text == "Firebase is initialized.";
    EXPECT_EQ(initializedLines, 1);
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesLeaveItNotReadyForTheRun) {
    struct Case {
        DependencyStatus status;
        const char* text;
    };
    const std::vector<Case> cases = {
        {DependencyStatus::UnavailableMissing,
         "Firebase dependencies not available: UnavailableMissing"},
        {DependencyStatus::UnavailableOther,
         "Firebase dependencies not available: UnavailableOther"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left behind before the next status is set.
        FirebaseManager::ResetForTests();
        FirebaseApp::SetDependencyResult(c.status);
        engine::LogCapture log;
        int raised = 0;
        FirebaseManager::OnInitializedEvent.Subscribe([&] { ++raised; });
        FirebaseManager* manager = AddManager();
        StartAndAnswer();
        // Extra frames give a late or repeated answer the chance to show itself before the checks.
        Run(5);
        FirebaseManager::LogEvent("career_level_1_started");

        EXPECT_TRUE(log.Has(LogLevel::Error, c.text)) << c.text;
        EXPECT_FALSE(log.Has(LogLevel::Info, "Firebase is initialized."));
        EXPECT_FALSE(FirebaseManager::isReady);
        EXPECT_EQ(raised, 0);
        EXPECT_TRUE(RecordedNames().empty());
        // The manager would otherwise live on into the next case and run beside the new one. The
        // frame after Destroy lets the removal take effect.
        Destroy(&manager->GetGameObject());
        Run(1);
    }
}

TEST_F(FirebaseManagerTest, SubscribersMayComeAndGoFromAnyThread) {
    std::vector<std::thread> threads;
    std::atomic<int> calls{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&calls] {
            for (int i = 0; i < 100; ++i) {
                const int token =
                    FirebaseManager::OnInitializedEvent.Subscribe([&calls] { ++calls; });
                // Each thread removes only its own tokens, those for odd i. That leaves 50 of its
                // 100 subscriptions, so four threads leave 4 * 50 = 200, and each is called once
                // when the manager becomes ready.
                if (i % 2 == 1) FirebaseManager::OnInitializedEvent.Unsubscribe(token);
            }
        });
    // The count is final only once every thread has finished.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(FirebaseManager::OnInitializedEvent.Count(), 200u);

    AddManager();
    StartAndAnswer();
    EXPECT_EQ(calls.load(), 200);
}

TEST_F(FirebaseManagerTest, TheManagerSurvivesSceneLoads) {
    SceneManager::AddToBuildList("First", [] { AddManager(); });
    SceneManager::AddToBuildList("Second", [] {});
    SceneManager::LoadScene("First");
    Run(1);
    auto found = FindObjectsOfType<FirebaseManager>();
    // Must stop the test here, because front() on an empty vector is undefined.
    ASSERT_EQ(found.size(), 1u);
    // A Ref can still be asked whether its object is gone after the load, which a raw pointer
    // could not.
    Ref<FirebaseManager> manager = found.front();

    SceneManager::LoadScene("Second");
    Run(2);
    EXPECT_FALSE(manager.IsGone());
    // Confirms that the scene really changed; without that, the manager's survival would prove
    // nothing.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
}

}  // namespace
}  // namespace game

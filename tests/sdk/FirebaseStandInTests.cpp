// Tests for the Firebase stand-in: the event-name rules as a table, the JSON lines written (with
// and without a parameter), a refused name still recorded with a warning, appends from several
// threads, the journal's size cap, and the dependency check answering on a worker thread with
// the configured result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "sdk/common/JsonLines.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseApp.h"

namespace sdk::firebase {
namespace {

using engine::LogLevel;

class FirebaseStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart, and the test name does
        // so for tests within one process.
        folder_ = std::filesystem::temp_directory_path() /
                  ("firebase-standin-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, and lines left by an earlier run would upset the
        // counts below. Removing a folder that does not exist is not an error.
        std::filesystem::remove_all(folder_);
        engine::DataFolder::SetOverride(folder_);
    }
    void TearDown() override {
        FirebaseApp::ResetForTests();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // Reads the current journal only, not the numbered older files. A missing file gives an empty
    // vector, while a torn or blank line makes parse throw and so fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder_ / FirebaseAnalytics::kFileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::filesystem::path folder_;
};

// `problem` is the exact text expected back; empty means the name is accepted.
struct NameCase {
    std::string name;
    std::string problem;
};

TEST(FirebaseEventNames, FollowTheServiceRules) {
    // The 40 and 41 character names sit on either side of the length limit. "gallery_opened"
    // begins with "ga" but not with "ga_", so it shows that the underscore is part of the reserved
    // prefix.
    const std::vector<NameCase> cases = {
        {"career_level_3_completed", ""},
        {"a", ""},
        {"Level2_Start", ""},
        {std::string(40, 'x'), ""},
        {std::string(41, 'x'), "it is longer than 40 characters"},
        {"", "it is empty"},
        {"5_star_review_submitted", "it must start with a letter"},
        {"_hidden", "it must start with a letter"},
        {"level-started", "only letters, digits and underscores are allowed"},
        {"level started", "only letters, digits and underscores are allowed"},
        {"firebase_open", "the prefix 'firebase_' is reserved"},
        {"google_sign", "the prefix 'google_' is reserved"},
        {"ga_session", "the prefix 'ga_' is reserved"},
        {"gallery_opened", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirebaseAnalytics::NameProblem(c.name), c.problem) << "name: " << c.name;
}

TEST_F(FirebaseStandInTest, EachEventIsOneJsonLineWithTimeNameAndParams) {
    // Has to exist before the first event, or the count of zero warnings at the end would prove
    // nothing.
    engine::LogCapture log;
    FirebaseAnalytics::LogEvent("career_level_3_completed");
    FirebaseAnalytics::LogEvent("shop_opened", "from", "main_menu");

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "career_level_3_completed");
    // An event without a parameter still carries an empty object. The key has to be there, since
    // operator[] on a const json does not insert a missing one.
    EXPECT_EQ(lines[0]["params"], nlohmann::json::object());
    EXPECT_EQ(lines[1]["name"], "shop_opened");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"from", "main_menu"}}));
    for (const auto& line : lines) {
        const std::string time = line["time"];
        EXPECT_EQ(time.size(), 24u) << time;
        EXPECT_EQ(time.back(), 'Z') << time;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(FirebaseStandInTest, RefusedNameWarnsButIsStillRecorded) {
    engine::LogCapture log;
    FirebaseAnalytics::LogEvent("5_star_review_submitted");
    // The event name is valid here and only the parameter name is refused, so each call accounts
    // for one of the two warnings.
    FirebaseAnalytics::LogEvent("rated", "ga_stars", "5");

    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Firebase Analytics: event name '5_star_review_submitted' would be "
                        "refused by the service: it must start with a letter"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Firebase Analytics: parameter name 'ga_stars' would be refused by the "
                        "service: the prefix 'ga_' is reserved"));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "5_star_review_submitted");
    EXPECT_EQ(lines[1]["params"]["ga_stars"], "5");
}

TEST_F(FirebaseStandInTest, AppendsFromSeveralThreadsNeverInterleave) {
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    // `t` is captured by value because the loop goes on changing it while the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                FirebaseAnalytics::LogEvent("thread_" + std::to_string(t), "i", std::to_string(i));
        });
    for (auto& thread : threads) thread.join();

    const auto lines = Lines();  // every line parses, or this throws
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kEach));
    // Holds, per thread, the index its next line must carry. Threads may mix in any order, but the
    // lines of one thread must stay in the order it wrote them.
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        // Skips the 7 characters of "thread_", so "thread_2" gives 2.
        const int t = std::stoi(line["name"].get<std::string>().substr(7));
        EXPECT_EQ(line["params"]["i"], std::to_string(next[t]++));
    }
}

TEST_F(FirebaseStandInTest, AFullJournalMovesDownAndOnlyTheLastFewAreKept) {
    // A line holds a 24-character time besides its name and keys, so it takes over 50 bytes and
    // 100 events take over 5000. Three files of 1000 bytes cannot hold that, so the oldest lines
    // must be dropped.
    common::SetJournalLimits({.maxBytes = 1000, .keptFiles = 2});
    for (int i = 0; i < 100; ++i) FirebaseAnalytics::LogEvent("event_" + std::to_string(i));
    // Put back before the first assertion, since a failing ASSERT leaves the test early and the
    // small limits would carry over to later tests.
    common::SetJournalLimits({});

    const std::filesystem::path journal = folder_ / FirebaseAnalytics::kFileName;
    const std::filesystem::path older[] = {journal.string() + ".1", journal.string() + ".2"};
    // file_size throws for a missing file, so this also proves that both older files exist.
    for (const auto& file : {journal, older[0], older[1]})
        EXPECT_LE(std::filesystem::file_size(file), 1000u) << file;
    EXPECT_FALSE(std::filesystem::exists(journal.string() + ".3"));
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["name"], "event_99") << "the newest events are in the journal itself";
}

TEST_F(FirebaseStandInTest, DependencyCheckAnswersOnAWorkerThreadWithTheConfiguredResult) {
    struct Case {
        // nullopt leaves the result unset, which tests the default answer.
        std::optional<DependencyStatus> configured;
        DependencyStatus expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, DependencyStatus::Available},
        {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableMissing},
        {DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableUpdaterequired},
    };
    for (const auto& c : cases) {
        // Clears the result set by the previous case, so that each round starts from the default.
        FirebaseApp::ResetForTests();
        if (c.configured) FirebaseApp::SetDependencyResult(*c.configured);
        FirebaseApp::SetCheckDelay(std::chrono::milliseconds(1));
        std::optional<DependencyStatus> got;
        std::thread::id answeredOn;
        FirebaseApp::CheckAndFixDependenciesAsync([&](DependencyStatus status) {
            got = status;
            answeredOn = std::this_thread::get_id();
        });
        // The callback writes to locals of this loop round by reference, so the check must have
        // finished before they are read or go out of scope.
        FirebaseApp::JoinPendingChecks();
        // Also gives the thread comparison below its meaning: a default thread id differs from
        // this thread's too, even if the callback never ran.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
        EXPECT_NE(answeredOn, std::this_thread::get_id());
    }
    EXPECT_EQ(ToString(DependencyStatus::Available), "Available");
    EXPECT_EQ(ToString(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

}  // namespace
}  // namespace sdk::firebase

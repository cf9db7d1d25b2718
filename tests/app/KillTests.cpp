// The game killed with SIGKILL while it plays and saves: started again and again on one data
// folder, in a level with the play-through bot walking (every footstep saves), and killed each
// time after a random delay, half of the times at the start of the next save. Every save file seen,
// while it runs and after each kill, is whole and never older than the one before; a killed save's
// temporary file is gone after the next start, so none piles up; and a last run goes on from the
// last save.
//
// SCHOOLDAY_KILL_RUNS=N sets the number of kills (50 by default), e.g. for a longer run:
//   SCHOOLDAY_KILL_RUNS=1000 build/default/tests/game_tests --gtest_filter='KillTest.*'
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/state/GameData.h"
#include "game/state/GameDataFileHandler.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using game::GameData;
using game::GameDataFileHandler;
using testsupport::GameProcess;

int KillRuns() {
    const char* text = std::getenv("SCHOOLDAY_KILL_RUNS");
    const int runs = text != nullptr ? std::atoi(text) : 0;
    return runs > 0 ? runs : 50;
}

// The counters play only ever raises (the bot exchanges no footsteps and buys nothing).
struct Counter {
    const char* name;
    int GameData::*field;
};
constexpr Counter kCounters[] = {
    {"footStepsCount", &GameData::footStepsCount},
    {"coins", &GameData::coins},
    {"gems", &GameData::gems},
    {"unlockedCareerModeLevels", &GameData::unlockedCareerModeLevels},
    {"unlockedHighSchoolLevels", &GameData::unlockedHighSchoolLevels},
    {"gameplaySessionCount", &GameData::gameplaySessionCount},
};

// The temporary files of the data folder's writers, by the file each one was to replace.
std::map<std::string, std::vector<std::string>> Temporaries(const fs::path& folder) {
    std::map<std::string, std::vector<std::string>> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const size_t mark = name.find(".tmp-");
        if (mark != std::string::npos) found[name.substr(0, mark)].push_back(name);
    }
    return found;
}

// The files created in a folder, reported as they appear (inotify), so that a kill can land
// inside a save: between the creation of its temporary file and the rename over the save.
class Creations {
public:
    explicit Creations(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Creations() {
        if (fd_ >= 0) ::close(fd_);
    }
    Creations(const Creations&) = delete;
    Creations& operator=(const Creations&) = delete;

    bool Watching() const { return fd_ >= 0; }

    // Forgets what was created so far.
    void Forget() {
        char buffer[4096];
        while (::read(fd_, buffer, sizeof buffer) > 0) {
        }
    }

    // True as soon as a file whose name holds `fragment` is created; false after `limit`.
    bool Await(std::string_view fragment, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 &&
                    std::string_view(event->name).find(fragment) != std::string_view::npos)
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd ready{fd_, POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(left.count()) + 1);
        }
    }

private:
    int fd_ = -1;
};

bool HasDamagedCopy(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

class KillTest : public ::testing::Test {
protected:
    KillTest() { fs::create_directories(data_); }

    fs::path Save() const { return data_ / GameDataFileHandler::gameDataFilename; }

    // Reads the save file when its text differs from the last one seen; checks that it is whole
    // and not older than that one, and makes it the last one. True when it was new.
    bool Observe(const std::string& when) {
        std::string text = GameProcess::ReadAll(Save());
        if (text == lastText_) return false;
        const GameDataFileHandler::ParseResult parsed = GameDataFileHandler::Parse(text, when);
        if (parsed.status != GameDataFileHandler::ReadStatus::Loaded) {
            ADD_FAILURE() << "the save file is not whole " << when << ":\n" << text;
            lastText_ = std::move(text);
            return true;
        }
        if (last_) {
            for (const Counter& counter : kCounters)
                EXPECT_GE((*parsed.data).*counter.field, (*last_).*counter.field)
                    << counter.name << " went down " << when;
        }
        last_ = parsed.data;
        lastText_ = std::move(text);
        return true;
    }

    testsupport::TestFolder folder_{"kill"};
    fs::path data_ = folder_ / "data";
    std::string lastText_;
    std::optional<GameData> last_;
};

TEST_F(KillTest, SavesKilledAtRandomMomentsAreWholeNeverOlderAndLeaveNoTemporaries) {
    const int runs = KillRuns();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // After the level's start, while the bot walks through the first levels.
    std::uniform_int_distribution<int> delayMs(0, 400);
    SCOPED_TRACE("random seed " + std::to_string(seed));

    // Career level 1, whatever scene the game would open on by itself.
    const std::vector<std::string> level = {"--headless", "--mode",     "career",      "--level",
                                            "1",          "--data-dir", data_.string()};
    std::vector<std::string> play = level;
    play.push_back("--autoplay");
    Creations creations(data_);
    ASSERT_TRUE(creations.Watching());
    const std::string saveTemporary = std::string(GameDataFileHandler::gameDataFilename) + ".tmp-";
    std::bernoulli_distribution insideASave(0.5);

    const auto started = Clock::now();
    int savesSeen = 0;
    int killsInsideASave = 0;
    int temporariesLeft = 0;
    std::set<std::string> leftByTheLastKill;
    for (int kill = 1; kill <= runs && !HasFailure(); ++kill) {
        const std::string when = "before kill " + std::to_string(kill);
        GameProcess game(play, folder_.Path());
        ASSERT_TRUE(game.Started());
        // Play has begun once the session count goes up: the level has started and saved.
        const int sessionsBefore = last_ ? last_->gameplaySessionCount : 0;
        const bool playing = GameProcess::Eventually(
            [&] {
                if (Observe(when)) ++savesSeen;
                return last_ && last_->gameplaySessionCount > sessionsBefore;
            },
            30s);
        ASSERT_TRUE(playing) << "run " << kill << " never started its level:\n" << game.Stderr();
        const auto deadline = Clock::now() + std::chrono::milliseconds(delayMs(random));
        while (Clock::now() < deadline) {
            if (Observe(when)) ++savesSeen;
            std::this_thread::sleep_for(1ms);
        }
        // Half of the kills wait for the next save to begin and land in the middle of it.
        if (insideASave(random)) {
            creations.Forget();
            if (creations.Await(saveTemporary, 2s)) ++killsInsideASave;
        }
        game.Signal(SIGKILL);
        const std::optional<int> status = game.WaitFor(10s);
        ASSERT_TRUE(status) << "run " << kill << " outlived SIGKILL";
        ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL)
            << "run " << kill << " ended before it was killed (" << *status << "):\n"
            << game.Stderr();

        if (Observe("after kill " + std::to_string(kill))) ++savesSeen;
        EXPECT_FALSE(HasDamagedCopy(data_)) << "a save was moved aside as damaged by kill " << kill;
        std::set<std::string> left;
        for (const auto& [target, names] : Temporaries(data_)) {
            // Only the write the kill interrupted, never one an earlier run left.
            EXPECT_EQ(names.size(), 1u) << target << " after kill " << kill;
            for (const std::string& name : names) {
                EXPECT_FALSE(leftByTheLastKill.count(name)) << name << " outlived a start";
                left.insert(name);
            }
        }
        temporariesLeft += static_cast<int>(left.size());
        leftByTheLastKill = std::move(left);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(last_);
    // Every run saved at least the start of its level.
    EXPECT_GE(last_->gameplaySessionCount, runs);

    // A run left to end goes on from the last save, exactly as it was (five frames take no
    // step and finish no level), and clears the last temporary file.
    std::vector<std::string> brief = level;
    brief.insert(brief.end(), {"--frames", "5"});
    GameProcess last(brief, folder_.Path(), "last");
    const std::optional<int> status = last.WaitFor(30s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << last.Stderr();
    const GameDataFileHandler::ParseResult after =
        GameDataFileHandler::Parse(GameProcess::ReadAll(Save()), "after the last run");
    ASSERT_TRUE(after.data);
    GameData expected = *last_;
    ++expected.gameplaySessionCount;
    EXPECT_EQ(*after.data, expected);
    EXPECT_TRUE(Temporaries(data_).empty());
    EXPECT_FALSE(HasDamagedCopy(data_));

    std::cout << "Killed the game " << runs << " times in " << seconds << " s (" << killsInsideASave
              << " of them as a save began); saw " << savesSeen << " saves; " << temporariesLeft
              << " kills interrupted a write and left its temporary file, each removed by the "
                 "next start\n";
    RecordProperty("kills", runs);
    RecordProperty("killsInsideASave", killsInsideASave);
    RecordProperty("savesSeen", savesSeen);
    RecordProperty("temporariesLeft", temporariesLeft);
}

}  // namespace

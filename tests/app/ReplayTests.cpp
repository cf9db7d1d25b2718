// --record and --replay on the built game: a recorded run replays headless to the digest it was
// recorded with (a bot's play-through of the slice, an offscreen run, a run from a save with
// progress); a recording cut short replays its frames and says it ends early; what is not a
// recording of this game is refused; --check names the first frame that differs; the player's
// data folder is never touched; and the play-through kept in tests/app/recordings still replays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/ContentFolder.h"
#include "support/GameProcess.h"
#include "support/ScopedEnv.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::GameProcess;

struct Ended {
    int exitCode = -1;
    std::string out, err;
    // "Recorded N frames ...; digest D" or "Replayed N frames ...; digest D".
    int64_t frames = -1;
    std::string digest;
};

class ReplayTest : public ::testing::Test {
protected:
    // Runs the game to its end.
    Ended Run(const std::vector<std::string>& args, const std::string& name) {
        Ended e;
        {
            GameProcess game(args, folder_.Path(), name);
            EXPECT_TRUE(game.Started());
            const std::optional<int> status = game.WaitFor(180s);
            EXPECT_TRUE(status) << name << " did not end";
            if (status && WIFEXITED(*status)) e.exitCode = WEXITSTATUS(*status);
        }
        e.out = GameProcess::ReadAll(folder_ / (name + ".out"));
        e.err = GameProcess::ReadAll(folder_ / (name + ".err"));
        static const std::regex summary(
            "(Recorded|Replayed) ([0-9]+) frames [^\n]*; digest ([0-9a-f]{16})");
        std::smatch m;
        if (std::regex_search(e.out, m, summary)) {
            e.frames = std::stoll(m[2]);
            e.digest = m[3];
        }
        return e;
    }
    // Records a run of `args` to `recording` in data folder `data`.
    Ended Record(std::vector<std::string> args, const fs::path& recording, const fs::path& data,
                 const std::string& name = "record") {
        args.insert(args.end(), {"--record", recording.string(), "--data-dir", data.string()});
        Ended e = Run(args, name);
        EXPECT_EQ(e.exitCode, 0) << e.err;
        EXPECT_FALSE(e.digest.empty()) << e.out;
        return e;
    }
    Ended Replay(const fs::path& recording, std::vector<std::string> more = {},
                 const std::string& name = "replay") {
        std::vector<std::string> args = {"--headless", "--replay", recording.string()};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args, name);
    }
    static std::string Read(const fs::path& path) { return GameProcess::ReadAll(path); }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every file of a folder with its bytes and time of change.
    static std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(
        const fs::path& folder) {
        std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = {Read(entry.path()),
                                                       fs::last_write_time(entry.path())};
        return files;
    }
    // Replay folders left in the games' temporary folder.
    int ReplayFoldersLeft() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(tmp_))
            if (entry.path().filename().string().starts_with("schoolday-replay-")) ++n;
        return n;
    }

    testsupport::TestFolder folder_{"recorded"};
    // The games' temporary folder, where a replay makes its data folder: this test's own, so
    // that replays of tests running at the same time are not counted.
    const fs::path tmp_ = [this] {
        fs::create_directories(folder_ / "tmp");
        return folder_ / "tmp";
    }();
    testsupport::ScopedEnv tmpdir_{"TMPDIR", tmp_.string()};
};

TEST_F(ReplayTest, ABotPlayThroughOfTheSliceReplaysHeadlessToTheSameDigest) {
    const fs::path recording = folder_ / "slice.rec";
    // The bot plays all seventeen levels in about 23,300 frames; the rest is room for a level or
    // two more before this needs raising.
    constexpr int kFrames = 26000;
    const Ended recorded = Record({"--headless", "--autoplay", "--frames", std::to_string(kFrames)},
                                  recording, folder_ / "data");
    ASSERT_NE(recorded.out.find("Autoplay: every level was played"), std::string::npos)
        << "the bot did not play the slice through";
    const Ended replayed = Replay(recording, {"--check"});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.frames, kFrames);
    EXPECT_EQ(replayed.digest, recorded.digest);
    EXPECT_NE(replayed.out.find("The replay's digest is the recording's"), std::string::npos);
    // The bot is not run again: its input is in the recording.
    EXPECT_EQ(replayed.out.find("Autoplay:"), std::string::npos);
    EXPECT_EQ(ReplayFoldersLeft(), 0);
}

TEST_F(ReplayTest, AnOffscreenRecordingReplaysHeadlessToTheSameDigest) {
    const fs::path recording = folder_ / "offscreen.rec";
    const Ended recorded =
        Record({"--offscreen", "--mode", "career", "--level", "1", "--autoplay", "--frames", "500"},
               recording, folder_ / "data");
    ASSERT_NE(recorded.out.find("career level 1 completed"), std::string::npos) << recorded.out;
    const Ended replayed = Replay(recording, {"--check"});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.frames, 500);
    EXPECT_EQ(replayed.digest, recorded.digest);
}

TEST_F(ReplayTest, AReplayStartsFromTheRecordedSaveAndLeavesThePlayersFolderUntouched) {
    const fs::path data = folder_ / "data";
    // A player with progress: a level completed, the consent given.
    ASSERT_EQ(Run({"--headless", "--mode", "career", "--level", "1", "--autoplay", "--frames",
                   "450", "--data-dir", data.string()},
                  "progress")
                  .exitCode,
              0);
    const fs::path recording = folder_ / "from-save.rec";
    const Ended recorded =
        Record({"--headless", "--autoplay", "--frames", "1500"}, recording, data);
    const auto before = Snapshot(data);
    ASSERT_TRUE(before.count("GameData.json"));
    const Ended replayed = Replay(recording);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.digest, recorded.digest);
    EXPECT_EQ(Snapshot(data), before);
    EXPECT_EQ(ReplayFoldersLeft(), 0);
    // Without the recorded save the same input plays another run.
    std::string text = Read(recording);
    const size_t save = text.find("file save ");
    ASSERT_NE(save, std::string::npos);
    const size_t sizeEnd = text.find('\n', save);
    const size_t bytes = std::stoul(text.substr(save + 10, sizeEnd - save - 10));
    text.replace(save, sizeEnd + 1 + bytes + 1 - save, "file save -\n");
    Write(folder_ / "no-save.rec", text);
    const Ended fresh = Replay(folder_ / "no-save.rec", {}, "fresh");
    EXPECT_EQ(fresh.exitCode, 6) << fresh.err;
    EXPECT_NE(fresh.digest, recorded.digest);
}

TEST_F(ReplayTest, ARecordingCutInHalfReplaysItsFramesThenReportsItsEarlyEnd) {
    const fs::path recording = folder_ / "whole.rec";
    Record({"--headless", "--autoplay", "--frames", "1200"}, recording, folder_ / "data");
    const std::string whole = Read(recording);
    const fs::path half = folder_ / "half.rec";
    Write(half, whole.substr(0, whole.size() / 2));
    const Ended replayed = Replay(half);
    EXPECT_EQ(replayed.exitCode, 5) << replayed.err;
    EXPECT_GT(replayed.frames, 0);
    EXPECT_LT(replayed.frames, 1200);
    EXPECT_NE(replayed.err.find("The recording ends early: it holds " +
                                std::to_string(replayed.frames) + " frames and no end line"),
              std::string::npos)
        << replayed.err;
    EXPECT_EQ(ReplayFoldersLeft(), 0);
}

TEST_F(ReplayTest, WhatIsNotARecordingOfThisGameIsRefusedWithoutPlaying) {
    const fs::path recording = folder_ / "good.rec";
    Record({"--headless", "--frames", "30"}, recording, folder_ / "data");
    const std::string good = Read(recording);
    struct Case {
        std::string name, text, error;
    };
    const Case cases[] = {
        {"garbage",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0 garbage \xFF\xFE",
                     20),
         "this is not a schoolday recording"},
        {"json", "{\"coins\": 100}\n", "this is not a schoolday recording"},
        {"newer", "schoolday-recording 2" + good.substr(good.find('\n')),
         "the recording was made by a newer game (format version 2"},
        {"header-cut", good.substr(0, good.find("file save")), "ends inside its header"},
        {"no-seed", std::regex_replace(good, std::regex("\nseed [0-9]+\n"), "\n"),
         "the recording has no seed"},
        {"bad-scene", std::regex_replace(good, std::regex("\nsize [0-9x]+\n"), "\nsize 1x1\n"),
         "the recording's settings are refused: --size needs"},
    };
    for (const Case& c : cases) {
        Write(folder_ / (c.name + ".rec"), c.text);
        const Ended e = Replay(folder_ / (c.name + ".rec"), {}, c.name);
        EXPECT_EQ(e.exitCode, 4) << c.name << ": " << e.err;
        EXPECT_NE(e.err.find(c.error), std::string::npos) << c.name << ": " << e.err;
        EXPECT_EQ(e.frames, -1) << c.name << " played";
    }
    const Ended missing = Replay(folder_ / "none.rec", {}, "missing");
    EXPECT_EQ(missing.exitCode, 4);
    EXPECT_NE(missing.err.find("there is no recording"), std::string::npos) << missing.err;
    EXPECT_EQ(ReplayFoldersLeft(), 0);
}

TEST_F(ReplayTest, CheckNamesTheFirstFrameWhoseStateDiffers) {
    // Consent accepted by a tap at frame 20 (the 21st and 22nd frames hold it).
    const fs::path recording = folder_ / "tap.rec";
    Record({"--headless", "--frames", "400", "--tap", "360,868@20"}, recording, folder_ / "data");
    std::string text = Read(recording);
    for (const char* line : {"F P+360,868\n", "F P-360,868\n"}) {
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string(line).size(), "E 1\n");
    }
    const fs::path changed = folder_ / "changed.rec";
    Write(changed, text);
    // The state digests are kept every 60 frames: the first after the tap is frame 60's.
    const Ended checked = Replay(changed, {"--check"}, "checked");
    EXPECT_EQ(checked.exitCode, 6) << checked.err;
    EXPECT_NE(checked.err.find("The replay differs from the recording at frame 60:"),
              std::string::npos)
        << checked.err;
    EXPECT_EQ(checked.frames, 60);
    // Without --check the run plays on, and its digest tells it went another way.
    const Ended unchecked = Replay(changed, {}, "unchecked");
    EXPECT_EQ(unchecked.exitCode, 6) << unchecked.err;
    EXPECT_EQ(unchecked.frames, 400);
    EXPECT_NE(unchecked.err.find("differs from the recording's"), std::string::npos);
}

// The play-through kept with the tests (tests/app/recordings/README.md says how it was made):
// a change to the game that alters how a recorded run plays shows here. Its state digests hold
// the exact floats of the optimised build it was recorded with; the sanitizer build computes
// some of them differently in their last bits, so there the run's end digest (the save and the
// journal) is what must come out the same.
TEST_F(ReplayTest, TheKeptPlayThroughStillReplaysExactly) {
    const fs::path kept = engine::ContentFolder::SourceTreePath().parent_path() / "tests" / "app" /
                          "recordings" / "career-level-1.rec";
    ASSERT_TRUE(fs::is_regular_file(kept)) << kept;
    std::vector<std::string> flags = {"--check"};
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    flags.clear();
#endif
#endif
    const Ended replayed = Replay(kept, flags);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("The replay's digest is the recording's"), std::string::npos)
        << replayed.out << replayed.err;
}

}  // namespace

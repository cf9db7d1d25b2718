// Gameplay costs: one frame of career level 1 while the character walks (keys held, turning
// back every 1.5 s so she never stops at a wall), headless with every component, physics,
// tweens and UI but no drawing (target 0.17 ms), and the same offscreen with drawing at
// 720x1280 (target 8 ms); one headless frame of the chemistry level while its flasks pour, one
// after another, each tapped on the screen (target 0.083 ms); then the built executable itself,
// spawned as a separate process: its peak resident memory over a 600-frame headless level run
// (target 120 MB) and the time from its start to the end of its first frame (target 250 ms; see
// BM_ExecutableStartToExit).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "bench/OffscreenRenderer.h"
#include "content/BuildList.h"
#include "content/levels/LevelTable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiSystem.h"
#include "game/activities/ScienceLabPuzzle.h"
#include "game/level/GameplayController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/common/AdSimulator.h"

extern char** environ;

namespace {

using namespace engine;

// Frames of walking one way before turning back.
constexpr int kLegFrames = 90;

// A fresh data folder and session, the engine's back-ends as the app installs them, and a level
// (career level 1 unless told) loaded, its objective closed by a tap and the character given
// control.
class GameplayRun {
public:
    explicit GameplayRun(const char* name, game::GameMode mode = game::GameMode::CAREER,
                         int levelIndex = 0)
        : folder_(std::filesystem::temp_directory_path() /
                  (std::string("schoolday-bench-") + name + "-" + std::to_string(::getpid()))) {
        Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        game::GameManager::Instance().currentGameMode = mode;
        game::GameManager::Instance().selectedLevelIndex = levelIndex;
        Application::SetHeadless(true);
        engine_ = std::make_unique<Engine>();
        UiSystem::Install();
        Physics::Install(*engine_);
        Animation::Install(*engine_);
        content::RegisterBuildList();
        SceneManager::LoadScene("Gameplay");
    }
    ~GameplayRun() {
        Input::Reset();
        engine_.reset();
        Overlay2D::SetProvider(nullptr);
        SceneManager::ClearBuildList();
        Application::SetHeadless(false);
        game::GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    Engine& Frames() { return *engine_; }

    // Closes the objective and waits until she walks; false (with the bot's account) otherwise.
    bool Settle(std::string& failure) {
        app::PlayBot bot(*engine_);
        engine_->RunFrames(2);
        if (!bot.Tap("CloseObjective", 60 * 10)) {
            failure = bot.Failure();
            return false;
        }
        engine_->RunFrames(10);
        return true;
    }

    // One frame with W or S held, turning every kLegFrames.
    void WalkFrame() {
        if (frame_ % kLegFrames == 0) {
            const bool forward = (frame_ / kLegFrames) % 2 == 0;
            Input::FeedKey(forward ? KeyCode::S : KeyCode::W, false);
            Input::FeedKey(forward ? KeyCode::W : KeyCode::S, true);
        }
        ++frame_;
        const Vector3 before = Position();
        engine_->RunFrame();
        walked_ += Vector3::Distance(before, Position());
    }
    // Units the character has walked in WalkFrame so far.
    double Walked() const { return walked_; }

private:
    static Vector3 Position() {
        game::GameplayController* c = game::GameplayController::Instance.Get();
        GameObject* player = c ? c->spawnedPlayer.Get() : nullptr;
        return player ? player->GetTransform().Position() : Vector3{};
    }
    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
    int64_t frame_ = 0;
    double walked_ = 0;
};

void BM_GameplayFrameHeadless(benchmark::State& state) {
    GameplayRun run("headless");
    std::string failure;
    if (!run.Settle(failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    for (int i = 0; i < kLegFrames; ++i) run.WalkFrame();  // first-use costs stay out
    const double before = run.Walked();
    for (auto _ : state) run.WalkFrame();
    // Shows the frames measured were frames of walking.
    state.counters["walked_units_per_s"] = (run.Walked() - before) / (state.iterations() / 60.0);
}
// A fixed count: about 17 s of play, so the energy bar never runs out during the measurement.
BENCHMARK(BM_GameplayFrameHeadless)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrameOffscreen720x1280(benchmark::State& state) {
    benchsupport::OffscreenRenderer output;
    if (!output.Open(state)) return;
    {
        GameplayRun run("offscreen");
        Application::SetHeadless(false);
        output.DrawFramesOf(run.Frames());
        std::string failure;
        if (!run.Settle(failure)) {
            state.SkipWithError(failure.c_str());
            return;
        }
        for (int i = 0; i < kLegFrames; ++i) run.WalkFrame();
        const double before = run.Walked();
        for (auto _ : state) run.WalkFrame();
        state.counters["walked_units_per_s"] =
            (run.Walked() - before) / (state.iterations() / 60.0);
        state.counters["draw_calls"] = output.DrawCalls();
    }
}
BENCHMARK(BM_GameplayFrameOffscreen720x1280)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The chemistry level: the high-school flask puzzle, found in the level list by its file.
void BM_ChemistryFrameHeadless(benchmark::State& state) {
    const content::LevelTable table = content::LevelTable::Load(content::LevelTable::DefaultPath());
    int index = -1;
    for (size_t i = 0; i < table.highSchool.size(); ++i)
        if (table.highSchool[i].file.ends_with("first-chemistry-lesson.json"))
            index = static_cast<int>(i);
    if (index < 0) {
        state.SkipWithError("no first-chemistry-lesson.json in the level list");
        return;
    }
    GameplayRun run("chemistry", game::GameMode::HIGHSCHOOL, index);
    std::string failure;
    if (!run.Settle(failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    Ref<game::ScienceLabPuzzle> puzzle = FindObjectOfType<game::ScienceLabPuzzle>();
    if (!puzzle || !puzzle->cam) {
        state.SkipWithError("the chemistry level has no flask puzzle");
        return;
    }
    // The wrong flasks, tapped in turn as each pour ends: pours without end, the puzzle never
    // solved, the level never over.
    std::vector<Vector2> taps;
    for (size_t i = 0; i < puzzle->flasks.size(); ++i) {
        const auto& right = puzzle->correctFlaskIndexes;
        if (std::find(right.begin(), right.end(), static_cast<int>(i)) != right.end()) continue;
        const Vector3 at =
            puzzle->cam->WorldToScreenPoint(puzzle->flasks[i]->Position() + Vector3{0, 0.12f, 0});
        taps.push_back({at.x, at.y});
    }
    size_t next = 0;
    bool down = false;
    int pours = 0;
    auto frame = [&] {
        if (down) {
            Input::FeedPointer(taps[next % taps.size()], false);
            down = false;
            ++next;
        } else if (!puzzle->isAnimating) {
            Input::FeedPointer(taps[next % taps.size()], true);
            down = true;
        }
        const bool pouring = puzzle->isAnimating;
        run.Frames().RunFrame();
        pours += !pouring && puzzle->isAnimating;
    };
    for (int i = 0; i < 240; ++i) frame();  // first-use costs stay out
    const int before = pours;
    for (auto _ : state) frame();
    // Shows the frames measured were frames of pouring.
    state.counters["pours_per_s"] = (pours - before) / (state.iterations() / 60.0);
    state.counters["solved"] = puzzle->isFinished ? 1 : 0;
}
BENCHMARK(BM_ChemistryFrameHeadless)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Starts `exe` with `args` (output discarded) and waits for it; returns its exit status (-1
// when it could not be started or did not exit normally) and its peak resident set size in
// kilobytes as wait4 reports it.
int SpawnAndWait(const std::string& exe, const std::vector<std::string>& args, long& maxRssKb) {
    std::vector<std::string> copy = args;
    std::string name = exe;
    std::vector<char*> argv{name.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    maxRssKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Linux counts the peak of the memory a process had when it called exec into its ru_maxrss,
// and posix_spawn's child runs on its parent's memory until then: spawned straight from this
// benchmark (hundreds of megabytes after the gameplay runs) the game would report the
// benchmark's own peak. So the game is spawned by a middleman: this executable started afresh
// with kMiddlemanVariable set, which does nothing but spawn the game, wait for it and write
// "<status> <maxrss>" to its standard output, before any benchmark code runs.
constexpr const char* kMiddlemanVariable = "SCHOOLDAY_BENCH_MIDDLEMAN";

[[maybe_unused]] const bool kIsMiddleman = [] {
    if (std::getenv(kMiddlemanVariable) == nullptr) return false;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    if (!args.empty()) args.erase(args.begin());
    long maxRss = 0;
    const int status = SpawnAndWait(SCHOOLDAY_EXECUTABLE, args, maxRss);
    std::printf("%d %ld\n", status, maxRss);
    std::fflush(stdout);
    std::_Exit(0);
}();

// Runs the game with these arguments through the middleman; returns the game's exit status
// (-1 when it could not be run) and fills its own peak resident set size in kilobytes.
int SpawnMeasured(const std::vector<std::string>& args, long& maxRssKb) {
    int out[2];
    if (pipe(out) != 0) return -1;
    std::string self = "/proc/self/exe";
    std::vector<std::string> copy = args;
    std::vector<char*> argv{self.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    std::string flag = std::string(kMiddlemanVariable) + "=1";
    env.push_back(flag.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string reply;
    char buffer[128];
    for (ssize_t n; started == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        reply.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (started != 0) return -1;
    int middleman = 0;
    waitpid(pid, &middleman, 0);
    int status = -1;
    if (std::sscanf(reply.c_str(), "%d %ld", &status, &maxRssKb) != 2) return -1;
    return status;
}

std::vector<std::string> LevelArgs(const std::filesystem::path& folder, int frames) {
    return {"--headless",           "--mode",     "career",       "--level", "1", "--frames",
            std::to_string(frames), "--data-dir", folder.string()};
}

void BM_ExecutablePeakMemoryHeadlessLevel(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("schoolday-bench-rss-" + std::to_string(::getpid()));
    long maxRss = 0;
    int status = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        status = SpawnMeasured(LevelArgs(folder, 600), maxRss);
    }
    std::filesystem::remove_all(folder);
    if (status != 0) {
        state.SkipWithError(("schoolday exited with status " + std::to_string(status)).c_str());
        return;
    }
    state.counters["peak_rss_MB"] = static_cast<double>(maxRss) / 1024.0;
}
BENCHMARK(BM_ExecutablePeakMemoryHeadlessLevel)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Start to exit with no frame run (--frames 0) and with the first frame (--frames 1): the
// second bounds the time to the first frame from above, and the difference is what the first
// frame (the level's scene build and start) adds.
void BM_ExecutableStartToExit(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("schoolday-bench-start-" + std::to_string(::getpid()));
    long maxRss = 0;
    int status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
        status = SpawnAndWait(SCHOOLDAY_EXECUTABLE,
                              LevelArgs(folder, static_cast<int>(state.range(0))), maxRss);
    }
    std::filesystem::remove_all(folder);
    if (status != 0)
        state.SkipWithError(("schoolday exited with status " + std::to_string(status)).c_str());
}
BENCHMARK(BM_ExecutableStartToExit)
    ->ArgName("frames")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

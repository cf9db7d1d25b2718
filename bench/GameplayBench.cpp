// Gameplay costs: one frame of career level 1 while the character walks (keys held, turning
// back every 1.5 s so she never stops at a wall), headless with every component, physics,
// tweens and UI but no drawing (target 0.17 ms), and the same offscreen with drawing at
// 720x1280, waiting for the drawing (target 4 ms), and with the level's objective dialog open
// (target 6 ms); one headless frame of the chemistry level while its flasks pour, one after
// another, each tapped on the screen (target 0.083 ms); then the built executable itself,
// spawned as a separate process: its peak resident memory over a 600-frame headless level run
// (target 120 MB), the time from its start to the first drawn frame of the level (see
// BM_ExecutableStartToFirstGameplayFrame), and the frame times and memory of the whole slice
// played offscreen and headless (see BM_ExecutableAutoplayAllLevelsOffscreen and
// BM_ExecutableAutoplayAllLevelsHeadless).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Spawn.h"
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
    state.counters["walked_units_per_s"] = (run.Walked() - before) / (state.iterations() / 60.0);
    state.counters["draw_calls"] = output.DrawCalls();
}
BENCHMARK(BM_GameplayFrameOffscreen720x1280)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same level with its objective dialog open over the dimmed view, four seconds after the
// level started so the objective is typed out, as a player reads it (target 6 ms).
void BM_GameplayFrameOffscreenObjectiveOpen720x1280(benchmark::State& state) {
    benchsupport::OffscreenRenderer output;
    if (!output.Open(state)) return;
    GameplayRun run("objective");
    Application::SetHeadless(false);
    output.DrawFramesOf(run.Frames());
    run.Frames().RunFrames(240);
    for (auto _ : state) run.Frames().RunFrame();
    state.counters["draw_calls"] = output.DrawCalls();
}
BENCHMARK(BM_GameplayFrameOffscreenObjectiveOpen720x1280)
    ->Iterations(120)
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
        status = bench::SpawnMeasured(bench::GameExecutable(), LevelArgs(folder, 600), maxRss);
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

// Cold start: from spawning the game (headless, or offscreen) to the moment it reports that
// the level's scene was first drawn with its components started (--stats: "Scene 'Gameplay'
// first drawn in frame N"), read from its output as it comes. --mode and --level go straight to
// the level: it is built at the end of frame 1 and first drawn as played in frame 2. Targets:
// headless at most 50 ms, offscreen at most 150 ms.
void BM_ExecutableStartToFirstGameplayFrame(benchmark::State& state) {
    const bool offscreen = state.range(0) != 0;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("schoolday-bench-start-" + std::to_string(::getpid()));
    std::vector<std::string> args = LevelArgs(folder, 2);
    args[0] = offscreen ? "--offscreen" : "--headless";
    args.push_back("--stats");
    int status = 0;
    std::vector<double> each;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        double seconds = -1;
        status = bench::SpawnUntilLine(bench::GameExecutable(), args,
                                       "Scene 'Gameplay' first drawn in frame ", seconds);
        if (status != 0 || seconds < 0) break;
        state.SetIterationTime(seconds);
        each.push_back(seconds);
    }
    std::filesystem::remove_all(folder);
    if (status != 0 || each.size() != static_cast<size_t>(state.iterations())) {
        state.SkipWithError(
            ("schoolday exited with status " + std::to_string(status) + " or never drew the level")
                .c_str());
        return;
    }
    std::sort(each.begin(), each.end());
    state.counters["fastest_ms"] = each.front() * 1e3;
    state.counters["slowest_ms"] = each.back() * 1e3;
}
BENCHMARK(BM_ExecutableStartToFirstGameplayFrame)
    ->ArgName("offscreen")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The figures of one "--stats" summary, read back from the run's log.
struct RunStats {
    double p50 = -1, p99 = -1, max = -1, outsideP99 = -1, outsideMax = -1, gameP99 = -1;
    double peakMB = -1;
    long frames = -1, loads = -1;
    bool everyLevelPlayed = false;
};

RunStats ReadRunStats(const std::filesystem::path& log) {
    std::ifstream in(log);
    RunStats r;
    double p95 = 0;
    for (std::string line; std::getline(in, line);) {
        const auto figures = [&line](const char* label, double& p50, double& p95v, double& p99,
                                     double& max) {
            if (line.rfind(label, 0) != 0) return;
            std::sscanf(line.c_str() + line.find("p50"),
                        "p50 %lf ms, p95 %lf ms, p99 %lf ms, max %lf ms", &p50, &p95v, &p99, &max);
        };
        double ignore = 0;
        figures("whole frame", r.p50, p95, r.p99, r.max);
        figures("game's work", ignore, ignore, r.gameP99, ignore);
        figures("frame outside loads", ignore, ignore, r.outsideP99, r.outsideMax);
        if (line.rfind("frames ", 0) == 0)
            std::sscanf(line.c_str() + 6, " %ld, %ld", &r.frames, &r.loads);
        if (line.find("Autoplay: every level was played") != std::string::npos)
            r.everyLevelPlayed = true;
        if (line.rfind("peak memory (RSS)", 0) == 0)
            std::sscanf(line.c_str() + 17, " %lf", &r.peakMB);
    }
    return r;
}

// The frames of a run of the whole slice: the bot finishes the last high-school level at frame
// 21801 (the run is deterministic: a level added or a change to the bot moves it), and the run
// then stays on its complete screen until the frame limit.
constexpr const char* kSliceFrames = "21900";

// The whole slice played by the play-through bot from career level 1, with --stats, headless
// or offscreen; false (with the reason in *failure) unless every level was played.
bool PlaySlice(bool offscreen, long& peakRss, RunStats& stats, std::string& failure) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("schoolday-bench-slice-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const int status = bench::SpawnMeasured(
        bench::GameExecutable(),
        {offscreen ? "--offscreen" : "--headless", "--autoplay", "--mode", "career", "--level", "1",
         "--frames", kSliceFrames, "--stats", "--data-dir", folder.string()},
        peakRss);
    stats = ReadRunStats(folder / "schoolday.log");
    std::filesystem::remove_all(folder);
    if (status == 0 && stats.frames > 0 && stats.everyLevelPlayed) return true;
    failure = "schoolday exited with status " + std::to_string(status) +
              (stats.everyLevelPlayed ? "" : " before the bot played every level");
    return false;
}

void ReportSlice(benchmark::State& state, const RunStats& r) {
    state.counters["frames"] = static_cast<double>(r.frames);
    state.counters["scene_loads"] = static_cast<double>(r.loads);
    state.counters["p50_ms"] = r.p50;
    state.counters["p99_ms"] = r.p99;
    state.counters["max_ms"] = r.max;
    state.counters["p99_outside_loads_ms"] = r.outsideP99;
    state.counters["max_outside_loads_ms"] = r.outsideMax;
    state.counters["game_p99_ms"] = r.gameP99;
}

// The slice played through offscreen at 720x1280 (targets: p99 at most 16.7 ms, no frame above
// 50 ms outside scene loads) and its peak memory beside the floor of a bare OpenGL program that
// opens the same offscreen window and draws an empty frame (bench/BenchMain.cpp, spawned the
// same way): the game may use at most 40 MB more than that floor. The bare program drawing its
// 2,000 props is measured too, for scale.
void BM_ExecutableAutoplayAllLevelsOffscreen(benchmark::State& state) {
    long gameRss = 0, floorRss = 0, bareRss = 0;
    int floorStatus = 0;
    bool played = false;
    RunStats r;
    std::string failure;
    for (auto _ : state) {
        floorStatus =
            bench::SpawnMeasured(bench::SelfExecutable(), {"--bare-gl-frames", "0"}, floorRss);
        if (bench::SpawnMeasured(bench::SelfExecutable(), {"--bare-gl-frames", "60"}, bareRss) != 0)
            bareRss = 0;
        played = PlaySlice(true, gameRss, r, failure);
    }
    if (!played || floorStatus != 0) {
        state.SkipWithError(
            (played ? "the bare program exited with status " + std::to_string(floorStatus)
                    : failure)
                .c_str());
        return;
    }
    ReportSlice(state, r);
    state.counters["peak_MB"] = static_cast<double>(gameRss) / 1024.0;
    state.counters["bare_gl_floor_MB"] = static_cast<double>(floorRss) / 1024.0;
    state.counters["bare_gl_2000_props_MB"] = static_cast<double>(bareRss) / 1024.0;
    state.counters["over_floor_MB"] = static_cast<double>(gameRss - floorRss) / 1024.0;
}
BENCHMARK(BM_ExecutableAutoplayAllLevelsOffscreen)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The same slice headless: every component, physics, tweens and UI of every level, menus and
// scene loads, nothing drawn (target: p99 of the frame at most 0.1 ms), in three runs.
void BM_ExecutableAutoplayAllLevelsHeadless(benchmark::State& state) {
    long rss = 0;
    bool played = false;
    RunStats r;
    std::string failure;
    // Three runs; the figures of the one with the highest p99.
    for (auto _ : state) {
        long runRss = 0;
        RunStats run;
        if (!PlaySlice(false, runRss, run, failure)) break;
        played = true;
        if (run.p99 > r.p99) r = run;
        rss = std::max(rss, runRss);
    }
    if (!played || !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    ReportSlice(state, r);
    state.counters["peak_MB"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(BM_ExecutableAutoplayAllLevelsHeadless)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

// The real work of loading the mode and level selection scenes, without their authored waits
// (target: at most 20 ms each): the scene load at the end of a frame (the previous scene torn
// down, the new one built from its data files) and the next frame, in which its components
// start (locks checked, buttons set up, the row scrolled). Headless, on a fresh data folder.
// The pictures a scene paints in code are made once per run; the first load, which paints
// them, is reported as first_load_ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace {

using namespace engine;

void BM_LoadMenuScene(benchmark::State& state, const char* scene) {
    Log::SetConsoleEnabled(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("schoolday-bench-" + std::string(scene) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    DataFolder::SetOverride(folder);
    game::GameDataManager::ResetForTests();
    game::GameManager::ResetForNewSession();
    Application::SetHeadless(true);
    {
        auto engine = std::make_unique<Engine>();
        UiSystem::Install();
        content::RegisterBuildList();
        auto load = [&] {
            SceneManager::LoadScene(scene);
            engine->RunFrames(2);
        };
        const auto start = std::chrono::steady_clock::now();
        load();
        state.counters["first_load_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        for (auto _ : state) load();
        engine.reset();
        Overlay2D::SetProvider(nullptr);
        SceneManager::ClearBuildList();
    }
    Application::SetHeadless(false);
    game::GameDataManager::ResetForTests();
    DataFolder::SetOverride({});
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_LoadMenuScene, ModeSelection, "ModeSelection")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMenuScene, LevelSelection, "LevelSelection")
    ->Unit(benchmark::kMillisecond);

}  // namespace

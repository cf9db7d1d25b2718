// Level data costs: reading a level file of 100 objects (bench/data/level-100-objects.json:
// 25 items with their spots, 15 zones, 20 pieces of furniture, 5 people, 5 doors, 5 rewarded
// pickups and two cutscenes), and reading and building it into the gameplay scene's school as
// the scene does (target: 5 ms); then the shipped level list with its six level files, as the
// menus read it to count and name a mode's levels.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelTable.h"
#include "content/scenes/gameplay/LevelBuilder.h"
#include "content/scenes/gameplay/School.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AtomicFile.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

const std::string kFixture = std::string(SCHOOLDAY_BENCH_DATA) + "/level-100-objects.json";
const content::LevelSource kSource{kFixture, game::GameMode::CAREER, 4};

void BM_ReadLevelFile100Objects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const std::optional<std::string> text = AtomicFile::Read(kFixture);
    if (!text) {
        state.SkipWithError("the fixture level is missing");
        return;
    }
    for (auto _ : state) {
        std::optional<content::LevelDefinition> level = content::ParseLevelFile(*text, kSource);
        if (!level) state.SkipWithError("the fixture level was refused");
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_ReadLevelFile100Objects)->Unit(benchmark::kMicrosecond);

// From the file on the disk to the level's root in the scene, with physics and animation
// installed as in the game, so every volume and animator registers as it does there.
void BM_LoadAndBuildLevel100Objects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    auto engine = std::make_unique<Engine>();
    UiSystem::Install();
    Physics::Install(*engine);
    Animation::Install(*engine);
    const content::gameplay::School school = content::gameplay::BuildSchool();
    content::gameplay::LevelScene scene;
    scene.env = school.env;
    size_t objects = 0;
    for (auto _ : state) {
        std::optional<content::LevelDefinition> level = content::LoadLevelFile(kSource);
        if (!level) {
            state.SkipWithError("the fixture level was refused");
            break;
        }
        const game::LevelInfo info = content::gameplay::BuildLevel(*level, scene);
        state.PauseTiming();
        objects = info.levelObject->GetComponentsInChildren<Transform>(true).size();
        Destroy(info.levelObject.Get());
        engine->RunFrame();  // the sweep of the destroyed root
        state.ResumeTiming();
    }
    state.counters["scene_objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadAndBuildLevel100Objects)->Unit(benchmark::kMillisecond);

void BM_ReadShippedLevelList(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        content::LevelTable table = content::LevelTable::Defaults();
        if (table.career.empty()) state.SkipWithError("no shipped levels");
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_ReadShippedLevelList)->Unit(benchmark::kMicrosecond);

}  // namespace

// The wardrobe's costs: one whole frame of the scene "PlayerSelection" in an offscreen 720x1280
// window with its preview model turning and a locked item shown (game logic, UI layout and
// drawing, waiting for the GPU; target 8 ms), and the real work of building the scene, without
// its authored waits (the entry fade, the fake loading): the load of the scene from another one
// and the frame its components start in, headless (target 20 ms). Compare the frame with
// BM_GameplayFrameOffscreen720x1280 in the same run:
//   schoolday_bench --benchmark_filter='GameplayFrameOffscreen|Wardrobe'
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/BuildList.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/DressHairSelection.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace {

using namespace engine;

// A fresh data folder and session and the back-ends the app installs, with the build list.
class WardrobeRun {
public:
    explicit WardrobeRun(const char* name)
        : folder_(std::filesystem::temp_directory_path() /
                  (std::string("schoolday-bench-") + name + "-" + std::to_string(::getpid()))) {
        Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        engine_ = std::make_unique<Engine>();
        UiSystem::Install();
        Animation::Install(*engine_);
        content::RegisterBuildList();
        SceneManager::AddToBuildList("Empty", [] {});
    }
    ~WardrobeRun() {
        engine_.reset();
        Overlay2D::SetProvider(nullptr);
        SceneManager::ClearBuildList();
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    Engine& Frames() { return *engine_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
};

void BM_WardrobeFrameOffscreen720x1280(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    WindowOptions options;
    options.offscreen = true;
    options.width = 720;
    options.height = 1280;
    std::unique_ptr<Window> window = Window::Open(options);
    std::unique_ptr<GlRenderer> renderer;
    if (window != nullptr) renderer = std::make_unique<GlRenderer>(*window);
    if (renderer == nullptr || !renderer->IsReady()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    {
        WardrobeRun run("wardrobe-frame");
        GlRenderer* r = renderer.get();
        run.Frames().SetHook(FramePhase::Render, [r] {
            r->Render();
            r->Finish();
        });
        SceneManager::LoadScene("PlayerSelection");
        run.Frames().RunFrames(240);  // past the entry fade and the ads' start-up
        auto* wardrobe = FindObjectOfType<game::DressHairSelection>();
        if (wardrobe == nullptr) {
            state.SkipWithError("no wardrobe in the scene");
            return;
        }
        // A locked dress for coins: the lock, the price tag and the buy row are drawn too.
        wardrobe->SelectPlayer(1);
        run.Frames().RunFrames(30);
        for (auto _ : state) run.Frames().RunFrame();
        state.counters["draw_calls"] =
            renderer->LastSceneDrawCalls() + renderer->LastOverlayDrawCalls();
    }
}
BENCHMARK(BM_WardrobeFrameOffscreen720x1280)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WardrobeSceneBuild(benchmark::State& state) {
    WardrobeRun run("wardrobe-build");
    Application::SetHeadless(true);
    // The first build paints the item pictures, which later builds reuse; it is reported apart.
    SceneManager::LoadScene("PlayerSelection");
    const auto start = std::chrono::steady_clock::now();
    run.Frames().RunFrames(2);
    const std::chrono::duration<double, std::milli> first =
        std::chrono::steady_clock::now() - start;
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::LoadScene("Empty");
        run.Frames().RunFrames(2);
        state.ResumeTiming();
        // The frame the load happens at the end of, and the frame its components start in.
        SceneManager::LoadScene("PlayerSelection");
        run.Frames().RunFrames(2);
    }
    state.counters["first_build_ms"] = first.count();
    Application::SetHeadless(false);
}
BENCHMARK(BM_WardrobeSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace

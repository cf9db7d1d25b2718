// Front-end costs: one offscreen 720x1280 frame of the main menu with its slideshow running and
// one of the wardrobe with its preview model turning and a locked item shown (target 8 ms
// each), and the real work of loading each front-end scene without its authored waits:
// the frame in which the scene is built and the next, in which its components start (target
// 20 ms). Compare with BM_GameplayFrameOffscreen720x1280 in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/OffscreenRenderer.h"
#include "content/BuildList.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdmobAdsController.h"
#include "game/screens/DressHairSelection.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace {

using namespace engine;

// The front-end scenes in build order.
const char* const kScenes[] = {"Consent",       "SplashScreen",    "MainMenu",
                               "ModeSelection", "PlayerSelection", "LevelSelection"};

// A fresh data folder and session and the engine's back-ends as the app installs them.
class MenuRun {
public:
    explicit MenuRun(const char* name)
        : folder_(
              std::filesystem::temp_directory_path() /
              (std::string("schoolday-bench-menu-") + name + "-" + std::to_string(::getpid()))) {
        Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        game::GameManager::ResetForNewSession();
        Application::SetHeadless(true);
        // Offline: the splash's ad start-up asks no network and no server.
        Application::SetReachabilityOverride(NetworkReachability::NotReachable);
        game::ZentariStudio::AdmobAdsController::Register();
        engine_ = std::make_unique<Engine>();
        UiSystem::Install();
        Physics::Install(*engine_);
        Animation::Install(*engine_);
        content::RegisterBuildList();
    }
    ~MenuRun() {
        Input::Reset();
        engine_.reset();
        Overlay2D::SetProvider(nullptr);
        SceneManager::ClearBuildList();
        Application::SetHeadless(false);
        Application::SetReachabilityOverride(std::nullopt);
        game::GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    Engine& Frames() { return *engine_; }
    // Loads `scene` and runs the frame that builds it and the one that starts it.
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        engine_->RunFrames(2);
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
};

void BM_LoadFrontEndScene(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
    MenuRun run("load");
    // First-use costs (pictures painted once, fonts, the services that survive loads) stay out.
    for (const char* each : kScenes) run.Load(each);
    for (auto _ : state) {
        run.Load(scene);
        state.PauseTiming();
        // A scene other than the one measured in between, so each load replaces a scene.
        run.Load(scene == kScenes[0] ? kScenes[1] : kScenes[0]);
        state.ResumeTiming();
    }
    state.SetLabel(scene);
}
BENCHMARK(BM_LoadFrontEndScene)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrameOffscreen720x1280(benchmark::State& state) {
    benchsupport::OffscreenRenderer output;
    if (!output.Open(state)) return;
    {
        MenuRun run("frame");
        Application::SetHeadless(false);
        output.DrawFramesOf(run.Frames());
        run.Load("MainMenu");
        // Past the fade from dark and into the slideshow's cross-fades.
        run.Frames().RunFrames(300);
        for (auto _ : state) run.Frames().RunFrame();
        state.counters["draw_calls"] = output.DrawCalls();
    }
}
BENCHMARK(BM_MainMenuFrameOffscreen720x1280)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WardrobeFrameOffscreen720x1280(benchmark::State& state) {
    benchsupport::OffscreenRenderer output;
    if (!output.Open(state)) return;
    {
        MenuRun run("wardrobe");
        Application::SetHeadless(false);
        output.DrawFramesOf(run.Frames());
        run.Load("PlayerSelection");
        run.Frames().RunFrames(120);  // past the fade from dark
        auto* wardrobe = FindObjectOfType<game::DressHairSelection>();
        if (wardrobe == nullptr) {
            state.SkipWithError("no wardrobe in the scene");
            return;
        }
        // A locked dress for coins: the lock, the price tag and the buy row are drawn too.
        wardrobe->SelectPlayer(1);
        run.Frames().RunFrames(30);
        for (auto _ : state) run.Frames().RunFrame();
        state.counters["draw_calls"] = output.DrawCalls();
    }
}
BENCHMARK(BM_WardrobeFrameOffscreen720x1280)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

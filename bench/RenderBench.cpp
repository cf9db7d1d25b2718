// Frame cost of the OpenGL renderer in an offscreen 720x1280 window (Mesa's llvmpipe on the
// project's machines): a 3D scene of 2,000 mixed primitives with one light and one camera, alone
// and frame about frame beside a bare OpenGL program drawing the same items (bench/BareGl.h),
// an overlay of 500 quads, and one whole frame of the UI gallery scene (game logic, UI layout
// and drawing). Each iteration draws one frame and waits for the GPU, so the time is the whole
// frame's. The targets for the 3D scene: at most 6 ms a frame, and at most half the bare
// program's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "BareGl.h"
#include "BenchScenes.h"
#include "content/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// One window and renderer for every benchmark here, the renderer going first at exit.
struct SharedDrawing {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    bool tried = false;
    ~SharedDrawing() {
        renderer.reset();
        window.reset();
    }
};

SharedDrawing& Shared() {
    static SharedDrawing shared;
    return shared;
}

std::unique_ptr<Window>& SharedWindow() {
    return Shared().window;
}

// Null when no GL context can be had.
GlRenderer* SharedRenderer() {
    SharedDrawing& s = Shared();
    if (!s.tried) {
        s.tried = true;
        Log::SetConsoleEnabled(false);
        WindowOptions options;
        options.offscreen = true;
        s.window = Window::Open(options);
        if (s.window != nullptr) s.renderer = std::make_unique<GlRenderer>(*s.window);
        if (s.renderer != nullptr && !s.renderer->IsReady()) s.renderer.reset();
    }
    return s.renderer.get();
}

void DrawFrames(benchmark::State& state, GlRenderer& renderer) {
    renderer.Render();  // uploads and first-use costs stay out of the measurement
    renderer.Finish();
    for (auto _ : state) {
        renderer.Render();
        renderer.Finish();
    }
    state.counters["draw_calls"] = renderer.LastSceneDrawCalls() + renderer.LastOverlayDrawCalls();
}

}  // namespace

void bench::BuildPropRows() {
    // 2,000 props in 100 rows of 20, 1.3 apart, seen from above one end so that every one is
    // in view (the portrait screen suits a long room): every primitive type, a tenth textured,
    // one in 25 see-through.
    GameObject* eye = GameObject::Create("camera");
    eye->GetTransform().SetPosition({0, 40, -25});
    eye->GetTransform().LookAt({0, 0, 25});
    eye->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    auto checks = MakeCheckerTexture({0.9f, 0.9f, 0.9f, 1}, {0.3f, 0.3f, 0.35f, 1}, 8, 64);
    auto dots = MakeDotsTexture({1, 0.7f, 0.8f, 1}, Color::White(), 6, 0.3f, 64);
    for (int i = 0; i < 2000; ++i) {
        const int col = i % 20, row = i / 20;
        GameObject* go = GameObject::Create("prop");
        go->GetTransform().SetPosition({(col - 9.5f) * 1.3f, 0.5f, row * 1.3f});
        go->GetTransform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        go->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
        const auto type = static_cast<PrimitiveType>(i % PrimitiveTypeCount);
        auto* r = go->AddComponent<MeshRenderer>(
            type,
            Color{(i * 53 % 100) / 100.0f, (i * 29 % 100) / 100.0f, (i * 71 % 100) / 100.0f, 1});
        if (type == PrimitiveType::Plane) go->GetTransform().SetLocalScale({0.08f, 1, 0.08f});
        if (i % 10 == 3) r->material.texture = i % 20 == 3 ? checks : dots;
        if (i % 25 == 7) r->material.color.a = 0.5f;
    }
}

namespace {

void BM_Render3DScene2000Primitives(benchmark::State& state) {
    GlRenderer* renderer = SharedRenderer();
    if (renderer == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    Engine engine;
    bench::BuildPropRows();
    SceneDraw collected;
    CollectScene(Screen::Width(), Screen::Height(), collected);
    state.counters["visible"] =
        static_cast<double>(collected.opaque.size() + collected.transparent.size());
    engine.RunFrame();
    DrawFrames(state, *renderer);
}
BENCHMARK(BM_Render3DScene2000Primitives)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene drawn by the renderer and by the bare OpenGL program (bench/BareGl.h), frame
// about frame, so that both see the same load on the machine: the time is the pair's, and the
// counters give each one's mean and the ratio.
void BM_Render3DScene2000PrimitivesBesideBareGl(benchmark::State& state) {
    GlRenderer* renderer = SharedRenderer();
    if (renderer == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    std::unique_ptr<bench::BareGlProgram> bare =
        bench::BareGlProgram::Open(Screen::Width(), Screen::Height());
    if (bare == nullptr) {
        state.SkipWithError("the bare program found no offscreen OpenGL context");
        return;
    }
    Engine engine;
    bench::BuildPropRows();
    engine.RunFrame();
    SceneDraw collected;
    CollectScene(Screen::Width(), Screen::Height(), collected);
    bare->Load(collected);
    bare->DrawFrame();
    const auto draw = [renderer] {
        SharedWindow()->MakeCurrent();
        renderer->Render();
        renderer->Finish();
    };
    draw();
    double game = 0, yardstick = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        draw();
        const auto t1 = Clock::now();
        bare->DrawFrame();
        const auto t2 = Clock::now();
        game += std::chrono::duration<double, std::milli>(t1 - t0).count();
        yardstick += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    SharedWindow()->MakeCurrent();
    const auto n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game / n;
    state.counters["bare_gl_ms"] = yardstick / n;
    state.counters["game_over_bare"] = yardstick > 0 ? game / yardstick : 0;
    state.counters["game_draw_calls"] = renderer->LastDrawCalls();
    state.counters["bare_draw_calls"] = bare->DrawCalls();
}
BENCHMARK(BM_Render3DScene2000PrimitivesBesideBareGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderOverlay500Quads(benchmark::State& state) {
    GlRenderer* renderer = SharedRenderer();
    if (renderer == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    Engine engine;  // no camera: the 3D view only clears
    auto atlas = Texture::Create(64, 64);
    auto sprite = MakeStripesTexture(Color::White(), {0.2f, 0.6f, 1, 1}, 4, false, 32);
    DrawList2D list;
    for (int i = 0; i < 500; ++i) {
        Quad2D q;
        q.rect = {static_cast<float>(i % 10) * 70.0f, static_cast<float>(i / 10) * 25.0f, 64, 22};
        q.color = {1, 1, 1, 0.9f};
        // Panels, sprites and text runs interleave, as a screen of widgets does.
        if (i % 3 == 1) q.texture = sprite;
        if (i % 3 == 2) {
            q.texture = atlas;
            q.alphaFromTexture = true;
        }
        if (i % 50 >= 40) {
            q.clipped = true;
            q.clip = {0, 1000, 720, 200};
        }
        list.quads.push_back(q);
    }
    Overlay2D::SetProvider([&list](int, int, DrawList2D& out) { out.quads = list.quads; });
    engine.RunFrame();
    DrawFrames(state, *renderer);
    Overlay2D::SetProvider(nullptr);
}
BENCHMARK(BM_RenderOverlay500Quads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderGalleryFrame(benchmark::State& state) {
    GlRenderer* renderer = SharedRenderer();
    if (renderer == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / "schoolday-bench-gallery";
    DataFolder::SetOverride(folder);
    {
        Engine engine;
        engine.SetHook(FramePhase::Render, [renderer] {
            renderer->Render();
            renderer->Finish();
        });
        UiSystem::Install();
        content::RegisterBuildList();
        SceneManager::LoadScene("Gallery");
        engine.RunFrames(240);  // past the welcome toast and the typing, as a player sees it
        for (auto _ : state) engine.RunFrame();
        state.counters["draw_calls"] =
            renderer->LastSceneDrawCalls() + renderer->LastOverlayDrawCalls();
    }
    Overlay2D::SetProvider(nullptr);
    SceneManager::ClearBuildList();
    DataFolder::SetOverride({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RenderGalleryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

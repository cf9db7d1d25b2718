// Per-frame cost of the UI: laying out and building the overlay draw list of a screen of 500
// widgets (images, labels and buttons with labels), with labels unchanged and with a few
// counters changing every frame, and one hit test over the same screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// 200 images, 150 labels and 150 buttons in a grid of panels, as a busy menu screen.
std::vector<Text*> BuildScreen() {
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    std::vector<Text*> labels;
    for (int panel = 0; panel < 10; ++panel) {
        Image* p = UiFactory::CreateImage(&canvas->GetTransform(), "Panel", {0, 0, 0, 0.3f});
        RectTransform& pr = UiFactory::RectOf(*p);
        pr.anchorMin = {0, 1.0f - (panel + 1) * 0.1f};
        pr.anchorMax = {1, 1.0f - panel * 0.1f};
        pr.sizeDelta = {-20, -8};
        Transform* t = &p->GetTransform();
        for (int i = 0; i < 19; ++i) {
            Image* icon = UiFactory::CreateImage(t, "Icon", {1, 1, 1, 1});
            UiFactory::RectOf(*icon).Place({0, 0.5f}, {10.0f + i * 36, 0}, {30, 30});
            if (i % 3 == 0) {
                icon->type = Image::Type::Filled;
                icon->fillAmount = 0.5f;
            }
        }
        for (int i = 0; i < 15; ++i) {
            Text* label = UiFactory::CreateText(t, "Label", "Coins " + std::to_string(i * 10), 18);
            UiFactory::RectOf(*label).Place({0, 1}, {10.0f + i * 46, -4}, {44, 24});
            labels.push_back(label);
        }
        for (int i = 0; i < 15; ++i) {
            Button* b = UiFactory::CreateButton(t, "Button",
                                                "<color=yellow>Go</color> " + std::to_string(i));
            UiFactory::RectOf(*b).Place({0, 0}, {10.0f + i * 46, 4}, {44, 30});
            b->GetGameObject().GetComponentInChildren<Text>()->fontSize = 16;
        }
    }
    return labels;
}

void BM_UiDrawListOf500Widgets(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Screen::SetSize(720, 1280);
    Engine engine;
    std::vector<Text*> labels = BuildScreen();
    engine.RunFrame();
    const int changing = static_cast<int>(state.range(0));
    DrawList2D list;
    UiSystem::Install();
    Overlay2D::Build(720, 1280, list);  // bake the glyphs once, as the first frame does
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < changing; ++i) labels[i]->text = std::to_string(frame * 7 + i);
        Overlay2D::Build(720, 1280, list);
        benchmark::DoNotOptimize(list.quads.data());
        ++frame;
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    Overlay2D::SetProvider(nullptr);
}
BENCHMARK(BM_UiDrawListOf500Widgets)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastOver500Widgets(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Screen::SetSize(720, 1280);
    Engine engine;
    BuildScreen();
    engine.RunFrame();
    for (auto _ : state) benchmark::DoNotOptimize(UiSystem::RaycastAt({300, 700}));
}
BENCHMARK(BM_UiRaycastOver500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

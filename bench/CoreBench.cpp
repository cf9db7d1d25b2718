// Per-frame cost of the engine core: one frame of many updating components, and the same with
// objects being created and destroyed every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace {

// A component with a little real work per frame, like a timer counting down.
class Ticker final : public engine::Component {
public:
    void Update() override { remaining -= engine::Time::DeltaTime(); }
    float remaining = 1e9f;
};

void BM_FrameOfUpdatingComponents(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    // Ten components an object, as a scene of props with a few behaviours each.
    for (int i = 0; i < count / 10; ++i) {
        engine::GameObject* go = engine::GameObject::Create("prop");
        for (int j = 0; j < 10; ++j) go->AddComponent<Ticker>();
    }
    engine.RunFrame();  // start them all
    for (auto _ : state) engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithObjectChurn(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("prop")->AddComponent<Ticker>();
    engine.RunFrame();
    for (auto _ : state) {
        // Ten objects made and ten destroyed each frame.
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* go = engine::GameObject::Create("spark");
            go->AddComponent<Ticker>();
            engine::Destroy(go);
        }
        engine.RunFrame();
    }
}
BENCHMARK(BM_FrameWithObjectChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of the tween phase of one frame (TweenManager::Update) with many tweens running, by kind
// of tween, and the cost of creating and retiring short tweens. Items per second count tweens
// advanced (or created and retired), so the figures of different kinds compare directly; the
// generic-value and transform benchmarks run in one program so their ratio is from one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Every benchmark builds its tweens on a fresh engine and times only the tween phase.
struct Setup {
    Setup() { Log::SetConsoleEnabled(false); }
    Engine engine;
};

void Advance(benchmark::State& state, int tweens) {
    for (auto _ : state) TweenManager::Update(kStep, kStep);
    state.SetItemsProcessed(state.iterations() * tweens);
}

void BM_TweenPhase_LocalMoves(benchmark::State& state) {
    Setup setup;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("mover");
        TweenManager::LocalMoveTo(&go->GetTransform(), {1, 2, 3}, 1).SetLoops(-1, LoopType::Yoyo);
    }
    Advance(state, n);
}
BENCHMARK(BM_TweenPhase_LocalMoves)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TweenPhase_GenericFloats(benchmark::State& state) {
    Setup setup;
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (float& v : values) {
        TweenManager::To(
            nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    Advance(state, n);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenPhase_GenericFloats)->Arg(100)->Arg(1000)->Arg(10000);

// The carrying sequence of the game: scale, a jump and a turn joined, looping.
void BM_TweenPhase_JoinedSequences(benchmark::State& state) {
    Setup setup;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Transform* t = &GameObject::Create("item")->GetTransform();
        TweenManager::NewSequence(nullptr)
            .Append(TweenManager::ScaleTo(t, 0.5f, 1))
            .Join(TweenManager::LocalJumpTo(t, {0, 1, 2}, 0.5f, 1, 1))
            .Join(TweenManager::LocalRotateTo(t, Vector3(0, 90, 0), 1))
            .SetLoops(-1, LoopType::Yoyo);
    }
    Advance(state, n);
}
BENCHMARK(BM_TweenPhase_JoinedSequences)->Arg(100)->Arg(1000);

void BM_TweenPhase_Paths(benchmark::State& state) {
    Setup setup;
    const int n = static_cast<int>(state.range(0));
    std::vector<Vector3> points;
    for (int k = 0; k < 10; ++k) points.push_back({static_cast<float>(k), k % 2 ? 1.0f : 0.0f, 0});
    PathOptions options;
    options.lookAhead = 0.1f;
    for (int i = 0; i < n; ++i) {
        Transform* t = &GameObject::Create("brush")->GetTransform();
        TweenManager::FollowPath(t, points, 2, options).SetLoops(-1, LoopType::Yoyo);
    }
    Advance(state, n);
}
BENCHMARK(BM_TweenPhase_Paths)->Arg(100)->Arg(1000);

void BM_TweenPhase_Typing(benchmark::State& state) {
    Setup setup;
    const int n = static_cast<int>(state.range(0));
    const std::string message = "<color=yellow>Find the book</color> and bring it to class";
    for (int i = 0; i < n; ++i) {
        auto* label = GameObject::Create("label")->AddComponent<Text>();
        TweenManager::TypeText(label, message, 3).SetLoops(-1, LoopType::Yoyo);
    }
    Advance(state, n);
}
BENCHMARK(BM_TweenPhase_Typing)->Arg(100)->Arg(1000);

// Creating `n` one-frame tweens and running the frame that completes and frees them.
void BM_TweenChurn(benchmark::State& state) {
    Setup setup;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    for (int i = 0; i < n; ++i) objects.push_back(GameObject::Create("o"));
    for (auto _ : state) {
        for (GameObject* go : objects)
            TweenManager::LocalMoveTo(&go->GetTransform(), {1, 0, 0}, kStep * 0.5f);
        TweenManager::Update(kStep, kStep);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenChurn)->Arg(100)->Arg(1000);

}  // namespace

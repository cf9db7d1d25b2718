// Cost of taking many objects away at once: 30,000 objects destroyed in one frame (as roots of
// the scene, and as the children of one object), the same number unloaded with their scene, and
// 3,000 trigger zones destroyed while each overlaps a body. Every object has a component running
// a routine and a repeating delayed call, as a scene of blinking props does. Target: 30,000
// objects destroyed or unloaded in at most 30 ms. Only the frame that destroys them is timed.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int kObjects = 30000;

// A prop that blinks: a routine waiting a second at a time, and a repeating delayed call.
class Blinker final : public Component {
public:
    void Start() override {
        StartCoroutine(Blink());
        InvokeRepeating([this] { ++calls; }, 0.5f, 0.5f);
    }
    Routine Blink() {
        for (;;) {
            co_await WaitForSeconds(1);
            on = !on;
        }
    }
    bool on = false;
    int calls = 0;
};

GameObject* Prop(Transform* parent) {
    GameObject* go = GameObject::Create("prop", parent);
    go->AddComponent<Blinker>();
    return go;
}

// Objects destroyed one by one (Destroy on each), all in one frame: roots of the scene
// (argument 0) or the children of one object (argument 1).
void BM_Destroy30000Objects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const bool children = state.range(0) != 0;
    Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        Transform* parent = children ? &GameObject::Create("shelf")->GetTransform() : nullptr;
        std::vector<GameObject*> objects;
        objects.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) objects.push_back(Prop(parent));
        engine.RunFrame();  // they start, with their routines and calls
        state.ResumeTiming();
        for (GameObject* go : objects) Destroy(go);
        engine.RunFrame();
        state.PauseTiming();
        if (parent != nullptr) Destroy(&parent->GetGameObject());
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Destroy30000Objects)
    ->ArgName("children")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A scene of 30,000 objects (300 roots with 99 children each) unloaded by loading an empty one.
void BM_Unload30000Objects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    SceneManager::ClearBuildList();
    SceneManager::AddToBuildList("Props", [] {
        for (int i = 0; i < kObjects / 100; ++i) {
            Transform* root = &Prop(nullptr)->GetTransform();
            for (int j = 0; j < 99; ++j) Prop(root);
        }
    });
    SceneManager::AddToBuildList("Empty", [] {});
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::LoadScene("Props");
        engine.RunFrames(2);  // built, then started
        state.ResumeTiming();
        SceneManager::LoadScene("Empty");
        engine.RunFrame();
    }
    SceneManager::ClearBuildList();
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Unload30000Objects)->Iterations(5)->Unit(benchmark::kMillisecond);

// 3,000 trigger zones, each overlapping a body of its own (3,000 pairs), destroyed in one frame.
void BM_Destroy3000OverlappedTriggers(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    constexpr int kZones = 3000;
    Engine engine;
    Physics::Install(engine);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> zones;
        for (int i = 0; i < kZones; ++i) {
            const Vector3 at{static_cast<float>(i % 60) * 3, 0, static_cast<float>(i / 60) * 3};
            GameObject* zone = GameObject::Create("zone");
            zone->GetTransform().SetPosition(at);
            zone->AddComponent<SphereCollider>(1.0f)->isTrigger = true;
            zones.push_back(zone);
            GameObject* body = GameObject::Create("body");
            body->GetTransform().SetPosition(at);
            body->AddComponent<Rigidbody>();
            body->AddComponent<SphereCollider>(0.5f);
        }
        engine.RunFrames(2);  // the pairs begin
        state.ResumeTiming();
        for (GameObject* zone : zones) Destroy(zone);
        engine.RunFrame();
        state.PauseTiming();
        for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) Destroy(&body->GetGameObject());
        engine.RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Destroy3000OverlappedTriggers)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

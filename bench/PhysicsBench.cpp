// Cost of physics in a scene the size of a school level: 2,000 volumes (boxes, spheres and
// capsules, a fifth of them triggers with a listener) and 50 kinematic bodies moving through
// them. Measures one physics step with its callbacks, and a batch of 1,000 sphere overlaps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

// Counts the callbacks a zone receives, as a door or a relay would react to them.
class ZoneListener final : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override { ++entered; }
    void OnTriggerExit(engine::Collider&) override { ++exited; }
    int entered = 0, exited = 0;
};

class Level {
public:
    static constexpr int kVolumes = 2000;
    static constexpr int kBodies = 50;
    static constexpr float kSpacing = 2.2f;  // a 45 x 45 grid, about 100 m across

    Level() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-0.4f, 0.4f), size(0.4f, 1.6f);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(kVolumes))));
        for (int i = 0; i < kVolumes; ++i) {
            engine::GameObject* go = engine::GameObject::Create("prop");
            go->GetTransform().SetPosition({(i % side) * kSpacing + jitter(random), jitter(random),
                                            (i / side) * kSpacing + jitter(random)});
            go->GetTransform().SetEulerAngles({0, jitter(random) * 90, 0});
            engine::Collider* c = nullptr;
            switch (i % 3) {
                case 0:
                    c = go->AddComponent<engine::BoxCollider>(
                        Vector3{size(random), size(random), size(random)});
                    break;
                case 1:
                    c = go->AddComponent<engine::SphereCollider>(size(random) * 0.5f);
                    break;
                default:
                    c = go->AddComponent<engine::CapsuleCollider>(size(random) * 0.4f, 2.0f);
                    break;
            }
            if (i % 5 == 0) {
                c->isTrigger = true;
                go->AddComponent<ZoneListener>();
            }
        }
        std::uniform_real_distribution<float> across(5.0f, side * kSpacing - 5.0f);
        for (int i = 0; i < kBodies; ++i) {
            engine::GameObject* go = engine::GameObject::Create("walker");
            go->AddComponent<engine::Rigidbody>();
            if (i % 2 == 0)
                go->AddComponent<engine::CapsuleCollider>(0.3f, 1.6f);
            else
                go->AddComponent<engine::SphereCollider>(0.4f);
            walkers_.push_back({go, {across(random), 0, across(random)}, i * 0.7f});
        }
        Move();
        engine::Physics::Step();
    }

    // Every body walks a 4 m circle at about 1.5 m/s (one 60 Hz frame a call).
    void Move() {
        for (Walker& w : walkers_) {
            w.angle += 1.5f / 60.0f / 4.0f;
            w.go->GetTransform().SetPosition(
                w.center + Vector3{std::cos(w.angle) * 4.0f, 0, std::sin(w.angle) * 4.0f});
        }
    }

private:
    struct Walker {
        engine::GameObject* go;
        Vector3 center;
        float angle;
    };
    std::vector<Walker> walkers_;
};

int CountZoneEvents() {
    int events = 0;
    for (ZoneListener* z : engine::FindObjectsOfType<ZoneListener>())
        events += z->entered + z->exited;
    return events;
}

void BM_PhysicsStepWithMovingBodies(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    Level level;
    const int before = CountZoneEvents();
    for (auto _ : state) {
        level.Move();
        engine::Physics::Step();
    }
    state.counters["zone_events_per_step"] = benchmark::Counter(
        static_cast<double>(CountZoneEvents() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStepWithMovingBodies)->Unit(benchmark::kMicrosecond);

void BM_ThousandOverlapSpheres(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    Level level;
    // Query points spread over the level, radius 1 as the interaction detector uses.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(0.0f, 45 * Level::kSpacing);
    std::vector<Vector3> points;
    for (int i = 0; i < 1000; ++i) points.push_back({across(random), 0, across(random)});
    size_t found = 0;
    for (auto _ : state) {
        for (const Vector3& p : points) {
            std::vector<engine::Collider*> hits = engine::Physics::OverlapSphere(p, 1.0f);
            found += hits.size();
            benchmark::DoNotOptimize(hits.data());
        }
    }
    state.counters["found_per_query"] = benchmark::Counter(
        static_cast<double>(found) / (1000.0 * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_ThousandOverlapSpheres)->Unit(benchmark::kMicrosecond);

}  // namespace

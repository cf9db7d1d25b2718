/*
 * Holds the build list, the two scenes and the waiting loads in one shared state, and switches
 * scenes. LoadScene and LoadSceneAsync only check and record a request; ProcessLoads later picks
 * one and hands its build index to PerformLoad. That clears the old scene through World, runs the
 * new scene's builder inside a ConstructionScope, then calls the SceneLoaded listeners.
 * Instantiate builds templates inside the same kind of scope.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;
};

struct SceneState {
    std::vector<BuildEntry> buildList;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> survivors;
    // -1 means none. There is one slot, so a second LoadScene before ProcessLoads replaces the
    // first.
    int requestedLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    int asyncFrames = 4;
    CallbackList<Scene&> sceneLoaded{"SceneLoaded"};
};

SceneState& State() {
    static SceneState state;
    return state;
}

void ReportUnknown(std::string_view what) {
    Log::Error("Scene '" + std::string(what) +
               "' couldn't be loaded because it has not been added to the build list");
}

}  // namespace

// Scene's fields are private to its friends; these helpers make the two fixed scenes.
void SceneManager::Reset() {
    // The build list and the asynchronous frame count are kept. A Scene holds plain pointers to
    // its roots, so replacing one deletes no game object.
    SceneState& s = State();
    s.active = std::make_unique<Scene>();
    s.survivors = std::make_unique<Scene>();
    s.survivors->name_ = "DontDestroyOnLoad";
    s.requestedLoad = -1;
    s.asyncLoads.clear();
    s.sceneLoaded.Clear();
}

void SceneManager::AddToBuildList(std::string name, Builder builder) {
    State().buildList.push_back({std::move(name), std::move(builder)});
}

void SceneManager::ClearBuildList() {
    State().buildList.clear();
}

int SceneManager::SceneCountInBuildList() {
    return static_cast<int>(State().buildList.size());
}

int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& list = State().buildList;
    // With duplicate names the earliest entry wins.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        ReportUnknown(name);
        return;
    }
    State().requestedLoad = index;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildList()) {
        ReportUnknown("#" + std::to_string(buildIndex));
        return;
    }
    State().requestedLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        ReportUnknown(name);
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildList()) {
        ReportUnknown("#" + std::to_string(buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    op->framesLeft_ = State().asyncFrames;
    State().asyncLoads.push_back(op);
    return op;
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    // At least 1, because ProcessLoads divides by it.
    State().asyncFrames = std::max(1, frames);
}

Scene& SceneManager::GetActiveScene() {
    SceneState& s = State();
    if (!s.active) Reset();
    return *s.active;
}

Scene& SceneManager::SurvivorScene() {
    SceneState& s = State();
    if (!s.survivors) Reset();
    return *s.survivors;
}

CallbackList<Scene&>& SceneManager::SceneLoaded() {
    return State().sceneLoaded;
}

void SceneManager::ProcessLoads() {
    SceneState& s = State();
    if (s.requestedLoad >= 0) {
        int index = s.requestedLoad;
        // Cleared before the load, so a LoadScene made by the builder or a listener stays recorded
        // for the next call. Asynchronous loads do not advance on a call that takes this branch.
        s.requestedLoad = -1;
        PerformLoad(index);
        return;
    }
    if (s.asyncLoads.empty()) return;
    // Loads run one at a time, in the order they were asked for.
    std::shared_ptr<AsyncOperation> op = s.asyncLoads.front();
    --op->framesLeft_;
    // Progress stays below 1 until the scene is active, as a loading bar expects.
    float share = 1.0f - static_cast<float>(op->framesLeft_) / static_cast<float>(s.asyncFrames);
    // With 4 frames, successive calls give 0.225, 0.45, 0.675 and 0.9; the fourth goes on to
    // switch the scene.
    op->progress_ = std::min(0.9f, 0.9f * share);
    if (op->framesLeft_ > 0) return;
    s.asyncLoads.erase(s.asyncLoads.begin());
    PerformLoad(op->buildIndex_);
    // Set after PerformLoad, so SceneLoaded listeners still see this load as not done.
    op->progress_ = 1.0f;
    op->done_ = true;
}

void SceneManager::PerformLoad(int buildIndex) {
    SceneState& s = State();
    World& world = World::Get();
    world.SweepDestroyed();
    // The old scene is still the active one here, so OnDestroy code that asks for the active scene
    // gets the scene it belonged to.
    world.DestroySceneObjects(GetActiveScene());

    auto scene = std::make_unique<Scene>();
    scene->name_ = s.buildList[static_cast<size_t>(buildIndex)].name;
    scene->buildIndex_ = buildIndex;
    s.active = std::move(scene);
    // Copy the builder: a builder may change the build list.
    Builder builder = s.buildList[static_cast<size_t>(buildIndex)].builder;
    {
        // What the builder made before it threw stays, and wakes as a scene does.
        ConstructionScope scope;
        // The call site keeps only a view of the name, so it refers to the active scene's own
        // copy, which a change of the build list cannot move. Without a builder the scene loads
        // empty.
        if (builder) SafeCall({nullptr, "build of scene", s.active->name_}, builder);
    }
    s.sceneLoaded.Invoke(*s.active);
}

ConstructionScope::ConstructionScope() {
    World::Get().BeginConstruction();
}
ConstructionScope::~ConstructionScope() {
    World::Get().EndConstruction();
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab.IsValid()) {
        Log::Error("Instantiate was given an empty template");
        return nullptr;
    }
    // Inside a scene builder or another Instantiate this scope is nested, and its end wakes
    // nothing. Parenting happens before it ends, so Awake already sees the parent.
    ConstructionScope scope;
    GameObject* root = prefab.builder_();
    if (root != nullptr && parent != nullptr) root->GetTransform().SetParent(parent, false);
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    // Keeps the scope inside the other Instantiate from being the outermost, so components wake
    // only after the root has been placed.
    ConstructionScope scope;
    GameObject* root = Instantiate(prefab, parent);
    if (root != nullptr) {
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotation);
    }
    return root;
}

}  // namespace engine

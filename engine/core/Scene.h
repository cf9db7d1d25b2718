// Scenes, the build list and scene loading; templates (prefabs) and their instantiation.
//
// A scene is built by a registered C++ function; the build list gives each scene its build
// index in registration order. Loading replaces the active scene at the end of the frame: every
// object not marked to survive loads is destroyed, the new scene is built, and its components
// are woken and enabled once the whole scene exists (so fields the builder sets are in place
// before Awake), then started on the next frame. An asynchronous load reports progress over a
// few frames first. Loading never touches the game-time scale.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine {

class Scene {
public:
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<GameObject*>& RootObjects() const { return roots_; }

private:
    friend class SceneManager;
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject*);
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

// Progress of an asynchronous scene load, shared between the loader and whoever waits on it.
class AsyncOperation {
public:
    // 0 when requested, rising while the load runs, 1 once the new scene is active.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    int framesLeft_ = 0;
    int buildIndex_ = -1;
};

// A routine wait that ends once the load is done (at once, on the next frame, for a null load).
inline RoutineAwaiter WaitForLoad(std::shared_ptr<AsyncOperation> load) {
    return WaitUntil([load = std::move(load)] { return load == nullptr || load->IsDone(); });
}

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Appends a scene to the build list; its build index is its position.
    static void AddToBuildList(std::string name, Builder builder);
    static void ClearBuildList();
    static int SceneCountInBuildList();
    static int BuildIndexOf(std::string_view name);

    // Requests a load at the end of this frame. An unknown name or index logs
    // "Scene '<name>' couldn't be loaded because it has not been added to the build list"
    // and changes nothing.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // Starts a load that completes over the next frames; null for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Frames an asynchronous load takes before its scene switches (default 4).
    static void SetAsyncLoadFrames(int frames);

    static Scene& GetActiveScene();
    // The scene that holds the objects marked to survive loads.
    static Scene& SurvivorScene();

    // Raised after a new scene has been built and woken, with the scene.
    static CallbackList<Scene&>& SceneLoaded();

private:
    friend class Engine;
    friend class World;
    // End-of-frame step: advances asynchronous loads and performs a requested load.
    static void ProcessLoads();
    static void PerformLoad(int buildIndex);
    static void Reset();
};

// A template of objects: a function that builds one root object (with children and components)
// and returns it. Instantiate runs it as a unit, so the template's components wake after the
// builder has set their fields, as in a scene.
class Prefab {
public:
    using Builder = std::function<GameObject*()>;
    Prefab() = default;
    explicit Prefab(Builder builder) : builder_(std::move(builder)) {}
    bool IsValid() const { return static_cast<bool>(builder_); }

private:
    friend GameObject* Instantiate(const Prefab&, Transform*);
    Builder builder_;
};

// Builds the template under `parent` (null: the active scene's root), keeping the template's
// local placement. Returns null for an empty template.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Builds the template and places its root at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Holds back waking and enabling of the objects created while it exists, and releases them in
// creation order when the outermost scope ends. Scene loads and Instantiate use it; builders of
// larger structures may too.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine

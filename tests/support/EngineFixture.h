// A test fixture with a fresh engine on the fixed 1/60 s clock and an empty build list, and a
// component that records the entry points called on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { engine::SceneManager::ClearBuildList(); }
    // Torn down before the derived fixture's members, which components may still touch.
    void TearDown() override {
        engine_.reset();
        engine::SceneManager::ClearBuildList();
    }
    engine::Engine& Frames() { return *engine_; }
    void Run(int frames = 1) { engine_->RunFrames(frames); }
    // A key held for one frame, as a person taps it.
    void Press(engine::KeyCode key) {
        engine::Input::FeedKey(key, true);
        Run();
        engine::Input::FeedKey(key, false);
        Run();
    }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

// Appends "<id>.<EntryPoint>" to a shared journal for each call.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>* journal, std::string id)
        : journal_(journal), id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* what) { journal_->push_back(id_ + "." + what); }
    std::vector<std::string>* journal_;
    std::string id_;
};

}  // namespace testsupport

// A fixture with a fresh engine whose physics phase runs Physics::Step, helpers that place
// volumes in the scene, and a component that writes every trigger and contact callback it
// receives to a shared journal as "<receiver>.<Callback>(<other object>)".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace physicstest {

class Probe : public engine::Component {
public:
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}

    std::function<void(engine::Collider&)> onTriggerEnter;
    std::vector<engine::Collision> collisions;  // every contact callback's record, in order

    void OnTriggerEnter(engine::Collider& other) override {
        Note("TriggerEnter", other.GetGameObject());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(engine::Collider& other) override {
        Note("TriggerExit", other.GetGameObject());
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        Note("CollisionEnter", *c.gameObject);
    }
    void OnCollisionExit(const engine::Collision& c) override {
        collisions.push_back(c);
        Note("CollisionExit", *c.gameObject);
    }

private:
    void Note(const char* what, const engine::GameObject& other) {
        journal_->push_back(Name() + "." + what + "(" + other.name + ")");
    }
    std::vector<std::string>* journal_;
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    PhysicsTest() { engine::Physics::Install(*engine_); }

    static engine::GameObject* Place(const std::string& name, engine::Vector3 position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        return go;
    }
    static engine::BoxCollider* AddBox(engine::GameObject* go, engine::Vector3 size,
                                       bool trigger = false) {
        auto* c = go->AddComponent<engine::BoxCollider>(size);
        c->isTrigger = trigger;
        return c;
    }
    static engine::SphereCollider* AddSphere(engine::GameObject* go, float radius,
                                             bool trigger = false) {
        auto* c = go->AddComponent<engine::SphereCollider>(radius);
        c->isTrigger = trigger;
        return c;
    }
    // An object with a probe listening to its callbacks.
    engine::GameObject* Listening(const std::string& name, engine::Vector3 position) {
        engine::GameObject* go = Place(name, position);
        go->AddComponent<Probe>(&journal);
        return go;
    }
    // Runs one frame and returns the callbacks it raised.
    std::vector<std::string> Frame() {
        journal.clear();
        Run();
        std::vector<std::string> raised;
        raised.swap(journal);
        return raised;
    }

    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

}  // namespace physicstest

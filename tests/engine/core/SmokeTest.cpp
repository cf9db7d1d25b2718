/*
 * Runs a bare engine for one frame and checks that a new object stays active.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

TEST(Smoke, EngineRunsAFrame) {
    engine::Engine e;
    auto* go = engine::GameObject::Create("a");
    e.RunFrame();
    EXPECT_TRUE(go->ActiveInHierarchy());
}

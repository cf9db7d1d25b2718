// The toggle relay: the event list runs on each turn to on and never on a turn to off.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"
#include "game/screens/ToggleClickHelper.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class ToggleClickHelperTest : public testsupport::EngineTest {};

TEST_F(ToggleClickHelperTest, EachTurnToOnInvokesTheListOnceAndTurningOffNothing) {
    GameObject* go = GameObject::Create("ModeToggle");
    auto* toggle = go->AddComponent<Toggle>();
    auto* helper = go->AddComponent<ToggleClickHelper>();
    int selected = 0;
    helper->onToggleSelected.AddPersistentListener([&] { ++selected; });
    Run(1);
    toggle->SetIsOn(true);
    EXPECT_EQ(selected, 1);
    toggle->SetIsOn(false);
    EXPECT_EQ(selected, 1);
    toggle->SetIsOn(true);
    EXPECT_EQ(selected, 2);
    toggle->SetIsOn(true);  // no change, no event
    EXPECT_EQ(selected, 2);
}

TEST_F(ToggleClickHelperTest, WithoutAToggleItLogsAnError) {
    LogCapture log;
    GameObject::Create("Bare")->AddComponent<ToggleClickHelper>();
    Run(1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "'Bare' has no Toggle"));
}

}  // namespace
}  // namespace game

// The toggle relay: its event list runs each time the toggle turns on, never when it turns off,
// and a relay without a toggle says so.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/ToggleClickHelper.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class ToggleClickHelperTest : public testsupport::EngineTest {};

TEST_F(ToggleClickHelperTest, TheListRunsOnEachTurnToOnOnly) {
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    Toggle* toggle = UiFactory::CreateToggle(&canvas->GetTransform(), "Toggle", "Mode");
    int selected = 0;
    toggle->GetGameObject().AddComponent<ToggleClickHelper>()->onToggleSelected.AddListener(
        [&selected] { ++selected; });
    Run(1);
    toggle->SetIsOn(true);
    EXPECT_EQ(selected, 1);
    toggle->SetIsOn(false);
    EXPECT_EQ(selected, 1);
    toggle->SetIsOn(true);
    EXPECT_EQ(selected, 2);
    // Set without notifying, it stays quiet.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(selected, 2);
}

TEST_F(ToggleClickHelperTest, WithoutAToggleBesideItTheRelayLogsAnError) {
    LogCapture log;
    GameObject::Create("Lonely")->AddComponent<ToggleClickHelper>();
    Run(1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "ToggleClickHelper on 'Lonely' has no toggle"));
}

}  // namespace
}  // namespace game

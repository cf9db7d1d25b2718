// The back key as a panel's way out: one press closes the panel shown last and only that one; a
// screen that asks AnyShown() in its Update during the press still sees the panel open; a held
// key closes nothing more; a new run starts afresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/screens/BackKeyCloser.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

// A screen's own use of the back key, as the main menu's quit dialog would make it.
class BackKeyScreen final : public Component {
public:
    int ownPresses = 0;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape) && !BackKeyCloser::AnyShown()) ++ownPresses;
    }
};

class BackKeyCloserTest : public testsupport::EngineTest {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        EngineTest::TearDown();
        Input::Reset();
    }
    // A shown panel whose closer hides it and notes its name.
    GameObject* Panel(const std::string& name) {
        GameObject* panel = GameObject::Create(name);
        Ref<GameObject> shown = panel;
        panel->AddComponent<BackKeyCloser>()->onBack.AddPersistentListener([this, shown, name] {
            closed.push_back(name);
            if (GameObject* p = shown.Get()) p->SetActive(false);
        });
        return panel;
    }
    void Press(int heldFrames = 1) {
        Input::FeedKey(KeyCode::Escape, true);
        Run(heldFrames);
        Input::FeedKey(KeyCode::Escape, false);
        Run();
    }

    std::vector<std::string> closed;
};

TEST_F(BackKeyCloserTest,
       EachPressClosesOnlyThePanelShownLastAndTheScreenGetsTheKeyOnceNoneIsLeft) {
    auto* screen = GameObject::Create("Screen")->AddComponent<BackKeyScreen>();
    GameObject* lower = Panel("Lower");
    GameObject* upper = Panel("Upper");
    Run();
    EXPECT_TRUE(BackKeyCloser::AnyShown());

    Press(3);
    EXPECT_EQ(closed, (std::vector<std::string>{"Upper"})) << "held for three frames";
    EXPECT_FALSE(upper->ActiveSelf());
    EXPECT_TRUE(lower->ActiveSelf());
    EXPECT_EQ(screen->ownPresses, 0);

    // Shown again, it is the last one again.
    upper->SetActive(true);
    Press();
    EXPECT_EQ(closed, (std::vector<std::string>{"Upper", "Upper"}));
    Press();
    EXPECT_EQ(closed, (std::vector<std::string>{"Upper", "Upper", "Lower"}));
    EXPECT_FALSE(BackKeyCloser::AnyShown());
    EXPECT_EQ(screen->ownPresses, 0);

    Press();
    EXPECT_EQ(screen->ownPresses, 1);
    EXPECT_EQ(closed.size(), 3u);
}

TEST_F(BackKeyCloserTest, ANewRunsFirstPressIsTakenEvenInTheFrameNumberOfTheLastOne) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        Panel("Panel");
        Run();
        Press();
        EXPECT_EQ(closed.size(), static_cast<size_t>(run));
    }
}

TEST_F(BackKeyCloserTest, APanelThatIsGoneIsNoLongerShown) {
    GameObject* panel = Panel("Panel");
    Run();
    Destroy(panel);
    Run();
    EXPECT_FALSE(BackKeyCloser::AnyShown());
    Press();
    EXPECT_TRUE(closed.empty());
}

}  // namespace
}  // namespace game

// The on-screen touch controls and their key stand-ins: the stick vector from keys and drags,
// the hold buttons, several fingers at once, and what Update sees within the frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/TouchControls.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Drives the controls with simulated fingers and keys and compares what TouchControls reports with
// values worked out by hand. SetUp builds the controls on a canvas and measures the stick on
// screen, so finger positions are written as offsets from its centre. Press runs a frame itself,
// while a fed key is visible to the queries at once; the next Run ends its pressed-this-frame
// state. Screen y grows downwards and stick y upwards, so a finger below the centre gives a
// negative y.
void ExpectVector(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// Records what the controls read during its Update.
class Probe final : public Component {
public:
    // The values are copied inside the frame, so a test can check afterwards what a component saw
    // while that frame ran.
    void Update() override {
        stick = TouchControls::Stick();
        jumpPressed = TouchControls::PressedThisFrame(TouchButton::Jump);
    }
    Vector2 stick;
    bool jumpPressed = false;
};

}  // namespace

class TouchControlsTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        root = TouchControls::Build(*MakeCanvas());
        stick = root->GetTransform().Find("MoveStick")->GetGameObject().GetComponent<TouchStick>();
        const Rect r = ScreenRectOf(*stick);
        centre = {r.x + r.width / 2, r.y + r.height / 2};
        // Half the width is the divisor for drags: an offset of this length gives a vector of
        // length one.
        radius = r.width / 2;
    }
    Vector2 ButtonCentre(const char* name) { return Centre(*root->GetTransform().Find(name)); }
    GameObject* root = nullptr;
    TouchStick* stick = nullptr;
    Vector2 centre;
    float radius = 0;
};

TEST_F(TouchControlsTest, KeysPushTheStickClampedToLengthOne) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        Vector2 expected;
    };
    // Two keys at right angles add up to (1, 1), length 1.414, which is scaled back to 0.707 on
    // each axis.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"W", {KeyCode::W}, {0, 1}},
        {"S", {KeyCode::S}, {0, -1}},
        {"A", {KeyCode::A}, {-1, 0}},
        {"right arrow", {KeyCode::RightArrow}, {1, 0}},
        {"W and D", {KeyCode::W, KeyCode::D}, {d, d}},
        {"down and left arrows", {KeyCode::DownArrow, KeyCode::LeftArrow}, {-d, -d}},
        {"W and S cancel", {KeyCode::W, KeyCode::S}, {0, 0}},
        {"W and up arrow count once", {KeyCode::W, KeyCode::UpArrow}, {0, 1}},
        {"none", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (KeyCode k : c.keys) Input::FeedKey(k, true);
        Run();
        ExpectVector(TouchControls::Stick(), c.expected);
        // Fed keys stay down until released; the extra frame lets the next case start from a stick
        // at rest.
        for (KeyCode k : c.keys) Input::FeedKey(k, false);
        Run();
    }
}

TEST_F(TouchControlsTest, DraggedStickGivesTheOffsetOverTheRadius) {
    EXPECT_FLOAT_EQ(radius, 150.0f);
    Press({centre.x + 75, centre.y});
    ExpectVector(TouchControls::Stick(), {0.5f, 0});
    EXPECT_TRUE(stick->IsDragged());
    MoveTo({centre.x, centre.y - 60});  // up the screen is +y
    ExpectVector(TouchControls::Stick(), {0, 0.4f});
    // Leaving the stick's area keeps the drag; the vector is clamped to length one.
    MoveTo({centre.x + 300, centre.y + 400});
    // The offset (300, 400) is 500 long, so its direction is (0.6, 0.8), and y changes sign
    // because the finger is below the centre.
    ExpectVector(TouchControls::Stick(), {0.6f, -0.8f});
    // The knob follows the clamped vector and stops at 90, not under the finger at 300.
    EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.x, 0.6f * 150);

    // Keys add to the drag, clamped again.
    MoveTo({centre.x + 75, centre.y});
    Input::FeedKey(KeyCode::W, true);
    Run();
    // The sum (0.5, 1) has length 1.118, which gives about (0.447, 0.894).
    const float m = std::sqrt(0.5f * 0.5f + 1.0f);
    ExpectVector(TouchControls::Stick(), {0.5f / m, 1.0f / m});
    Input::FeedKey(KeyCode::W, false);

    Lift({centre.x + 75, centre.y});
    ExpectVector(TouchControls::Stick(), {0, 0});
    EXPECT_FALSE(stick->IsDragged());
    EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.x, 0);
}

TEST_F(TouchControlsTest, ButtonsAreHeldByFingersAndByKeys) {
    struct Case {
        TouchButton button;
        const char* object;
        KeyCode key;
    };
    const Case cases[] = {
        {TouchButton::Run, "RunButton", KeyCode::LeftShift},
        {TouchButton::Run, "RunButton", KeyCode::RightShift},
        {TouchButton::SuperSpeed, "SuperSpeedButton", KeyCode::E},
        {TouchButton::Jump, "JumpButton", KeyCode::Space},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const Vector2 p = ButtonCentre(c.object);
        Press(p, 2);
        EXPECT_TRUE(TouchControls::IsHeld(c.button));
        EXPECT_TRUE(TouchControls::PressedThisFrame(c.button));
        Run();
        EXPECT_TRUE(TouchControls::IsHeld(c.button));
        EXPECT_FALSE(TouchControls::PressedThisFrame(c.button));
        Lift(p, 2);
        // The finger must be gone before the key half starts, otherwise it would keep the button
        // held and hide a key that does nothing.
        EXPECT_FALSE(TouchControls::IsHeld(c.button));

        Input::FeedKey(c.key, true);
        // No Run in between: the key counts from the moment it is fed.
        EXPECT_TRUE(TouchControls::PressedThisFrame(c.button));
        Run();
        EXPECT_TRUE(TouchControls::IsHeld(c.button));
        EXPECT_FALSE(TouchControls::PressedThisFrame(c.button));
        Input::FeedKey(c.key, false);
        Run();
        EXPECT_FALSE(TouchControls::IsHeld(c.button));
    }
    EXPECT_FALSE(TouchControls::IsHeld(TouchButton::Jump));
}

TEST_F(TouchControlsTest, StickAndButtonWorkWithTwoFingersAtOnce) {
    Press({centre.x, centre.y - 150}, 1);
    Press(ButtonCentre("RunButton"), 2);
    ExpectVector(TouchControls::Stick(), {0, 1});
    EXPECT_TRUE(TouchControls::IsHeld(TouchButton::Run));
    // A second finger landing on the held stick does not take it over.
    Press({centre.x - 75, centre.y}, 3);
    // Had finger 3 taken over, the vector would be (-0.5, 0).
    ExpectVector(TouchControls::Stick(), {0, 1});
    // A lift ends only what that finger was holding, so after 3 and 2 are gone finger 1 still has
    // the stick.
    Lift({centre.x - 75, centre.y}, 3);
    Lift(ButtonCentre("RunButton"), 2);
    EXPECT_FALSE(TouchControls::IsHeld(TouchButton::Run));
    ExpectVector(TouchControls::Stick(), {0, 1});
    Lift({centre.x, centre.y - 150}, 1);
    ExpectVector(TouchControls::Stick(), {0, 0});
}

TEST_F(TouchControlsTest, UpdateSeesTheFramesControls) {
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    Run();
    Press(ButtonCentre("JumpButton"));
    EXPECT_TRUE(probe->jumpPressed);
    Press({centre.x + 120, centre.y}, 1);
    ExpectVector(probe->stick, {0.8f, 0});
    // The jump finger is still down, but this is its second frame, so the press is no longer new.
    EXPECT_FALSE(probe->jumpPressed);
}

TEST_F(TouchControlsTest, HiddenControlsAndFocusedTextFieldsGiveNoInput) {
    Press({centre.x + 120, centre.y}, 1);
    Press(ButtonCentre("JumpButton"), 2);
    ExpectVector(TouchControls::Stick(), {0.8f, 0});
    // Both fingers stay down while the controls vanish, so the held state must be dropped without
    // a lift.
    root->SetActive(false);
    Run();
    ExpectVector(TouchControls::Stick(), {0, 0});
    EXPECT_FALSE(TouchControls::IsHeld(TouchButton::Jump));
    // The lifts come before the controls are shown again, so no old finger is down for the second
    // half.
    Lift({centre.x + 120, centre.y}, 1);
    Lift(ButtonCentre("JumpButton"), 2);
    root->SetActive(true);

    // Typing a name into a field is not walking.
    InputField* field = UiFactory::CreateInputField(At(*root->GetTransform().Parent()), "Name", "");
    // The tap gives the field the focus, which keeps the keys from driving the stick and buttons.
    Tap(Centre(*field));
    Input::FeedKey(KeyCode::W, true);
    Input::FeedKey(KeyCode::Space, true);
    Run();
    ExpectVector(TouchControls::Stick(), {0, 0});
    EXPECT_FALSE(TouchControls::IsHeld(TouchButton::Jump));
    EventSystem::SetSelected(nullptr);
    // The same keys are still down and count again without a frame in between, so losing the focus
    // takes effect at once.
    ExpectVector(TouchControls::Stick(), {0, 1});
    EXPECT_TRUE(TouchControls::IsHeld(TouchButton::Jump));
}

// Pointer dispatch and buttons: a click is a press and a release on the same interactable
// button; hidden panels take no touches; a raycast target above (a fader) blocks what is below;
// the canvas sorting order decides which canvas is touched; state colours tint the graphic.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

class ButtonPointerTest : public testsupport::UiTest {
protected:
    // A 300x100 button centred on the screen, counting its clicks.
    Button* MakeButton(Transform* parent, int* clicks, std::string name = "Button") {
        Button* button = UiFactory::CreateButton(parent, std::move(name), "OK");
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    const Vector2 outside{20, 20};
};

TEST_F(ButtonPointerTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* name;
        bool pressInside;
        bool releaseInside;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", true, true, true, 1},
        {"release outside", true, false, true, 0},
        {"press outside, release inside", false, true, true, 0},
        {"not interactable", true, true, false, 0},
    };
    int clicks = 0;
    Button* button = MakeButton(At(*MakeCanvas()), &clicks);
    const Vector2 inside = Centre(*button);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->interactable = c.interactable;
        Press(c.pressInside ? inside : outside);
        MoveTo(c.releaseInside ? inside : outside);
        Run(3);  // holding the finger down clicks nothing
        EXPECT_EQ(clicks, 0);
        Lift(c.releaseInside ? inside : outside);
        EXPECT_EQ(clicks, c.clicks);
        Run();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonPointerTest, TapWithinOneFrameClicksOnce) {
    int clicks = 0;
    Button* button = MakeButton(At(*MakeCanvas()), &clicks);
    Input::FeedPointer(Centre(*button), true);
    Input::FeedPointer(Centre(*button), false);
    Run(3);
    EXPECT_EQ(clicks, 1);
    Tap(Centre(*button));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonPointerTest, HiddenPanelTakesNoClicks) {
    int clicks = 0;
    Image* panel = UiFactory::CreateImage(At(*MakeCanvas()), "Panel");
    UiFactory::RectOf(*panel).FillParent();
    Button* button = MakeButton(At(*panel), &clicks);
    const Vector2 inside = Centre(*button);
    panel->GetGameObject().SetActive(false);
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(UI::IsPointerOverUI(inside));
    panel->GetGameObject().SetActive(true);
    Tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonPointerTest, RaycastTargetAboveBlocksTheButton) {
    int clicks = 0;
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(At(*canvas), &clicks);
    const Vector2 inside = Centre(*button);
    // A full-screen fader, transparent as at the start of a fade, drawn after the button.
    Image* fader = UiFactory::CreateImage(At(*canvas), "Fader", Color::Clear());
    UiFactory::RectOf(*fader).FillParent();

    Tap(inside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(UiSystem::RaycastAt(inside), fader);

    struct Case {
        const char* name;
        bool raycastTarget, enabled, active;
    };
    const Case cases[] = {
        {"not a raycast target", false, true, true},
        {"component disabled", true, false, true},
        {"object hidden", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        fader->raycastTarget = c.raycastTarget;
        fader->SetEnabled(c.enabled);
        fader->GetGameObject().SetActive(c.active);
        Tap(inside);
        EXPECT_EQ(clicks, 1);
        fader->raycastTarget = true;
        fader->SetEnabled(true);
        fader->GetGameObject().SetActive(true);
    }
}

TEST_F(ButtonPointerTest, HigherSortingOrderIsHitFirst) {
    int lowClicks = 0, highClicks = 0;
    Canvas* high = MakeCanvas(10);
    Canvas* low = MakeCanvas(0);
    Button* highButton = MakeButton(At(*high), &highClicks, "High");
    MakeButton(At(*low), &lowClicks, "Low");
    const Vector2 p = Centre(*highButton);

    Tap(p);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    high->sortingOrder = -5;
    Tap(p);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(ButtonPointerTest, StateColoursTintTheTargetGraphicWithoutTouchingItsColour) {
    int clicks = 0;
    Button* button = MakeButton(At(*MakeCanvas()), &clicks);
    Graphic* face = button->targetGraphic.Get();
    ASSERT_NE(face, nullptr);
    face->color = {0.5f, 0.5f, 1, 1};

    Press(Centre(*button));
    EXPECT_EQ(face->stateTint, button->colors.pressedColor);
    EXPECT_EQ(face->color, (Color{0.5f, 0.5f, 1, 1}));
    Lift(Centre(*button));
    EXPECT_EQ(face->stateTint, button->colors.selectedColor);

    button->interactable = false;
    Run();
    EXPECT_EQ(face->stateTint, button->colors.disabledColor);

    // Sprite swap shows the pressed sprite only while held.
    button->interactable = true;
    button->transition = Selectable::Transition::SpriteSwap;
    button->spriteState.pressedSprite = Texture::Create(2, 2);
    auto* image = dynamic_cast<Image*>(face);
    Press(Centre(*button));
    EXPECT_EQ(image->ActiveSprite(), button->spriteState.pressedSprite);
    Lift(Centre(*button));
    EXPECT_EQ(image->ActiveSprite(), nullptr);
}

TEST_F(ButtonPointerTest, PressSelectsTheControlAndPressingElsewhereClearsIt) {
    int clicks = 0;
    Button* button = MakeButton(At(*MakeCanvas()), &clicks);
    Tap(Centre(*button));
    EXPECT_EQ(EventSystem::CurrentSelected(), &button->GetGameObject());
    Tap(outside);
    EXPECT_EQ(EventSystem::CurrentSelected(), nullptr);
    EventSystem::SetSelected(&button->GetGameObject());
    button->GetGameObject().SetActive(false);
    EXPECT_EQ(EventSystem::CurrentSelected(), nullptr);
}

TEST_F(ButtonPointerTest, PointerOverUiQueries) {
    int clicks = 0;
    Button* button = MakeButton(At(*MakeCanvas()), &clicks);
    const Vector2 inside = Centre(*button);
    EXPECT_TRUE(UI::IsPointerOverUI(inside));
    EXPECT_FALSE(UI::IsPointerOverUI(outside));

    // A finger that went down on a widget counts as over UI until it lifts, wherever it goes.
    Press(inside, 3);
    Press(outside, 4);
    MoveTo(outside, 3);
    EXPECT_TRUE(UI::IsPointerOverUI(3));
    EXPECT_FALSE(UI::IsPointerOverUI(4));
    Lift(outside, 3);
    EXPECT_FALSE(UI::IsPointerOverUI(3));
}

TEST_F(ButtonPointerTest, TwoFingersClickTwoButtons) {
    int leftClicks = 0, rightClicks = 0;
    Canvas* canvas = MakeCanvas();
    Button* left = MakeButton(At(*canvas), &leftClicks, "Left");
    UiFactory::RectOf(*left).anchoredPosition = {-200, 0};
    Button* right = MakeButton(At(*canvas), &rightClicks, "Right");
    UiFactory::RectOf(*right).anchoredPosition = {200, 300};
    Press(Centre(*left), 1);
    Press(Centre(*right), 2);
    Lift(Centre(*left), 1);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);
    Lift(Centre(*right), 2);
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(ButtonPointerTest, ListenerThatHidesItsOwnPanelIsSafe) {
    int clicks = 0;
    Image* panel = UiFactory::CreateImage(At(*MakeCanvas()), "Panel");
    UiFactory::RectOf(*panel).FillParent();
    Button* button = MakeButton(At(*panel), &clicks);
    button->onClick.AddListener([panel] { Destroy(&panel->GetGameObject()); });
    const Vector2 inside = Centre(*button);
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UI::IsPointerOverUI(inside));
}

// A finger touches what the screen showed: a press in the frame after a picture was drawn lands
// on the layout that picture was drawn with, even where a widget has moved since; a widget
// hidden since is passed over; without a new picture the next press sees the UI as it stands.
TEST_F(ButtonPointerTest, APressLandsOnThePictureLastShown) {
    int clicks = 0;
    Button* button = MakeButton(At(*MakeCanvas()), &clicks);
    GameObject& pressed = button->GetGameObject();
    const Vector2 shown = Centre(*button);
    const auto drawPicture = [] {
        DrawList2D picture;
        Overlay2D::BuildForScreen(Screen::Width(), Screen::Height(), picture);
    };

    drawPicture();
    UiFactory::RectOf(*button).anchoredPosition.x += 300;  // moved after it was drawn
    Press(shown);
    EXPECT_EQ(EventSystem::CurrentSelected(), &pressed) << "pressed where it was shown";
    Lift(shown);
    Press(shown);
    EXPECT_EQ(EventSystem::CurrentSelected(), nullptr) << "not drawn since: where it is now";
    Lift(shown);

    UiFactory::RectOf(*button).anchoredPosition.x -= 300;
    drawPicture();
    pressed.SetActive(false);
    Press(shown);
    EXPECT_EQ(EventSystem::CurrentSelected(), nullptr) << "hidden since it was drawn";
    Lift(shown);
    EXPECT_EQ(clicks, 0);
}

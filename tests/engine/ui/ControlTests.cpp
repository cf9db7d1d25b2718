// The value controls: toggles, sliders, scroll views, input fields and drop-downs, driven by
// fingers and keys over real frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

class ControlTest : public testsupport::UiTest {
protected:
    Transform* Root() {
        if (canvas_ == nullptr) canvas_ = MakeCanvas();
        return At(*canvas_);
    }
    Canvas* canvas_ = nullptr;
};

// ---- Toggle --------------------------------------------------------------------------------

TEST_F(ControlTest, ToggleRaisesOncePerClickAndNothingWithoutNotify) {
    Toggle* toggle = UiFactory::CreateToggle(Root(), "Toggle", "Sound");
    std::vector<bool> raised;
    toggle->onValueChanged.AddListener([&raised](bool on) { raised.push_back(on); });
    Graphic* mark = toggle->graphic.Get();

    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);
    Run();
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(mark->stateTint.a, 1.0f);

    const Vector2 box = Centre(*toggle->targetGraphic.Get());
    Tap(box);
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_EQ(mark->stateTint.a, 0.0f);
    Tap(box);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));

    // The label is part of the toggle too.
    Tap(Centre(*toggle->GetGameObject()
                    .GetTransform()
                    .Find("Label")
                    ->GetGameObject()
                    .GetComponent<Text>()));
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
}

// ---- Slider --------------------------------------------------------------------------------

TEST_F(ControlTest, SliderFollowsPressAndDrag) {
    Slider* slider = UiFactory::CreateSlider(Root(), "Slider");
    std::vector<float> raised;
    slider->onValueChanged.AddListener([&raised](float v) { raised.push_back(v); });
    const Rect r = ScreenRectOf(*slider);  // 400 wide
    const float y = r.y + r.height / 2;

    Press({r.x + r.width * 0.25f, y});
    EXPECT_FLOAT_EQ(slider->value, 0.25f);
    MoveTo({r.x + r.width * 0.75f, y});  // no drag threshold for sliders
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    MoveTo({r.x + r.width + 100, y + 200});  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    Lift({r.x + r.width + 100, y + 200});
    EXPECT_EQ(raised, (std::vector<float>{0.25f, 0.75f, 1.0f}));

    // The fill reaches the value; the handle sits at it.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
    slider->SetValueWithoutNotify(0.5f);
    Run();
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.5f);
    const Rect fill = ScreenRectOf(*slider->fillRect.Get());
    EXPECT_FLOAT_EQ(fill.width, r.width / 2);

    // A range with whole numbers rounds.
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    Tap({r.x + r.width * 0.76f, y});
    EXPECT_FLOAT_EQ(slider->value, 8.0f);
    EXPECT_FLOAT_EQ(raised.back(), 8.0f);
}

// ---- ScrollRect ----------------------------------------------------------------------------

class ScrollTest : public ControlTest {
protected:
    void SetUp() override {
        scroll = UiFactory::CreateScrollView(Root(), "Row");  // 600x200 view, 1200 wide content
        Transform* content = &scroll->content->GetTransform();
        for (int i = 0; i < 6; ++i) {
            Button* b = UiFactory::CreateButton(content, "Item" + std::to_string(i), "L");
            b->onClick.AddListener([this, i] { clicked.push_back(i); });
            // 200 units apart from the content's left edge.
            UiFactory::RectOf(*b).Place({0, 0.5f}, {200.0f * i + 10, 0}, {180, 150});
            items.push_back(b);
        }
        view = ScreenRectOf(*scroll);
    }
    ScrollRect* scroll = nullptr;
    std::vector<Button*> items;
    std::vector<int> clicked;
    Rect view;
};

TEST_F(ScrollTest, NormalisedPositionMovesTheContent) {
    struct Case {
        float position;
        float contentLeft;  // relative to the viewport's left edge
    };
    const Case cases[] = {{0, 0}, {1, -600}, {0.5f, -300}, {0.25f, -150}, {2, -600}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        scroll->horizontalNormalizedPosition = c.position;
        EXPECT_FLOAT_EQ(ScreenRectOf(*scroll->content.Get()).x, view.x + c.contentLeft);
        EXPECT_FLOAT_EQ(ScreenRectOf(*items[3]).x, view.x + c.contentLeft + 610);
    }
}

TEST_F(ScrollTest, ContentThatFitsSitsAtItsPivotAndDoesNotScroll) {
    RectTransform* content = scroll->content.Get();
    content->sizeDelta = {400, 0};  // narrower than the 600-unit viewport
    struct Case {
        float pivot;
        float contentLeft;
    };
    for (const Case c : {Case{0, 0}, Case{0.5f, 100}, Case{1, 200}}) {
        SCOPED_TRACE(c.pivot);
        content->pivot = {c.pivot, 0.5f};
        scroll->horizontalNormalizedPosition = 0.7f;
        EXPECT_FLOAT_EQ(ScreenRectOf(*content).x, view.x + c.contentLeft);
    }
    const Vector2 start = Centre(*items[0]);
    Press(start);
    MoveTo({start.x + 120, start.y});
    EXPECT_FLOAT_EQ(ScreenRectOf(*content).x, view.x + 200);
    EXPECT_EQ(scroll->Overshoot().x, 0.0f);
    Lift({start.x + 120, start.y});
    Run(10);
    EXPECT_FLOAT_EQ(ScreenRectOf(*content).x, view.x + 200);
}

TEST_F(ScrollTest, ChildrenAreClippedToTheViewport) {
    scroll->horizontalNormalizedPosition = 0;
    const DrawList2D list = Draw();
    int clipped = 0;
    for (const Quad2D& q : list.quads) {
        if (!q.clipped) continue;
        ++clipped;
        EXPECT_EQ(q.clip, view);
    }
    EXPECT_GE(clipped, 6);
    // The scroll view's own background is not inside its viewport.
    EXPECT_FALSE(list.quads.at(0).clipped);

    // A narrower view at the screen's left: item 2 (content x 410..590) is off the viewport
    // but on screen, where it cannot be tapped.
    scroll->GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {300, 200});
    const Rect narrow = ScreenRectOf(*scroll);
    const Vector2 hidden = Centre(*items[2]);
    EXPECT_GT(hidden.x, narrow.x + narrow.width);
    EXPECT_LT(hidden.x, Screen::Width());
    EXPECT_EQ(UiSystem::RaycastAt(hidden), nullptr);
    Tap(hidden);
    EXPECT_TRUE(clicked.empty());
    Tap(Centre(*items[0]));
    EXPECT_EQ(clicked, (std::vector<int>{0}));
}

TEST_F(ScrollTest, DragScrollsAndCancelsTheButtonPressed) {
    std::vector<Vector2> moved;
    scroll->onValueChanged.AddListener([&moved](Vector2 p) { moved.push_back(p); });
    const Vector2 start = Centre(*items[1]);
    Press(start);
    MoveTo({start.x - 5, start.y});  // within the drag threshold: nothing yet
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.0f);
    MoveTo({start.x - 150, start.y});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition, 150.0f / 600.0f, 1e-5f);
    Run(10);  // the finger rests before it lifts, so the content does not coast on
    Lift({start.x - 150, start.y});
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(moved.empty());

    // Content and items follow the new position.
    EXPECT_NEAR(ScreenRectOf(*scroll->content.Get()).x, view.x - 150, 1e-3f);
    Tap(Centre(*items[1]));
    EXPECT_EQ(clicked, (std::vector<int>{1}));
}

// Throws, pulls past the ends and springs back, over real frames.
class ScrollMotionTest : public ScrollTest {
protected:
    // Drags from `start` by `step` pixels a frame for `frames` frames, rests `restFrames`
    // frames and lifts there.
    Vector2 Throw(Vector2 start, Vector2 step, int frames, int restFrames = 0) {
        Press(start);
        Vector2 p = start;
        for (int i = 0; i < frames; ++i) {
            p = p + step;
            MoveTo(p);
        }
        Run(restFrames);
        beforeLift = Position();
        Lift(p);
        return p;
    }
    // The position the frame before the finger lifted.
    float beforeLift = 0;
    // The position along the axis that scrolls.
    float Position() const {
        return scroll->horizontal ? scroll->horizontalNormalizedPosition
                                  : scroll->verticalNormalizedPosition;
    }
    // The content's left edge to the right of the viewport's, in pixels.
    float ContentLeft() { return ScreenRectOf(*scroll->content.Get()).x - view.x; }
};

TEST_F(ScrollMotionTest, AThrownRowCoastsOnSlowsDownAndComesToRest) {
    // The game is paused: a list coasts on real time all the same.
    Time::SetTimeScale(0);
    // Ten pixels to the left a frame for twelve frames, lifted on the next frame: over the
    // throw's last tenth of a second the content moved 50 units. The frame it lifts in, the
    // content already coasts.
    Throw(Centre(*items[2]), {-10, 0}, 12);
    EXPECT_NEAR(beforeLift, 120.0f / 600.0f, 1e-5f);
    const float speed = 50.0f / ScrollRect::kThrowWindow;
    const float frameShare = std::pow(scroll->decelerationRate, 1.0f / 60.0f);
    EXPECT_NEAR(scroll->velocity.x, speed * frameShare, 0.5f);
    EXPECT_NEAR(Position(), 0.2f + speed * frameShare / 60.0f / 600.0f, 1e-5f);
    EXPECT_EQ(scroll->velocity.y, 0.0f);

    // Every frame it moves on, by less than the frame before.
    float last = Position(), lastStep = 1;
    for (int frame = 0; frame < 59; ++frame) {
        Run();
        const float step = Position() - last;
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, lastStep);
        last = Position();
        lastStep = step;
    }
    // One second on it keeps the deceleration rate's share of its speed.
    EXPECT_NEAR(scroll->velocity.x, speed * scroll->decelerationRate, 0.5f);

    // It stops where the speed runs out: about speed / ln(1 / rate) units from the lift.
    Run(600);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    const float travelled = (Position() - 0.2f) * 600.0f;
    EXPECT_NEAR(travelled, speed / std::log(1.0f / scroll->decelerationRate), speed * 0.03f);
    const float rest = Position();
    Run(30);
    EXPECT_EQ(Position(), rest);
    EXPECT_EQ(scroll->Overshoot().x, 0.0f);

    // A tap lands where the row came to rest.
    Tap(Centre(*items[3]));
    EXPECT_EQ(clicked, (std::vector<int>{3}));
    Time::SetTimeScale(1);
}

TEST_F(ScrollMotionTest, OnlyAMovingFingerThrowsAndOnlyWithInertia) {
    struct Case {
        const char* name;
        bool inertia;
        float decelerationRate;
        int restFrames;
        bool coasts;
    };
    const Case cases[] = {
        {"moving as it lifts", true, 0.135f, 0, true},
        {"rested for the throw's window before lifting", true, 0.135f, 6, false},
        {"inertia off", false, 0.135f, 0, false},
        {"deceleration rate 0", true, 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->horizontalNormalizedPosition = 0;
        scroll->StopMovement();
        scroll->inertia = c.inertia;
        scroll->decelerationRate = c.decelerationRate;
        Throw(Centre(*items[2]), {-10, 0}, 12, c.restFrames);
        EXPECT_NEAR(beforeLift, 0.2f, 1e-5f);
        Run(30);
        if (c.coasts)
            EXPECT_GT(Position(), beforeLift + 0.1f);
        else
            EXPECT_EQ(Position(), beforeLift);
        Run(600);
    }
}

TEST_F(ScrollMotionTest, APullPastAnEndResistsMoreTheFurtherItGoesAndSpringsBack) {
    const Vector2 start = Centre(*items[1]);
    Press(start);
    MoveTo({start.x + 150, start.y});  // the content is at position 0: this pulls past it
    const float first = ContentLeft();
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 150.0f * 0.6f);
    MoveTo({start.x + 300, start.y});
    const float second = ContentLeft() - first;
    EXPECT_GT(second, 0.0f);
    EXPECT_LT(second, first);
    EXPECT_EQ(Position(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->Overshoot().x, -ContentLeft());
    // Never as far as the viewport is wide, however far the finger goes.
    MoveTo({start.x + 3000, start.y});
    EXPECT_LT(ContentLeft(), view.width);
    // Back the other way the content follows the finger again.
    MoveTo({start.x + 300, start.y});
    EXPECT_NEAR(ContentLeft(), first + second, 1e-2f);

    Run(10);
    Lift({start.x + 300, start.y});
    const float pulled = ContentLeft();
    Run(6);
    EXPECT_LT(ContentLeft(), pulled * 0.5f);
    EXPECT_GE(ContentLeft(), 0.0f);
    Run(60);
    EXPECT_EQ(ContentLeft(), 0.0f);
    EXPECT_EQ(scroll->Overshoot().x, 0.0f);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    EXPECT_EQ(Position(), 0.0f);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollMotionTest, AThrowIntoTheFarEndOvershootsAndSettlesOnIt) {
    // Thrown from the middle fast enough to coast past the end.
    scroll->horizontalNormalizedPosition = 0.5f;
    Run();
    Throw(Centre(*items[3]), {-40, 0}, 4);
    EXPECT_LT(Position(), 1.0f);
    float furthest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Run();
        furthest = std::max(furthest, scroll->Overshoot().x);
        EXPECT_LE(Position(), 1.0f);
    }
    EXPECT_GT(furthest, 5.0f);
    EXPECT_LT(furthest, view.width);
    EXPECT_EQ(Position(), 1.0f);
    EXPECT_EQ(scroll->Overshoot().x, 0.0f);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(ContentLeft(), -600.0f);
}

TEST_F(ScrollMotionTest, AClampedRowStopsAtItsEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    const Vector2 start = Centre(*items[1]);
    Press(start);
    MoveTo({start.x + 200, start.y});
    EXPECT_EQ(ContentLeft(), 0.0f);
    // Turning back moves the content at once: the pull past the end was not kept.
    MoveTo({start.x + 150, start.y});
    EXPECT_FLOAT_EQ(Position(), 50.0f / 600.0f);
    Lift({start.x + 150, start.y});

    scroll->horizontalNormalizedPosition = 0.5f;
    scroll->StopMovement();
    Throw(Centre(*items[3]), {-40, 0}, 4);
    for (int frame = 0; frame < 120; ++frame) {
        Run();
        EXPECT_EQ(scroll->Overshoot().x, 0.0f);
    }
    EXPECT_EQ(Position(), 1.0f);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
}

TEST_F(ScrollMotionTest, AVerticalListPulledDownAtItsTopSpringsBackUp) {
    scroll->horizontal = false;
    scroll->vertical = true;
    RectTransform* content = scroll->content.Get();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 800};
    Run();
    auto contentTop = [&] { return ScreenRectOf(*content).y - view.y; };
    EXPECT_EQ(contentTop(), 0.0f);

    const Vector2 start{view.x + 300, view.y + 100};
    Press(start);
    MoveTo({start.x, start.y + 120});  // a finger moving down at the top pulls past it
    EXPECT_GT(contentTop(), 0.0f);
    EXPECT_LT(contentTop(), 120.0f);
    EXPECT_GT(scroll->Overshoot().y, 0.0f);
    EXPECT_EQ(scroll->verticalNormalizedPosition, 1.0f);
    Lift({start.x, start.y + 120});
    Run(60);
    EXPECT_EQ(contentTop(), 0.0f);
    EXPECT_EQ(scroll->Overshoot().y, 0.0f);

    // Moving up shows lower content, and a throw coasts on downwards.
    Throw(start, {0, -10}, 12);
    EXPECT_NEAR(beforeLift, 1.0f - 120.0f / 600.0f, 1e-5f);
    EXPECT_LT(scroll->velocity.y, 0.0f);
    const float lifted = scroll->verticalNormalizedPosition;
    Run(30);
    EXPECT_LT(scroll->verticalNormalizedPosition, lifted - 0.1f);
}

// ---- InputField ----------------------------------------------------------------------------

TEST_F(ControlTest, InputFieldTypesWhileSelectedAndEndsOnReturn) {
    InputField* field = UiFactory::CreateInputField(Root(), "Name", "Your name");
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&changed](std::string s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&ended](std::string s) { ended.push_back(s); });

    Input::FeedText("ignored");  // not selected yet
    Run();
    EXPECT_EQ(field->text, "");

    Tap(Centre(*field));
    EXPECT_TRUE(field->IsFocused());
    Input::FeedText("Ana");
    Run();
    Input::FeedText("é\n");
    Run();
    EXPECT_EQ(field->text, "Anaé");
    Input::FeedKey(KeyCode::Backspace, true);
    Run();
    Input::FeedKey(KeyCode::Backspace, false);
    Run();
    EXPECT_EQ(field->text, "Ana");
    EXPECT_EQ(changed, (std::vector<std::string>{"Ana", "Anaé", "Ana"}));
    EXPECT_EQ(field->textComponent->text, "Ana");
    EXPECT_EQ(field->placeholder->stateTint.a, 0.0f);

    Input::FeedKey(KeyCode::Return, true);
    Run();
    Input::FeedKey(KeyCode::Return, false);
    EXPECT_EQ(ended, (std::vector<std::string>{"Ana"}));
    EXPECT_FALSE(field->IsFocused());
    Input::FeedText("x");
    Run();
    EXPECT_EQ(field->text, "Ana");

    // Selecting elsewhere ends the edit too; the limit cuts typed text.
    field->characterLimit = 4;
    Tap(Centre(*field));
    Input::FeedText("bcd");
    Run();
    EXPECT_EQ(field->text, "Anab");
    Tap({10, 10});
    EXPECT_EQ(ended, (std::vector<std::string>{"Ana", "Anab"}));
}

// ---- Dropdown ------------------------------------------------------------------------------

TEST_F(ControlTest, DropdownOpensListAndSelectsAnOption) {
    Dropdown* dropdown = UiFactory::CreateDropdown(Root(), "Quality", {"Low", "Medium", "High"});
    std::vector<int> raised;
    dropdown->onValueChanged.AddListener([&raised](int v) { raised.push_back(v); });
    Run();
    EXPECT_EQ(dropdown->captionText->text, "Low");

    Tap(Centre(*dropdown));
    ASSERT_TRUE(dropdown->IsExpanded());
    Transform* item = dropdown->ListObject()->GetTransform().Find("List/Item 2");
    ASSERT_NE(item, nullptr);
    // The list opens right below the control.
    const Rect control = ScreenRectOf(*dropdown);
    const Rect first = dropdown->ListObject()
                           ->GetTransform()
                           .Find("List/Item 0")
                           ->GetGameObject()
                           .GetComponent<RectTransform>()
                           ->ScreenRect();
    EXPECT_FLOAT_EQ(first.y, control.y + control.height);
    EXPECT_FLOAT_EQ(first.x, control.x);

    Tap(Centre(*item->GetGameObject().GetComponent<Button>()));
    EXPECT_EQ(raised, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_FALSE(dropdown->IsExpanded());
    Run();
    EXPECT_EQ(dropdown->captionText->text, "High");

    // A tap outside the open list closes it without a change; so does choosing the same option.
    Tap(Centre(*dropdown));
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({10, 10});
    EXPECT_FALSE(dropdown->IsExpanded());
    Tap(Centre(*dropdown));
    Tap(Centre(*dropdown->ListObject()
                    ->GetTransform()
                    .Find("List/Item 2")
                    ->GetGameObject()
                    .GetComponent<Button>()));
    EXPECT_EQ(raised, (std::vector<int>{2}));

    dropdown->SetValueWithoutNotify(1);
    Run();
    EXPECT_EQ(raised, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->captionText->text, "Medium");
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(raised, (std::vector<int>{2, 2}));
}

// The ready-made tweens: transforms (move, jump, rotate, look at, scale, paths) and UI elements
// (colour, alpha, fill, typing).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "support/Expect.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::Journal;

namespace {
// Tweened values are compared a little more loosely than exact geometry.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    // The qualified name is needed: a plain ExpectNear would call this function again without end.
    testsupport::ExpectNear(actual, expected, tolerance);
}
}  // namespace

// Starts one ready-made tween after another on the same object and reads the changed property
// partway and at the end. Most of them use the linear ease, so the partway value can be worked out
// by hand. The members depend on their order: the object needs its parent, and t refers to the
// object's transform.
class TweenShortcutTest : public tweentest::TweenTest {
protected:
    // A child under a parent placed at (10, 0, 0), so world and local values differ.
    GameObject* parent = GameObject::Create("parent");
    GameObject* object = GameObject::Create("object", &parent->GetTransform());
    Transform& t = object->GetTransform();
    TweenShortcutTest() { parent->GetTransform().SetPosition({10, 0, 0}); }
};

TEST_F(TweenShortcutTest, TransformTweensMoveTheirPropertyAndEndOnTheTarget) {
    // Pairs a way to start a tween with a way to read what it changes, so that one loop can check
    // world, local, scale and rotation tweens alike.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        std::function<Vector3(const Transform&)> read;
        Vector3 halfway;
        Vector3 end;
    };
    const Case cases[] = {
        {"MoveTo",
         [](Transform* x) {
             // Works in world space: the object starts at (10, 0, 0) through its parent, so
             // halfway to 20 is 15.
             return TweenManager::MoveTo(x, {20, 4, 0}, 1);
         },
         [](const Transform& x) { return x.Position(); },
         {15, 2, 0},
         {20, 4, 0}},
        {"LocalMoveTo",
         [](Transform* x) {
             // Works in the parent's space, where the same object starts at 0, so halfway to 2 is
             // 1.
             return TweenManager::LocalMoveTo(x, {2, 0, 2}, 1);
         },
         [](const Transform& x) { return x.LocalPosition(); },
         {1, 0, 1},
         {2, 0, 2}},
        {"ScaleTo",
         [](Transform* x) {
             // Each axis runs by itself: x goes from 1 to 3 while y and z already stand at their
             // end.
             return TweenManager::ScaleTo(x, {3, 1, 1}, 1);
         },
         [](const Transform& x) { return x.LocalScale(); },
         {2, 1, 1},
         {3, 1, 1}},
        {"ScaleTo uniform",
         [](Transform* x) { return TweenManager::ScaleTo(x, 0.0f, 1); },
         [](const Transform& x) { return x.LocalScale(); },
         {0.5f, 0.5f, 0.5f},
         {0, 0, 0}},
        {"RotateTo", [](Transform* x) { return TweenManager::RotateTo(x, Vector3(0, 90, 0), 1); },
         [](const Transform& x) { return x.Forward(); },
         Quaternion::Euler(0, 45, 0) * Vector3::Forward(), Vector3::Right()},
        {"LocalRotateTo quaternion",
         [](Transform* x) {
             return TweenManager::LocalRotateTo(x, Quaternion::Euler(-90, 0, 0), 1);
         },
         [](const Transform& x) { return x.Forward(); },
         Quaternion::Euler(-45, 0, 0) * Vector3::Forward(), Vector3::Up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one transform, so each must start from the same pose whatever the case
        // before it left behind.
        t.SetLocalPosition(Vector3::Zero());
        t.SetLocalRotation(Quaternion::Identity());
        t.SetLocalScale(Vector3::One());
        Tween tween = c.start(&t).SetEase(Ease::Linear);
        EXPECT_EQ(tween.Target(), &t);
        // The clock is not reset between cases and RunTo takes a time since the engine started, so
        // the times are counted from here.
        const double begin = Time::RealTimeAsDouble();
        RunTo(begin + 0.5);
        ExpectNear(c.read(t), c.halfway);
        RunTo(begin + 1.0);
        // Much tighter than halfway: the tween must land on its target, with room only for
        // rounding.
        ExpectNear(c.read(t), c.end, 1e-5f);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenShortcutTest, JumpHopsAreEvenInTimeWhileTheEaseShapesTheTravel) {
    TweenManager::LocalJumpTo(&t, {4, 0, 0}, 0.5f, 2, 1);
    RunTo(0.25);
    // OutQuad has covered 0.4375 of the way; the first hop is at its top.
    ExpectNear(t.LocalPosition(), {4 * 0.4375f, 0.5f, 0});
    RunTo(0.5);
    // Two hops in one second put the first landing at 0.5, where OutQuad has covered 0.75 of the 4
    // units.
    ExpectNear(t.LocalPosition(), {3, 0, 0});
    RunTo(1.0);
    EXPECT_EQ(t.LocalPosition(), Vector3(4, 0, 0));

    // In world space the object starts at (14, 0, 0): local (4, 0, 0) under the parent.
    TweenManager::JumpTo(&t, {10, 0, 0}, 1, 1, 1).SetEase(Ease::Linear);
    RunTo(1.5);
    // Linear this time, so halfway from 14 to 10 is 12, and the single hop is at its full height
    // of 1.
    ExpectNear(t.Position(), {12, 1, 0});
    RunTo(2.0);
    ExpectNear(t.Position(), {10, 0, 0}, 1e-5f);
}

TEST_F(TweenShortcutTest, FastTurnsTheShortWayAndBeyond360TakesTheAnglesLiterally) {
    TweenManager::LocalRotateTo(&t, Vector3(0, 350, 0), 1).SetEase(Ease::Linear);
    RunTo(0.5);
    // The short way from 0 to 350 is 10 degrees backwards, so halfway is -5, read as 355.
    EXPECT_NEAR(t.LocalEulerAngles().y, 355.0f, 0.05f);
    RunTo(1.0);

    t.SetLocalRotation(Quaternion::Identity());
    TweenManager::LocalRotateTo(&t, Vector3(0, 720, 0), 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    RunTo(1.1);
    // A tenth of 720 is 72. The checks must fall on the way, because two full turns end in the
    // same pose as no turn at all.
    EXPECT_NEAR(t.LocalEulerAngles().y, 72.0f, 0.05f);
    RunTo(1.25);
    EXPECT_NEAR(t.LocalEulerAngles().y, 180.0f, 0.05f);
    RunTo(2.0);
    EXPECT_LT(Quaternion::Angle(t.LocalRotation(), Quaternion::Identity()), 0.05f);
}

TEST_F(TweenShortcutTest, DoorSwingWithOutBackPassesItsTargetAndSettlesOnIt) {
    float widest = 0;
    TweenManager::LocalRotateTo(&t, Vector3(0, 90, 0), 1.25f)
        .SetEase(Ease::OutBack, 1.5f)
        .OnUpdate([&] {
            // Collects the widest angle over the frames, since the peak lies somewhere between the
            // start and the end.
            widest = std::max(widest, Quaternion::Angle(Quaternion::Identity(), t.LocalRotation()));
        });
    RunTo(1.25);
    // An overshoot of 1.5 peaks at 1.08 of the way, about 97 degrees. A rotation held to the range
    // between start and end would never pass 90.
    EXPECT_GT(widest, 93.0f);
    EXPECT_LT(widest, 100.0f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 90.0f, 0.01f);
}

TEST_F(TweenShortcutTest, LookAtTurnsTowardsThePointSeenWhenItStarts) {
    t.SetPosition({10, 0, 0});
    TweenManager::LookAt(&t, {15, 0, 5}, 1).SetEase(Ease::Linear);
    RunTo(0.5);
    // From (10, 0, 0) the point lies in direction (5, 0, 5), a turn of 45 degrees, so halfway is
    // 22.5.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), t.Rotation()), 22.5f, 0.05f);
    t.SetPosition({0, 0, 0});  // moving away later does not change the aim
    RunTo(1.0);
    ExpectNear(t.Forward(), Vector3(1, 0, 1).Normalized(), 1e-4f);
}

TEST_F(TweenShortcutTest, PathStartsWhereTheObjectStandsAndFacesItsWayOfTravel) {
    t.SetPosition({0, 0, 0});
    PathOptions options;
    options.type = PathType::Linear;
    options.lookAhead = 0.1f;
    // The object's own place is the start of the path, which makes two legs of 4 units, walked at
    // 4 units a second: 0.5 s is 2 units along the first leg and 1.5 s is halfway up the second.
    // The checks fall mid-leg, where the direction of travel is plain.
    TweenManager::FollowPath(&t, {{4, 0, 0}, {4, 0, 4}}, 2, options)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    RunTo(0.5);
    ExpectNear(t.Position(), {2, 0, 0});
    ExpectNear(t.Forward(), Vector3::Right());
    RunTo(1.5);
    ExpectNear(t.Position(), {4, 0, 2});
    ExpectNear(t.Forward(), Vector3::Forward());
    // On the way back it faces back along the path.
    RunTo(2.5);
    ExpectNear(t.Position(), {4, 0, 2});
    ExpectNear(t.Forward(), -Vector3::Forward());
    RunTo(4.0);
    ExpectNear(t.Position(), {0, 0, 0}, 1e-5f);
}

TEST_F(TweenShortcutTest, PathWithoutWaypointsWarnsAndStandsStillForItsDuration) {
    LogCapture log;
    t.SetPosition({1, 2, 3});
    // A real tween is still made, so code that waits for OnComplete gets its call after the usual
    // time.
    TweenManager::FollowPath(&t, {}, 0.5f).OnComplete(Note("complete"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "FollowPath was given no waypoints; the object stays where it is"));
    RunTo(0.5);
    EXPECT_EQ(t.Position(), Vector3(1, 2, 3));
    EXPECT_EQ(journal, (Journal{"complete"}));
}

TEST_F(TweenShortcutTest, FadeMovesOnlyTheAlphaAndColorMovesEveryChannel) {
    auto* image = object->AddComponent<Image>();
    image->color = Color(1, 0, 0, 0);
    TweenManager::FadeTo(image, 1, 1).SetEase(Ease::Linear);
    RunTo(0.5);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    image->color.r = 0.2f;  // changed by other code while fading: the fade leaves it
    RunTo(1.0);
    EXPECT_EQ(image->color, Color(0.2f, 0, 0, 1));

    TweenManager::ColorTo(image, Color(0.2f, 1, 1, 0), 1).SetEase(Ease::Linear);
    RunTo(1.5);
    // From (0.2, 0, 0, 1) to (0.2, 1, 1, 0), green rises and alpha falls, and both are at 0.5
    // halfway.
    EXPECT_NEAR(image->color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    RunTo(2.0);
    EXPECT_EQ(image->color, Color(0.2f, 1, 1, 0));
}

TEST_F(TweenShortcutTest, FillStaysWithinZeroAndOneUnderAnOvershootingEase) {
    auto* image = object->AddComponent<Image>();
    image->fillAmount = 0.2f;
    float highest = 0;
    TweenManager::FillTo(image, 1, 1).SetEase(Ease::OutBack).OnUpdate([&] {
        // Looks at each update, so a single frame above 1 would show. Without the limit the fill
        // would reach about 0.2 + 0.8 * 1.0877 = 1.07 at half time.
        highest = std::max(highest, image->fillAmount);
    });
    RunTo(0.5);
    EXPECT_EQ(image->fillAmount, 1.0f);  // OutBack is past the end by now, held at 1
    RunTo(1.0);
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(image->fillAmount, 1.0f);
}

TEST_F(TweenShortcutTest, TypingRevealsOneVisibleCharacterPerShareOfTheProgress) {
    auto* label = object->AddComponent<Text>();
    label->text = "old";
    TweenManager::TypeText(label, "<b>Hello</b>", 1)
        .SetEase(Ease::Linear)
        .OnComplete(Note("typed"));
    RunTo(0.1);
    EXPECT_EQ(label->text, "old");  // no character due yet
    // Five visible characters in one second make one every 0.2 s; the tags take no time.
    RunTo(0.2);
    EXPECT_EQ(label->text, "<b>H</b>");
    // Half of 5 is 2.5, and only whole characters are shown, so two are visible.
    RunTo(0.5);
    EXPECT_EQ(label->text, "<b>He</b>");
    RunTo(1.0);
    EXPECT_EQ(label->text, "<b>Hello</b>");
    EXPECT_EQ(journal, (Journal{"typed"}));

    label->text = "";
    TweenManager::TypeText(label, "<b>", 0.5f, false).SetEase(Ease::Linear);
    // Rich text is off, so "<b>" is three characters: 0.35 of 0.5 s is 0.7, and 0.7 * 3 = 2.1
    // shows two of them.
    RunTo(1.35);
    EXPECT_EQ(label->text, "<b");
}

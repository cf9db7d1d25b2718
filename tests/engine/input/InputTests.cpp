// Keys, pointer and touches as frames see them.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

class InputTest : public testsupport::EngineTest {};

TEST_F(InputTest, KeyPressIsSeenForOneFrameAndHeldUntilReleased) {
    // Fed input can be read at once, without a frame. Running a frame then clears the down and up
    // marks, while the held state stays until the release is fed.
    Input::FeedKey(KeyCode::W, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Run();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Input::FeedKey(KeyCode::W, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    Run();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(InputTest, TapWithinOneFrameIsBothDownAndUp) {
    Input::FeedPointer({10, 20}, true);
    Input::FeedPointer({10, 20}, false);
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButtonUp());
    // Press and release are kept as separate marks, so a tap shorter than a frame isn't lost even
    // though the button is no longer held.
    EXPECT_FALSE(Input::GetMouseButton());
    ASSERT_EQ(Input::TouchCount(), 1);
    // The touch still shows its beginning although the finger has already lifted, so code waiting
    // for Began sees the tap. It is gone after the frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Run();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    Input::FeedTouch(3, {100, 100}, true);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Run();
    // Nothing was fed for this finger since the last frame, so it counts as resting.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedTouch(3, {110, 90}, true);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The movement is the new position less the old one: 110 - 100 is 10 and 90 - 100 is -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -10}));
    Run();
    Input::FeedTouch(3, {110, 90}, false);
    // A lifted finger stays in the list for the rest of the frame, so its end can be seen.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Run();
    EXPECT_EQ(Input::TouchCount(), 0);
    // Hovering without a press is no touch.
    Input::FeedPointer({5, 5}, false);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), (Vector2{5, 5}));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    Input::FeedText("hé");
    Input::FeedText("!");
    // Pieces fed within one frame are joined in the order they came.
    EXPECT_EQ(Input::InputString(), "hé!");
    Run();
    EXPECT_EQ(Input::InputString(), "");
}

// The collide-and-slide capsule move the character controller is built on: walls stop it, it
// slides along them, it lands on floors, follows slopes and is pushed out of what it starts in.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// A floor whose top is at y = 0 and a capsule of radius 0.5, height 2 standing on it.
class PhysicsMoveCapsuleTest : public physicstest::PhysicsTest {
protected:
    PhysicsMoveCapsuleTest() { AddBox(Place("floor", {0, -0.5f, 0}), {40, 1, 40}); }

    static CapsuleMove Move(Vector3 from, Vector3 by) {
        CapsuleMove m;
        m.center = from;
        m.displacement = by;
        return m;
    }
    static constexpr float kStanding = 1.0f + 0.01f;  // half height plus the skin width
};

TEST_F(PhysicsMoveCapsuleTest, WalkingIntoAWallStopsASkinWidthShortOfIt) {
    BoxCollider* wall = AddBox(Place("wall", {2, 2, 0}), {1, 4, 10});  // face at x = 1.5
    const CapsuleMoveResult r = Physics::MoveCapsule(Move({0, kStanding, 0}, {3, 0, 0}));
    EXPECT_NEAR(r.center.x, 1.5f - 0.5f - 0.01f, 2e-3f);
    EXPECT_NEAR(r.center.y, kStanding, 1e-4f);
    ASSERT_FALSE(r.hits.empty());
    EXPECT_EQ(r.hits[0].collider, wall);
    EXPECT_NEAR(r.hits[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(r.hits[0].point.x, 1.5f, 2e-3f);
    EXPECT_TRUE(r.grounded);  // it stands on the floor, a skin width above it
}

TEST_F(PhysicsMoveCapsuleTest, MovingAtAnAngleSlidesAlongTheWallKeepingTheParallelPart) {
    AddBox(Place("wall", {2, 2, 0}), {1, 4, 20});
    const CapsuleMoveResult r = Physics::MoveCapsule(Move({0, kStanding, 0}, {3, 0, 2}));
    EXPECT_NEAR(r.center.x, 0.99f, 2e-3f);
    EXPECT_NEAR(r.center.z, 2.0f, 2e-3f);
}

TEST_F(PhysicsMoveCapsuleTest, FallingOntoTheFloorLandsAndIsGrounded) {
    const CapsuleMoveResult r = Physics::MoveCapsule(Move({1, 3, 1}, {0, -5, 0}));
    EXPECT_NEAR(r.center.y, kStanding, 2e-3f);
    EXPECT_NEAR(r.center.x, 1.0f, 1e-4f);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(r.groundNormal.y, 1.0f, 1e-3f);

    // Standing on it under a gravity step smaller than the skin width stays grounded and
    // does not sink.
    const CapsuleMoveResult still = Physics::MoveCapsule(Move(r.center, {0, -0.002f, 0}));
    EXPECT_TRUE(still.grounded);
    EXPECT_NEAR(still.center.y, r.center.y, 1e-3f);
}

// A ramp rising towards +x at the given angle, its top surface through the origin.
GameObject* Ramp(float degrees) {
    GameObject* ramp = GameObject::Create("ramp");
    ramp->GetTransform().SetEulerAngles({0, 0, degrees});
    ramp->GetTransform().SetPosition(ramp->GetTransform().Up() * -0.5f);
    ramp->AddComponent<BoxCollider>(Vector3{40, 1, 4});
    return ramp;
}

// The capsule centre resting on the ramp above horizontal position x.
float RestingY(float degrees, float x) {
    const float a = degrees * Mathf::Deg2Rad;
    return x * std::tan(a) + (0.5f + 0.01f) / std::cos(a) + 0.5f;
}

TEST_F(PhysicsMoveCapsuleTest, WalkingDownASlopeStaysGroundedWithGroundSnap) {
    Destroy(GameObject::Find("floor"));
    Run();
    Ramp(20);
    for (const float snap : {0.0f, 0.3f}) {
        SCOPED_TRACE(snap);
        CapsuleMoveResult r = Physics::MoveCapsule(Move({3, 5, 0}, {0, -5, 0}));
        ASSERT_TRUE(r.grounded);
        int groundedSteps = 0;
        for (int step = 0; step < 20; ++step) {
            CapsuleMove m = Move(r.center, {-0.1f, -0.01f, 0});  // downhill, a little gravity
            m.groundSnap = snap;
            r = Physics::MoveCapsule(m);
            if (r.grounded) ++groundedSteps;
            if (snap > 0) EXPECT_NEAR(r.center.y, RestingY(20, r.center.x), 5e-3f);
        }
        // Without the snap the capsule walks off the slope into the air.
        EXPECT_EQ(groundedSteps, snap > 0 ? 20 : 0);
        EXPECT_NEAR(r.center.x, 1.0f, 1e-2f);
    }
}

TEST_F(PhysicsMoveCapsuleTest, WalkableSlopesAreClimbedSteepOnesAreNot) {
    // Walking along the floor from x = -2 into a ramp that rises from the floor at x = 0.
    for (const float degrees : {20.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        GameObject* ramp = Ramp(degrees);
        CapsuleMoveResult r;
        r.center = {-2, kStanding, 0};
        std::vector<float> xs;
        for (int step = 0; step < 40; ++step) {
            r = Physics::MoveCapsule(Move(r.center, {0.1f, -0.02f, 0}));
            xs.push_back(r.center.x);
        }
        EXPECT_TRUE(r.grounded);
        if (degrees < 45) {
            EXPECT_GT(r.center.x, 1.0f);
            EXPECT_NEAR(r.center.y, RestingY(degrees, r.center.x), 5e-3f);
        } else {
            // Stopped at the foot, on the floor, and it stays there.
            EXPECT_LT(r.center.x, 0.0f);
            EXPECT_NEAR(r.center.y, kStanding, 2e-3f);
            EXPECT_NEAR(xs[39], xs[29], 1e-4f);
        }
        Destroy(ramp);
        Run();
    }
}

TEST_F(PhysicsMoveCapsuleTest, IgnoresTheMoverTriggersAndOtherLayers) {
    GameObject* mover = Place("mover", {0, kStanding, 0});
    mover->AddComponent<CapsuleCollider>()->isBody = true;
    GameObject* hand = Place("hand", {0.6f, kStanding, 0});
    hand->GetTransform().SetParent(&mover->GetTransform());
    AddSphere(hand, 0.3f);
    AddBox(Place("zone", {1.5f, 1, 0}), {1, 2, 2}, true);
    GameObject* glass = Place("glass", {2.5f, 1, 0});
    AddBox(glass, {0.2f, 2, 2});
    glass->layer = 4;

    CapsuleMove m = Move({0, kStanding, 0}, {3, 0, 0});
    m.ignore = mover;
    m.layerMask = ~(1 << 4);
    const CapsuleMoveResult r = Physics::MoveCapsule(m);
    EXPECT_NEAR(r.center.x, 3.0f, 1e-4f);
    EXPECT_TRUE(r.hits.empty());

    m.layerMask = Physics::AllLayers;  // the glass now blocks: its face at x = 2.4
    EXPECT_NEAR(Physics::MoveCapsule(m).center.x, 2.4f - 0.51f, 2e-3f);
}

TEST_F(PhysicsMoveCapsuleTest, StartingInsideAVolumeIsPushedOut) {
    AddBox(Place("crate", {0.8f, 1, 0}), {1, 2, 2});  // left face at x = 0.3
    const CapsuleMoveResult r = Physics::MoveCapsule(Move({0, kStanding, 0}, {0, 0, 0}));
    EXPECT_NEAR(r.center.x, 0.3f - 0.5f - 0.01f, 2e-3f);
    EXPECT_NEAR(r.center.y, kStanding, 2e-3f);
}

}  // namespace

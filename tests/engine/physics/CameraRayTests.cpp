// The game's crosshair ray: a ray through the centre of the screen from the camera hits the
// object in front of the camera.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class RaycastFromCameraTest : public physicstest::PhysicsTest {};

TEST_F(RaycastFromCameraTest, RayThroughTheScreenCentreHitsTheObjectInFrontOfTheCamera) {
    GameObject* cameraObject = Place("camera", {1, 1.6f, -2});
    cameraObject->GetTransform().SetEulerAngles({0, 30, 0});
    Camera* camera = cameraObject->AddComponent<Camera>();
    // A small box 4 m ahead along the camera's forward axis, and one just beside the line.
    const Vector3 ahead =
        cameraObject->GetTransform().Position() + cameraObject->GetTransform().Forward() * 4.0f;
    const Quaternion facing = cameraObject->GetTransform().Rotation();
    GameObject* target = Place("target", ahead);
    target->GetTransform().SetRotation(facing);
    AddBox(target, {0.2f, 0.2f, 0.2f});
    GameObject* beside = Place("beside", ahead + cameraObject->GetTransform().Right() * 0.5f);
    beside->GetTransform().SetRotation(facing);
    AddBox(beside, {0.2f, 0.2f, 0.2f});

    const Ray ray = camera->ScreenPointToRay(
        {static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, hit));
    EXPECT_EQ(hit.collider->Name(), "target");
    EXPECT_NEAR(Vector3::Distance(hit.point, cameraObject->GetTransform().Position()), 3.9f, 0.01f);

    // A pixel near the corner looks past both.
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({10, 10}), 100, hit));
}

}  // namespace

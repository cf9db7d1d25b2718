// The third-person camera: a component on the camera object that keeps it behind and above a
// target (the character's root), looking at her, in LateUpdate so it sees the frame's final
// position. Its yaw turns smoothly after the direction she faces while she walks away from the
// camera (not while she walks across or towards it, so strafing and turning back stay
// readable), and a finger or the mouse dragged over the screen, away from any widget, orbits
// it (sideways: yaw; up and down: height); a drag holds the automatic turn off for a moment.
// A ray cast from the target to the wanted position pulls the camera in front of walls.
//
// While the target's ThirdPersonController is in a cutscene the camera is left alone (a
// timeline may move it); afterwards it glides back to its follow position. The Camera's field
// of view is never touched here, so callers may tween it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

class FollowCamera final : public Component {
public:
    Ref<Transform> target;
    // Horizontal distance behind the target and height above its origin.
    float distance = 4.0f;
    float height = 2.4f;
    // The point looked at, above the target's origin.
    float lookHeight = 1.1f;
    // How quickly the yaw follows her facing (per second; 0: never) and how long a drag
    // keeps it from doing so.
    float followSharpness = 2.5f;
    float orbitHoldSeconds = 2.0f;
    // Degrees of yaw and units of height per pixel of drag, and the height's range.
    float orbitDegreesPerPixel = 0.3f;
    float orbitHeightPerPixel = 0.01f;
    float minHeight = 0.6f;
    float maxHeight = 5.0f;
    // How far in front of a wall the camera stops, and how quickly it backs out again once
    // the wall is no longer in the way (per second; pulling in is immediate).
    float wallMargin = 0.3f;
    float recoverSharpness = 4.0f;
    // Seconds to glide from where a cutscene left the camera to the follow position.
    float returnSeconds = 0.8f;
    bool holdDuringCutscene = true;

    // The yaw of the camera around the target, degrees (0: behind a target facing +Z).
    float Yaw() const { return yaw_; }
    void SetYaw(float degrees) { yaw_ = degrees; }
    // Places the camera at its follow position at once (no smoothing, no glide).
    void SnapToTarget();

    void Start() override;
    void LateUpdate() override;

private:
    bool TargetInCutscene() const;
    void Orbit();
    // Where the camera wants to be and where it looks, this frame.
    void FollowPose(Vector3& position, Quaternion& rotation, bool smooth);

    float yaw_ = 0;
    float orbitHold_ = 0;
    float currentDistance_ = -1;
    bool wasHeld_ = false;
    float returnLeft_ = 0;
    Vector3 returnFrom_;
    Quaternion returnFromRotation_;
    bool initialised_ = false;
};

}  // namespace engine

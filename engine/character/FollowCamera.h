// The third-person camera: a component on the camera object that keeps it behind and above a
// target (the character's root), looking at her, in LateUpdate so it sees the frame's final
// position. Its yaw turns smoothly after the direction she faces while she walks away from the
// camera (not while she walks across or towards it, so strafing and turning back stay
// readable), and a finger or the mouse dragged over the screen, away from any widget, orbits
// it (sideways: yaw; up and down: height); a drag holds the automatic turn off for a moment.
// The camera keeps its lens clear of everything drawn, props without colliders too: a wall, a
// door leaf or a chair between her and the wanted position pulls the camera in past it, to her
// side, instead of leaving the lens at or inside it. It never comes closer to her than
// `minDistance`: where pulling in would, it rises over her instead, looking down, as far as
// it must, and when even that is not clear (a door leaf swinging past her) she fades, so the
// picture shows through her instead of being filled by her.
//
// While the target's ThirdPersonController is in a cutscene the camera is left alone (a
// timeline may move it); afterwards it glides back to its follow position. The Camera's field
// of view is never touched here, so callers may tween it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class MeshRenderer;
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
    // Her own radius around the point looked at: what stands inside it (a door leaf swinging
    // through her) does not move the camera, which could not get in front of it anyway.
    float targetRadius = 0.2f;
    // The half-width of the lens: rays this far either side of the line of sight must be clear
    // too, so nothing stands just beside the camera.
    float lensRadius = 0.25f;
    // The least distance from the point looked at; closer than this would fill the picture
    // with her, so the camera rises instead, by up to `maxRaiseDegrees` over its usual angle,
    // turning at `raiseSharpness` per second (it jumps when the way up is the only clear one).
    float minDistance = 2.0f;
    float maxRaiseDegrees = 70.0f;
    float raiseSharpness = 6.0f;
    // Her opacity when the camera is at her own radius; between there and `minDistance` she
    // fades in proportion.
    float closeFadeAlpha = 0.2f;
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
    // Gives her back her opacity.
    void OnDisable() override;

private:
    bool TargetInCutscene() const;
    void Orbit();
    // Where the camera wants to be and where it looks, this frame.
    void FollowPose(Vector3& position, Quaternion& rotation, bool smooth);
    // Multiplies the opacity of every mesh of the target by `opacity` (1: as authored), keeping
    // what each had so it can be given back.
    void FadeTarget(float opacity);

    float yaw_ = 0;
    float orbitHold_ = 0;
    float currentDistance_ = -1;
    float raise_ = 0;
    bool wasHeld_ = false;
    float returnLeft_ = 0;
    Vector3 returnFrom_;
    Quaternion returnFromRotation_;
    bool initialised_ = false;
    struct Faded {
        Ref<MeshRenderer> renderer;
        float alpha;
    };
    std::vector<Faded> faded_;
    Ref<Transform> fadedTarget_;
};

}  // namespace engine

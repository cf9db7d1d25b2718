// The follow camera's frame: orbit drags, the yaw following the target, the wall check and
// the glide back after a cutscene.
#include "engine/character/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/character/ThirdPersonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The fraction of the way to close this frame for a smoothing rate per second, the same
// whatever the frame rate.
float SmoothFactor(float sharpness, float dt) {
    return sharpness <= 0 ? 0.0f : 1.0f - std::exp(-sharpness * dt);
}

float SmoothStep01(float x) {
    x = Mathf::Clamp01(x);
    return x * x * (3 - 2 * x);
}

}  // namespace

void FollowCamera::Start() {
    if (initialised_) return;
    if (Transform* t = target.Get()) yaw_ = t->EulerAngles().y;
    initialised_ = true;
}

void FollowCamera::SnapToTarget() {
    if (!initialised_) Start();
    currentDistance_ = -1;
    returnLeft_ = 0;
    Vector3 position;
    Quaternion rotation;
    FollowPose(position, rotation, false);
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
}

bool FollowCamera::TargetInCutscene() const {
    const Transform* t = target.Get();
    if (t == nullptr) return false;
    const auto* controller = t->GetGameObject().GetComponent<ThirdPersonController>();
    return controller != nullptr && controller->IsInCutscene;
}

void FollowCamera::Orbit() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase != TouchPhase::Moved || UI::IsPointerOverUI(touch.fingerId)) continue;
        // Dragging right swings the camera to the left of the target, so the view turns right.
        yaw_ += touch.deltaPosition.x * orbitDegreesPerPixel;
        height = std::clamp(height + touch.deltaPosition.y * orbitHeightPerPixel, minHeight,
                            std::max(minHeight, maxHeight));
        orbitHold_ = orbitHoldSeconds;
        return;  // one finger orbits; a second one is another control's
    }
}

void FollowCamera::FollowPose(Vector3& position, Quaternion& rotation, bool smooth) {
    const float dt = Time::DeltaTime();
    Transform& t = *target.Get();
    const Vector3 feet = t.Position();
    const Vector3 pivot = feet + Vector3{0, lookHeight, 0};

    const Quaternion yawRotation = Quaternion::Euler(0, yaw_, 0);
    const Vector3 wanted = feet + Vector3{0, height, 0} + yawRotation * Vector3{0, 0, -distance};
    const Vector3 toWanted = wanted - pivot;
    const float wantedDistance = toWanted.Magnitude();
    const Vector3 direction = toWanted.Normalized();

    // The nearest solid surface between the target and the wanted spot, not counting the
    // target's own colliders.
    float clear = wantedDistance;
    if (wantedDistance > 1e-4f) {
        const Ray ray{pivot, direction};
        for (const RaycastHit& hit :
             Physics::RaycastAll(ray, wantedDistance + wallMargin, Physics::AllLayers, false)) {
            if (hit.transform != nullptr && hit.transform->IsChildOf(&t)) continue;
            if (hit.transform == &t) continue;
            clear = std::max(0.0f, hit.distance - wallMargin);
            break;
        }
    }
    clear = std::min(clear, wantedDistance);
    if (!smooth || currentDistance_ < 0 || clear < currentDistance_)
        currentDistance_ = clear;
    else
        currentDistance_ += (clear - currentDistance_) * SmoothFactor(recoverSharpness, dt);

    position = pivot + direction * currentDistance_;
    const Vector3 look = pivot - position;
    rotation = look.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look)
                                           : Quaternion::Euler(0, yaw_, 0);
}

void FollowCamera::LateUpdate() {
    Transform* t = target.Get();
    if (t == nullptr) return;
    if (!initialised_) Start();
    const float dt = Time::DeltaTime();

    const bool held = holdDuringCutscene && TargetInCutscene();
    if (held) {
        wasHeld_ = true;
        return;
    }
    if (wasHeld_) {
        // The cutscene left the camera somewhere: glide from there.
        wasHeld_ = false;
        returnLeft_ = returnSeconds;
        returnFrom_ = GetTransform().Position();
        returnFromRotation_ = GetTransform().Rotation();
        currentDistance_ = -1;
    }

    Orbit();
    if (orbitHold_ > 0) {
        orbitHold_ -= dt;
    } else if (const auto* controller = t->GetGameObject().GetComponent<ThirdPersonController>()) {
        // Turn after her facing only while she moves away from the camera: the share of her
        // motion along the camera's forward scales the rate.
        const Vector3 velocity{controller->Velocity().x, 0, controller->Velocity().z};
        const float speed = velocity.Magnitude();
        if (speed > 0.1f) {
            const Vector3 cameraForward = Quaternion::Euler(0, yaw_, 0) * Vector3::Forward();
            const float along = std::max(0.0f, Vector3::Dot(velocity / speed, cameraForward));
            const float facing = t->EulerAngles().y;
            yaw_ += Mathf::DeltaAngle(yaw_, facing) * SmoothFactor(followSharpness * along, dt);
        }
    }
    yaw_ = std::fmod(yaw_, 360.0f);

    Vector3 position;
    Quaternion rotation;
    FollowPose(position, rotation, true);
    if (returnLeft_ > 0 && returnSeconds > 0) {
        returnLeft_ = std::max(0.0f, returnLeft_ - dt);
        const float k = SmoothStep01(1.0f - returnLeft_ / returnSeconds);
        position = Vector3::Lerp(returnFrom_, position, k);
        rotation = Quaternion::Slerp(returnFromRotation_, rotation, k);
    }
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
}

}  // namespace engine

// The follow camera's frame: orbit drags, the yaw following the target, keeping the lens clear
// of walls and props and far enough from her, and the glide back after a cutscene.
#include "engine/character/FollowCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/character/ThirdPersonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The fraction of the way to close this frame for a smoothing rate per second, the same
// whatever the frame rate.
float SmoothFactor(float sharpness, float dt) {
    return sharpness <= 0 ? 0.0f : 1.0f - std::exp(-sharpness * dt);
}

// The camera rises in steps of this many degrees, and never looks down more steeply than
// this (straight down has no up direction to keep the picture upright).
constexpr float kRaiseStep = 10.0f;
constexpr float kSteepestPitch = 80.0f;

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
    const float basePitch =
        wantedDistance > 1e-4f
            ? std::asin(Mathf::Clamp(toWanted.y / wantedDistance, -1.0f, 1.0f)) * Mathf::Rad2Deg
            : 0.0f;
    // The way from her to the camera, raised by `raise` degrees over the usual angle.
    auto directionAt = [&](float raise) {
        const float pitch = std::min(basePitch + raise, kSteepestPitch) * Mathf::Deg2Rad;
        return yawRotation * Vector3{0, std::sin(pitch), -std::cos(pitch)};
    };

    // How far the camera can be along a direction: up to the wanted distance, a margin short of
    // the nearest wall (a collider) or drawn mesh on the line of sight or on the four lines that
    // pass the lens's edges, not counting the target's own.
    const DrawnMeshes meshes(pivot, wantedDistance + wallMargin + lensRadius, &t);
    auto clearAlong = [&](Vector3 direction) {
        Vector3 side = Vector3::Cross(Vector3::Up(), direction);
        side = side.SqrMagnitude() > 1e-8f ? side.Normalized() : yawRotation * Vector3::Right();
        const Vector3 up = Vector3::Cross(direction, side);
        float clear = wantedDistance;
        for (const Vector3 edge : {Vector3::Zero(), side, -side, up, -up}) {
            const Vector3 toLens = direction * wantedDistance + edge * lensRadius;
            const float length = toLens.Magnitude();
            if (length < 1e-4f) continue;
            if (length <= targetRadius) continue;
            // What stands inside her own radius the camera cannot get in front of anyway (a
            // door leaf swinging through her), so the line is checked from her surface on.
            const Ray ray{pivot + toLens * (targetRadius / length), toLens / length};
            float nearest = length + wallMargin;
            for (const RaycastHit& hit :
                 Physics::RaycastAll(ray, nearest - targetRadius, Physics::AllLayers, false)) {
                if (hit.transform != nullptr && hit.transform->IsChildOf(&t)) continue;
                nearest = std::min(nearest, hit.distance + targetRadius);
                break;
            }
            MeshHit seen;
            if (meshes.Raycast(ray, nearest - targetRadius, seen))
                nearest = seen.distance + targetRadius;
            if (nearest < length + wallMargin)
                clear =
                    std::min(clear, std::max(0.0f, nearest - wallMargin) * wantedDistance / length);
        }
        return clear;
    };

    // The least raise that leaves her `minDistance` clear (the clearest when none does); the
    // camera turns towards it, and jumps to it when the way between is too close to her.
    const float enough = std::min(minDistance, wantedDistance);
    float goal = 0;
    float goalClear = -1;
    // The raises tried and how clear each was: the camera mostly stays at one of them, whose
    // lines need not be cast again.
    std::array<std::pair<float, float>, 16> tried;
    size_t triedCount = 0;
    for (float raise = 0; raise <= maxRaiseDegrees + 1e-3f; raise += kRaiseStep) {
        const float clear = clearAlong(directionAt(raise));
        if (triedCount < tried.size()) tried[triedCount++] = {raise, clear};
        if (clear > goalClear + 1e-3f) goal = raise, goalClear = clear;
        if (clear >= enough - 1e-3f) break;
    }
    raise_ = smooth ? raise_ + (goal - raise_) * SmoothFactor(raiseSharpness, dt) : goal;
    Vector3 direction = directionAt(raise_);
    const auto known = std::find_if(tried.begin(), tried.begin() + triedCount,
                                    [this](const auto& t) { return t.first == raise_; });
    float clear = known != tried.begin() + triedCount ? known->second : clearAlong(direction);
    if (clear < enough && goalClear > clear) {
        raise_ = goal;
        direction = directionAt(goal);
        clear = goalClear;
    }

    if (!smooth || currentDistance_ < 0 || clear < currentDistance_)
        currentDistance_ = clear;
    else  // backing out, but never staying closer than she allows
        currentDistance_ = std::max(
            currentDistance_ + (clear - currentDistance_) * SmoothFactor(recoverSharpness, dt),
            std::min(clear, enough));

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
        FadeTarget(1);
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

    const float closeness = Vector3::Distance(position, t->Position() + Vector3{0, lookHeight, 0});
    const float enough =
        std::min(minDistance, Vector3{0, height - lookHeight, distance}.Magnitude());
    FadeTarget(
        closeness >= enough || enough <= targetRadius
            ? 1.0f
            : Mathf::Lerp(closeFadeAlpha, 1.0f,
                          Mathf::Clamp01((closeness - targetRadius) / (enough - targetRadius))));
}

void FollowCamera::OnDisable() {
    FadeTarget(1);
}

void FollowCamera::FadeTarget(float opacity) {
    Transform* t = target.Get();
    if (opacity >= 1 || fadedTarget_.Get() != t) {
        for (const Faded& f : faded_)
            if (MeshRenderer* r = f.renderer.Get()) r->material.color.a = f.alpha;
        faded_.clear();
        fadedTarget_ = t;
    }
    if (opacity >= 1 || t == nullptr) return;
    if (faded_.empty())
        for (MeshRenderer* r : t->GetGameObject().GetComponentsInChildren<MeshRenderer>())
            faded_.push_back({r, r->material.color.a});
    for (const Faded& f : faded_)
        if (MeshRenderer* r = f.renderer.Get()) r->material.color.a = f.alpha * opacity;
}

}  // namespace engine

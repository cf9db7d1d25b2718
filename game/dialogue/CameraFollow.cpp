// Both follow cameras. The smoothing is a fixed fraction a frame, as the shots were tuned.
#include "game/dialogue/CameraFollow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/dialogue/CameraFollow2D.h"

namespace game {
namespace {

// The follower's target, or null after one warning for the spell without it.
Transform* TargetOrWarn(const Ref<Transform>& target, bool& warned, const char* warning) {
    Transform* t = target.Get();
    if (t != nullptr) {
        warned = false;
        return t;
    }
    if (!warned) Log::Warning(warning);
    warned = true;
    return nullptr;
}

Vector3 Towards(Vector3 from, Vector3 to, float smoothSpeed) {
    return from + (to - from) * std::clamp(smoothSpeed, 0.0f, 1.0f);
}

}  // namespace

void CameraFollow::LateUpdate() {
    Transform* t = TargetOrWarn(target, warned_, "Target not set for ThirdPersonCameraFollow!");
    if (t == nullptr) return;
    Transform& camera = GetTransform();
    camera.SetPosition(Towards(camera.Position(), t->Position() + offset, smoothSpeed));
    camera.LookAt(t->Position());
}

void CameraFollow2D::LateUpdate() {
    Transform* t = TargetOrWarn(target, warned_, "Target not set for PlatformerCameraFollow2D!");
    if (t == nullptr) return;
    Transform& camera = GetTransform();
    const Vector3 wanted{t->Position().x + offset.x, offset.y, offset.z};
    camera.SetPosition(Towards(camera.Position(), wanted, smoothSpeed));
}

}  // namespace game

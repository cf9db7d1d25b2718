/*
 * Reduces touch input to the moment the first finger lands on the 3D view, and casts a camera ray
 * through a screen point to find the collider hit first.
 */
#include "game/activities/ScreenTap.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"

namespace game {

std::optional<Vector2> WorldTapThisFrame() {
    if (Input::TouchCount() < 1) return std::nullopt;
    const Touch first = Input::GetTouch(0);
    // A held or dragged finger is past Began.
    if (first.phase != TouchPhase::Began || UI::IsPointerOverUI(first.position))
        return std::nullopt;
    return first.position;
}

Transform* TappedTransform(const Camera& camera, Vector2 point) {
    RaycastHit hit;
    if (!Physics::Raycast(camera.ScreenPointToRay(point), Physics::MaxRayDistance, hit,
                          Physics::AllLayers, false))
        return nullptr;
    return hit.transform;
}

}  // namespace game

// Measuring a carried item: the corners of each mesh's unit primitive, taken into the item's own
// space and then turned and scaled as the item will be when carried, give its extent beside,
// above and in front of the carry marker.
#include "game/world/CarryGrip.h"

#include <algorithm>
#include <limits>

#include "engine/render/MeshRenderer.h"
#include "game/world/HumanoidIKController.h"

namespace game {

void CarryGrip::Hold(Transform& marker, const GameObject& carried, Vector3 carriedEuler,
                     Vector3 carriedScale) {
    const Transform& item = carried.GetTransform();
    const Quaternion turn = Quaternion::Euler(carriedEuler);
    constexpr float big = std::numeric_limits<float>::max();
    Vector3 low{big, big, big}, high{-big, -big, -big};
    for (const MeshRenderer* r : carried.GetComponentsInChildren<MeshRenderer>()) {
        const Vector3 half = PrimitiveHalfExtents(r->mesh);
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                corner & 4 ? half.z : -half.z};
            const Vector3 p = item.InverseTransformPoint(r->GetTransform().TransformPoint(local));
            const Vector3 carriedAt =
                turn * Vector3{p.x * carriedScale.x, p.y * carriedScale.y, p.z * carriedScale.z};
            low = {std::min(low.x, carriedAt.x), std::min(low.y, carriedAt.y),
                   std::min(low.z, carriedAt.z)};
            high = {std::max(high.x, carriedAt.x), std::max(high.y, carriedAt.y),
                    std::max(high.z, carriedAt.z)};
        }
    }
    if (low.x > high.x) low = high = Vector3::Zero();  // nothing drawn: hold a point
    const Vector3 middle = (low + high) * 0.5f;

    // The item's middle between her hands at carrying height (lower when it is tall), its back
    // just off her chest.
    const float height = std::min(carryHeight, topHeight - (high.y - low.y) * 0.5f);
    marker.SetLocalPosition({-middle.x, height - middle.y, chestFront + chestGap - low.z});
    const float wristZ = middle.z - wristBack;
    if (Transform* left = leftGrip.Get())
        left->SetLocalPosition({low.x - wristGap, middle.y, wristZ});
    if (Transform* right = rightGrip.Get())
        right->SetLocalPosition({high.x + wristGap, middle.y, wristZ});

    HumanoidIKController* ik = Controller();
    if (ik == nullptr) return;
    if (!holding_) {
        previousLeft_ = ik->leftHandTarget;
        previousRight_ = ik->rightHandTarget;
    }
    ik->leftHandTarget = leftGrip;
    ik->rightHandTarget = rightGrip;
    ik->enableIK = true;
    holding_ = true;
}

void CarryGrip::Release() {
    if (!holding_) return;
    holding_ = false;
    HumanoidIKController* ik = Controller();
    if (ik == nullptr) return;
    ik->leftHandTarget = previousLeft_;
    ik->rightHandTarget = previousRight_;
    ik->enableIK = false;
}

HumanoidIKController* CarryGrip::Controller() const {
    return GetGameObject().GetComponentInChildren<HumanoidIKController>(true);
}

}  // namespace game

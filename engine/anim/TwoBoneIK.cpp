// Two-bone IK: bend the middle joint to the distance the target needs (law of cosines), then
// swing the whole limb about its root onto the target.
#include "engine/anim/TwoBoneIK.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {

Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 p = Vector3::Cross(v, Vector3::Right());
    if (p.SqrMagnitude() < 1e-6f) p = Vector3::Cross(v, Vector3::Up());
    return p.Normalized();
}

float AngleBetween(Vector3 a, Vector3 b) {
    return std::acos(Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f));
}

}  // namespace

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 f = from.Normalized();
    const Vector3 t = to.Normalized();
    if (f.SqrMagnitude() < 0.5f || t.SqrMagnitude() < 0.5f) return Quaternion::Identity();
    const float d = Vector3::Dot(f, t);
    if (d > 1.0f - 1e-6f) return Quaternion::Identity();
    if (d < -1.0f + 1e-6f) return Quaternion::AngleAxis(180.0f, AnyPerpendicular(f));
    const Vector3 axis = Vector3::Cross(f, t);
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + d).Normalized();
}

void SolveTwoBoneIK(Transform& upper, Transform& middle, const Transform& end, Vector3 target,
                    Vector3 bendHint) {
    const Vector3 a = upper.Position();
    const Vector3 b = middle.Position();
    const Vector3 c = end.Position();
    const float upperLength = Vector3::Distance(a, b);
    const float lowerLength = Vector3::Distance(b, c);
    if (upperLength < 1e-5f || lowerLength < 1e-5f) return;

    // The distance from the limb's root to its end that the target asks for, within reach.
    const float reach =
        Mathf::Clamp(Vector3::Distance(a, target), std::fabs(upperLength - lowerLength) + 1e-4f,
                     upperLength + lowerLength);
    const float cosWanted =
        (upperLength * upperLength + lowerLength * lowerLength - reach * reach) /
        (2 * upperLength * lowerLength);
    const float wanted = std::acos(Mathf::Clamp(cosWanted, -1.0f, 1.0f));

    const Vector3 toRoot = (a - b) / upperLength;
    const Vector3 toEnd = (c - b) / lowerLength;
    const float current = AngleBetween(toRoot, toEnd);
    // Turning toEnd about cross(toEnd, toRoot) closes the joint; a straight (or fully folded)
    // limb has no plane of its own, so it folds away from the hint, which puts the middle joint
    // on the hint's side once the limb is swung onto the target.
    Vector3 axis = Vector3::Cross(toEnd, toRoot);
    if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Cross(toEnd, -bendHint);
    if (axis.SqrMagnitude() < 1e-8f) axis = AnyPerpendicular(toEnd);
    const float bend = (current - wanted) * Mathf::Rad2Deg;
    middle.SetRotation(Quaternion::AngleAxis(bend, axis) * middle.Rotation());

    const Vector3 toTarget = target - a;
    if (toTarget.SqrMagnitude() > 1e-10f)
        upper.SetRotation(FromToRotation(end.Position() - a, toTarget) * upper.Rotation());
}

}  // namespace engine

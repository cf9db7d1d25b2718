// Closed-form point and ray tests on boxes, spheres and capsules in world space.
#include "engine/physics/VolumeMath.h"

#include <cmath>
#include <limits>

namespace engine::volume_math {
namespace {

// Smallest half extent or radius that MakeVolume hands out, so a zero size or scale still leaves a
// volume with some thickness.
constexpr float kMinDimension = 1e-4f;

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float Component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Yields the centres of the capsule's two end caps, not its tips, which lie one radius further out
// along the volume's rotated up axis. With halfSegment 0 both ends fall on the centre and the
// capsule acts as a sphere.
void SegmentOf(const ColliderVolume& v, Vector3& a, Vector3& b) {
    const Vector3 axis = v.rotation * Vector3::Up();
    a = v.center - axis * v.halfSegment;
    b = v.center + axis * v.halfSegment;
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // A capsule squashed to a sphere has a zero-length segment; returning here keeps the division
    // below from dividing by zero.
    if (len2 < 1e-12f) return a;
    const float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Entry distance of a ray into a sphere whose surface the origin is outside of (or on).
bool RaySphere(Vector3 origin, Vector3 dir, Vector3 c, float r, float& t) {
    const Vector3 oc = origin - c;
    // Solves t² + 2bt + cc = 0, which holds only for a unit-length dir. From 5 units in front of a
    // sphere of radius 1, b = -5, cc = 24 and h = 1, so t = 4.
    const float b = Vector3::Dot(oc, dir);
    const float cc = oc.SqrMagnitude() - r * r;
    // Without this test a sphere behind the ray would have a negative root, which the clamp below
    // would turn into a hit at distance 0.
    if (cc > 0 && b > 0) return false;  // outside and pointing away
    const float h = b * b - cc;
    if (h < 0) return false;
    // The clamp absorbs rounding for an origin on the surface. An origin inside would also come
    // out as 0, so both callers reject that case first.
    t = std::max(-b - std::sqrt(h), 0.0f);
    return true;
}

// Slab test in the box's own frame: the ray is in the box while it is between all three pairs of
// faces, from the latest entry to the earliest exit. Rotation keeps lengths, so local distances
// are also world distances.
bool RayBox(const ColliderVolume& v, Vector3 origin, Vector3 dir, float maxDistance,
            RayEntry& entry) {
    const Quaternion inv = Quaternion::Inverse(v.rotation);
    const Vector3 o = inv * (origin - v.center);
    const Vector3 d = inv * dir;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float oi = Component(o, i), di = Component(d, i), ei = Component(v.halfExtents, i);
        // A ray parallel to these two faces never crosses them: it misses if it starts outside the
        // slab, otherwise this axis sets no limit. Skipping it also avoids dividing by zero.
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(oi) > ei) return false;
            continue;
        }
        // With ei = 1, oi = 3 and di = -1 this gives t0 = 4 and t1 = 2; the swap makes the entry
        // 2, through the positive face.
        float t0 = (-ei - oi) / di, t1 = (ei - oi) / di;
        float sign = -1;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // The strict comparison lets the earlier axis win a tie, so a ray meeting an edge exactly
        // gets the normal of one face.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
    }
    // No entering face (the ray lies inside a slab on every axis) or the origin is inside.
    if (enterAxis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;
    Vector3 n;
    if (enterAxis == 0) n.x = enterSign;
    if (enterAxis == 1) n.y = enterSign;
    if (enterAxis == 2) n.z = enterSign;
    entry.distance = tEnter;
    entry.normal = v.rotation * n;
    return true;
}

bool RayCapsule(const ColliderVolume& v, Vector3 origin, Vector3 dir, float maxDistance,
                RayEntry& entry) {
    Vector3 a, b;
    SegmentOf(v, a, b);
    const float r = v.radius;
    if ((origin - ClosestOnSegment(a, b, origin)).SqrMagnitude() < r * r) return false;
    // The capsule is the union of its side and its two end spheres; with the origin outside
    // all of them, the first entry into the union is the first entry into any part.
    float best = std::numeric_limits<float>::infinity();
    const Vector3 ba = b - a;
    const Vector3 oa = origin - a;
    const float baba = ba.SqrMagnitude();
    const float bard = Vector3::Dot(ba, dir);
    const float baoa = Vector3::Dot(ba, oa);
    // Shrinks towards zero as the ray lines up with the capsule's axis. The side is then skipped,
    // and the end spheres alone supply the entry.
    const float qa = baba - bard * bard;
    if (baba > 1e-12f && qa > 1e-9f * baba) {
        const float qb = baba * Vector3::Dot(oa, dir) - baoa * bard;
        const float qc = baba * oa.SqrMagnitude() - baoa * baoa - r * r * baba;
        const float h = qb * qb - qa * qc;
        if (h >= 0) {
            const float t = (-qb - std::sqrt(h)) / qa;
            // The hit's position along the axis, scaled by baba, so 0 to baba spans the segment;
            // hits beyond it belong to the end spheres. For a = (0,-1,0), b = (0,1,0), r = 0.5 and
            // a ray from (-3,0,0) along +x, t = 2.5 and y = 2 of 4.
            const float y = baoa + t * bard;
            if (t >= 0 && y >= 0 && y <= baba) best = t;
        }
    }
    float t;
    if (RaySphere(origin, dir, a, r, t)) best = std::min(best, t);
    if (RaySphere(origin, dir, b, r, t)) best = std::min(best, t);
    if (!(best <= maxDistance)) return false;
    const Vector3 p = origin + dir * best;
    entry.distance = best;
    // Measuring from the nearest point of the segment gives the right normal for both the side and
    // the caps.
    entry.normal = (p - ClosestOnSegment(a, b, p)).Normalized();
    return true;
}

}  // namespace

// A point inside the volume or on its surface comes back as itself, give or take rounding for a
// box, which goes through its local frame.
Vector3 ClosestPoint(const ColliderVolume& v, Vector3 p) {
    switch (v.shape) {
        case ColliderShape::Box: {
            const Quaternion inv = Quaternion::Inverse(v.rotation);
            Vector3 l = inv * (p - v.center);
            l = {Mathf::Clamp(l.x, -v.halfExtents.x, v.halfExtents.x),
                 Mathf::Clamp(l.y, -v.halfExtents.y, v.halfExtents.y),
                 Mathf::Clamp(l.z, -v.halfExtents.z, v.halfExtents.z)};
            return v.center + v.rotation * l;
        }
        case ColliderShape::Sphere: {
            const Vector3 d = p - v.center;
            const float m = d.Magnitude();
            // Testing m first also keeps a point at the centre from dividing by zero. With radius
            // 2 and a point 5 away, d is scaled by 0.4.
            return m <= v.radius ? p : v.center + d * (v.radius / m);
        }
        case ColliderShape::Capsule: {
            Vector3 a, b;
            SegmentOf(v, a, b);
            const Vector3 q = ClosestOnSegment(a, b, p);
            const Vector3 d = p - q;
            const float m = d.Magnitude();
            return m <= v.radius ? p : q + d * (v.radius / m);
        }
    }
    return p;
}

// Zero for a point inside: the curved shapes clamp a negative gap, and the box measures to its
// clamped point.
float Distance(const ColliderVolume& v, Vector3 p) {
    switch (v.shape) {
        case ColliderShape::Box:
            return Vector3::Distance(ClosestPoint(v, p), p);
        case ColliderShape::Sphere:
            return std::max(Vector3::Distance(p, v.center) - v.radius, 0.0f);
        case ColliderShape::Capsule: {
            Vector3 a, b;
            SegmentOf(v, a, b);
            return std::max(Vector3::Distance(p, ClosestOnSegment(a, b, p)) - v.radius, 0.0f);
        }
    }
    return 0;
}

// Expects a unit-length direction. A ray starting inside the volume reports no hit, and entry is
// written only when the result is true.
bool IntersectRay(const ColliderVolume& v, Vector3 origin, Vector3 direction, float maxDistance,
                  RayEntry& entry) {
    switch (v.shape) {
        case ColliderShape::Box:
            return RayBox(v, origin, direction, maxDistance, entry);
        case ColliderShape::Sphere: {
            if ((origin - v.center).SqrMagnitude() < v.radius * v.radius) return false;
            float t;
            if (!RaySphere(origin, direction, v.center, v.radius, t) || t > maxDistance)
                return false;
            entry.distance = t;
            entry.normal = (origin + direction * t - v.center).Normalized();
            return true;
        }
        case ColliderShape::Capsule:
            return RayCapsule(v, origin, direction, maxDistance, entry);
    }
    return false;
}

// Sizes and scale are taken as absolute values, so mirroring does not change the volume. Only the
// fields the shape uses are filled in; the rest keep their defaults.
ColliderVolume MakeVolume(ColliderShape shape, Vector3 worldCenter, Quaternion rotation,
                          Vector3 scale, Vector3 boxSize, float radius, float height) {
    ColliderVolume v;
    v.shape = shape;
    v.center = worldCenter;
    v.rotation = rotation;
    const Vector3 s = Abs(scale);
    switch (shape) {
        case ColliderShape::Box: {
            const Vector3 h = Vector3::Scale(Abs(boxSize), s) * 0.5f;
            v.halfExtents = {std::max(h.x, kMinDimension), std::max(h.y, kMinDimension),
                             std::max(h.z, kMinDimension)};
            break;
        }
        case ColliderShape::Sphere:
            // A sphere cannot stretch, so the largest scale axis wins: radius 0.5 under scale (1,
            // 2, 3) becomes 1.5.
            v.radius = std::max(std::fabs(radius) * std::max({s.x, s.y, s.z}), kMinDimension);
            break;
        case ColliderShape::Capsule: {
            v.radius = std::max(std::fabs(radius) * std::max(s.x, s.z), kMinDimension);
            const float tipToTip = std::fabs(height) * s.y;
            // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a
            // halfSegment of 0.5. A height below the diameter gives 0, a sphere.
            v.halfSegment = std::max(tipToTip * 0.5f - v.radius, 0.0f);
            break;
        }
    }
    return v;
}

}  // namespace engine::volume_math

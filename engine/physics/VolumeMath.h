// Exact closed-form tests on a collider's world volume (box, sphere, capsule): the closest point
// to a point, and where a ray enters it. Sphere overlaps and ray casts use these after Bullet's
// broadphase has picked the candidates, so their distances and normals are exact rather than
// the approximations of an iterative convex cast.
#pragma once

#include "engine/physics/Collider.h"

namespace engine::volume_math {

// The point of the volume nearest to `p`; `p` itself when it is inside.
Vector3 ClosestPoint(const ColliderVolume& v, Vector3 p);
// Distance from `p` to the volume; 0 when inside.
float Distance(const ColliderVolume& v, Vector3 p);

struct RayEntry {
    float distance = 0;
    Vector3 normal;
};
// Where a ray from `origin` along the unit `direction` enters the volume within `maxDistance`.
// False when it misses, or when the origin is strictly inside the volume.
bool IntersectRay(const ColliderVolume& v, Vector3 origin, Vector3 direction, float maxDistance,
                  RayEntry& entry);

// The volume a collider of this shape and these fields has under the given world placement.
// `scale` is the lossy world scale; its absolute values are used.
ColliderVolume MakeVolume(ColliderShape shape, Vector3 worldCenter, Quaternion rotation,
                          Vector3 scale, Vector3 boxSize, float radius, float height);

}  // namespace engine::volume_math

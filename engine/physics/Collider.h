// Collision volumes attached to game objects: the Collider base and its box, sphere and capsule
// shapes, and the Collision record handed to contact callbacks. A collider takes part in
// physics (steps, queries, callbacks) while it is enabled on an object active in the hierarchy;
// its volume follows the object's world position, rotation and lossy scale. See Physics.h for
// when placements are read, which pairs raise callbacks and in which order.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Rigidbody;
namespace physics_detail {
struct Proxy;
class PhysicsWorld;
}  // namespace physics_detail

enum class ColliderShape { Box, Sphere, Capsule };

// A collider's volume in world space: its centre and rotation, and the dimensions that apply to
// its shape (half extents for a box; radius for a sphere; radius and half the distance between
// the two cap centres, along the rotated Y axis, for a capsule).
struct ColliderVolume {
    ColliderShape shape = ColliderShape::Box;
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
    float radius = 0;
    float halfSegment = 0;

    bool operator==(const ColliderVolume&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Exit) and never blocks capsule moves.
    bool isTrigger = false;
    // Offset of the volume's centre from the object's origin, in the object's local space.
    Vector3 center;
    // Marks the collider as part of a body moved by code without a Rigidbody (the character
    // controller): pairs with it raise callbacks like pairs with a Rigidbody's colliders. Set
    // it before enabling the collider, or it takes effect at the next step.
    bool isBody = false;

    ColliderShape Shape() const { return shape_; }
    // The enabled Rigidbody on this object or the nearest parent with one, or null.
    Rigidbody* AttachedRigidbody() const;
    // True when the collider moves with a body: `isBody`, or an attached Rigidbody.
    bool IsBody() const { return isBody || AttachedRigidbody() != nullptr; }
    // Creation order of colliders; queries that return several colliders sort by it.
    uint64_t Sequence() const { return sequence_; }

    // The volume as the object's transform places it now.
    ColliderVolume WorldVolume() const;
    // The point of the volume nearest to `point` (the point itself when inside), now.
    Vector3 ClosestPoint(Vector3 point) const;

    // Subclasses that override these must call the base: they add the volume to physics and
    // take it out (raising the exits of its current overlaps, see Physics.h).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ColliderShape shape);

private:
    friend class physics_detail::PhysicsWorld;
    ColliderShape shape_;
    uint64_t sequence_;
    physics_detail::Proxy* proxy_ = nullptr;
};

// An oriented box of `size` (full edge lengths) in local units.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    explicit BoxCollider(Vector3 boxSize) : Collider(ColliderShape::Box), size(boxSize) {}
    Vector3 size = Vector3::One();
};

// A sphere; under uneven scale its radius grows with the largest axis.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    explicit SphereCollider(float sphereRadius)
        : Collider(ColliderShape::Sphere), radius(sphereRadius) {}
    float radius = 0.5f;
};

// A capsule standing along the object's local Y axis: `height` from tip to tip (at least twice
// the radius; shorter capsules are spheres). Under scale the radius grows with the larger of X
// and Z, the height with Y.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    CapsuleCollider(float capsuleRadius, float capsuleHeight)
        : Collider(ColliderShape::Capsule), radius(capsuleRadius), height(capsuleHeight) {}
    float radius = 0.5f;
    float height = 2.0f;
};

// What a contact callback learns about the other side of the contact.
struct Collision {
    Collider* collider = nullptr;      // the other object's collider
    GameObject* gameObject = nullptr;  // the object it is on
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's attached Rigidbody, if any
    // The deepest contact point (midway between the two surfaces), and the unit normal there,
    // pointing from the other collider towards the receiving object. On exit: as last seen.
    Vector3 point;
    Vector3 normal;
    // Signed distance between the surfaces at that point; negative while they penetrate.
    float separation = 0;
};

}  // namespace engine

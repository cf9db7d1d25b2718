// Collision detection for the game: sphere overlaps, ray casts, a collide-and-slide capsule move
// for the character, and trigger and contact callbacks raised after each physics step. Built on
// Bullet's collision world (broadphase and narrowphase only; no dynamics are simulated).
//
// Placement. At the start of each step every collider's volume is read from its object's world
// transform. Before every query, only the colliders of bodies (see Rigidbody and
// Collider::isBody) and colliders enabled since the last step are read again; other colliders
// count as static, so a static collider moved by code is seen by queries from the next step on
// (call SyncTransforms to force it, or give the object a Rigidbody). Which body a collider
// belongs to is worked out again when a Rigidbody is enabled or disabled and when the
// collider's object changes parent. A collider that is disabled or on an inactive object takes
// part in nothing, from the moment it is disabled.
//
// Pairs and callbacks. A pair of colliders raises callbacks only when at least one of them moves
// with a body; pairs of two static colliders, and pairs of colliders of the same body (or of the
// same object), raise nothing. When either collider is a trigger the pair overlaps while the two
// volumes intersect (closest distance below 0) and raises OnTriggerEnter/OnTriggerExit, given the
// other object's collider; when both are solid it is in contact while the surfaces are within
// ContactOffset (touching or penetrating) and raises OnCollisionEnter/OnCollisionExit with a
// Collision. Each is raised on every component of both objects that is enabled at the moment of
// its call.
//
// Order. Events found by a step are delivered after it, never from inside Bullet: first the exits
// of pairs that ended, in the order the pairs began, then the enters of new pairs, which begin in
// the order of their colliders' creation (by the earlier-created collider, then the other). In a
// pair, the object of the earlier-created collider is told first; on an object, components are
// told in the order they were added.
//
// Taking a collider out. When a collider that overlaps others is disabled, destroyed, or its
// object deactivated, the exits of its pairs are raised at once (from its OnDisable, while it
// still exists), so every enter has exactly one exit. The other object is always told; the
// collider's own object is told only when it stays active and is not being destroyed (that is,
// when the collider component alone was switched off or removed). Exits go only to objects that
// were told of the enter. A pair taken out while a step's events are being delivered has its
// remaining events dropped. Callbacks may create, move, enable, disable or destroy objects
// (destruction waits for the end of the frame as usual); they must not call Step.
//
// Teardown. The world is created on first use. Install ties it to an engine: destroying that
// engine (which first takes every collider out, raising exits as any destruction does), or
// Reset, tears it down. Colliders still
// enabled after a Reset are added again on next use and their pairs carry on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/Collider.h"

namespace engine {

class Engine;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;  // unit, facing the ray's origin side of the surface
    float distance = 0;
};

// One capsule move request. The capsule stands along world Y.
struct CapsuleMove {
    Vector3 center;  // the capsule's centre before the move
    float radius = 0.5f;
    float height = 2.0f;          // tip to tip
    Vector3 displacement;         // the wanted movement
    float skinWidth = 0.01f;      // gap kept between the capsule and what it touches
    float maxSlopeAngle = 45.0f;  // degrees; steeper surfaces act as walls
    // Above 0: when the move does not go up and ends without ground below, the capsule follows
    // walkable ground down by up to this distance (walking down slopes and steps stays grounded).
    float groundSnap = 0.0f;
    int layerMask = ~0;
    // The mover: colliders on this object and its children are ignored.
    const GameObject* ignore = nullptr;
};

struct CapsuleMoveHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;  // unit, from the surface towards the capsule
};

struct CapsuleMoveResult {
    Vector3 center;  // where the capsule ended
    // The move met walkable ground, or ends standing on it (within the skin width).
    bool grounded = false;
    Vector3 groundNormal;              // that ground's normal, when grounded
    std::vector<CapsuleMoveHit> hits;  // surfaces touched, in the order met
};

class Physics {
public:
    static constexpr int AllLayers = ~0;
    // Solid colliders closer than this are in contact.
    static constexpr float ContactOffset = 0.001f;
    // Longest ray cast; longer distances are shortened to it.
    static constexpr float MaxRayDistance = 100000.0f;

    // Makes the engine run Step in its physics phase and ties the world's lifetime to it.
    // Installing again on the same engine changes nothing.
    static void Install(Engine& engine);
    // One physics step: reads every collider's placement, finds overlapping pairs and delivers
    // the callbacks. Ignored (with an error) when called from a physics callback.
    static void Step();
    // Tears the world down (see Teardown above).
    static void Reset();
    // Reads the placement of every collider now, static ones included.
    static void SyncTransforms();

    // Every collider whose volume comes within `radius` of `point` (touching counts), on a layer
    // in `layerMask`, sorted by Collider::Sequence (creation order).
    static std::vector<Collider*> OverlapSphere(Vector3 point, float radius,
                                                int layerMask = AllLayers,
                                                bool includeTriggers = true);
    // The nearest volume the ray enters within `maxDistance`. A ray that starts inside a volume
    // does not hit that volume. Ties go to the earlier-created collider.
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                        int layerMask = AllLayers, bool includeTriggers = true);
    // Every volume the ray enters within `maxDistance`, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                              int layerMask = AllLayers,
                                              bool includeTriggers = true);

    // Moves a capsule by `displacement` against solid (non-trigger) colliders: first pushes it
    // a skin width clear of anything it starts in or too close to, then up to five rounds of
    // sweeping to the first surface in the way, stopping a skin width short of it and sliding
    // the rest of the movement along it. Walkable ground absorbs downward movement instead of
    // turning it into sliding; a steep surface blocks horizontal movement into it without being
    // climbed, and slides the capsule down unless it stands on ground. Ends with a second
    // push-out and the optional ground snap.
    static CapsuleMoveResult MoveCapsule(const CapsuleMove& move);

    // Colliders currently in physics (enabled, on active objects), and whether a world exists.
    static size_t ColliderCount();
    static bool HasWorld();
};

}  // namespace engine

// The Physics entry points, forwarding to the one collision world.
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

void Physics::Install(Engine& engine) {
    PhysicsWorld::Get().Install(engine);
}
void Physics::Step() {
    PhysicsWorld::Get().Step();
}
// Drops the Bullet side alone: colliders stay registered and known pairs are kept, so the next use
// rebuilds the world from them.
void Physics::Reset() {
    PhysicsWorld::Get().Reset();
}
void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncAll();
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 point, float radius, int layerMask,
                                              bool includeTriggers) {
    return PhysicsWorld::Get().OverlapSphere(point, radius, layerMask, includeTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                      bool includeTriggers) {
    // With the last argument false the world keeps a single best hit, so the list holds at most
    // one entry.
    std::vector<RaycastHit> hits =
        PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, includeTriggers, false);
    // On a miss `hit` keeps whatever the caller had in it, so read it after a true result alone.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool includeTriggers) {
    // Passing true keeps all entered volumes; the list comes back sorted by distance, then by
    // creation order.
    return PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, includeTriggers, true);
}

CapsuleMoveResult Physics::MoveCapsule(const CapsuleMove& move) {
    return PhysicsWorld::Get().MoveCapsule(move);
}

size_t Physics::ColliderCount() {
    return PhysicsWorld::Get().ColliderCount();
}
bool Physics::HasWorld() {
    return PhysicsWorld::Get().HasWorld();
}

}  // namespace engine

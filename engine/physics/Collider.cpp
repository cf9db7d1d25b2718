// Collider components: their creation order, their world volume, and joining and leaving
// the physics world as they are enabled and disabled.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VolumeMath.h"

namespace engine {
namespace {
uint64_t nextSequence = 1;
}

Collider::Collider(ColliderShape shape) : shape_(shape), sequence_(nextSequence++) {}

Collider::~Collider() {
    // Normally OnDisable has taken it out already; this covers objects freed without callbacks.
    if (proxy_ != nullptr) physics_detail::PhysicsWorld::Get().Remove(*this, false);
}

void Collider::OnEnable() {
    physics_detail::PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    physics_detail::PhysicsWorld::Get().Remove(*this, true);
}

void Collider::OnDestroy() {
    if (proxy_ != nullptr) physics_detail::PhysicsWorld::Get().Remove(*this, true);
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get());
                rb != nullptr && rb->IsActiveAndEnabled())
                return rb;
    return nullptr;
}

ColliderVolume Collider::WorldVolume() const {
    // One walk up the hierarchy gives the centre (the offset through every level's scale,
    // rotation and position), the world rotation and the lossy scale together.
    const Transform& t = GetTransform();
    Vector3 position =
        t.LocalPosition() + t.LocalRotation() * Vector3::Scale(t.LocalScale(), center);
    Quaternion rotation = t.LocalRotation();
    Vector3 scale = t.LocalScale();
    for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) {
        position =
            p->LocalPosition() + p->LocalRotation() * Vector3::Scale(p->LocalScale(), position);
        rotation = p->LocalRotation() * rotation;
        scale = Vector3::Scale(p->LocalScale(), scale);
    }
    rotation = rotation.Normalized();
    Vector3 size;
    float radius = 0, height = 0;
    switch (shape_) {
        case ColliderShape::Box:
            size = static_cast<const BoxCollider*>(this)->size;
            break;
        case ColliderShape::Sphere:
            radius = static_cast<const SphereCollider*>(this)->radius;
            break;
        case ColliderShape::Capsule: {
            const auto* capsule = static_cast<const CapsuleCollider*>(this);
            radius = capsule->radius;
            height = capsule->height;
            break;
        }
    }
    return volume_math::MakeVolume(shape_, position, rotation, scale, size, radius, height);
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    return volume_math::ClosestPoint(WorldVolume(), point);
}

}  // namespace engine

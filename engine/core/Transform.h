// Placement of a game object: local position, rotation and scale relative to its parent, the
// derived world placement, and the ordered list of children. Every game object has exactly one
// transform, created with it and destroyed with it. World values are computed from the parent
// chain on request, so they are always current; the world matrix is kept between requests and
// worked out again only after this transform or one above it changed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Touch();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion Rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // The world scale, ignoring any shear a rotated parent with uneven scale would add.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Matrix4x4 LocalToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }

    // Turns so that Forward() points at the target.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());
    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }
    // Rotates by Euler angles about the object's own axes.
    void Rotate(Vector3 eulerDegrees) {
        SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees));
    }

    Transform* Parent() const { return parent_; }
    Transform* Root();
    // Moves this object under `parent` (null: to the root of its scene). With
    // `worldPositionStays` the world placement is kept and the local values change; without
    // it the local values are kept. A parent inside this object's own subtree is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'; inactive ones included.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class World;

public:
    // The change clock now: every change of any transform's local values or parent advances
    // it. With UnchangedSince, a caller keeps what it worked out from a world placement.
    static uint64_t ChangeCount() { return ChangeClock(); }
    // True when neither this transform nor one above it changed after the clock read `count`
    // (0: never, so false).
    bool UnchangedSince(uint64_t count) const {
        if (count == 0) return false;
        for (const Transform* t = this; t != nullptr; t = t->parent_)
            if (t->changed_ > count) return false;
        return true;
    }

private:
    // Marks a change of the local values or the parent: world matrices cached below it are
    // worked out again.
    void Touch() { changed_ = ++ChangeClock(); }
    static uint64_t& ChangeClock();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t changed_ = 0;              // the change clock at the last Touch
    mutable uint64_t matrixClock_ = 0;  // the change clock when worldMatrix_ was made; 0: never
    mutable Matrix4x4 worldMatrix_;
};

}  // namespace engine

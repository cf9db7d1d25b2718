/*
 * Works out world placement by walking up the parent chain, and edits the hierarchy. Local values
 * and the parent link are what is stored; setters convert world values into them. One clock shared
 * by all transforms numbers every change, and Touch stamps the changed transform, so descendants
 * find out only when their cached matrix is next requested. SetParent keeps the parent link, the
 * child lists and the scene root lists in step, then lets World update the active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// An axis scaled to zero cannot be inverted; it gives 0 instead of infinity or NaN, which would
// spread to every value worked out from it.
float SafeDivide(float a, float b) {
    return std::fabs(b) < 1e-8f ? 0.0f : a / b;
}
}  // namespace

// Touch advances the clock before stamping, so a stamp is at least 1 and 0 is free to mean
// "never".
uint64_t& Transform::ChangeClock() {
    static uint64_t clock = 0;
    return clock;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset. With scale 2, no rotation and position (1,0,0), the point
    // (3,0,0) becomes (7,0,0) in the parent's space.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order, the outermost parent first: (7,0,0) in the example
    // there goes to (6,0,0), then (3,0,0).
    Vector3 p = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    return {SafeDivide(r.x, localScale_.x), SafeDivide(r.y, localScale_.y),
            SafeDivide(r.z, localScale_.z)};
}

Vector3 Transform::Position() const {
    // The local position is already in the parent's space, so this transform's own rotation and
    // scale play no part.
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 worldPosition) {
    localPosition_ =
        parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    Touch();
}

Quaternion Transform::Rotation() const {
    return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion worldRotation) {
    worldRotation = worldRotation.Normalized();
    // Normalized again after the product, so rounding does not build up in the stored rotation.
    localRotation_ = parent_ != nullptr
                         ? (Quaternion::Inverse(parent_->Rotation()) * worldRotation).Normalized()
                         : worldRotation;
    Touch();
}

Vector3 Transform::LossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    // Kept while nothing on the way up changed since it was made: the same product of the same
    // values, without the matrices of the whole chain at every request.
    if (matrixClock_ != 0) {
        // A matrix made at clock 10 holds while every stamp up the chain is 10 or less; a
        // grandparent touched at 11 stops the walk and forces a new one.
        const Transform* t = this;
        while (t != nullptr && t->changed_ <= matrixClock_) t = t->parent_;
        if (t == nullptr) return worldMatrix_;
    }
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ != nullptr ? parent_->LocalToWorldMatrix() * local : local;
    matrixClock_ = ChangeClock();
    return worldMatrix_;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - Position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // kept.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse itself as parent.
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent != nullptr && parent->IsChildOf(this)) {
        Log::Error("Cannot make '" + Name() + "' a child of itself or of its own descendant");
        return;
    }
    GameObject& go = GetGameObject();
    // World values and scene are read before the links change, since they depend on the old parent
    // chain.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    Scene* scene = go.GetScene();

    if (parent_ != nullptr)
        std::erase(parent_->children_, this);
    else if (scene != nullptr)
        std::erase(scene->roots_, &go);

    parent_ = parent;
    Touch();
    if (parent != nullptr) {
        parent->children_.push_back(this);
        // Only a root records its scene; World reads it to find the root list a destroyed object
        // must leave.
        go.scene_ = nullptr;
    } else {
        go.scene_ = scene != nullptr ? scene : &SceneManager::GetActiveScene();
        go.scene_->roots_.push_back(&go);
    }

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
        Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        localScale_ = {SafeDivide(worldScale.x, parentScale.x),
                       SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
        Touch();
    }
    // Last, because it may run Awake, OnEnable or OnDisable, and these must see the finished
    // hierarchy.
    World::Get().ActiveChanged(&go);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

namespace {
std::vector<GameObject*>* SiblingRoots(Transform& t) {
    if (t.Parent() != nullptr) return nullptr;
    Scene* scene = t.GetGameObject().GetScene();
    // Scene offers its roots read-only; the cast lets SetSiblingIndex reorder that same list.
    return scene != nullptr ? const_cast<std::vector<GameObject*>*>(&scene->RootObjects())
                            : nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    auto* roots = SiblingRoots(const_cast<Transform&>(*this));
    if (roots == nullptr) return 0;
    auto it = std::find(roots->begin(), roots->end(), &GetGameObject());
    return static_cast<int>(it - roots->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto item) {
        // Removed before clamping, so the index counts positions among the others: moving A to 1
        // in A, B, C gives B, A, C.
        std::erase(list, item);
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_ != nullptr) {
        move(parent_->children_, this);
    } else if (auto* roots = SiblingRoots(*this)) {
        move(*roots, &GetGameObject());
    }
}

void Transform::SetAsLastSibling() {
    // SetSiblingIndex clamps to the end of the sibling list.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        size_t slash = path.find('/');
        // Without a slash this takes the whole rest of the path. An empty path returns this
        // transform, and among children of equal name the first is taken.
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->Name() == part) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine

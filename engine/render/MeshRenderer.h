// Draws one built-in mesh with a material at its object's world placement. It is drawn while
// it is enabled and its object is active in the hierarchy; hiding the object (or a parent)
// hides it.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;
namespace detail {
void AddMeshRenderer(MeshRenderer* renderer);
void RemoveMeshRenderer(MeshRenderer* renderer);
}  // namespace detail

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType meshType, Color color = Color::White()) : mesh(meshType) {
        material.color = color;
    }
    ~MeshRenderer() override;

    PrimitiveType mesh = PrimitiveType::Box;
    Material material;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void detail::AddMeshRenderer(MeshRenderer*);
    friend void detail::RemoveMeshRenderer(MeshRenderer*);
    friend class DrawnMeshes;
    int listIndex_ = -1;  // place in the renderer's list of enabled mesh renderers
    // DrawnMeshes' world bounds of the mesh, kept while its transforms and `mesh` stay as they
    // were at `boundsAt_` (the transforms' change clock then; 0: never worked out).
    mutable uint64_t boundsAt_ = 0;
    mutable PrimitiveType boundsMesh_ = PrimitiveType::Box;
    mutable Vector3 boundsCentre_, boundsLo_, boundsHi_;
    mutable float boundsRadius_ = 0;
};

}  // namespace engine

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
    int listIndex_ = -1;  // place in the renderer's list of enabled mesh renderers
};

}  // namespace engine

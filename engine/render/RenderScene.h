// What one frame draws, gathered from the loaded scenes without touching the GPU: the active
// camera's view, the lights, and the draw items of every enabled MeshRenderer on an active
// object that is at least partly inside the view, split into solid items and see-through
// items sorted farthest first, each with the mesh detail its size on screen needs. The GL
// renderer draws this; tests inspect it directly.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;
class Transform;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    PrimitiveType mesh = PrimitiveType::Box;
    int detail = 0;                      // mesh detail level (0 for meshes with one level)
    const Material* material = nullptr;  // the renderer's; valid until the scene changes
    Matrix4x4 localToWorld;
    float viewDepth = 0;  // distance in front of the camera along its forward axis
};

struct DirectionalLight {
    Vector3 direction = Vector3::Forward();  // where the light travels, unit length
    Color color = Color::White();            // colour times intensity
};

struct SceneDraw {
    bool hasCamera = false;
    CameraView camera;
    Color clearColor = Color::Black();
    std::vector<DrawItem> opaque;       // no particular order
    std::vector<DrawItem> transparent;  // farthest first
    std::vector<DirectionalLight> lights;
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 0;
};

// Fills `out` (reusing its storage) from the scenes as they stand now, for a screen of this
// size, with detail chosen for `detailScale` times the screen's pixels (the render scale).
// Without an active camera nothing is collected and the view clears to black.
void CollectScene(int screenWidth, int screenHeight, SceneDraw& out, float detailScale = 1.0f);

// ---- Ray casts against what is drawn ----

struct MeshHit {
    const MeshRenderer* renderer = nullptr;
    float distance = 0;  // along the ray from its origin
};

// The opaque meshes drawn now (enabled MeshRenderers on active objects; see-through ones hide
// nothing and are left out) whose bounds come within `radius` of `centre`, without those under
// `skip`: gathered once, for the many ray casts of one frame. Each mesh is its unit primitive
// as its object places it, a cone taken as the cylinder around it. For a camera that keeps
// what it shows clear of props, whether they have colliders or not, and for tests that ask
// what a picture shows.
class DrawnMeshes {
public:
    DrawnMeshes(Vector3 centre, float radius, const Transform* skip = nullptr);
    // The nearest mesh the ray meets within `maxDistance`; a ray starting inside a mesh meets it
    // at 0.
    bool Raycast(const Ray& ray, float maxDistance, MeshHit& hit) const;
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        const MeshRenderer* renderer;
        Vector3 centre;
        float radius;
        Vector3 lo, hi;  // the world box around the primitive, a little larger than it
    };
    std::vector<Entry> entries_;
};

}  // namespace engine

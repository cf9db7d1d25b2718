// The built-in meshes: one unit-sized mesh per primitive type, generated once on first use with
// normals and texture coordinates. Every mesh is centred on its object's origin:
//
//   Box       1 x 1 x 1                         Cylinder  height 2 (along Y), diameter 1
//   Sphere    diameter 1                        Cone      height 1 (apex at +Y), base diameter 1
//   Capsule   height 2 (along Y), diameter 1    Plane     10 x 10 on XZ, facing +Y
//   Quad      1 x 1 on XY, facing -Z (towards a camera that looks along +Z)
//
// Triangles are wound so that the cross product of (b - a) and (c - a) points out of the
// surface. Texture coordinate v = 0 is the texture's top row. Round shapes come in detail
// levels, so that small or distant ones cost few triangles: triangle setup is what limits a
// software rasteriser.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Cone, Quad };
inline constexpr int PrimitiveTypeCount = 7;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle
    // Encloses a volume (everything but Plane and Quad): its back faces are never seen, so
    // they may be culled and an outline can be drawn from them.
    bool closed = true;
};

// Detail levels run from 0 (coarsest) to MeshDetailLevels - 1; Box, Plane and Quad have one
// shape at every level.
inline constexpr int MeshDetailLevels = 4;

inline constexpr bool HasDetailLevels(PrimitiveType type) {
    return type != PrimitiveType::Box && type != PrimitiveType::Plane &&
           type != PrimitiveType::Quad;
}

// The shared mesh of a primitive type; generated on first use, then cached.
const MeshData& PrimitiveMesh(PrimitiveType type, int detail = MeshDetailLevels - 1);
// The radius of the sphere around the unit mesh's centre that holds all of it.
float PrimitiveBoundingRadius(PrimitiveType type);
// Half the unit mesh's extent along each of its own axes (the box around its centre that holds
// all of it).
Vector3 PrimitiveHalfExtents(PrimitiveType type);
// The level that keeps a round outline within about a pixel of a circle of this radius on
// screen (in pixels).
int DetailForScreenRadius(float radiusPixels);

}  // namespace engine

// How a mesh's surface looks: a colour (its alpha below 1 makes the surface see-through; such
// surfaces are drawn after all solid ones, farthest first), an optional texture multiplied
// by the colour, lit or unlit shading, a glow added after lighting, and an outline drawn
// around the shape's silhouette (the highlight of an object the player can use).
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    Color color = Color::White();
    std::shared_ptr<Texture> texture;  // null: the plain colour
    // Repeats of the texture across the mesh's texture coordinates (set Texture::repeat for
    // values above 1).
    Vector2 textureScale{1, 1};
    // Unlit: the colour as it is, ignoring lights and the ambient colour.
    bool unlit = false;
    // Added to the shaded colour (alpha unused); black adds nothing.
    Color emission = Color::Black();
    // Outline around the silhouette, in screen pixels; 0 draws none.
    Color outlineColor = Color::Yellow();
    float outlineWidth = 0;

    bool IsTransparent() const { return color.a < 1.0f; }
};

}  // namespace engine

/*
 * Builds scene pieces in two ways: by assembling engine objects and by computing textures pixel by
 * pixel. SolidBox goes through Shape, and Glowing through Plain, so a change to either base
 * reaches both. The picture makers loop over the pixels and write each one through Put, which
 * turns float colours into bytes. BuildLights differs from the rest in that it also writes the
 * shared RenderSettings.
 */
#include "content/prefabs/Primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthClips.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace content {

using namespace engine;

namespace {

// Clamping first keeps the cast within a byte, and adding 0.5 rounds to nearest instead of cutting
// down: 0.5 becomes 128, and 1.0 stays 255.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Put(Texture& texture, int x, int y, Color c, float alpha) {
    texture.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(alpha));
}

}  // namespace

Material Plain(Color c) {
    Material m;
    m.color = c;
    return m;
}

// The repeat and mipmap flags are set on the texture object itself, so everything else that shares
// it sees them too. They must be set before the move, which leaves the pointer empty.
Material Tiled(std::shared_ptr<Texture> texture, Vector2 scale, Color tint) {
    texture->repeat = true;
    texture->mipmaps = true;
    Material m;
    m.color = tint;
    m.texture = std::move(texture);
    m.textureScale = scale;
    return m;
}

Material Glowing(Color c, float glow) {
    Material m = Plain(c);
    m.emission = {c.r * glow, c.g * glow, c.b * glow};
    return m;
}

GameObject* Shape(const std::string& name, PrimitiveType type, Vector3 position, Vector3 scale,
                  const Material& material, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(type)->material = material;
    return go;
}

GameObject* SolidBox(const std::string& name, Vector3 position, Vector3 size,
                     const Material& material, Transform* parent) {
    GameObject* go = Shape(name, PrimitiveType::Box, position, size, material, parent);
    go->AddComponent<BoxCollider>();
    return go;
}

// Each call creates two more light objects, while the ambient and fog settings are simply
// overwritten.
void BuildLights() {
    RenderSettings::ambientLight = {0.5f, 0.48f, 0.53f, 1.0f};
    RenderSettings::fog = false;
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(Quaternion::Euler(52, -35, 0));
    Light* key = sun->AddComponent<Light>();
    key->color = {1.0f, 0.95f, 0.86f};
    key->intensity = 0.7f;
    GameObject* fill = GameObject::Create("Fill Light");
    fill->GetTransform().SetRotation(Quaternion::Euler(35, 150, 0));
    Light* soft = fill->AddComponent<Light>();
    soft->color = {0.7f, 0.8f, 1.0f};
    soft->intensity = 0.3f;
}

std::vector<std::shared_ptr<AudioClip>> Footsteps(const char* prefix) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    // A number without a clip is skipped, so the result can hold fewer than four clips, or none.
    for (int i = 1; i <= 4; ++i)
        if (auto clip = SynthClips::Get(prefix + std::to_string(i)))
            clips.push_back(std::move(clip));
    return clips;
}

std::shared_ptr<Texture> MakeIconTexture(Color color, int size) {
    auto texture = Texture::Create(size, size);
    const float r = size * 0.5f;
    // A tenth of the size, but at least 2 pixels: 64 gives 6.4, and 16 gives 2.
    const float rim = std::max(2.0f, size / 10.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const Color c = d > r - rim ? Color::Lerp(color, Color::White(), 0.5f) : color;
            // Opacity fades over the last pixel of the radius, which smooths the edge: with r =
            // 32, a pixel centre at d = 31.6 gets 0.4.
            Put(*texture, x, y, c, std::clamp(r - d, 0.0f, 1.0f));
        }
    return texture;
}

std::shared_ptr<Texture> MakeRingTexture(Color color, float thickness, int size) {
    auto texture = Texture::Create(size, size);
    const float r = size * 0.5f;
    const float inner = r * (1.0f - thickness);
    const float dot = r * 0.16f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // The smaller of the outer and inner coverage is kept, so both edges are smoothed.
            // With the defaults the ring lies between 24.96 and 32 pixels from the centre.
            const float ring =
                std::min(std::clamp(r - d, 0.0f, 1.0f), std::clamp(d - inner, 0.0f, 1.0f));
            const float centre = std::clamp(dot - d, 0.0f, 1.0f);
            Put(*texture, x, y, color, std::max(ring, centre));
        }
    return texture;
}

std::shared_ptr<Texture> MakeSpinesTexture(unsigned seed, int size) {
    static const Color kSpines[] = {{0.9f, 0.3f, 0.35f}, {0.35f, 0.6f, 0.9f},  {0.98f, 0.8f, 0.3f},
                                    {0.5f, 0.8f, 0.5f},  {0.75f, 0.5f, 0.85f}, {0.98f, 0.6f, 0.4f}};
    auto texture = Texture::Create(size, size);
    // Unsigned wrap-around is intended here, and equal seeds and sizes give equal pictures.
    unsigned state = seed * 2654435761u + 1u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // cycles.
        return state >> 16;
    };
    int x = 0;
    while (x < size) {
        // Widths run from 3 to 6. The order of the draws (width, colour, top) is part of the
        // result: swapping them changes the picture of every seed.
        const int width = 3 + static_cast<int>(next() % 4);
        const Color c = kSpines[next() % 6];
        // Books of different heights: the gap above a shorter one shows the shelf's back.
        const int top = static_cast<int>(next() % (size / 4));
        for (int dx = 0; dx < width && x + dx < size; ++dx)
            for (int y = 0; y < size; ++y) {
                const bool book = y >= top;
                // A light stripe two rows high: with size 64 and top 10 it covers rows 23 and 24.
                const bool band = y > top + size / 5 && y < top + size / 5 + 3;
                const Color back{0.42f, 0.28f, 0.2f};
                Color pixel = book ? (band ? Color::Lerp(c, Color::White(), 0.55f) : c) : back;
                // The dark last column overrides the stripe and separates neighbours that drew the
                // same colour.
                if (book && dx == width - 1) pixel = Color::Lerp(c, Color::Black(), 0.35f);
                Put(*texture, x + dx, y, pixel, 1.0f);
            }
        x += width;
    }
    return texture;
}

// Searches depth first: a child's whole subtree comes before its next sibling, so a deep match can
// win over a shallower one. Returns null when nothing matches.
GameObject* FindDeep(Transform& root, const std::string& name) {
    if (root.GetGameObject().name == name) return &root.GetGameObject();
    for (Transform* child : root.Children())
        if (GameObject* found = FindDeep(*child, name)) return found;
    return nullptr;
}

}  // namespace content

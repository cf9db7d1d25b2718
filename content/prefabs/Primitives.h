// Builders shared by the scenes that are made of the engine's primitive meshes: plain and tiled
// materials, a shape, a solid box, the day-light rig, footstep clip sets, and small pictures
// drawn in code (round icons, rings, book spines) for sprites and surfaces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace content {

engine::Material Plain(engine::Color c);
// A repeating, mip-mapped texture tiled `scale` times, multiplied by `tint`.
engine::Material Tiled(std::shared_ptr<engine::Texture> texture, engine::Vector2 scale,
                       engine::Color tint = engine::Color::White());
// A material that shines on its own (screens, window panes, lamps).
engine::Material Glowing(engine::Color c, float glow = 0.35f);

// An object with one primitive mesh, placed and scaled in its parent's space.
engine::GameObject* Shape(const std::string& name, engine::PrimitiveType type,
                          engine::Vector3 position, engine::Vector3 scale,
                          const engine::Material& material, engine::Transform* parent = nullptr);
// A box that is seen and blocks (its collider matches the mesh through the object's scale).
engine::GameObject* SolidBox(const std::string& name, engine::Vector3 position,
                             engine::Vector3 size, const engine::Material& material,
                             engine::Transform* parent = nullptr);

// A warm key light, a cool fill light and a soft ambient colour; no fog.
void BuildLights();

// The synthesised footsteps "<prefix>1" .. "<prefix>4" that exist.
std::vector<std::shared_ptr<engine::AudioClip>> Footsteps(const char* prefix);

// A filled disc of `color` with a lighter rim, on transparent.
std::shared_ptr<engine::Texture> MakeIconTexture(engine::Color color, int size = 64);
// A ring of `color` (its thickness a fraction of the radius) with a centre dot, on transparent:
// a crosshair.
std::shared_ptr<engine::Texture> MakeRingTexture(engine::Color color, float thickness = 0.22f,
                                                 int size = 64);
// A row of book spines of varied colours and widths, for shelf boards seen from the front.
std::shared_ptr<engine::Texture> MakeSpinesTexture(unsigned seed, int size = 64);

// The first object called `name` among `root` and its descendants, hidden ones included.
engine::GameObject* FindDeep(engine::Transform& root, const std::string& name);

}  // namespace content

// The player character of the gameplay scene as templates: the schoolgirl the level controller
// spawns (`highSchoolGirl`), one variant per dress number for the rewarded dress offer
// (`playersPrefabs`), and the follow camera that finds whichever of them is spawned.
//
// The spawned character carries, on her root ("HighSchoolGirl", tagged "Player"): a capsule,
// her footstep channel, the ThirdPersonController, CharacterAnimator, CharacterCustomizer and
// DetectionManager and the CarryGrip that puts her hands on what she carries; on her body
// (child 0, the Animator's object) the HumanoidIKController. Her root's child 1 is the carry
// marker "CarryPoint" in front of her chest; "TrayPoint" holds a tray handed to her with both
// hands.
#pragma once

#include <memory>
#include <vector>

#include "engine/character/Humanoid.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace content::gameplay {

inline constexpr int kDressCount = 8;

struct PlayerTemplates {
    engine::Prefab highSchoolGirl;
    // Index: dress number 0..7.
    std::vector<engine::Prefab> playersPrefabs;
};

// The pattern of dress `number` (0..7), as worn on her skirt and shown on the dress offer.
std::shared_ptr<engine::Texture> DressPattern(int number);

// Her body as the wardrobe dresses it: the humanoid (idling) under `parent`, every hairstyle
// built into her hair slot (style 0 shown) and every pair of glasses into her glasses slot (none
// shown), her skirt wearing dress `dressNumber`'s pattern and her bodice that dress's colour.
struct DressableBody {
    engine::GameObject* body = nullptr;
    // By hair number.
    std::vector<engine::GameObject*> hairOptions;
    // By glasses number; glasses 0 is none, so its entry is null.
    std::vector<engine::GameObject*> glassesOptions;
    // The skirt, whose material carries the dress pattern.
    engine::MeshRenderer* skirt = nullptr;
};
DressableBody BuildDressableBody(engine::Transform* parent, int dressNumber);

// Her look as the wardrobe dresses her in dress `dress`, hairstyle `hair` and glasses
// `glasses` (out-of-range numbers are the first of each), for a painted portrait of her.
engine::HumanoidLook WornLook(int dress, int hair, int glasses);

// `camera` is the follow camera whose yaw her controller walks by.
PlayerTemplates MakePlayerTemplates(engine::Camera* camera);

// The follow camera ("PlayerCamera"): it follows the level controller's spawned character,
// whichever that is at the moment, and starts hidden.
engine::Camera* BuildPlayerCamera();

}  // namespace content::gameplay

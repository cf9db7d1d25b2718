// A cartoon schoolgirl built from the engine's primitive meshes, rigged with the standard bone
// names of HumanoidRig and animated by an Animator holding the built-in humanoid states. She
// stands about 1.6 units tall with her feet at local y = 0, facing +Z, her left hand at -X.
//
// The object tree: the root (HumanoidRig, Animator) holds "Hips"; the bones follow the paths of
// HumanoidRig::BonePath ("Hips/Spine/Chest/LeftUpperArm" ...). Bones carry no scale and no
// mesh: each bone's visible parts are child objects of their own, so animating a bone never
// stretches its children. Outfit points: "HairSlot" (at the centre of the head) and
// "GlassesSlot" (in front of the eyes) under "Head", and "LeftHandSocket"/"RightHandSocket"
// under the hands for carried props.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class MeshRenderer;
class Texture;
class Transform;

struct HumanoidLook {
    std::string name = "Girl";
    Color skin{1.0f, 0.85f, 0.74f};
    Color hair{0.22f, 0.13f, 0.08f};
    Color blouse{0.98f, 0.98f, 1.0f};
    // The skirt and bodice colour, multiplied with the pattern when there is one.
    Color dress{0.86f, 0.27f, 0.42f};
    std::shared_ptr<Texture> dressPattern;
    Vector2 patternScale{2, 2};
    Color ribbon{0.9f, 0.15f, 0.22f};
    Color socks{0.98f, 0.98f, 0.98f};
    Color shoes{0.28f, 0.16f, 0.1f};
    Color eyes{0.22f, 0.13f, 0.1f};
    // Hair style 0..9 (below 0: none) and glasses 0..8 (0: none) built into the slots.
    int hairStyle = 0;
    int glasses = 0;
};

class Humanoid {
public:
    static constexpr int HairStyleCount = 10;
    static constexpr int GlassesCount = 9;  // index 0 is "no glasses"

    // Builds her under `parent` (null: the active scene's root) at the parent's origin. Her
    // components wake once the whole figure exists; the Animator starts in "Idle".
    static GameObject* Build(Transform* parent, const HumanoidLook& look = {});

    // Builds hair style `style` (0 bob, 1 ponytail, 2 twin tails, 3 long, 4 bun, 5 braids,
    // 6 short, 7 side ponytail, 8 double buns, 9 long waves) as a child "Hair" of `slot`,
    // placed for a slot at the centre of the head. Returns it; an unknown style logs a warning
    // and builds nothing. Adds to what the slot holds: destroy an earlier hairdo yourself.
    static GameObject* BuildHair(Transform* slot, int style, Color colour);
    // Builds glasses `index` (1 round, 2 square, 3 red round, 4 blue square, 5 sunglasses,
    // 6 big pink round, 7 purple cat-eye, 8 gold half-rim) as a child "Glasses" of `slot`,
    // placed for a slot in front of the eyes. Index 0 builds nothing and returns null, as does
    // an unknown index, which also logs a warning.
    static GameObject* BuildGlasses(Transform* slot, int index);

    // The renderers of the dress ("Skirt", "Bodice", "Pelvis"), whose material carries the
    // dress colour and pattern.
    static std::vector<MeshRenderer*> DressRenderers(const GameObject& character);
    // Gives the dress a colour and a pattern (null: plain), tiled `patternScale` times.
    static void SetDress(const GameObject& character, Color colour,
                         std::shared_ptr<Texture> pattern, Vector2 patternScale = {2, 2});
};

}  // namespace engine

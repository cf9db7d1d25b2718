// The primitive-built girl: her bones, the meshes hung on them, the hair styles and glasses.
// Sizes are in metres-like units; mesh sizes follow the unit primitives of engine/render/Mesh.h
// (a capsule of scale (d, h / 2, d) is d wide and h tall, a sphere of scale s is s across).
#include "engine/character/Humanoid.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

using B = HumanBone;

// Adds one mesh as a child object of `parent`. Position, angles and scale are all local, and the
// scale sits on this leaf object, not on the bone, so sizing a mesh does not stretch or shift the
// bones and parts beside it. The returned renderer lets a caller adjust the material afterwards,
// as Build does for the dress.
MeshRenderer* Part(Transform* parent, const std::string& name, PrimitiveType mesh, Color color,
                   Vector3 position, Vector3 scale, Vector3 euler = {}) {
    GameObject* go = GameObject::Create(name, parent);
    Transform& t = go->GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale(scale);
    return go->AddComponent<MeshRenderer>(mesh, color);
}

// Makes an empty child with an offset and no mesh. No rotation or scale is set here, so offsets
// further down the chain simply add up along it.
Transform* Node(Transform* parent, const std::string& name, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(position);
    return &go->GetTransform();
}

// Takes the object's name from HumanoidRig::BoneName instead of spelling it here, so the builder
// and the rig share one source for bone names.
Transform* Bone(Transform* parent, HumanBone bone, Vector3 position) {
    return Node(parent, HumanoidRig::BoneName(bone), position);
}

// Scales the colour channels by `k` and leaves alpha as it was, so a darker shade of a see-through
// colour stays equally see-through.
Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Places the features by hand against the face sphere, which is 0.23 deep, so its front is at z =
// 0.115. Changing the size or centre of that sphere means moving every feature with it, or they
// sink in or float.
void BuildFace(Transform* head, const HumanoidLook& look) {
    // The head sphere's centre is 0.12 above the head bone; the features sit on its front.
    Part(head, "Face", PrimitiveType::Sphere, look.skin, {0, 0.12f, 0}, {0.24f, 0.25f, 0.23f});
    // `side` is -1 for her left and +1 for her right. Multiplying only the x offsets by it mirrors
    // each feature, so one set of numbers serves both halves.
    for (float side : {-1.0f, 1.0f}) {
        const std::string prefix = side < 0 ? "Left" : "Right";
        // The eye is a flattened sphere mostly sunk in the face. Its front is at 0.103 + 0.01 =
        // 0.113, while the face surface at that spot is at about 0.107, so only a thin dome shows.
        Part(head, prefix + "Eye", PrimitiveType::Sphere, look.eyes,
             {0.045f * side, 0.125f, 0.103f}, {0.034f, 0.05f, 0.02f});
        // Centred at the eye's front, z = 0.113, so that it is not buried in the eye. Its x of
        // 0.039 against the eye's 0.045 puts the glint a little towards the nose on both sides.
        Part(head, prefix + "EyeShine", PrimitiveType::Sphere, Color::White(),
             {0.039f * side, 0.137f, 0.113f}, {0.012f, 0.014f, 0.006f});
        // The brows take their colour from the look's hair once, here. BuildHair does not touch
        // them, so hair built later in another colour leaves them as they are.
        Part(head, prefix + "Brow", PrimitiveType::Box, Darker(look.hair, 0.9f),
             {0.046f * side, 0.167f, 0.1f}, {0.04f, 0.007f, 0.006f});
        Part(head, prefix + "Cheek", PrimitiveType::Sphere, Color(1.0f, 0.62f, 0.62f),
             {0.072f * side, 0.09f, 0.088f}, {0.04f, 0.024f, 0.012f});
        Part(head, prefix + "Ear", PrimitiveType::Sphere, look.skin, {0.118f * side, 0.115f, 0},
             {0.03f, 0.05f, 0.03f});
    }
    Part(head, "Nose", PrimitiveType::Sphere, Darker(look.skin, 0.96f), {0, 0.1f, 0.112f},
         {0.02f, 0.018f, 0.016f});
    // A smile: a lower lip with its corners turned up.
    const Color lips{0.86f, 0.32f, 0.38f};
    Part(head, "Mouth", PrimitiveType::Sphere, lips, {0, 0.064f, 0.104f}, {0.032f, 0.012f, 0.01f});
    for (float side : {-1.0f, 1.0f})
        Part(head, "MouthCorner", PrimitiveType::Sphere, lips, {0.019f * side, 0.069f, 0.1f},
             {0.016f, 0.008f, 0.008f}, {0, 0, 35 * side});
}

// Builds the chain upper arm, lower arm, hand, each bone a child of the one before. The bones are
// offset straight down, so without animation the arm hangs at her side. Meshes hang on the bone
// they must turn with.
void BuildArm(Transform* chest, float side, const HumanoidLook& look) {
    const bool left = side < 0;
    const std::string prefix = left ? "Left" : "Right";
    Transform* upper =
        Bone(chest, left ? B::LeftUpperArm : B::RightUpperArm, {0.165f * side, 0.15f, 0});
    Part(upper, prefix + "Shoulder", PrimitiveType::Sphere, look.blouse, {0, 0, 0},
         {0.1f, 0.1f, 0.1f});
    Part(upper, prefix + "Sleeve", PrimitiveType::Capsule, look.blouse, {0, -0.1f, 0},
         {0.09f, 0.1f, 0.09f});
    Part(upper, prefix + "Cuff", PrimitiveType::Cylinder, look.blouse, {0, -0.19f, 0},
         {0.095f, 0.015f, 0.095f});
    // The capsule is 0.12 tall around y = -0.2, so it runs from -0.14, inside the sleeve, to
    // -0.26, exactly the elbow. The overlap keeps the sleeve's end from showing a gap.
    Part(upper, prefix + "UpperArmSkin", PrimitiveType::Capsule, look.skin, {0, -0.2f, 0},
         {0.07f, 0.06f, 0.07f});
    Transform* lower = Bone(upper, left ? B::LeftLowerArm : B::RightLowerArm, {0, -0.26f, 0});
    Part(lower, prefix + "Forearm", PrimitiveType::Capsule, look.skin, {0, -0.11f, 0},
         {0.065f, 0.12f, 0.065f});
    Transform* hand = Bone(lower, left ? B::LeftHand : B::RightHand, {0, -0.24f, 0});
    Part(hand, prefix + "Palm", PrimitiveType::Sphere, look.skin, {0, -0.04f, 0.005f},
         {0.075f, 0.09f, 0.05f});
    // The minus sign puts the thumb on the side towards the body for either hand, and the positive
    // z brings it to the front.
    Part(hand, prefix + "Thumb", PrimitiveType::Capsule, look.skin,
         {-0.025f * side, -0.03f, 0.025f}, {0.022f, 0.02f, 0.022f}, {30, 0, 0});
    // A bare transform inside the lower front of the palm, with no mesh. As a child of the hand
    // bone it follows the hand through every pose.
    Node(hand, prefix + "HandSocket", {0, -0.07f, 0.02f});
}

// The bone offsets must add up to the standing height: hips 0.84, then -0.05, -0.38 and -0.36 put
// the ankle at 0.05, and the sole reaches 0.05 below it, to the floor. Changing one length means
// correcting another, or the hip height in Build.
void BuildLeg(Transform* hips, float side, const HumanoidLook& look) {
    const bool left = side < 0;
    const std::string prefix = left ? "Left" : "Right";
    Transform* upper =
        Bone(hips, left ? B::LeftUpperLeg : B::RightUpperLeg, {0.085f * side, -0.05f, 0});
    Part(upper, prefix + "Thigh", PrimitiveType::Capsule, look.skin, {0, -0.19f, 0},
         {0.11f, 0.2f, 0.11f});
    Transform* lower = Bone(upper, left ? B::LeftLowerLeg : B::RightLowerLeg, {0, -0.38f, 0});
    // A ball centred on the joint itself, so it fills the bend between thigh and sock whatever the
    // knee's angle.
    Part(lower, prefix + "Knee", PrimitiveType::Sphere, look.skin, {0, 0, 0},
         {0.095f, 0.095f, 0.095f});
    Part(lower, prefix + "Sock", PrimitiveType::Capsule, look.socks, {0, -0.2f, 0},
         {0.09f, 0.16f, 0.09f});
    Part(lower, prefix + "SockTop", PrimitiveType::Cylinder, Darker(look.socks, 0.9f),
         {0, -0.06f, 0}, {0.095f, 0.012f, 0.095f});
    Transform* foot = Bone(lower, left ? B::LeftFoot : B::RightFoot, {0, -0.36f, 0});
    // The sole's underside is at the ankle's height below the ankle: y = 0 when standing.
    Part(foot, prefix + "Shoe", PrimitiveType::Capsule, look.shoes, {0, -0.02f, 0.04f},
         {0.1f, 0.09f, 0.06f}, {90, 0, 0});
    Part(foot, prefix + "Sole", PrimitiveType::Box, Darker(look.shoes, 0.6f), {0, -0.04f, 0.04f},
         {0.1f, 0.02f, 0.18f});
}

// A ring of `segments` thin boxes in the slot's XY plane.
void Rim(Transform* parent, const std::string& name, Vector3 centre, float radiusX, float radiusY,
         int segments, float thickness, Color color, bool topOnly = false) {
    for (int i = 0; i < segments; ++i) {
        // Each box sits at the middle of its arc, hence the half step: with 12 segments the angles
        // are 15, 45, 75 degrees and so on.
        const float a = (i + 0.5f) * 2 * Mathf::PI / segments;
        if (topOnly && std::sin(a) < 0.2f) continue;
        const Vector3 at{centre.x + std::cos(a) * radiusX, centre.y + std::sin(a) * radiusY,
                         centre.z};
        // The arc length of one segment on the larger radius, plus 15 percent so neighbouring
        // boxes overlap at the corners. For radius 0.028 and 12 segments that is 0.0147 * 1.15,
        // about 0.017.
        const float len = 2 * Mathf::PI * std::max(radiusX, radiusY) / segments * 1.15f;
        // A box is long along its own x axis, so turning it by the segment's angle plus 90 degrees
        // lays it along the ring rather than across it.
        const float tangent = a * Mathf::Rad2Deg + 90;
        Part(parent, name, PrimitiveType::Box, color, at, {len, thickness, thickness},
             {0, 0, tangent});
    }
}

}  // namespace

// Builds from the hips outwards, as each bone needs its parent first. The root's origin is on the
// floor between her feet. Upwards the offsets give spine 0.94, chest 1.10, neck 1.30 and head
// 1.37, with the top of the face sphere at about 1.62.
GameObject* Humanoid::Build(Transform* parent, const HumanoidLook& look) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create(look.name, parent);
    Transform* r = &root->GetTransform();

    Transform* hips = Bone(r, B::Hips, {0, 0.84f, 0});
    // A cone skirt whose tip hides inside the body: it meets the bodice at the waist and flares
    // to just above the knees.
    MeshRenderer* skirt =
        Part(hips, "Skirt", PrimitiveType::Cone, look.dress, {0, -0.01f, 0}, {0.56f, 0.62f, 0.46f});
    // These three renderers are kept because they carry the dress pattern. DressRenderers later
    // finds the same three by their object names, so renaming one here means changing it there
    // too.
    MeshRenderer* pelvis = Part(hips, "Pelvis", PrimitiveType::Sphere, look.dress, {0, -0.02f, 0},
                                {0.27f, 0.16f, 0.2f});
    for (float side : {-1.0f, 1.0f}) BuildLeg(hips, side, look);

    Transform* spine = Bone(hips, B::Spine, {0, 0.1f, 0});
    MeshRenderer* bodice = Part(spine, "Bodice", PrimitiveType::Cylinder, look.dress,
                                {0, 0.045f, 0}, {0.25f, 0.085f, 0.17f});
    // The belt's shade is worked out from the dress colour once, here. SetDress does not include
    // it, so it keeps this colour when the dress changes.
    Part(spine, "Belt", PrimitiveType::Cylinder, Darker(look.dress, 0.7f), {0, -0.035f, 0},
         {0.255f, 0.012f, 0.175f});

    Transform* chest = Bone(spine, B::Chest, {0, 0.16f, 0});
    Part(chest, "Blouse", PrimitiveType::Capsule, look.blouse, {0, 0.08f, 0},
         {0.27f, 0.14f, 0.18f});
    Part(chest, "Collar", PrimitiveType::Cylinder, look.blouse, {0, 0.2f, 0.0f},
         {0.13f, 0.012f, 0.11f});
    for (float side : {-1.0f, 1.0f})
        Part(chest, side < 0 ? "RibbonLeft" : "RibbonRight", PrimitiveType::Sphere, look.ribbon,
             {0.032f * side, 0.175f, 0.085f}, {0.05f, 0.032f, 0.02f}, {0, 0, 20 * side});
    // Sits slightly further forward than the two loops (0.092 against 0.085) and spans the narrow
    // gap between their inner ends.
    Part(chest, "RibbonKnot", PrimitiveType::Sphere, Darker(look.ribbon, 0.85f),
         {0, 0.175f, 0.092f}, {0.022f, 0.022f, 0.02f});
    for (float side : {-1.0f, 1.0f}) BuildArm(chest, side, look);

    Transform* neck = Bone(chest, B::Neck, {0, 0.2f, 0});
    Part(neck, "NeckSkin", PrimitiveType::Cylinder, look.skin, {0, 0.03f, 0},
         {0.075f, 0.05f, 0.075f});
    Transform* head = Bone(neck, B::Head, {0, 0.07f, 0});
    BuildFace(head, look);
    // The slot is at the centre of the face sphere, so all hair offsets in BuildHair are measured
    // from the middle of the head, not from the head bone.
    Transform* hairSlot = Node(head, "HairSlot", {0, 0.12f, 0});
    Transform* glassesSlot = Node(head, "GlassesSlot", {0, 0.125f, 0.11f});

    for (MeshRenderer* part : {skirt, pelvis, bodice}) {
        part->material.texture = look.dressPattern;
        part->material.textureScale = look.patternScale;
    }
    // A negative hair style means no hair and gives no warning. One that is too high goes on to
    // BuildHair, which warns and adds nothing; the rest of the character is still built.
    if (look.hairStyle >= 0) BuildHair(hairSlot, look.hairStyle, look.hair);
    if (look.glasses > 0) BuildGlasses(glassesSlot, look.glasses);

    // Rig and animator are added last, once the whole skeleton exists under the root, and the rig
    // is mapped before the animator gets its states.
    root->AddComponent<HumanoidRig>()->MapStandardBones();
    ClipLibrary::AddHumanoidStates(*root->AddComponent<Animator>());
    return root;
}

// Adds a new "Hair" object under the slot and returns it, or returns null with a warning for a
// null slot or unknown style. Hair already on the slot is left in place, so a caller changing the
// style has to remove the old object itself.
GameObject* Humanoid::BuildHair(Transform* slot, int style, Color colour) {
    if (slot == nullptr) {
        Log::Warning("Humanoid::BuildHair was given no slot");
        return nullptr;
    }
    if (style < 0 || style >= HairStyleCount) {
        Log::Warning("Humanoid::BuildHair: no hair style " + std::to_string(style));
        return nullptr;
    }
    ConstructionScope scope;
    GameObject* hair = GameObject::Create("Hair", slot);
    Transform* h = &hair->GetTransform();
    const Color shade = Darker(colour, 0.85f);
    const Color bow{1.0f, 0.45f, 0.65f};
    // Clear stands for "use the hair colour", which lets most calls leave the colour out.
    // Consequently a piece cannot be given Clear as its real colour.
    auto piece = [&](const char* name, PrimitiveType mesh, Vector3 at, Vector3 size,
                     Vector3 euler = {}, Color c = Color::Clear()) {
        Part(h, name, mesh, c == Color::Clear() ? colour : c, at, size, euler);
    };

    // Every style: a cap over the top and back of the head (behind the face below the brows)
    // and a fringe over the forehead.
    const bool shortCut = style == 6;
    // The cap is set back by 0.025, so its front ends at z = 0.1, behind the face's 0.115, while
    // at the top and back it reaches beyond the face sphere. Moving it forward would cover the
    // features.
    piece("Cap", PrimitiveType::Sphere, {0, 0.04f, -0.025f},
          shortCut ? Vector3(0.262f, 0.245f, 0.252f) : Vector3(0.256f, 0.24f, 0.25f));
    piece("Fringe", PrimitiveType::Sphere, {0, 0.087f, 0.072f}, {0.2f, 0.06f, 0.08f},
          {shortCut ? -12.0f : -6.0f, 0, shortCut ? 8.0f : 0.0f});

    switch (style) {
        case 0:  // bob
            piece("Back", PrimitiveType::Sphere, {0, -0.035f, -0.045f}, {0.27f, 0.2f, 0.2f});
            // These locks reach x = 0.143, past the ears' outer edge at 0.133, so the bob hides
            // the ears.
            for (float s : {-1.0f, 1.0f})
                piece("SideLock", PrimitiveType::Sphere, {0.108f * s, -0.04f, -0.005f},
                      {0.07f, 0.18f, 0.12f});
            break;
        case 1:  // ponytail
            piece("Tie", PrimitiveType::Sphere, {0, 0.05f, -0.125f}, {0.05f, 0.05f, 0.05f}, {},
                  bow);
            piece("Tail", PrimitiveType::Capsule, {0, -0.07f, -0.155f}, {0.075f, 0.13f, 0.065f},
                  {-15, 0, 0});
            break;
        case 2:  // twin tails
            for (float s : {-1.0f, 1.0f}) {
                piece("Tie", PrimitiveType::Sphere, {0.12f * s, 0.04f, -0.05f},
                      {0.045f, 0.045f, 0.045f}, {}, bow);
                // The roll has the sign of the side, so both tails swing their lower ends away
                // from the neck.
                piece("Tail", PrimitiveType::Capsule, {0.15f * s, -0.1f, -0.06f},
                      {0.065f, 0.14f, 0.06f}, {0, 0, 10 * s});
            }
            break;
        case 3:  // long
            piece("Back", PrimitiveType::Capsule, {0, -0.15f, -0.075f}, {0.25f, 0.2f, 0.09f});
            for (float s : {-1.0f, 1.0f})
                piece("SideLock", PrimitiveType::Capsule, {0.11f * s, -0.1f, -0.01f},
                      {0.055f, 0.14f, 0.07f});
            break;
        case 4:  // bun
            piece("Bun", PrimitiveType::Sphere, {0, 0.14f, -0.075f}, {0.11f, 0.11f, 0.11f});
            piece("BunBand", PrimitiveType::Cylinder, {0, 0.1f, -0.06f}, {0.07f, 0.01f, 0.07f},
                  {-30, 0, 0}, bow);
            break;
        case 5:  // braids over the shoulders
            for (float s : {-1.0f, 1.0f}) {
                // Four beads per braid, 0.055 apart but 0.06 tall, so they overlap into one
                // strand. Each is narrower than the last (0.055 down to 0.043) and further
                // forward, from z = -0.01 to 0.026, which brings the braid round to the front.
                for (int i = 0; i < 4; ++i)
                    piece("Braid", PrimitiveType::Sphere,
                          {0.105f * s, -0.07f - 0.055f * i, -0.01f + 0.012f * i},
                          {0.055f - 0.004f * i, 0.06f, 0.055f - 0.004f * i});
                piece("BraidTie", PrimitiveType::Sphere, {0.105f * s, -0.3f, 0.04f},
                      {0.03f, 0.03f, 0.03f}, {}, bow);
            }
            break;
        case 6:  // short
            piece("Nape", PrimitiveType::Sphere, {0, -0.02f, -0.06f}, {0.23f, 0.14f, 0.16f});
            break;
        case 7:  // side ponytail
            piece("Tie", PrimitiveType::Sphere, {0.12f, 0.03f, -0.06f}, {0.045f, 0.045f, 0.045f},
                  {}, bow);
            piece("Tail", PrimitiveType::Capsule, {0.155f, -0.09f, -0.07f}, {0.07f, 0.13f, 0.065f},
                  {0, 0, 18});
            piece("Back", PrimitiveType::Sphere, {0, -0.02f, -0.05f}, {0.24f, 0.16f, 0.17f});
            break;
        case 8:  // double buns
            for (float s : {-1.0f, 1.0f})
                piece("Bun", PrimitiveType::Sphere, {0.085f * s, 0.125f, -0.03f},
                      {0.09f, 0.09f, 0.09f});
            piece("Back", PrimitiveType::Sphere, {0, -0.02f, -0.05f}, {0.24f, 0.16f, 0.17f});
            break;
        case 9:  // long waves
            // Four rows of three overlapping balls. Even rows shift right by 0.015 and odd rows
            // left, so the middle ball goes 0.015, -0.015, 0.015, -0.015 and the outline waves.
            for (int i = 0; i < 4; ++i)
                for (float s : {-1.0f, 0.0f, 1.0f})
                    piece("Wave", PrimitiveType::Sphere,
                          {0.08f * s + 0.015f * (i % 2 == 0 ? 1 : -1), -0.06f - 0.07f * i,
                           -0.085f - 0.005f * i},
                          {0.11f, 0.1f, 0.08f});
            for (float s : {-1.0f, 1.0f})
                piece("SideLock", PrimitiveType::Sphere, {0.112f * s, -0.06f, -0.005f},
                      {0.06f, 0.2f, 0.1f}, {}, shade);
            break;
        default:
            break;
    }
    return hair;
}

// Index 0 means no glasses and returns null before the slot is looked at, so it gives no warning
// even with a null slot. Other bad input warns and returns null. Like BuildHair, it adds to the
// slot without removing what is there.
GameObject* Humanoid::BuildGlasses(Transform* slot, int index) {
    if (index == 0) return nullptr;
    if (slot == nullptr) {
        Log::Warning("Humanoid::BuildGlasses was given no slot");
        return nullptr;
    }
    if (index < 0 || index >= GlassesCount) {
        Log::Warning("Humanoid::BuildGlasses: no glasses " + std::to_string(index));
        return nullptr;
    }
    struct Style {
        bool round;
        float radius;
        Color frame;
        Color lens;
        bool halfRim = false;
        bool catEye = false;
    };
    const Color clearLens{0.85f, 0.93f, 1.0f, 0.25f};
    // The position in the table is the style's index. Row 0 only fills the place of "no glasses",
    // so the others need no offset. The table's size is GlassesCount: more rows than that do not
    // compile, and missing rows would be left with radius 0.
    const std::array<Style, GlassesCount> styles = {{
        {true, 0, Color::Black(), clearLens},
        {true, 0.028f, Color(0.08f, 0.08f, 0.08f), clearLens},
        {false, 0.028f, Color(0.08f, 0.08f, 0.08f), clearLens},
        {true, 0.028f, Color(0.85f, 0.12f, 0.15f), clearLens},
        {false, 0.028f, Color(0.15f, 0.35f, 0.85f), clearLens},
        {false, 0.03f, Color(0.05f, 0.05f, 0.05f), Color(0.05f, 0.05f, 0.1f, 0.85f)},
        {true, 0.036f, Color(1.0f, 0.45f, 0.7f), clearLens},
        {false, 0.029f, Color(0.55f, 0.25f, 0.75f), clearLens, false, true},
        {false, 0.028f, Color(0.85f, 0.68f, 0.2f), clearLens, true},
    }};
    const Style& s = styles[index];

    ConstructionScope scope;
    GameObject* glasses = GameObject::Create("Glasses", slot);
    Transform* g = &glasses->GetTransform();
    const float thickness = 0.006f;
    for (float side : {-1.0f, 1.0f}) {
        // The slot is at eye height, 0.11 in front of the head bone, so the lens centre lands at z
        // = 0.118, just ahead of the eye shine's front at 0.116.
        const Vector3 centre{0.046f * side, 0, 0.008f};
        // The cylinder is turned by 90 degrees so its flat face looks forward. The lens is a disc
        // in every style; only the frame around it differs.
        Part(g, "Lens", PrimitiveType::Cylinder, s.lens, centre,
             {s.radius * 2, 0.002f, s.radius * 2}, {90, 0, 0});
        if (s.round) {
            Rim(g, "Rim", centre, s.radius, s.radius, 12, thickness, s.frame);
        } else if (s.halfRim) {
            Part(g, "Rim", PrimitiveType::Box, s.frame, centre + Vector3(0, s.radius, 0),
                 {s.radius * 2.2f, thickness * 1.4f, thickness});
        } else {
            // The box frame is wider than it is high: for radius 0.028 it is about 0.062 by 0.048,
            // made of a top bar, a bottom bar and two uprights.
            const float w = s.radius * 2.2f;
            const float h = s.radius * 1.7f;
            // Only the top bar is tilted, with its outer end up on both sides, and it is also
            // thicker for this style.
            const float tilt = s.catEye ? 12.0f * side : 0.0f;
            Part(g, "Rim", PrimitiveType::Box, s.frame, centre + Vector3(0, h / 2, 0),
                 {w, thickness * (s.catEye ? 1.8f : 1.0f), thickness}, {0, 0, tilt});
            Part(g, "Rim", PrimitiveType::Box, s.frame, centre - Vector3(0, h / 2, 0),
                 {w, thickness, thickness});
            for (float edge : {-1.0f, 1.0f})
                Part(g, "Rim", PrimitiveType::Box, s.frame, centre + Vector3(edge * w / 2, 0, 0),
                     {thickness, h, thickness});
        }
        // The arm runs back from the outer edge of the frame to the ear.
        Part(g, "Temple", PrimitiveType::Box, s.frame,
             {(0.046f + s.radius + 0.03f) * side, 0.005f, -0.055f}, {thickness, thickness, 0.13f},
             {0, -12 * side, 0});
    }
    // The lens centres are 0.092 apart, so taking off one radius on each side leaves the gap:
    // 0.036 for radius 0.028. A radius of 0.046 or more would leave no bridge.
    Part(g, "Bridge", PrimitiveType::Box, s.frame, {0, 0.008f, 0.008f},
         {0.092f - 2 * s.radius, thickness, thickness});
    return glasses;
}

// Finds the dress by object name, anywhere below the character, so any other mesh given one of
// these names would be recoloured with it. The pointers are the scene's own renderers and are good
// only while those objects exist.
std::vector<MeshRenderer*> Humanoid::DressRenderers(const GameObject& character) {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : character.GetComponentsInChildren<MeshRenderer>(true)) {
        const std::string& n = r->GetGameObject().name;
        if (n == "Skirt" || n == "Bodice" || n == "Pelvis") out.push_back(r);
    }
    return out;
}

// Replaces colour, texture and scale together on every dress part, so nothing of the former
// pattern remains. The parts share the one texture. A character without matching parts is left
// unchanged, with no warning.
void Humanoid::SetDress(const GameObject& character, Color colour, std::shared_ptr<Texture> pattern,
                        Vector2 patternScale) {
    for (MeshRenderer* r : DressRenderers(character)) {
        r->material.color = colour;
        r->material.texture = pattern;
        r->material.textureScale = patternScale;
    }
}

}  // namespace engine

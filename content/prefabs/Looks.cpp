// The looks, each a few primitive shapes; sizes are in world units, the floor or the middle of
// the model at the origin as each one says.
#include "content/prefabs/Looks.h"

#include <vector>

#include "content/prefabs/Primitives.h"
#include "engine/render/ProceduralTextures.h"

namespace content {
namespace {

using namespace engine;

// ---- Item looks (centred on the origin) ----

void BookLook(Transform* m) {
    Shape("Cover", PrimitiveType::Box, {0, 0, 0}, {0.24f, 0.34f, 0.07f},
          Plain(Color(0.35f, 0.55f, 0.9f)), m);
    Shape("Pages", PrimitiveType::Box, {0.012f, 0, 0}, {0.22f, 0.32f, 0.075f},
          Plain(Color(0.98f, 0.96f, 0.9f)), m);
}

void SheetLook(Transform* m) {
    Shape("Sheet", PrimitiveType::Box, {0, 0, 0}, {0.3f, 0.01f, 0.4f},
          Tiled(MakeStripesTexture(Color::White(), Color(0.6f, 0.7f, 0.95f), 10), {1, 1}), m);
}

void SheetMusicLook(Transform* m) {
    Shape("Folder", PrimitiveType::Box, {0, 0, 0}, {0.34f, 0.26f, 0.03f},
          Plain(Color(0.85f, 0.2f, 0.3f)), m);
    Shape("Notes", PrimitiveType::Box, {0, 0, 0.017f}, {0.26f, 0.18f, 0.005f},
          Tiled(MakeStripesTexture(Color::White(), Color(0.15f, 0.15f, 0.2f), 6), {1, 1}), m);
}

void KeyLook(Transform* m) {
    const Material gold = Plain(Color(0.98f, 0.8f, 0.25f));
    GameObject* ring =
        Shape("Ring", PrimitiveType::Cylinder, {0, 0.06f, 0}, {0.07f, 0.01f, 0.07f}, gold, m);
    ring->GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    Shape("Shaft", PrimitiveType::Box, {0, -0.04f, 0}, {0.025f, 0.14f, 0.015f}, gold, m);
    Shape("Bit", PrimitiveType::Box, {0.02f, -0.09f, 0}, {0.04f, 0.025f, 0.015f}, gold, m);
}

void TrayLook(Transform* m) {
    Shape("Tray", PrimitiveType::Box, {0, 0, 0}, {0.5f, 0.03f, 0.36f},
          Plain(Color(0.98f, 0.6f, 0.68f)), m);
    Shape("Plate", PrimitiveType::Cylinder, {-0.08f, 0.025f, 0}, {0.24f, 0.01f, 0.24f},
          Plain(Color::White()), m);
    Shape("Apple", PrimitiveType::Sphere, {0.16f, 0.06f, 0.06f}, {0.08f, 0.08f, 0.08f},
          Plain(Color(0.9f, 0.2f, 0.2f)), m);
}

void CashLook(Transform* m) {
    Shape("Notes", PrimitiveType::Box, {0, 0, 0}, {0.18f, 0.02f, 0.09f},
          Plain(Color(0.45f, 0.8f, 0.5f)), m);
    Shape("Coin", PrimitiveType::Cylinder, {0.12f, 0.005f, 0}, {0.05f, 0.008f, 0.05f},
          Plain(Color(0.98f, 0.8f, 0.3f)), m);
}

void CupLook(Transform* m) {
    Shape("Saucer", PrimitiveType::Cylinder, {0, -0.05f, 0}, {0.16f, 0.006f, 0.16f},
          Plain(Color::White()), m);
    Shape("Cup", PrimitiveType::Cylinder, {0, 0, 0}, {0.09f, 0.05f, 0.09f},
          Plain(Color(0.55f, 0.75f, 0.98f)), m);
    Shape("Tea", PrimitiveType::Cylinder, {0, 0.046f, 0}, {0.08f, 0.005f, 0.08f},
          Plain(Color(0.65f, 0.4f, 0.2f)), m);
}

// The doors of the music cupboard standing open, and its shelves of music books, around a lock
// at the origin (the cupboard's face is towards +X).
void OpenCupboardLook(Transform* m) {
    const Material doorPaint = Plain(Color(0.99f, 0.82f, 0.4f));
    for (float side : {-1.0f, 1.0f})
        Shape("OpenDoor", PrimitiveType::Box, {0.4f, -0.1f, 0.8f * side}, {0.78f, 1.9f, 0.03f},
              doorPaint, m);
    for (int i = 0; i < 3; ++i)
        Shape("MusicBooks", PrimitiveType::Box, {0, -0.5f + 0.45f * i, 0}, {0.1f, 0.25f, 1.2f},
              Tiled(MakeSpinesTexture(static_cast<unsigned>(20 + i)), {2, 1}), m);
}

// The blue circle on the floor that marks a trigger zone (the origin on the floor).
void BlueCircleLook(Transform* m) {
    Material blue = Plain(Color(0.3f, 0.55f, 1.0f, 0.6f));
    blue.emission = {0.1f, 0.2f, 0.45f};
    Shape("BlueCircle", PrimitiveType::Cylinder, {0, 0.02f, 0}, {1.3f, 0.01f, 1.3f}, blue, m);
}

// ---- Furniture (the origin on the floor) ----

// The library's returns cart with a row of books on it; its handle is at +X.
void ReturnsCartLook(Transform* m) {
    SolidBox("Cart", {0, 0.45f, 0}, {1.0f, 0.7f, 0.5f}, Plain(Color(0.45f, 0.65f, 0.95f)), m);
    Shape("CartHandle", PrimitiveType::Box, {0.55f, 0.95f, 0}, {0.05f, 0.3f, 0.45f},
          Plain(Color(0.3f, 0.3f, 0.35f)), m);
    Shape("CartBooks", PrimitiveType::Box, {-0.25f, 0.9f, 0.05f}, {0.4f, 0.2f, 0.3f},
          Tiled(MakeSpinesTexture(11), {1, 1}), m);
}

// A small wooden table, its top at 0.74.
void SideTableLook(Transform* m) {
    SolidBox("Table", {0, 0.37f, 0}, {0.9f, 0.74f, 0.6f}, Plain(Color(0.72f, 0.5f, 0.32f)), m);
}

// A white pedestal with a glowing bow on it, set back towards -Z: the stand of a rewarded
// hairstyle.
void BowStandLook(Transform* m) {
    GameObject* pedestal =
        SolidBox("Pedestal", {0, 0.45f, -0.35f}, {0.4f, 0.9f, 0.4f}, Plain(Color::White()), m);
    Shape("Bow", PrimitiveType::Sphere, {0, 0.55f, 0}, {0.5f, 0.25f, 0.2f},
          Glowing(Color(1.0f, 0.45f, 0.65f), 0.4f), &pedestal->GetTransform());
}

// ---- Science lab and art room ----

// A see-through glass of a flask or a beaker.
Material Glass() {
    Material glass = Plain(Color(0.85f, 0.95f, 1.0f, 0.35f));
    glass.emission = {0.08f, 0.1f, 0.12f};
    return glass;
}

// The liquid of a flask: the level's colour is given to the child called "Liquid".
Material Liquid() {
    return Plain(Color(0.6f, 0.8f, 1.0f));
}

// A conical flask, its foot at the origin and its mouth at 0.26.
void FlaskLook(Transform* m) {
    Shape("Liquid", PrimitiveType::Cone, {0, 0.075f, 0}, {0.14f, 0.15f, 0.14f}, Liquid(), m);
    Shape("Body", PrimitiveType::Cone, {0, 0.1f, 0}, {0.17f, 0.2f, 0.17f}, Glass(), m);
    Shape("Neck", PrimitiveType::Cylinder, {0, 0.22f, 0}, {0.05f, 0.04f, 0.05f}, Glass(), m);
}

// A tall measuring flask on a foot, its mouth at 0.26.
void TallFlaskLook(Transform* m) {
    Shape("Foot", PrimitiveType::Cylinder, {0, 0.006f, 0}, {0.13f, 0.006f, 0.13f}, Glass(), m);
    Shape("Liquid", PrimitiveType::Cylinder, {0, 0.095f, 0}, {0.075f, 0.085f, 0.075f}, Liquid(), m);
    Shape("Body", PrimitiveType::Cylinder, {0, 0.135f, 0}, {0.09f, 0.125f, 0.09f}, Glass(), m);
}

// A round-bottomed flask, its mouth at 0.26.
void RoundFlaskLook(Transform* m) {
    Shape("Liquid", PrimitiveType::Sphere, {0, 0.08f, 0}, {0.145f, 0.13f, 0.145f}, Liquid(), m);
    Shape("Body", PrimitiveType::Sphere, {0, 0.09f, 0}, {0.18f, 0.18f, 0.18f}, Glass(), m);
    Shape("Neck", PrimitiveType::Cylinder, {0, 0.21f, 0}, {0.045f, 0.05f, 0.045f}, Glass(), m);
}

// The mixing beaker, its foot at the origin: the mixture (the child called "Mixture") fills it
// to 0.17.
void BeakerLook(Transform* m) {
    Shape("Mixture", PrimitiveType::Cylinder, {0, 0.088f, 0}, {0.2f, 0.08f, 0.2f},
          Plain(Color(0.85f, 0.92f, 1.0f)), m);
    Shape("Body", PrimitiveType::Cylinder, {0, 0.13f, 0}, {0.23f, 0.13f, 0.23f}, Glass(), m);
    Shape("Marks", PrimitiveType::Box, {0.08f, 0.15f, 0.09f}, {0.05f, 0.12f, 0.005f},
          Plain(Color(0.95f, 0.95f, 1.0f, 0.6f)), m);
}

// A paintbrush, the tip of its bristles at the origin and its handle up and back (towards -Z),
// so that it trails behind its tip as it paints along +Z; the paint is the "Bristles" child's.
void BrushLook(Transform* m) {
    Transform* stick = &GameObject::Create("Stick", m)->GetTransform();
    stick->SetLocalRotation(Quaternion::Euler(-35, 0, 0));
    Shape("Bristles", PrimitiveType::Sphere, {0, 0.035f, 0}, {0.045f, 0.08f, 0.045f},
          Plain(Color(0.25f, 0.5f, 0.95f)), stick);
    Shape("Ferrule", PrimitiveType::Cylinder, {0, 0.095f, 0}, {0.04f, 0.025f, 0.04f},
          Plain(Color(0.8f, 0.8f, 0.85f)), stick);
    Shape("Handle", PrimitiveType::Cylinder, {0, 0.25f, 0}, {0.028f, 0.14f, 0.028f},
          Plain(Color(0.85f, 0.25f, 0.3f)), stick);
}

// A glowing arrow pointing down at the origin: a hint marker over something to tap.
void HintArrowLook(Transform* m) {
    const Material glow = Glowing(Color(1.0f, 0.85f, 0.3f), 0.6f);
    GameObject* head =
        Shape("Head", PrimitiveType::Cone, {0, 0.05f, 0}, {0.1f, 0.1f, 0.1f}, glow, m);
    head->GetTransform().SetLocalRotation(Quaternion::Euler(180, 0, 0));
    Shape("Shaft", PrimitiveType::Cylinder, {0, 0.14f, 0}, {0.035f, 0.05f, 0.035f}, glow, m);
}

// A white drawing board with a wooden frame, standing on an easel's ledge: its face is towards
// +Z at z 0.095, 1.22 wide and 0.9 high around (0, 1.335).
void DrawingBoardLook(Transform* m) {
    Shape("Frame", PrimitiveType::Box, {0, 1.335f, 0.07f}, {1.3f, 0.98f, 0.04f},
          Plain(Color(0.62f, 0.42f, 0.26f)), m);
    // A little glow keeps the paper white on whichever side of the light the board faces.
    Shape("Paper", PrimitiveType::Box, {0, 1.335f, 0.09f}, {1.22f, 0.9f, 0.01f},
          Glowing(Color(0.99f, 0.98f, 0.95f), 0.3f), m);
}

// The teacher's lab bench: a cabinet with a black top at 0.9, its doors at the front (+Z), and
// a sink and a tap at the back of its +X end.
void LabBenchLook(Transform* m) {
    SolidBox("Cabinet", {0, 0.43f, 0}, {2.6f, 0.86f, 0.8f}, Plain(Color(0.9f, 0.92f, 0.94f)), m);
    Shape("Top", PrimitiveType::Box, {0, 0.88f, 0}, {2.7f, 0.04f, 0.9f},
          Plain(Color(0.18f, 0.2f, 0.22f)), m);
    for (float x : {-0.85f, 0.0f, 0.85f})
        Shape("Door", PrimitiveType::Box, {x, 0.43f, 0.405f}, {0.78f, 0.68f, 0.02f},
              Plain(Color(0.6f, 0.86f, 0.72f)), m);
    Shape("Sink", PrimitiveType::Box, {1.05f, 0.902f, -0.12f}, {0.45f, 0.01f, 0.4f},
          Plain(Color(0.55f, 0.6f, 0.65f)), m);
    const Material steel = Plain(Color(0.78f, 0.8f, 0.84f));
    Shape("Tap", PrimitiveType::Cylinder, {1.05f, 1.02f, -0.37f}, {0.04f, 0.12f, 0.04f}, steel, m);
    Shape("Spout", PrimitiveType::Box, {1.05f, 1.13f, -0.3f}, {0.04f, 0.03f, 0.16f}, steel, m);
}

// A wooden easel: two front legs, a back leg, the ledge a board stands on (its top at 0.885)
// and the clamp above it; the front is towards +Z.
void EaselLook(Transform* m) {
    const Material wood = Plain(Color(0.78f, 0.56f, 0.34f));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* leg = SolidBox("Leg", {0.36f * side, 0.97f, 0}, {0.05f, 1.95f, 0.05f}, wood, m);
        leg->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 4 * side));
    }
    GameObject* back =
        Shape("BackLeg", PrimitiveType::Box, {0, 0.88f, -0.32f}, {0.05f, 1.8f, 0.05f}, wood, m);
    back->GetTransform().SetLocalRotation(Quaternion::Euler(-18, 0, 0));
    Shape("Crossbar", PrimitiveType::Box, {0, 0.5f, 0}, {0.8f, 0.04f, 0.04f}, wood, m);
    Shape("Ledge", PrimitiveType::Box, {0, 0.86f, 0.07f}, {1.1f, 0.05f, 0.14f}, wood, m);
    Shape("Clamp", PrimitiveType::Box, {0, 1.86f, 0.05f}, {0.22f, 0.06f, 0.1f}, wood, m);
}

constexpr Look kLooks[] = {
    {"book", false, BookLook},
    {"cash", false, CashLook},
    {"cup", false, CupLook},
    {"key", false, KeyLook},
    {"sheet", false, SheetLook},
    {"sheetMusic", false, SheetMusicLook},
    {"tray", false, TrayLook},
    {"openCupboard", false, OpenCupboardLook},
    {"blueCircle", false, BlueCircleLook},
    {"returnsCart", true, ReturnsCartLook},
    {"sideTable", true, SideTableLook},
    {"bowStand", true, BowStandLook},
    {"flask", false, FlaskLook},
    {"tallFlask", false, TallFlaskLook},
    {"roundFlask", false, RoundFlaskLook},
    {"beaker", false, BeakerLook},
    {"brush", false, BrushLook},
    {"hintArrow", false, HintArrowLook},
    {"drawingBoard", false, DrawingBoardLook},
    {"labBench", true, LabBenchLook},
    {"easel", true, EaselLook},
};

struct NamedPerson {
    const char* name;
    HumanoidLook look;
};

const std::vector<NamedPerson>& People() {
    static const std::vector<NamedPerson> people = [] {
        HumanoidLook teacher;
        teacher.hair = {0.45f, 0.28f, 0.15f};
        teacher.blouse = {0.85f, 0.9f, 1.0f};
        teacher.dress = {0.3f, 0.35f, 0.5f};
        teacher.ribbon = {0.3f, 0.35f, 0.5f};
        teacher.hairStyle = 4;
        teacher.glasses = 1;
        // The class captain of the debate: short dark hair, the school's blue blazer colours.
        HumanoidLook classCaptain;
        classCaptain.skin = {0.87f, 0.68f, 0.52f};
        classCaptain.hair = {0.12f, 0.08f, 0.06f};
        classCaptain.blouse = {0.95f, 0.97f, 1.0f};
        classCaptain.dress = {0.2f, 0.32f, 0.62f};
        classCaptain.ribbon = {0.95f, 0.75f, 0.2f};
        classCaptain.hairStyle = 6;
        return std::vector<NamedPerson>{{"teacher", teacher}, {"classCaptain", classCaptain}};
    }();
    return people;
}

}  // namespace

const Look* FindLook(std::string_view name) {
    for (const Look& look : kLooks)
        if (name == look.name) return &look;
    return nullptr;
}

std::string LookNames(bool withFurniture) {
    std::string names;
    for (const Look& look : kLooks)
        if (withFurniture || !look.solid)
            names += (names.empty() ? "" : ", ") + std::string(look.name);
    return names;
}

const HumanoidLook* FindPersonLook(std::string_view name) {
    for (const NamedPerson& person : People())
        if (name == person.name) return &person.look;
    return nullptr;
}

std::string PersonLookNames() {
    std::string names;
    for (const NamedPerson& person : People())
        names += (names.empty() ? "" : ", ") + std::string(person.name);
    return names;
}

}  // namespace content

// "Playground": a small classroom to walk the character around in. It opens with a short
// camera sweep around her (control is handed over when it stops), then she walks, runs and
// jumps with the touch controls or the keyboard. A cardboard box lights up its outline while
// she is near it, and the double door at the far wall opens as she walks up to it and closes
// once she has left. The place where the character controller and the follow camera are tried.
#include <cmath>
#include <memory>
#include <string>

#include "content/BuildList.h"
#include "content/prefabs/Primitives.h"
#include "content/prefabs/SharedServices.h"
#include "content/prefabs/WalkingPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/Cutscene.h"
#include "engine/character/FollowCamera.h"
#include "engine/character/Humanoid.h"
#include "engine/character/Outline.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace content {
namespace {

using namespace engine;

constexpr float kRoomHalf = 8.0f;  // the floor runs from -8 to 8 on X and Z
constexpr float kWallHeight = 3.0f;
constexpr float kWallThickness = 0.3f;
constexpr float kDoorHalfWidth = 1.1f;
constexpr float kDoorHeight = 2.4f;
constexpr Vector3 kStart{0, 0, -2};

// Opens the door's Animator while the character stands in this trigger and closes it when
// she has left.
class DoorOpener final : public Component {
public:
    Ref<Animator> door;

    void OnTriggerEnter(Collider& other) override {
        if (!IsCharacter(other)) return;
        if (++inside_ == 1) Swing("DoorDouble_Open");
    }
    void OnTriggerExit(Collider& other) override {
        if (!IsCharacter(other) || inside_ == 0) return;
        if (--inside_ == 0) Swing("DoorDouble_Close");
    }

private:
    static bool IsCharacter(const Collider& other) {
        return other.GetComponentInParent<ThirdPersonController>() != nullptr;
    }
    void Swing(const char* state) {
        if (Animator* a = door.Get()) a->CrossFade(state, 0.1f);
    }
    int inside_ = 0;
};

// Shows the object's outline while the watched transform is within `radius` of it on the
// floor plane.
class ProximityHighlight final : public Component {
public:
    Ref<Transform> watched;
    float radius = 2.0f;

    void Update() override {
        Outline* outline = GetComponent<Outline>();
        const Transform* w = watched.Get();
        if (outline == nullptr || w == nullptr) return;
        Vector3 d = w->Position() - GetTransform().Position();
        d.y = 0;
        const bool near = d.Magnitude() <= radius;
        if (near == outline->IsShown()) return;
        if (near)
            outline->OutlineOn();
        else
            outline->OutlineOff();
    }
};

void BuildRoom() {
    Transform* room = &GameObject::Create("Classroom")->GetTransform();
    const Material floor =
        Tiled(MakeCheckerTexture(Color(0.86f, 0.68f, 0.48f), Color(0.76f, 0.57f, 0.4f), 2), {8, 8});
    SolidBox("Floor", {0, -0.5f, 0}, {2 * kRoomHalf, 1, 2 * kRoomHalf}, floor, room);

    const Material wall = Plain(Color(0.99f, 0.94f, 0.84f));
    const Material panel = Plain(Color(0.6f, 0.83f, 0.74f));
    const Material skirting = Plain(Color(0.55f, 0.38f, 0.28f));
    const float y = kWallHeight / 2;
    const float off = kRoomHalf + kWallThickness / 2;
    const float span = 2 * kRoomHalf + 2 * kWallThickness;
    SolidBox("BackWall", {0, y, -off}, {span, kWallHeight, kWallThickness}, wall, room);
    SolidBox("LeftWall", {-off, y, 0}, {kWallThickness, kWallHeight, span}, wall, room);
    SolidBox("RightWall", {off, y, 0}, {kWallThickness, kWallHeight, span}, wall, room);
    // The front wall leaves the doorway open in its middle.
    const float sideWidth = kRoomHalf + kWallThickness - kDoorHalfWidth;
    const float sideX = kDoorHalfWidth + sideWidth / 2;
    SolidBox("FrontWallLeft", {-sideX, y, off}, {sideWidth, kWallHeight, kWallThickness}, wall,
             room);
    SolidBox("FrontWallRight", {sideX, y, off}, {sideWidth, kWallHeight, kWallThickness}, wall,
             room);
    SolidBox("Lintel", {0, (kDoorHeight + kWallHeight) / 2, off},
             {2 * kDoorHalfWidth, kWallHeight - kDoorHeight, kWallThickness}, wall, room);

    // Mint wainscot panels and a skirting board along the inside of every wall (no colliders:
    // they sit inside the walls' thickness plus a hair).
    const float inner = kRoomHalf - 0.02f;
    struct Run {
        Vector3 centre;
        Vector3 size;
    };
    const float length = 2 * kRoomHalf;
    const float sideLength = kRoomHalf - kDoorHalfWidth;
    const Run runs[] = {
        {{0, 0, -inner}, {length, 1, 0.06f}},
        {{-inner, 0, 0}, {0.06f, 1, length}},
        {{inner, 0, 0}, {0.06f, 1, length}},
        {{-(kDoorHalfWidth + sideLength / 2), 0, inner}, {sideLength, 1, 0.06f}},
        {{kDoorHalfWidth + sideLength / 2, 0, inner}, {sideLength, 1, 0.06f}},
    };
    for (const Run& r : runs) {
        Shape("Wainscot", PrimitiveType::Box, r.centre + Vector3{0, 0.55f, 0},
              {r.size.x, 1.1f, r.size.z}, panel, room);
        Shape("Skirting", PrimitiveType::Box, r.centre + Vector3{0, 0.06f, 0},
              {r.size.x + 0.02f, 0.12f, r.size.z + 0.02f}, skirting, room);
    }

    // A short hallway behind the door, so the open doorway shows somewhere to go.
    Transform* hall = &GameObject::Create("Hallway")->GetTransform();
    const float hallFront = kRoomHalf + kWallThickness;
    const float hallDepth = 2.4f;
    const Material hallWall = Plain(Color(0.74f, 0.84f, 0.97f));
    SolidBox("HallFloor", {0, -0.5f, hallFront + hallDepth / 2}, {4.6f, 1, hallDepth},
             Plain(Color(0.78f, 0.74f, 0.8f)), hall);
    SolidBox("HallBack", {0, y, hallFront + hallDepth + 0.15f}, {4.6f, kWallHeight, 0.3f}, hallWall,
             hall);
    for (float side : {-1.0f, 1.0f})
        SolidBox("HallSide", {2.15f * side, y, hallFront + hallDepth / 2},
                 {0.3f, kWallHeight, hallDepth}, hallWall, hall);
    Shape("Poster", PrimitiveType::Box, {0, 1.6f, hallFront + hallDepth - 0.02f},
          {1.0f, 1.3f, 0.04f},
          Tiled(MakeStripesTexture(Color(1.0f, 0.86f, 0.55f), Color(0.98f, 0.62f, 0.56f), 4, true),
                {1, 1}),
          hall);
}

void BuildFurniture() {
    Transform* furniture = &GameObject::Create("Furniture")->GetTransform();
    const Material wood = Plain(Color(0.72f, 0.5f, 0.32f));
    const Material darkWood = Plain(Color(0.5f, 0.33f, 0.22f));
    const Material metal = Plain(Color(0.55f, 0.58f, 0.64f));

    // The blackboard on the left wall, with a chalk tray.
    const float wallX = -kRoomHalf + 0.04f;
    Shape("BoardFrame", PrimitiveType::Box, {wallX, 1.75f, 0}, {0.06f, 1.45f, 3.9f}, darkWood,
          furniture);
    Shape("Blackboard", PrimitiveType::Box, {wallX + 0.03f, 1.75f, 0}, {0.05f, 1.3f, 3.75f},
          Plain(Color(0.16f, 0.36f, 0.28f)), furniture);
    Shape("ChalkTray", PrimitiveType::Box, {wallX + 0.1f, 1.05f, 0}, {0.14f, 0.04f, 3.6f}, darkWood,
          furniture);
    Shape("ChalkText", PrimitiveType::Box, {wallX + 0.06f, 2.0f, -0.6f}, {0.01f, 0.06f, 1.6f},
          Plain(Color(0.95f, 0.95f, 0.9f)), furniture);
    Shape("ChalkText", PrimitiveType::Box, {wallX + 0.06f, 1.75f, -0.3f}, {0.01f, 0.06f, 2.2f},
          Plain(Color(0.95f, 0.95f, 0.9f)), furniture);

    // The teacher's desk in front of the board.
    SolidBox("TeacherDesk", {-5.6f, 0.42f, 0}, {1.0f, 0.84f, 2.2f}, wood, furniture);
    Shape("DeskTop", PrimitiveType::Box, {-5.6f, 0.86f, 0}, {1.1f, 0.05f, 2.3f}, darkWood,
          furniture);
    Shape("Apple", PrimitiveType::Sphere, {-5.5f, 0.96f, 0.6f}, {0.16f, 0.15f, 0.16f},
          Plain(Color(0.9f, 0.18f, 0.2f)), furniture);
    for (int i = 0; i < 3; ++i)
        Shape("Book", PrimitiveType::Box, {-5.7f, 0.92f + 0.06f * i, -0.5f}, {0.3f, 0.06f, 0.42f},
              Plain(i == 0   ? Color(0.35f, 0.55f, 0.9f)
                    : i == 1 ? Color(0.95f, 0.75f, 0.3f)
                             : Color(0.6f, 0.4f, 0.8f)),
              furniture);

    // Two rows of pupils' desks with chairs, on the right.
    const Color chairColours[] = {
        {0.98f, 0.6f, 0.68f}, {0.55f, 0.75f, 0.98f}, {0.99f, 0.82f, 0.4f}, {0.6f, 0.86f, 0.6f}};
    int n = 0;
    for (float x : {2.6f, 5.2f}) {
        for (float z : {-3.6f, -0.6f, 2.4f}) {
            Transform* desk = &GameObject::Create("Desk", furniture)->GetTransform();
            desk->SetLocalPosition({x, 0, z});
            desk->GetGameObject().AddComponent<BoxCollider>(Vector3{1.3f, 0.8f, 0.75f})->center = {
                0, 0.4f, 0};
            Shape("Top", PrimitiveType::Box, {0, 0.76f, 0}, {1.3f, 0.06f, 0.75f}, wood, desk);
            for (float lx : {-0.58f, 0.58f})
                for (float lz : {-0.3f, 0.3f})
                    Shape("Leg", PrimitiveType::Cylinder, {lx, 0.37f, lz}, {0.05f, 0.37f, 0.05f},
                          metal, desk);
            // The chair behind the desk, facing the board.
            const Material seat = Plain(chairColours[n++ % 4]);
            Shape("Seat", PrimitiveType::Box, {0, 0.45f, -0.75f}, {0.5f, 0.06f, 0.46f}, seat, desk);
            Shape("Back", PrimitiveType::Box, {0, 0.75f, -0.99f}, {0.5f, 0.5f, 0.05f}, seat, desk);
            for (float lx : {-0.21f, 0.21f})
                for (float lz : {-0.55f, -0.95f})
                    Shape("ChairLeg", PrimitiveType::Cylinder, {lx, 0.22f, lz},
                          {0.04f, 0.22f, 0.04f}, metal, desk);
        }
    }

    // Windows along the right wall: pale sky panes in white frames.
    const float windowX = kRoomHalf - 0.03f;
    for (float z : {-4.5f, 0.0f, 4.5f}) {
        Shape("WindowFrame", PrimitiveType::Box, {windowX, 1.75f, z}, {0.05f, 1.4f, 2.0f},
              Plain(Color::White()), furniture);
        Material pane = Plain(Color(0.62f, 0.84f, 1.0f));
        pane.emission = {0.25f, 0.3f, 0.35f};
        Shape("WindowPane", PrimitiveType::Box, {windowX - 0.02f, 1.75f, z}, {0.04f, 1.24f, 1.84f},
              pane, furniture);
        Shape("WindowBar", PrimitiveType::Box, {windowX - 0.045f, 1.75f, z}, {0.02f, 1.24f, 0.06f},
              Plain(Color::White()), furniture);
    }

    // A bookshelf in the back-left corner and a plant in the front-left one.
    SolidBox("Bookshelf", {-7.45f, 0.9f, -6.0f}, {0.9f, 1.8f, 2.0f}, darkWood, furniture);
    const Color spines[] = {{0.9f, 0.3f, 0.35f},
                            {0.35f, 0.6f, 0.9f},
                            {0.98f, 0.8f, 0.3f},
                            {0.5f, 0.8f, 0.5f},
                            {0.75f, 0.5f, 0.85f}};
    for (int shelf = 0; shelf < 3; ++shelf)
        for (int b = 0; b < 7; ++b)
            Shape("Book", PrimitiveType::Box, {-6.98f, 0.35f + 0.55f * shelf, -6.75f + 0.22f * b},
                  {0.05f, 0.36f + 0.04f * ((b + shelf) % 3), 0.17f},
                  Plain(spines[(b + 2 * shelf) % 5]), furniture);
    SolidBox("PlantPot", {-7.1f, 0.3f, 6.9f}, {0.7f, 0.6f, 0.7f}, Plain(Color(0.86f, 0.5f, 0.34f)),
             furniture);
    Shape("Leaves", PrimitiveType::Sphere, {-7.1f, 1.05f, 6.9f}, {1.1f, 1.0f, 1.1f},
          Plain(Color(0.36f, 0.7f, 0.38f)), furniture);
    Shape("Leaves", PrimitiveType::Sphere, {-6.85f, 1.45f, 6.7f}, {0.6f, 0.6f, 0.6f},
          Plain(Color(0.45f, 0.8f, 0.45f)), furniture);

    // A round rug on the way to the door, in rings.
    Shape("Rug", PrimitiveType::Cylinder, {0, 0.005f, 2.5f}, {3.4f, 0.005f, 3.4f},
          Plain(Color(0.93f, 0.52f, 0.62f)), furniture);
    Shape("RugRing", PrimitiveType::Cylinder, {0, 0.011f, 2.5f}, {2.6f, 0.005f, 2.6f},
          Plain(Color(1.0f, 0.84f, 0.87f)), furniture);
    Shape("RugCentre", PrimitiveType::Cylinder, {0, 0.017f, 2.5f}, {1.6f, 0.005f, 1.6f},
          Plain(Color(0.98f, 0.66f, 0.72f)), furniture);

    // A clock over the door and a row of pennants above the blackboard.
    const float frontFace = kRoomHalf - 0.03f;
    GameObject* clock = Shape("Clock", PrimitiveType::Cylinder, {0, 2.72f, frontFace},
                              {0.5f, 0.02f, 0.5f}, Plain(Color::White()), furniture);
    clock->GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    Shape("ClockRim", PrimitiveType::Cylinder, {0, 2.72f, frontFace + 0.01f},
          {0.56f, 0.015f, 0.56f}, Plain(Color(0.95f, 0.45f, 0.5f)), furniture)
        ->GetTransform()
        .SetLocalRotation(Quaternion::Euler(90, 0, 0));
    Shape("HourHand", PrimitiveType::Box, {0.05f, 2.75f, frontFace - 0.03f}, {0.12f, 0.03f, 0.01f},
          Plain(Color(0.2f, 0.2f, 0.25f)), furniture);
    Shape("MinuteHand", PrimitiveType::Box, {0, 2.8f, frontFace - 0.03f}, {0.025f, 0.17f, 0.01f},
          Plain(Color(0.2f, 0.2f, 0.25f)), furniture);
    const Color pennants[] = {{0.98f, 0.5f, 0.55f},
                              {0.99f, 0.82f, 0.35f},
                              {0.5f, 0.78f, 0.98f},
                              {0.6f, 0.88f, 0.6f},
                              {0.8f, 0.6f, 0.95f}};
    for (int i = 0; i < 9; ++i) {
        const float z = -2.0f + 0.5f * i;
        const float sag = 0.12f * (1.0f - std::pow((i - 4) / 4.0f, 2.0f));
        GameObject* flag = Shape("Pennant", PrimitiveType::Cone, {wallX + 0.05f, 2.62f - sag, z},
                                 {0.04f, 0.3f, 0.3f}, Plain(pennants[i % 5]), furniture);
        flag->GetTransform().SetLocalRotation(Quaternion::Euler(180, 0, 0));
    }
}

// Soft clouds in the sky beyond the walls.
void BuildSky() {
    Transform* sky = &GameObject::Create("Sky")->GetTransform();
    struct Cloud {
        Vector3 at;
        float size;
    };
    const Cloud clouds[] = {{{-14, 9, 30}, 5},
                            {{10, 11, 36}, 6},
                            {{26, 8, 14}, 4.5f},
                            {{-28, 10, 2}, 5},
                            {{2, 12, -34}, 6}};
    Material white = Plain(Color(1, 1, 1));
    white.emission = {0.35f, 0.35f, 0.38f};
    for (const Cloud& c : clouds) {
        Shape("Cloud", PrimitiveType::Sphere, c.at, Vector3{1.6f, 0.7f, 1.0f} * c.size, white, sky);
        Shape("Cloud", PrimitiveType::Sphere, c.at + Vector3{c.size * 0.6f, 0.3f, 0},
              Vector3{1.0f, 0.8f, 0.8f} * c.size, white, sky);
        Shape("Cloud", PrimitiveType::Sphere, c.at + Vector3{-c.size * 0.7f, -0.1f, 0.2f},
              Vector3{0.9f, 0.6f, 0.8f} * c.size, white, sky);
    }
}

// The cardboard box that lights up when she comes near.
void BuildBox(Transform* character) {
    GameObject* box = SolidBox("BookBox", {1.4f, 0.25f, -1.1f}, {0.6f, 0.5f, 0.6f},
                               Plain(Color(0.82f, 0.63f, 0.42f)));
    Shape("Tape", PrimitiveType::Box, {0, 0.505f, 0}, {1.0f, 0.01f, 0.2f},
          Plain(Color(0.92f, 0.84f, 0.62f)), &box->GetTransform());
    box->AddComponent<Outline>();
    box->AddComponent<ProximityHighlight>()->watched = character;
}

void BuildDoor() {
    // The door's root stands in the doorway turned half round, so the leaves (which swing
    // towards the root's -Z) open out into the hallway, away from whoever walks up to them.
    GameObject* door = GameObject::Create("Door");
    door->GetTransform().SetPosition({0, 0, kRoomHalf + kWallThickness / 2});
    door->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    const Material leafWood = Plain(Color(0.78f, 0.52f, 0.34f));
    const Material glass = Plain(Color(0.7f, 0.88f, 1.0f));
    const Material brass = Plain(Color(0.95f, 0.78f, 0.3f));
    for (float side : {-1.0f, 1.0f}) {
        // Each leaf turns about its hinge at the doorway's edge; its panel hangs beside it.
        GameObject* leaf =
            GameObject::Create(side < 0 ? "LeftLeaf" : "RightLeaf", &door->GetTransform());
        leaf->GetTransform().SetLocalPosition({kDoorHalfWidth * side, 0, 0});
        Transform* l = &leaf->GetTransform();
        const float w = kDoorHalfWidth - 0.02f;
        Shape("Panel", PrimitiveType::Box, {-side * w / 2, 1.17f, 0}, {w, 2.34f, 0.08f}, leafWood,
              l);
        Shape("Window", PrimitiveType::Box, {-side * w / 2, 1.65f, 0}, {w * 0.55f, 0.6f, 0.1f},
              glass, l);
        Shape("Knob", PrimitiveType::Sphere, {-side * (w - 0.15f), 1.0f, 0}, {0.09f, 0.09f, 0.2f},
              brass, l);
    }
    Animator* animator = door->AddComponent<Animator>();
    ClipLibrary::AddDoorStates(*animator);

    // The trigger covers the approach and the doorway, so the door stays open while she is in it.
    GameObject* trigger = GameObject::Create("DoorTrigger");
    trigger->GetTransform().SetPosition({0, 1, kRoomHalf + 0.1f});
    auto* volume = trigger->AddComponent<BoxCollider>(Vector3{2.6f, 2.0f, 4.4f});
    volume->isTrigger = true;
    trigger->AddComponent<DoorOpener>()->door = animator;
}

ThirdPersonController* BuildCharacter(Transform*& cameraOut) {
    HumanoidLook look;
    look.name = "Body";
    look.hairStyle = 1;
    look.dress = {0.36f, 0.45f, 0.82f};
    look.ribbon = {0.95f, 0.3f, 0.45f};
    const WalkingPlayer player = BuildWalkingPlayer(kStart, look);
    ThirdPersonController* controller = player.controller;
    controller->walkStepInterval = 0.42f;
    controller->runStepInterval = 0.3f;
    controller->idleState = "idle 1";
    cameraOut = &player.camera->GetTransform();
    return controller;
}

// The intro: a 3-second sweep from in front of her round her left side to the follow
// position behind her, while she talks to the camera; control is hers when it stops.
void BuildIntro(ThirdPersonController* controller, Transform* camera) {
    controller->IsInCutscene = true;
    const FollowCamera* follow = camera->GetGameObject().GetComponent<FollowCamera>();
    const float duration = 3.0f;
    auto timeline = std::make_shared<Timeline>();
    timeline->duration = duration;
    TransformTrack& track = timeline->AddTransformTrack(camera);
    const int keys = 6;
    for (int i = 0; i <= keys; ++i) {
        const float s = static_cast<float>(i) / keys;
        // From the front (+Z, angle 0) round her left (-X) to behind her (angle 180).
        const float angle = 180.0f * s * s * (3 - 2 * s);
        const float radius = 3.0f + (follow->distance - 3.0f) * s;
        const float heightNow = 1.5f + (follow->height - 1.5f) * s;
        const Quaternion around = Quaternion::Euler(0, -angle, 0);
        const Vector3 position = kStart + Vector3{0, heightNow, 0} + around * Vector3{0, 0, radius};
        const Vector3 look = kStart + Vector3{0, 1.35f + (follow->lookHeight - 1.35f) * s, 0};
        track.AddKey(duration * s, position, Quaternion::LookRotation(look - position));
    }
    if (Animator* body = controller->GetGameObject().GetComponentInChildren<Animator>(true)) {
        timeline->AddAnimation(body, "Talking", 0.2f, 0.3f);
        timeline->AddAnimation(body, "idle 1", 2.5f, 0.4f);
    }

    GameObject* intro = GameObject::Create("Intro");
    auto* player = intro->AddComponent<CutscenePlayer>();
    player->timeline = timeline;
    player->playOnAwake = true;
    Ref<ThirdPersonController> handBack = controller;
    player->stopped.Add([handBack](CutscenePlayer&) {
        if (ThirdPersonController* c = handBack.Get()) c->IsInCutscene = false;
    });
}

void BuildHud() {
    Canvas* canvas = UiFactory::CreateCanvas("Playground Canvas", 0, {720, 1280}, 0.5f);
    Transform* root = &canvas->GetTransform();
    Image* back = UiFactory::CreateImage(root, "HintBack", Color(1.0f, 1.0f, 1.0f, 0.72f));
    UiFactory::RectOf(*back).Place({0.5f, 1.0f}, {0, -56}, {660, 64});
    back->raycastTarget = false;
    Text* hint = UiFactory::CreateText(&back->GetTransform(), "Hint",
                                       "WASD / arrows to walk, Shift to run, Space to jump", 26);
    UiFactory::RectOf(*hint).FillParent();
    hint->color = Color(0.3f, 0.16f, 0.4f);
    hint->raycastTarget = false;
    TouchControls::Build(*canvas);
}

}  // namespace

void BuildPlaygroundScene() {
    BuildSharedServices();
    BuildLights();
    BuildRoom();
    BuildFurniture();
    BuildSky();
    Transform* camera = nullptr;
    ThirdPersonController* controller = BuildCharacter(camera);
    BuildBox(&controller->GetTransform());
    BuildDoor();
    BuildIntro(controller, camera);
    BuildHud();
}

}  // namespace content

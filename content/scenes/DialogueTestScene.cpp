// "DialogueTest": a small classroom where the dialogue system is tried and looked at. The
// teacher's morning announcement opens as the scene starts; two classmates stand in talk zones
// ("Press I to talk", or tap the prompt), and Mia's conversation is filmed with a follow shot.
// The player walks with the touch controls or the keys, and stands still while a dialogue is
// open; Space, the panel's Next button or a tap on the panel shows the next line.
#include <vector>

#include "content/BuildList.h"
#include "content/prefabs/DialoguePanel.h"
#include "content/prefabs/DialoguePrefabs.h"
#include "content/prefabs/Primitives.h"
#include "content/prefabs/SharedServices.h"
#include "content/prefabs/WalkingPlayer.h"
#include "engine/character/Humanoid.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/ui/UiFactory.h"
#include "game/dialogue/ControlDisplayText.h"
#include "game/dialogue/TextAsset.h"

namespace content {
namespace {

using namespace engine;

constexpr float kHalfWidth = 6.0f;  // the floor runs from -6 to 6 on X
constexpr float kHalfDepth = 7.0f;  // and from -7 to 7 on Z
constexpr float kWallHeight = 5.0f;
constexpr Vector3 kStart{0, 0, -2.2f};

// The people of the room, as figures and as portraits.
HumanoidLook Look(int hairStyle, Color hair, Color dress, Color ribbon, int glasses = 0) {
    HumanoidLook look;
    look.hairStyle = hairStyle;
    look.hair = hair;
    look.dress = dress;
    look.ribbon = ribbon;
    look.glasses = glasses;
    return look;
}

HumanoidLook PlayerLook() {
    HumanoidLook look = Look(1, HumanoidLook{}.hair, {0.36f, 0.45f, 0.82f}, {0.95f, 0.3f, 0.45f});
    look.name = "Body";
    return look;
}

HumanoidLook TeacherLook() {
    HumanoidLook look = Look(4, {0.3f, 0.18f, 0.12f}, {0.3f, 0.32f, 0.45f}, {0.55f, 0.3f, 0.6f}, 2);
    look.blouse = {0.96f, 0.93f, 0.86f};
    return look;
}

HumanoidLook MiaLook() {
    return Look(2, {0.62f, 0.3f, 0.14f}, {0.35f, 0.68f, 0.45f}, {0.98f, 0.8f, 0.3f});
}

HumanoidLook SamLook() {
    HumanoidLook look =
        Look(6, {0.1f, 0.08f, 0.08f}, {0.92f, 0.55f, 0.3f}, {0.3f, 0.45f, 0.85f}, 1);
    look.skin = {0.84f, 0.64f, 0.5f};
    return look;
}

void BuildRoom() {
    Transform* room = &GameObject::Create("Classroom")->GetTransform();
    SolidBox(
        "Floor", {0, -0.5f, 0}, {2 * kHalfWidth, 1, 2 * kHalfDepth},
        Tiled(MakeCheckerTexture(Color(0.84f, 0.7f, 0.52f), Color(0.74f, 0.59f, 0.43f), 2), {6, 6}),
        room);
    const Material wall = Plain(Color(0.99f, 0.93f, 0.86f));
    const float y = kWallHeight / 2;
    SolidBox("FrontWall", {0, y, kHalfDepth + 0.15f}, {2 * kHalfWidth + 0.6f, kWallHeight, 0.3f},
             wall, room);
    SolidBox("BackWall", {0, y, -kHalfDepth - 0.15f}, {2 * kHalfWidth + 0.6f, kWallHeight, 0.3f},
             wall, room);
    for (float side : {-1.0f, 1.0f})
        SolidBox("SideWall", {side * (kHalfWidth + 0.15f), y, 0},
                 {0.3f, kWallHeight, 2 * kHalfDepth}, Plain(Color(0.8f, 0.9f, 0.86f)), room);
    // The blackboard and the teacher's desk at the front.
    Shape("Blackboard", PrimitiveType::Box, {0, 1.7f, kHalfDepth - 0.03f}, {4.2f, 1.3f, 0.05f},
          Plain(Color(0.16f, 0.36f, 0.28f)), room);
    Shape("BoardFrame", PrimitiveType::Box, {0, 1.7f, kHalfDepth - 0.01f}, {4.4f, 1.45f, 0.04f},
          Plain(Color(0.5f, 0.33f, 0.22f)), room);
    SolidBox("TeacherDesk", {1.6f, 0.4f, 4.6f}, {1.8f, 0.8f, 0.8f},
             Plain(Color(0.7f, 0.49f, 0.32f)), room);
    Shape("Apple", PrimitiveType::Sphere, {1.1f, 0.9f, 4.6f}, {0.16f, 0.15f, 0.16f},
          Plain(Color(0.9f, 0.18f, 0.2f)), room);
    // A notice board on the left wall and windows on the right one.
    const float inner = kHalfWidth - 0.02f;
    Shape("NoticeBoard", PrimitiveType::Box, {-inner, 1.7f, 2.6f}, {0.04f, 1.3f, 2.2f},
          Plain(Color(0.78f, 0.58f, 0.38f)), room);
    const Color notes[] = {{1.0f, 0.95f, 0.6f}, {0.7f, 0.88f, 1.0f}, {1.0f, 0.75f, 0.8f}};
    for (int i = 0; i < 3; ++i)
        Shape("Notice", PrimitiveType::Box,
              {-inner + 0.03f, 1.75f + 0.15f * (i % 2), 1.9f + 0.7f * i}, {0.02f, 0.5f, 0.45f},
              Plain(notes[i]), room);
    for (float z : {-3.0f, 1.5f}) {
        Shape("WindowFrame", PrimitiveType::Box, {inner, 1.9f, z}, {0.05f, 1.5f, 2.0f},
              Plain(Color::White()), room);
        Shape("WindowPane", PrimitiveType::Box, {inner - 0.02f, 1.9f, z}, {0.04f, 1.34f, 1.84f},
              Glowing(Color(0.62f, 0.84f, 1.0f)), room);
    }
    // A row of pupils' desks along the back.
    for (float x : {-3.5f, 0.0f, 3.5f})
        SolidBox("PupilDesk", {x, 0.38f, 1.8f}, {1.3f, 0.76f, 0.7f},
                 Plain(Color(0.78f, 0.58f, 0.4f)), room);
}

ThirdPersonController* BuildPlayer(Camera*& cameraOut) {
    const WalkingPlayer player = BuildWalkingPlayer(kStart, PlayerLook());
    HoldStillInDialogues(*player.controller);
    // Where the camera follows her from. The announcement holds it from the first frame on,
    // before it would have got there by itself.
    Transform& camera = player.camera->GetTransform();
    camera.SetPosition(kStart + Vector3{0, player.follow->height, -player.follow->distance});
    camera.LookAt(kStart + Vector3{0, player.follow->lookHeight, 0});
    cameraOut = player.camera;
    return player.controller;
}

GameObject* BuildTeacher() {
    GameObject* teacher = GameObject::Create("Teacher");
    teacher->GetTransform().SetPosition({-0.6f, 0, 4.6f});
    teacher->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    teacher->AddComponent<CapsuleCollider>(0.3f, 1.6f)->center = {0, 0.8f, 0};
    HumanoidLook look = TeacherLook();
    look.name = "Figure";
    Humanoid::Build(&teacher->GetTransform(), look);
    return teacher;
}

}  // namespace

void BuildDialogueTestScene() {
    BuildSharedServices();
    BuildLights();
    BuildRoom();

    Canvas* hud = UiFactory::CreateCanvas("DialogueTest Canvas", 0, {720, 1280}, 0.5f);
    Image* hintBack =
        UiFactory::CreateImage(&hud->GetTransform(), "HintBack", Color(1.0f, 1.0f, 1.0f, 0.72f));
    UiFactory::RectOf(*hintBack).Place({0.5f, 1.0f}, {0, -56}, {660, 64});
    hintBack->raycastTarget = false;
    Text* hint = UiFactory::CreateText(&hintBack->GetTransform(), "Hint",
                                       "Walk up to a classmate to talk", 26);
    UiFactory::RectOf(*hint).FillParent();
    hint->color = Color(0.3f, 0.16f, 0.4f);
    hint->raycastTarget = false;
    // The hint and the controls make way for the dialogue panel.
    GameObject* touch = TouchControls::Build(*hud);
    for (GameObject* hidden : {&hintBack->GetGameObject(), touch})
        GameObject::Create(hidden->name + "Hider", &hud->GetTransform())
            ->AddComponent<game::ControlDisplayText>()
            ->DisplayText = hidden;
    GameObject* prompts = BuildTalkPrompts(*hud);

    Camera* camera = nullptr;
    ThirdPersonController* player = BuildPlayer(camera);
    GameObject* teacher = BuildTeacher();

    ClassmateSetup mia;
    mia.name = "Mia";
    mia.look = MiaLook();
    mia.position = {-3.6f, 0, -0.2f};
    mia.facing = 90;
    mia.story = game::LoadDialogueAsset("classmate_mia.txt");
    mia.shotCamera = camera;
    ClassmateSetup sam;
    sam.name = "Sam";
    sam.look = SamLook();
    sam.position = {3.6f, 0, -0.2f};
    sam.facing = -90;
    sam.story = game::LoadDialogueAsset("classmate_sam.txt");

    // The speakers' bodies exist before the dialogue system takes them; its triggers after it.
    std::vector<Speaker> speakers = {
        {"teacher", "Ms Hart", TeacherLook(), Color(0.78f, 0.86f, 0.98f), teacher},
        {"mia", "Mia", MiaLook(), Color(0.8f, 0.95f, 0.82f)},
        {"sam", "Sam", SamLook(), Color(1.0f, 0.88f, 0.74f)},
        {"player", "You", PlayerLook(), Color(0.98f, 0.84f, 0.9f), &player->GetGameObject()},
    };
    const DialogueUi ui = BuildDialogueUi(speakers);
    const TalkingClassmate miaBuilt = BuildTalkingClassmate(mia, *prompts);
    const TalkingClassmate samBuilt = BuildTalkingClassmate(sam, *prompts);
    SpeakerNamed(ui, "mia")->body = miaBuilt.body;
    SpeakerNamed(ui, "sam")->body = samBuilt.body;
    BuildAnnouncement(game::LoadDialogueAsset("morning_announcement.txt"));
}

}  // namespace content

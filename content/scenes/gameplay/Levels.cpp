// The six levels, each a short story with everything it needs inside its own root. Items stand
// where the character can reach them: every pickable item and placement spot has a trigger
// volume that reaches down to the floor in front of the furniture it sits on, so the detector's
// 1-unit sphere around her feet finds it while she stands beside it.
#include "content/scenes/gameplay/Levels.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/prefabs/Primitives.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Cutscene.h"
#include "engine/character/Humanoid.h"
#include "engine/character/Outline.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "game/level/GameplayController.h"
#include "game/state/GameManager.h"
#include "game/world/CollissionAndTriggerEnter.h"
#include "game/world/EnableDisableEventHandler.h"
#include "game/world/ItemType.h"
#include "game/world/Pickable.h"
#include "game/world/Placement.h"
#include "game/world/WatchVideoToGetItem.h"

namespace content::gameplay {
namespace {

using namespace engine;
using game::GameplayController;
using game::ItemType;
using Look = std::function<void(Transform*)>;

Transform* Marker(Transform* parent, const std::string& name, Vector3 at, float yaw) {
    Transform* t = &GameObject::Create(name, parent)->GetTransform();
    t->SetPosition(at);
    t->SetRotation(Quaternion::Euler(0, yaw, 0));
    return t;
}

// ---- Item looks (built under an empty model object, centred on its origin) ----

Look BookLook(Color cover) {
    return [cover](Transform* m) {
        Shape("Cover", PrimitiveType::Box, {0, 0, 0}, {0.24f, 0.34f, 0.07f}, Plain(cover), m);
        Shape("Pages", PrimitiveType::Box, {0.012f, 0, 0}, {0.22f, 0.32f, 0.075f},
              Plain(Color(0.98f, 0.96f, 0.9f)), m);
    };
}

Look SheetLook() {
    return [](Transform* m) {
        Shape("Sheet", PrimitiveType::Box, {0, 0, 0}, {0.3f, 0.01f, 0.4f},
              Tiled(MakeStripesTexture(Color::White(), Color(0.6f, 0.7f, 0.95f), 10), {1, 1}), m);
    };
}

Look SheetMusicLook() {
    return [](Transform* m) {
        Shape("Folder", PrimitiveType::Box, {0, 0, 0}, {0.34f, 0.26f, 0.03f},
              Plain(Color(0.85f, 0.2f, 0.3f)), m);
        Shape("Notes", PrimitiveType::Box, {0, 0, 0.017f}, {0.26f, 0.18f, 0.005f},
              Tiled(MakeStripesTexture(Color::White(), Color(0.15f, 0.15f, 0.2f), 6), {1, 1}), m);
    };
}

Look KeyLook() {
    return [](Transform* m) {
        const Material gold = Plain(Color(0.98f, 0.8f, 0.25f));
        GameObject* ring =
            Shape("Ring", PrimitiveType::Cylinder, {0, 0.06f, 0}, {0.07f, 0.01f, 0.07f}, gold, m);
        ring->GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
        Shape("Shaft", PrimitiveType::Box, {0, -0.04f, 0}, {0.025f, 0.14f, 0.015f}, gold, m);
        Shape("Bit", PrimitiveType::Box, {0.02f, -0.09f, 0}, {0.04f, 0.025f, 0.015f}, gold, m);
    };
}

Look TrayLook() {
    return [](Transform* m) {
        Shape("Tray", PrimitiveType::Box, {0, 0, 0}, {0.5f, 0.03f, 0.36f},
              Plain(Color(0.98f, 0.6f, 0.68f)), m);
        Shape("Plate", PrimitiveType::Cylinder, {-0.08f, 0.025f, 0}, {0.24f, 0.01f, 0.24f},
              Plain(Color::White()), m);
        Shape("Apple", PrimitiveType::Sphere, {0.16f, 0.06f, 0.06f}, {0.08f, 0.08f, 0.08f},
              Plain(Color(0.9f, 0.2f, 0.2f)), m);
    };
}

Look CashLook() {
    return [](Transform* m) {
        Shape("Notes", PrimitiveType::Box, {0, 0, 0}, {0.18f, 0.02f, 0.09f},
              Plain(Color(0.45f, 0.8f, 0.5f)), m);
        Shape("Coin", PrimitiveType::Cylinder, {0.12f, 0.005f, 0}, {0.05f, 0.008f, 0.05f},
              Plain(Color(0.98f, 0.8f, 0.3f)), m);
    };
}

Look CupLook() {
    return [](Transform* m) {
        Shape("Saucer", PrimitiveType::Cylinder, {0, -0.05f, 0}, {0.16f, 0.006f, 0.16f},
              Plain(Color::White()), m);
        Shape("Cup", PrimitiveType::Cylinder, {0, 0, 0}, {0.09f, 0.05f, 0.09f},
              Plain(Color(0.55f, 0.75f, 0.98f)), m);
        Shape("Tea", PrimitiveType::Cylinder, {0, 0.046f, 0}, {0.08f, 0.005f, 0.08f},
              Plain(Color(0.65f, 0.4f, 0.2f)), m);
    };
}

// ---- Pickable items and placement spots ----

struct ItemDef {
    std::string name;
    ItemType type = ItemType::Book;
    // The foot of the item's volume, on the floor in front of what it rests on.
    Vector3 at;
    // The volume's size; it stands on `at`.
    Vector3 volume{0.6f, 1.0f, 0.6f};
    // Where the model sits relative to `at`, and how it is turned there.
    Vector3 model;
    Vector3 modelEuler;
    Look look;
    // How the carried model is turned in front of her chest.
    Vector3 carriedEuler;
};

GameObject* TriggerVolume(Transform* parent, const std::string& name, const char* tag, Vector3 at,
                          Vector3 volume) {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = tag;
    go->GetTransform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>(volume);
    box->center = {0, volume.y / 2, 0};
    box->isTrigger = true;
    return go;
}

game::Pickable* AddPickable(Transform* items, const ItemDef& def) {
    GameObject* go = TriggerVolume(items, def.name, "Pickable", def.at, def.volume);
    go->AddComponent<Outline>();
    GameObject* model = GameObject::Create(def.name + "Model", &go->GetTransform());
    model->GetTransform().SetLocalPosition(def.model);
    model->GetTransform().SetLocalEulerAngles(def.modelEuler);
    def.look(&model->GetTransform());
    auto* pickable = go->AddComponent<game::Pickable>();
    pickable->item = def.type;
    pickable->actualObject = model;
    pickable->targetRotation = def.carriedEuler;
    return pickable;
}

// The spot the item of `pickable` is carried to: hidden until that item is picked up, then a
// pulsing ghost of the item where the finished look will appear.
game::Placement* AddPlacement(Transform* items, game::Pickable* pickable, const ItemDef& def,
                              bool completesLevel = true) {
    GameObject* go = TriggerVolume(items, def.name, "Placement", def.at, def.volume);
    GameObject* ghost = GameObject::Create("Indicator", &go->GetTransform());
    ghost->GetTransform().SetLocalPosition(def.model);
    ghost->GetTransform().SetLocalEulerAngles(def.modelEuler);
    ghost->GetTransform().SetLocalScale({1.05f, 1.05f, 1.05f});
    def.look(&ghost->GetTransform());
    for (MeshRenderer* r : ghost->GetComponentsInChildren<MeshRenderer>(true)) {
        r->material.texture = nullptr;
        r->material.color = Color(0.6f, 1.0f, 0.7f, 0.55f);
        r->material.emission = {0.3f, 0.5f, 0.35f};
    }
    GameObject* done = GameObject::Create(def.name + "Done", &go->GetTransform());
    done->GetTransform().SetLocalPosition(def.model);
    done->GetTransform().SetLocalEulerAngles(def.modelEuler);
    def.look(&done->GetTransform());
    done->SetActive(false);

    auto* placement = go->AddComponent<game::Placement>();
    placement->requiredItem = def.type;
    placement->actualObject = done;
    placement->indicator = ghost;
    placement->canUpdateObjective = completesLevel;
    placement->canFadeInScript = true;
    placement->targetAlpha = 0.15f;
    placement->fadeDuration = 0.6f;
    go->SetActive(false);
    if (pickable != nullptr) {
        pickable->havePlacement = true;
        pickable->placement = go;
    }
    return placement;
}

// ---- Cutscenes ----

struct Shot {
    float time;
    Vector3 position;
    Vector3 lookAt;
};

struct Pose {
    float time;
    std::string state;
};

// A cutscene object (hidden until the level controller plays it) with its own camera, which
// the timeline moves through `shots`; `poses` are animation states played on the spawned
// character (found when the cue comes, since she is made when the level starts).
CutscenePlayer* MakeCutscene(Transform* root, const std::string& name, float duration,
                             const std::vector<Shot>& shots, const std::vector<Pose>& poses,
                             Ref<GameplayController> level) {
    GameObject* go = GameObject::Create(name, root);
    GameObject* cameraObject = GameObject::Create("ShotCamera", &go->GetTransform());
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->depth = 5;
    camera->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};
    if (!shots.empty()) {
        cameraObject->GetTransform().SetPosition(shots.front().position);
        cameraObject->GetTransform().LookAt(shots.front().lookAt);
    }

    auto timeline = std::make_shared<Timeline>();
    timeline->duration = duration;
    TransformTrack& track = timeline->AddTransformTrack(&cameraObject->GetTransform());
    for (const Shot& shot : shots)
        track.AddKey(shot.time, shot.position,
                     Quaternion::LookRotation(shot.lookAt - shot.position));
    for (const Pose& pose : poses)
        timeline->AddSignal(pose.time, [level, state = pose.state] {
            if (GameplayController* c = level.Get()) c->PlayAnimation(state);
        });
    auto* player = go->AddComponent<CutscenePlayer>();
    player->timeline = timeline;
    go->SetActive(false);
    return player;
}

// A slow push-in on whoever stands at `where` facing `yaw`, from in front of her.
std::vector<Shot> PortraitShots(Vector3 where, float yaw, float duration) {
    const Quaternion facing = Quaternion::Euler(0, yaw, 0);
    const Vector3 look = where + Vector3{0, 1.3f, 0};
    return {{0, where + facing * Vector3{-0.6f, 1.6f, 3.2f}, look},
            {duration, where + facing * Vector3{0.3f, 1.45f, 2.2f}, look}};
}

// After a seat routine has sat her down, the finish cutscene's camera looks at her seat (the
// cutscene has stopped by then, so its own track no longer moves the camera).
class SeatShot final : public Component {
public:
    Ref<Transform> seat;
    Vector3 from;

    void LateUpdate() override {
        const GameplayController* level = GameplayController::Instance.Get();
        const Transform* s = seat.Get();
        const GameObject* player = level != nullptr ? level->spawnedPlayer.Get() : nullptr;
        if (s == nullptr || player == nullptr) return;
        Vector3 d = player->GetTransform().Position() - s->Position();
        d.y = 0;
        if (d.Magnitude() > 0.3f) return;
        GetTransform().SetPosition(from);
        GetTransform().LookAt(s->Position() + Vector3{0, 0.9f, 0});
    }
};

void AddSeatShot(CutscenePlayer* finish, Transform* seat) {
    Transform* camera = finish->GetTransform().Find("ShotCamera");
    if (camera == nullptr) return;
    auto* shot = camera->GetGameObject().AddComponent<SeatShot>();
    shot->seat = seat;
    shot->from = seat->Position() + Vector3{1.6f, 1.5f, 2.2f};
}

// ---- Level roots ----

struct LevelRoot {
    Transform* root;
    Transform* items;
    game::LevelInfo info;
};

LevelRoot StartLevel(const std::string& name, const LevelText& text, bool itemsWaitForCutscene) {
    LevelRoot level;
    level.root = &GameObject::Create(name)->GetTransform();
    // Authored hidden: the level controller shows the chosen level's root and destroys the rest
    // of its mode's list, so the other mode's levels stay hidden and none of their components
    // ever runs.
    level.root->GetGameObject().SetActive(false);
    GameObject* items = GameObject::Create("LevelItems", level.root);
    // Items appear when the start cutscene ends; without one they are out from the start.
    items->SetActive(!itemsWaitForCutscene);
    level.items = &items->GetTransform();
    game::LevelInfo& info = level.info;
    info.levelObject = &level.root->GetGameObject();
    info.levelItems = items;
    info.isTimeBased = text.isTimeBased;
    info.timeInMinutes = text.timeInMinutes;
    info.coinsReward = text.coinsReward;
    info.gemsReward = text.gemsReward;
    info.levelObjText = text.levelObjText;
    info.showDressChangePanel = text.showDressChangePanel;
    info.dressToEquip = text.dressToEquip;
    info.isHighSchoolLevel = text.isHighSchoolLevel;
    info.startingDress = text.startingDress;
    return level;
}

// CAREER 1: the returned book goes from the returns cart, through the tagged library door (the
// door button), back into its gap on the east shelf. No cutscenes: the complete screen follows
// the placing at once.
game::LevelInfo LibraryHelper(const LevelText& text) {
    LevelRoot l = StartLevel("CareerLevel1", text, false);
    l.info.spawnPosition = Marker(l.root, "SpawnPoint", {3.0f, 0, -0.6f}, 90);
    l.info.finishCutscenePosition = Marker(l.root, "FinishCutscenePosition", {10.5f, 0, 5.5f}, 90);

    const Vector3 cart{4.4f, 0, 1.35f};
    SolidBox("ReturnsCart", cart + Vector3{0, 0.45f, 0}, {1.0f, 0.7f, 0.5f},
             Plain(Color(0.45f, 0.65f, 0.95f)), l.root);
    Shape("CartHandle", PrimitiveType::Box, cart + Vector3{0.55f, 0.95f, 0}, {0.05f, 0.3f, 0.45f},
          Plain(Color(0.3f, 0.3f, 0.35f)), l.root);
    Shape("CartBooks", PrimitiveType::Box, cart + Vector3{-0.25f, 0.9f, 0.05f}, {0.4f, 0.2f, 0.3f},
          Tiled(MakeSpinesTexture(11), {1, 1}), l.root);

    ItemDef book;
    book.name = "ReturnedBook";
    book.type = ItemType::Book;
    book.at = {4.5f, 0, 1.05f};
    book.volume = {0.7f, 1.0f, 0.5f};
    book.model = {0.1f, 0.84f, 0.2f};
    book.modelEuler = {90, 0, 0};
    book.look = BookLook(Color(0.35f, 0.55f, 0.9f));
    book.carriedEuler = {0, 90, 0};
    game::Pickable* pickable = AddPickable(l.items, book);

    ItemDef spot = book;
    spot.name = "LibraryShelfSpot";
    spot.at = {kLibraryShelfGap.x - 0.3f, 0, kLibraryShelfGap.z};
    spot.volume = {0.5f, 1.2f, 0.7f};
    spot.model = {0.3f, kLibraryShelfGap.y, 0};
    spot.modelEuler = {0, 0, 0};
    AddPlacement(l.items, pickable, spot);
    return l.info;
}

// CAREER 2 (a seat routine after its finish): a camera sweep while she waits by the classroom;
// stepping into the blue circle at the classroom door puts the attendance sheet out on the side
// table; she takes it to the teacher's desk, talks to the class, then sits down.
game::LevelInfo RollCall(const LevelText& text, Ref<GameplayController> level, Transform* seat) {
    LevelRoot l = StartLevel("CareerLevel2", text, true);
    l.info.spawnPosition = Marker(l.root, "SpawnPoint", {-3.0f, 0, 0}, -90);
    const Vector3 waiting{-7.8f, 0, 0.9f};
    l.info.startCutscenePosition = Marker(l.root, "StartCutscenePosition", waiting, 160);
    const Vector3 finishAt{-6.9f, 0, 8.1f};
    l.info.finishCutscenePosition = Marker(l.root, "FinishCutscenePosition", finishAt, 180);

    const Vector3 head = waiting + Vector3{0, 1.3f, 0};
    l.info.startCutscene = MakeCutscene(l.root, "StartCutscene", 4.0f,
                                        {{0, waiting + Vector3{-2.6f, 1.6f, -2.2f}, head},
                                         {2.0f, waiting + Vector3{0.3f, 1.5f, -2.4f}, head},
                                         {4.0f, waiting + Vector3{3.0f, 1.8f, -1.6f}, head}},
                                        {{0.3f, "Talkingg"}, {3.4f, "idle 1"}}, level);
    l.info.finishCutscene =
        MakeCutscene(l.root, "FinishCutscene", 4.0f, PortraitShots(finishAt, 180, 4.0f), {}, level);
    AddSeatShot(l.info.finishCutscene.Get(), seat);

    const Vector3 table{-3.3f, 0, 2.75f};
    SolidBox("SideTable", table + Vector3{0, 0.37f, 0}, {0.9f, 0.74f, 0.6f},
             Plain(Color(0.72f, 0.5f, 0.32f)), l.root);

    ItemDef sheet;
    sheet.name = "AttendanceSheet";
    sheet.type = ItemType::Receipt;
    sheet.at = table;
    sheet.volume = {1.1f, 0.9f, 0.8f};
    sheet.model = {0, 0.755f, 0};
    sheet.look = SheetLook();
    sheet.carriedEuler = {-60, 0, 0};
    game::Pickable* pickable = AddPickable(l.items, sheet);
    pickable->GetGameObject().SetActive(false);

    ItemDef desk = sheet;
    desk.name = "TeacherDeskSpot";
    desk.at = {kTeacherDesk.x, 0, kTeacherDesk.z - 0.65f};
    desk.volume = {1.0f, 1.0f, 0.5f};
    desk.model = {0, kTeacherDeskTop + 0.01f, 0.45f};
    AddPlacement(l.items, pickable, desk);

    // The blue circle in front of the classroom door.
    GameObject* zone = TriggerVolume(l.items, "ClassroomDoorZone", "Untagged",
                                     {kClassroomDoorway.x, 0, 1.0f}, {1.4f, 1.0f, 1.2f});
    Material blue = Plain(Color(0.3f, 0.55f, 1.0f, 0.6f));
    blue.emission = {0.1f, 0.2f, 0.45f};
    Shape("BlueCircle", PrimitiveType::Cylinder, {0, 0.02f, 0}, {1.3f, 0.01f, 1.3f}, blue,
          &zone->GetTransform());
    auto* relay = zone->AddComponent<game::CollissionAndTriggerEnter>();
    relay->comparingTag = "Player";
    relay->isTriggerToBeCalled = true;
    relay->isDestroyAfterTrigger = true;
    Ref<GameObject> shown = &pickable->GetGameObject();
    relay->TriggerCallBack.AddPersistentListener([shown, level] {
        if (GameObject* item = shown.Get()) item->SetActive(true);
        if (GameplayController* c = level.Get())
            c->ShowToaster("The attendance sheet is on the side table!");
    });
    return l.info;
}

// CAREER 3 (timed): the key from the notice board opens the music cupboard (a placement that
// does not finish the level); the open cupboard brings out the sheet music, which goes to the
// stand on the stage; she sings in the finish cutscene.
game::LevelInfo StageFright(const LevelText& text, Ref<GameplayController> level,
                            const School& school) {
    LevelRoot l = StartLevel("CareerLevel3", text, false);
    l.info.spawnPosition = Marker(l.root, "SpawnPoint", {-5.0f, 0, 0.4f}, 90);
    // She sings beside the music stand, facing the audience's seats.
    const Vector3 stage{kStageCentre.x + 1.2f, 0, kStageCentre.z};
    l.info.finishCutscenePosition = Marker(l.root, "FinishCutscenePosition", stage, 0);
    l.info.finishCutscene =
        MakeCutscene(l.root, "FinishCutscene", 5.0f,
                     {{0, stage + Vector3{1.8f, 1.3f, 4.6f}, stage + Vector3{0, 1.2f, 0}},
                      {5.0f, stage + Vector3{0.6f, 1.6f, 2.8f}, stage + Vector3{0, 1.3f, 0}}},
                     {}, level);

    ItemDef key;
    key.name = "CupboardKey";
    key.type = ItemType::Key;
    key.at = {kNoticeBoard.x + 0.6f, 0, 1.55f};
    key.volume = {0.7f, 1.7f, 0.5f};
    key.model = {0, 1.3f, 0.2f};
    key.look = KeyLook();
    key.carriedEuler = {0, 0, 90};
    game::Pickable* keyItem = AddPickable(l.items, key);

    // The open cupboard is the lock spot's finished look: shown once the key is in, it hides the
    // closed doors and brings out the sheet music.
    const Vector3 lock{kMusicCupboard.x + 0.45f, 1.1f, kMusicCupboard.z};
    ItemDef lockSpot = key;
    lockSpot.name = "CupboardLock";
    lockSpot.at = {kMusicCupboard.x + 0.7f, 0, kMusicCupboard.z};
    lockSpot.volume = {0.5f, 1.4f, 1.0f};
    lockSpot.model = lock - lockSpot.at;
    game::Placement* lockPlacement = AddPlacement(l.items, keyItem, lockSpot, false);
    Transform* open = &lockPlacement->actualObject->GetTransform();
    const Material doorPaint = Plain(Color(0.99f, 0.82f, 0.4f));
    for (float side : {-1.0f, 1.0f})
        Shape("OpenDoor", PrimitiveType::Box, {0.4f, -0.1f, 0.8f * side}, {0.78f, 1.9f, 0.03f},
              doorPaint, open);
    for (int i = 0; i < 3; ++i)
        Shape("MusicBooks", PrimitiveType::Box, {0, -0.5f + 0.45f * i, 0}, {0.1f, 0.25f, 1.2f},
              Tiled(MakeSpinesTexture(20 + i), {2, 1}), open);

    ItemDef music;
    music.name = "SheetMusic";
    music.type = ItemType::Book;
    music.at = {kMusicCupboard.x + 0.75f, 0, kMusicCupboard.z + 0.55f};
    music.volume = {0.6f, 1.4f, 0.5f};
    music.model = {-0.3f, 1.05f, 0};
    music.modelEuler = {0, 90, 0};
    music.look = SheetMusicLook();
    music.carriedEuler = {-20, 0, 0};
    game::Pickable* musicItem = AddPickable(l.items, music);
    musicItem->GetGameObject().SetActive(false);

    ItemDef stand = music;
    stand.name = "MusicStandSpot";
    stand.at = {kMusicStand.x, 0, kMusicStand.z + 0.5f};
    stand.volume = {0.8f, 1.3f, 0.5f};
    stand.model = {0, 1.14f, -0.52f};
    stand.modelEuler = {25, 180, 0};
    AddPlacement(l.items, musicItem, stand);

    auto* reveal = open->GetGameObject().AddComponent<game::EnableDisableEventHandler>();
    Ref<GameObject> sheetMusic = &musicItem->GetGameObject();
    GameObject* doors = FindDeep(school.env->GetTransform(), "CupboardDoors");
    Ref<GameObject> closedDoors = doors;
    reveal->onEnable.AddPersistentListener([sheetMusic, closedDoors] {
        if (GameObject* d = closedDoors.Get()) d->SetActive(false);
        if (GameObject* m = sheetMusic.Get()) m->SetActive(true);
    });
    return l.info;
}

// A teacher standing by her desk (HIGHSCHOOL 3).
GameObject* BuildTeacher(Transform* parent, Vector3 at, float yaw) {
    GameObject* teacher = GameObject::Create("Teacher", parent);
    teacher->GetTransform().SetPosition(at);
    teacher->GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
    auto* body = teacher->AddComponent<CapsuleCollider>(0.3f, 1.6f);
    body->center = {0, 0.8f, 0};
    HumanoidLook look;
    look.name = "TeacherBody";
    look.hair = {0.45f, 0.28f, 0.15f};
    look.blouse = {0.85f, 0.9f, 1.0f};
    look.dress = {0.3f, 0.35f, 0.5f};
    look.ribbon = {0.3f, 0.35f, 0.5f};
    look.hairStyle = 4;
    look.glasses = 1;
    Humanoid::Build(&teacher->GetTransform(), look);
    return teacher;
}

// HIGHSCHOOL 1: lunch duty in the party dress offer's level; a tray goes from the serving
// counter to the empty table. The alternative finish plays when she did not take the dress.
game::LevelInfo LunchDuty(const LevelText& text, Ref<GameplayController> level) {
    LevelRoot l = StartLevel("HighSchoolLevel1", text, false);
    l.info.spawnPosition = Marker(l.root, "SpawnPoint", {8.0f, 0, -4.5f}, 90);
    const Vector3 finishAt{5.3f, 0, -6.6f};
    l.info.finishCutscenePosition = Marker(l.root, "FinishCutscenePosition", finishAt, 90);
    l.info.finishCutscene =
        MakeCutscene(l.root, "FinishCutscene", 4.0f, PortraitShots(finishAt, 90, 4.0f),
                     {{0.2f, "Talkingg_H"}, {3.6f, "idle 1"}}, level);
    l.info.alternativeFinishCutscene =
        MakeCutscene(l.root, "AlternativeFinishCutscene", 4.0f,
                     {{0, finishAt + Vector3{1.5f, 2.4f, 2.5f}, finishAt + Vector3{0, 1.0f, 0}},
                      {4.0f, finishAt + Vector3{2.4f, 1.7f, 0.6f}, finishAt + Vector3{0, 1.2f, 0}}},
                     {{0.2f, "SadTalking"}, {3.6f, "idle 1"}}, level);

    ItemDef tray;
    tray.name = "LunchTray";
    tray.type = ItemType::Tray;
    tray.at = {kServingCounter.x - 0.7f, 0, kServingCounter.z};
    tray.volume = {0.6f, 1.0f, 0.8f};
    tray.model = {0.55f, kCounterTop + 0.055f, 0};
    tray.look = TrayLook();
    game::Pickable* pickable = AddPickable(l.items, tray);

    ItemDef table = tray;
    table.name = "EmptyTableSpot";
    table.at = {kEmptyTable.x + 1.55f, 0, kEmptyTable.z};
    table.volume = {0.5f, 1.0f, 0.9f};
    table.model = {-0.85f, kTableTop + 0.03f, 0};
    AddPlacement(l.items, pickable, table);
    return l.info;
}

// HIGHSCHOOL 2 (a seat routine after its finish): a flight down the corridor, then she takes her
// pocket money from the bench (passing a hairstyle offered for a rewarded video), walks through
// the cafeteria's door and pays at the school-shop counter.
game::LevelInfo SchoolShop(const LevelText& text, Ref<GameplayController> level, Transform* seat,
                           const GameplayScreen& screen) {
    LevelRoot l = StartLevel("HighSchoolLevel2", text, true);
    l.info.spawnPosition = Marker(l.root, "SpawnPoint", {-3.0f, 0, -0.5f}, 90);
    const Vector3 finishAt{kShopCounter.x, 0, kShopCounter.z + 1.3f};
    l.info.finishCutscenePosition = Marker(l.root, "FinishCutscenePosition", finishAt, 0);
    l.info.startCutscene =
        MakeCutscene(l.root, "StartCutscene", 4.0f,
                     {{0, {-10.5f, 2.6f, 0.5f}, {0, 1.2f, 0}},
                      {2.5f, {-2.0f, 2.0f, 0.8f}, {4.0f, 1.0f, -1.5f}},
                      {4.0f, {3.5f, 1.8f, 0.6f}, {kCafeteriaDoorway.x, 1.2f, kCafeteriaDoorway.z}}},
                     {}, level);
    l.info.finishCutscene =
        MakeCutscene(l.root, "FinishCutscene", 4.0f, PortraitShots(finishAt, 0, 4.0f),
                     {{0.2f, "Talkingg_H"}, {3.6f, "idle 1"}}, level);
    AddSeatShot(l.info.finishCutscene.Get(), seat);

    // The hairstyle offer: a stand with a bow on it; its button shows while she is beside it.
    GameObject* offer =
        TriggerVolume(l.items, "HairstyleOffer", "Untagged", {-0.6f, 0, -1.2f}, {1.4f, 1.5f, 1.3f});
    GameObject* pedestal = SolidBox("Pedestal", {0, 0.45f, -0.35f}, {0.4f, 0.9f, 0.4f},
                                    Plain(Color::White()), &offer->GetTransform());
    Shape("Bow", PrimitiveType::Sphere, {0, 0.55f, 0}, {0.5f, 0.25f, 0.2f},
          Glowing(Color(1.0f, 0.45f, 0.65f), 0.4f), &pedestal->GetTransform());
    auto* video = offer->AddComponent<game::WatchVideoToGetItem>();
    video->watchVideoBtn = screen.hairVideoButton;
    video->itemType = "Hairs";
    video->itemIndex = 2;

    ItemDef cash;
    cash.name = "PocketMoney";
    cash.type = ItemType::Cash;
    cash.at = {kCorridorBench.x, 0, kCorridorBench.z + 0.45f};
    cash.volume = {0.7f, 0.8f, 0.5f};
    cash.model = {0, 0.46f, -0.45f};
    cash.look = CashLook();
    cash.carriedEuler = {-30, 0, 0};
    game::Pickable* pickable = AddPickable(l.items, cash);

    ItemDef counter = cash;
    counter.name = "ShopCounterSpot";
    counter.at = {kShopCounter.x, 0, kShopCounter.z + 0.6f};
    counter.volume = {1.0f, 1.0f, 0.5f};
    counter.model = {0, kShopCounterTop + 0.02f, -0.5f};
    counter.modelEuler = {0, 0, 0};
    AddPlacement(l.items, pickable, counter);
    return l.info;
}

// HIGHSCHOOL 3: a cup of tea from the serving counter for the teacher in the classroom.
game::LevelInfo TeaForTheTeacher(const LevelText& text, Ref<GameplayController> level) {
    LevelRoot l = StartLevel("HighSchoolLevel3", text, false);
    l.info.spawnPosition = Marker(l.root, "SpawnPoint", {8.0f, 0, -4.5f}, 90);
    const Vector3 teacherAt{-7.6f, 0, 8.6f};
    GameObject* teacher = BuildTeacher(l.root, teacherAt, 180);
    const Vector3 finishAt{-7.3f, 0, 7.5f};
    l.info.finishCutscenePosition = Marker(l.root, "FinishCutscenePosition", finishAt, -20);
    CutscenePlayer* finish = MakeCutscene(
        l.root, "FinishCutscene", 4.5f,
        {{0, finishAt + Vector3{1.8f, 1.5f, -2.6f}, finishAt + Vector3{-0.2f, 1.3f, 0.6f}},
         {4.5f, finishAt + Vector3{2.4f, 1.7f, -1.6f}, finishAt + Vector3{-0.2f, 1.3f, 0.6f}}},
        {{0.2f, "Talkingg_H"}, {4.0f, "idle 1"}}, level);
    if (Animator* talk = teacher->GetComponentInChildren<Animator>(true))
        finish->timeline->AddAnimation(talk, "Talking", 1.0f, 0.3f);
    l.info.finishCutscene = finish;

    ItemDef cup;
    cup.name = "TeaCup";
    cup.type = ItemType::Cup;
    cup.at = {kServingCounter.x - 0.7f, 0, kServingCounter.z + 1.1f};
    cup.volume = {0.6f, 1.0f, 0.6f};
    cup.model = {0.55f, kCounterTop + 0.08f, 0};
    cup.look = CupLook();
    game::Pickable* pickable = AddPickable(l.items, cup);

    ItemDef hand = cup;
    hand.name = "TeacherSpot";
    hand.at = teacherAt + Vector3{0, 0, -0.7f};
    hand.volume = {0.8f, 1.2f, 0.5f};
    hand.model = {0.75f, kTeacherDeskTop + 0.08f, 1.05f};
    AddPlacement(l.items, pickable, hand);
    return l.info;
}

// The career nameplate on the corridor's west wall, shown only in CAREER.
GameObject* BuildCareerBanner() {
    GameObject* banner = GameObject::Create("CareerBanner");
    Transform* t = &banner->GetTransform();
    const float x = -kCorridorHalfLength + 0.05f;
    Shape("Banner", PrimitiveType::Box, {x, 1.7f, 0}, {0.04f, 1.3f, 2.4f},
          Tiled(MakeStripesTexture(Color(0.3f, 0.35f, 0.7f), Color(0.99f, 0.82f, 0.4f), 6, true),
                {1, 1}),
          t);
    Shape("Star", PrimitiveType::Sphere, {x + 0.05f, 1.75f, 0}, {0.06f, 0.55f, 0.55f},
          Glowing(Color(1.0f, 0.9f, 0.4f), 0.5f), t);
    return banner;
}

}  // namespace

void BuildLevels(GameplayController& controller, const LevelTable& table, const School& school,
                 const GameplayScreen& screen) {
    const LevelTable defaults = LevelTable::Defaults();
    auto text = [&](const std::vector<LevelText>& list, const std::vector<LevelText>& fallback,
                    size_t i) -> const LevelText& {
        return i < list.size() ? list[i] : fallback[i];
    };
    Ref<GameplayController> level = &controller;
    Transform* seat = Marker(nullptr, "SitPosition", kSeatChair, 0);
    controller.sitPos = seat;
    controller.levelObject = BuildCareerBanner();
    controller.levelFailReasons = table.levelFailReasons;

    controller.careerModeLevels = {
        LibraryHelper(text(table.career, defaults.career, 0)),
        RollCall(text(table.career, defaults.career, 1), level, seat),
        StageFright(text(table.career, defaults.career, 2), level, school),
    };
    controller.highSchoolModeLevels = {
        LunchDuty(text(table.highSchool, defaults.highSchool, 0), level),
        SchoolShop(text(table.highSchool, defaults.highSchool, 1), level, seat, screen),
        TeaForTheTeacher(text(table.highSchool, defaults.highSchool, 2), level),
    };

    // The objective panel's heading names the level this scene is started for.
    const game::GameManager& session = game::GameManager::Instance();
    const std::vector<LevelText>& list = table.Levels(session.currentGameMode);
    if (screen.objectiveTitle != nullptr && !list.empty()) {
        const int index = session.selectedLevelIndex >= 0 &&
                                  session.selectedLevelIndex < static_cast<int>(list.size())
                              ? session.selectedLevelIndex
                              : 0;
        screen.objectiveTitle->text =
            "Level " + std::to_string(index + 1) + ": " + list[static_cast<size_t>(index)].title;
    }
}

}  // namespace content::gameplay

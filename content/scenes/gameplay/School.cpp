/*
 * Builds the whole school out of boxes, cylinders, spheres and painted textures: the main
 * building, the east wing, furniture, doors, decoration, sky and named navigation points.
 * BuildSchool runs one builder per area, and each groups its objects under its own node of the
 * environment. North is +Z, east is +X and the floor's surface is at height 0; positions that
 * matter beyond the looks come from the k constants, while other furniture is placed by plain
 * numbers. SolidBox and explicit colliders make things that block the player, whereas Shape adds
 * looks only, so details may overlap or stick out without affecting movement. BuildDoor can also
 * be called on its own to put a door in a doorway.
 */
#include "content/scenes/gameplay/School.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/Looks.h"
#include "content/prefabs/Painter.h"
#include "content/prefabs/Primitives.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "game/world/Door.h"

namespace content::gameplay {
namespace {

using namespace engine;

constexpr float kNorthWall = kNorthWallZ;  // z of the north outer wall
// The building is mirrored about the corridor's centre line at z 0, so the south side uses the
// negated numbers of the north side.
constexpr float kSouthWall = -kNorthWall;

const Color kWallCream{0.99f, 0.94f, 0.84f};

// A wall along X at `z` from x0 to x1, open at each doorway centre in `gaps` (x values), with a
// lintel over each opening.
void WallAlongX(Transform* parent, const std::string& name, float z, float x0, float x1,
                std::initializer_list<float> gaps, const Material& material) {
    // Works from left to right: a full-height piece up to each opening, a lintel over it, then the
    // last piece to x1. With a doorway half width of 1, a wall from 0 to 10 with a gap at 4
    // becomes pieces 0 to 3 and 5 to 10, and a lintel over 3 to 5.
    const float y = kWallHeight / 2;
    float from = x0;
    auto segment = [&](float a, float b) {
        // Pieces that are empty, negative or thinner than 0.01 are left out, so a doorway may
        // touch the end of the wall.
        if (b - a > 0.01f)
            SolidBox(name, {(a + b) / 2, y, z}, {b - a, kWallHeight, kWallThickness}, material,
                     parent);
    };
    // The gaps must be listed by rising x, since each piece starts where the previous opening
    // ended. In the wrong order a later piece would run across a doorway already cut.
    for (float gap : gaps) {
        segment(from, gap - kDoorwayHalfWidth);
        // The lintel fills the height between the top of the doorway and the top of the wall, so
        // its centre is the middle of those two heights.
        SolidBox(name + "Lintel", {gap, (kDoorwayHeight + kWallHeight) / 2, z},
                 {2 * kDoorwayHalfWidth, kWallHeight - kDoorwayHeight, kWallThickness}, material,
                 parent);
        from = gap + kDoorwayHalfWidth;
    }
    segment(from, x1);
}

// A window in a wall, framed: its centre, and whether the wall runs along X (north or south)
// or along Z (east or west).
struct Window {
    Vector3 at;
    bool alongX;
};

void BuildWindows(Transform* parent, std::initializer_list<Window> windows) {
    for (const Window& w : windows) {
        const Vector3 size = w.alongX ? Vector3{1.8f, 1.2f, 0.05f} : Vector3{0.05f, 1.2f, 1.8f};
        const Vector3 frame = w.alongX ? Vector3{2.0f, 1.4f, 0.04f} : Vector3{0.04f, 1.4f, 2.0f};
        Shape("WindowFrame", PrimitiveType::Box, w.at, frame, Plain(Color::White()), parent);
        Shape("WindowPane", PrimitiveType::Box, w.at, size,
              Glowing(Color(0.62f, 0.84f, 1.0f), 0.4f), parent);
    }
}

// A plain wall along Z with no doorways; z0 must be less than z1, because their difference is the
// box's depth. An opening is made by calling it twice, as the east wall does.
void WallAlongZ(Transform* parent, const std::string& name, float x, float z0, float z1,
                const Material& material) {
    SolidBox(name, {x, kWallHeight / 2, (z0 + z1) / 2}, {kWallThickness, kWallHeight, z1 - z0},
             material, parent);
}

// Floors, outer walls, corridor walls and partitions of the main building. The rooms lie in pairs
// on either side of the corridor, each taking half of its length.
void BuildShell(Transform* env) {
    Transform* shell = &GameObject::Create("Building", env)->GetTransform();
    const float halfX = kCorridorHalfLength;
    const float roomZ = kCorridorHalfWidth + kRoomDepth / 2;
    // Floors: a checked corridor and one colour per room, as thin solid slabs.
    struct Floor {
        const char* name;
        Vector3 centre;
        Vector3 size;
        Material material;
    };
    // The slabs are 1 thick and centred at height -0.5, which puts their upper face exactly at 0,
    // the height the furniture is measured from.
    const Floor floors[] = {
        {"CorridorFloor",
         {0, -0.5f, 0},
         {2 * halfX, 1, 2 * kCorridorHalfWidth},
         Tiled(MakeCheckerTexture(Color(0.95f, 0.93f, 0.88f), Color(0.62f, 0.74f, 0.9f), 2),
               {12, 2})},
        {"ClassroomFloor",
         {-halfX / 2, -0.5f, roomZ},
         {halfX, 1, kRoomDepth},
         Tiled(MakeStripesTexture(Color(0.86f, 0.68f, 0.48f), Color(0.8f, 0.61f, 0.42f), 4),
               {6, 4})},
        {"LibraryFloor",
         {halfX / 2, -0.5f, roomZ},
         {halfX, 1, kRoomDepth},
         Plain(Color(0.55f, 0.66f, 0.5f))},
        {"MusicRoomFloor",
         {-halfX / 2, -0.5f, -roomZ},
         {halfX, 1, kRoomDepth},
         Plain(Color(0.72f, 0.55f, 0.75f))},
        {"CafeteriaFloor",
         {halfX / 2, -0.5f, -roomZ},
         {halfX, 1, kRoomDepth},
         Tiled(MakeCheckerTexture(Color(1.0f, 0.97f, 0.9f), Color(0.98f, 0.72f, 0.62f), 2),
               {6, 4})},
    };
    for (const Floor& f : floors) SolidBox(f.name, f.centre, f.size, f.material, shell);

    const Material outer = Plain(kWallCream);
    const Material corridor = Plain(Color(0.74f, 0.84f, 0.97f));
    // The side walls stand outside halfX with their inner faces on it. The north and south walls
    // run on to the centre lines of the side walls, so the corners close.
    const float edge = halfX + kWallThickness / 2;
    WallAlongX(shell, "NorthWall", kNorthWall, -edge, edge, {}, outer);
    WallAlongX(shell, "SouthWall", kSouthWall, -edge, edge, {}, outer);
    WallAlongZ(shell, "WestWall", -halfX - kWallThickness / 2, kSouthWall, kNorthWall, outer);
    // The east wall is open where the corridor goes on into the east wing.
    WallAlongZ(shell, "EastWall", halfX + kWallThickness / 2, kSouthWall, -kCorridorHalfWidth,
               outer);
    WallAlongZ(shell, "EastWall", halfX + kWallThickness / 2, kCorridorHalfWidth, kNorthWall,
               outer);
    // The lintel over the way into the wing is made by hand, because WallAlongX cuts openings only
    // in walls along X. It spans the full width of the corridor.
    SolidBox("WingArch", {halfX + kWallThickness / 2, (kDoorwayHeight + kWallHeight) / 2, 0},
             {kWallThickness, kWallHeight - kDoorwayHeight, 2 * kCorridorHalfWidth}, corridor,
             shell);
    // The western doorway comes first in both corridor walls, as WallAlongX needs its gaps in
    // rising x.
    WallAlongX(shell, "CorridorNorthWall", kCorridorHalfWidth, -halfX, halfX,
               {kClassroomDoorway.x, kLibraryDoorway.x}, corridor);
    WallAlongX(shell, "CorridorSouthWall", -kCorridorHalfWidth, -halfX, halfX,
               {kMusicRoomDoorway.x, kCafeteriaDoorway.x}, corridor);
    // The partitions at x 0 divide each side in two: classroom and library to the north, music
    // room and cafeteria to the south.
    WallAlongZ(shell, "NorthPartition", 0, kCorridorHalfWidth, kNorthWall, outer);
    WallAlongZ(shell, "SouthPartition", 0, kSouthWall, -kCorridorHalfWidth, outer);
}

// Furnishes the main corridor. The lockers and the bench are solid; the board, the notes, the
// clock and the banner are looks on the walls.
void BuildCorridor(Transform* env) {
    Transform* hall = &GameObject::Create("Corridor", env)->GetTransform();
    const Color lockerColours[] = {
        {0.98f, 0.55f, 0.6f}, {0.55f, 0.75f, 0.98f}, {0.99f, 0.82f, 0.4f}, {0.6f, 0.86f, 0.6f}};
    // Two runs of lockers: each run is one solid body, the doors are thin coloured fronts.
    struct Run {
        float x0;
        float z;
        float facing;  // +1: the doors face +Z
    };
    // Each run is given by its west end, the z of its body and the way its doors face. Five
    // lockers of 0.6 make 3.0, so the first run covers x -11.6 to -8.6 and the last 8.4 to 11.4.
    const Run runs[] = {{-11.6f, kCorridorHalfWidth - 0.4f, -1},
                        {-11.6f, -kCorridorHalfWidth + 0.4f, 1},
                        {8.4f, -kCorridorHalfWidth + 0.4f, 1}};
    const int perRun = 5;
    const float width = 0.6f;
    int n = 0;
    for (const Run& run : runs) {
        const float length = perRun * width;
        SolidBox("Lockers", {run.x0 + length / 2, 0.95f, run.z}, {length, 1.9f, 0.5f},
                 Plain(Color(0.6f, 0.64f, 0.72f)), hall);
        // Door i is centred half a locker into its slot, so the first run's doors go from x -11.3
        // to -8.9. The body's front is 0.25 from its centre and the thin door is centred at 0.26,
        // so the door stands out a little. The colour counter carries on between runs, so the
        // second run starts with the second colour.
        for (int i = 0; i < perRun; ++i)
            Shape("LockerDoor", PrimitiveType::Box,
                  {run.x0 + width * (i + 0.5f), 0.97f, run.z + run.facing * 0.26f},
                  {width - 0.06f, 1.8f, 0.03f}, Plain(lockerColours[n++ % 4]), hall);
    }

    // The notice board with pinned notes, on the north wall between the two north doorways.
    const Vector3 board = kNoticeBoard;
    Shape("NoticeBoard", PrimitiveType::Box, board, {2.0f, 1.2f, 0.05f},
          Plain(Color(0.8f, 0.6f, 0.4f)), hall);
    const Color notes[] = {{1, 1, 0.7f}, {0.75f, 0.9f, 1}, {1, 0.8f, 0.85f}, {0.8f, 1, 0.8f}};
    const Vector3 noteAt[] = {
        {-0.6f, 0.25f, 0}, {0.05f, 0.3f, 0}, {0.6f, -0.15f, 0}, {-0.15f, -0.3f, 0}};
    // The notes are moved 0.035 towards the corridor, which leaves them 0.005 clear of the board's
    // face; level with the board they would be hidden inside it.
    for (int i = 0; i < 4; ++i)
        Shape("Notice", PrimitiveType::Box, board + noteAt[i] + Vector3{0, 0, -0.035f},
              {0.42f, 0.34f, 0.01f}, Plain(notes[i]), hall);

    // A bench against the south wall, a clock and a school-colours banner.
    SolidBox("Bench", kCorridorBench + Vector3{0, 0.22f, 0}, {1.8f, 0.44f, 0.5f},
             Plain(Color(0.72f, 0.5f, 0.32f)), hall);
    GameObject* clock =
        Shape("Clock", PrimitiveType::Cylinder, {0, 2.4f, kCorridorHalfWidth - 0.17f},
              {0.5f, 0.02f, 0.5f}, Plain(Color::White()), hall);
    // A cylinder stands upright by default; a quarter turn about X makes its round face look into
    // the corridor.
    clock->GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    Shape("Banner", PrimitiveType::Box, {0, 2.55f, -kCorridorHalfWidth + 0.17f},
          {3.2f, 0.5f, 0.02f},
          Tiled(MakeStripesTexture(Color(0.98f, 0.62f, 0.56f), Color(1.0f, 0.86f, 0.55f), 6, true),
                {1, 1}),
          hall);
}

// The board is on the north wall and the pupils' chairs are on the south side of their desks, so
// the class faces +Z.
void BuildClassroom(Transform* env) {
    Transform* room = &GameObject::Create("Classroom", env)->GetTransform();
    const Material wood = Plain(Color(0.72f, 0.5f, 0.32f));
    const Material darkWood = Plain(Color(0.5f, 0.33f, 0.22f));
    // The inner face of the north wall less half the frame's depth, so the frame's back touches
    // the wall. The blackboard and the chalk line are then each set further into the room, so that
    // each shows in front of the one before.
    const float wallZ = kNorthWall - kWallThickness / 2 - 0.03f;
    Shape("BoardFrame", PrimitiveType::Box, {-6, 1.75f, wallZ}, {4.0f, 1.45f, 0.06f}, darkWood,
          room);
    Shape("Blackboard", PrimitiveType::Box, {-6, 1.75f, wallZ - 0.03f}, {3.85f, 1.3f, 0.05f},
          Plain(Color(0.16f, 0.36f, 0.28f)), room);
    Shape("ChalkText", PrimitiveType::Box, {-6.4f, 2.0f, wallZ - 0.06f}, {1.8f, 0.06f, 0.01f},
          Plain(Color(0.95f, 0.95f, 0.9f)), room);

    // The solid body ends 0.06 below kTeacherDeskTop and the slab above it, which is a look only,
    // fills the rest, so the visible surface is exactly at that height. For a top of 0.8 the body
    // would reach 0.74.
    SolidBox("TeacherDesk", kTeacherDesk + Vector3{0, kTeacherDeskTop / 2 - 0.03f, 0},
             {2.2f, kTeacherDeskTop - 0.06f, 0.9f}, wood, room);
    Shape("TeacherDeskTop", PrimitiveType::Box,
          kTeacherDesk + Vector3{0, kTeacherDeskTop - 0.03f, 0}, {2.3f, 0.06f, 1.0f}, darkWood,
          room);
    Shape("Apple", PrimitiveType::Sphere,
          kTeacherDesk + Vector3{0.8f, kTeacherDeskTop + 0.07f, 0.1f}, {0.15f, 0.14f, 0.15f},
          Plain(Color(0.9f, 0.18f, 0.2f)), room);

    // Four pupils' desks with chairs, either side of the aisle from the door to the board.
    const Color chairColours[] = {
        {0.98f, 0.6f, 0.68f}, {0.55f, 0.75f, 0.98f}, {0.99f, 0.82f, 0.4f}, {0.6f, 0.86f, 0.6f}};
    int n = 0;
    // Four columns by two rows, less the desk at x -2.2 and z 6.9 that the condition leaves out,
    // which makes seven. The wide step from -8.4 to -3.6 is the aisle.
    for (float x : {-9.8f, -8.4f, -3.6f, -2.2f}) {
        for (float z : {4.7f, 6.9f}) {
            if (x > -3 && z > 6) continue;  // room by the window for the side table
            Transform* desk = &GameObject::Create("Desk", room)->GetTransform();
            desk->SetLocalPosition({x, 0, z});
            // The collider covers the desk alone, from the floor to 0.76. The chair behind it is
            // made of looks, so a character can pass through it or be placed on it without being
            // pushed away.
            desk->GetGameObject().AddComponent<BoxCollider>(Vector3{1.1f, 0.76f, 0.6f})->center = {
                0, 0.38f, 0};
            Shape("Top", PrimitiveType::Box, {0, 0.73f, 0}, {1.1f, 0.05f, 0.6f}, wood, desk);
            Shape("Legs", PrimitiveType::Box, {0, 0.36f, 0}, {0.95f, 0.7f, 0.04f}, darkWood, desk);
            // Taken once per desk that is really built, so the skipped place does not use up a
            // colour.
            const Material seat = Plain(chairColours[n++ % 4]);
            Shape("Seat", PrimitiveType::Box, {0, 0.44f, -0.72f}, {0.46f, 0.06f, 0.42f}, seat,
                  desk);
            Shape("Back", PrimitiveType::Box, {0, 0.72f, -0.95f}, {0.46f, 0.5f, 0.05f}, seat, desk);
            Shape("ChairLegs", PrimitiveType::Box, {0, 0.21f, -0.72f}, {0.4f, 0.42f, 0.04f},
                  darkWood, desk);
        }
    }
    // Windows on the west wall.
    const float windowX = -kCorridorHalfLength + 0.02f;
    // The panes are centred 0.02 inside the wall's inner face and are 0.05 thick, so the back is
    // sunk in the wall and the front shows. These two have no white frame, unlike those of
    // BuildWindows.
    for (float z : {4.5f, 8.5f})
        Shape("WindowPane", PrimitiveType::Box, {windowX, 1.7f, z}, {0.05f, 1.3f, 2.0f},
              Glowing(Color(0.62f, 0.84f, 1.0f), 0.4f), room);
}

// Four bookshelves made by one helper, then the reading corner. The shelves and the table block
// the player; the stools, the lamp and the rug do not.
void BuildLibrary(Transform* env) {
    Transform* room = &GameObject::Create("Library", env)->GetTransform();
    const Material frame = Plain(Color(0.5f, 0.33f, 0.22f));
    // Shelves along the north wall and one along the east wall; each row of spines is a single
    // textured box.
    auto shelf = [&](Vector3 centre, float yaw, unsigned seed) {
        // A shelf is built around its own origin on the floor with its front towards local -Z, and
        // is then turned as a whole by yaw. The collider sits on the shelf's node, so it turns
        // along with the looks.
        Transform* s = &GameObject::Create("Bookshelf", room)->GetTransform();
        s->SetLocalPosition(centre);
        s->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
        s->GetGameObject().AddComponent<BoxCollider>(Vector3{2.4f, 2.0f, 0.5f})->center = {0, 1, 0};
        Shape("Frame", PrimitiveType::Box, {0, 1, 0.05f}, {2.4f, 2.0f, 0.4f}, frame, s);
        // The rows are at heights 0.4, 1.0 and 1.6. Three seeds are set aside per shelf, so shelf
        // 1 uses 3, 4 and 5 and no two rows in the room share one. The spines stand 0.035 out of
        // the frame's front, otherwise the frame would cover them.
        for (int row = 0; row < 3; ++row)
            Shape("Spines", PrimitiveType::Box, {0, 0.4f + 0.6f * row, -0.16f},
                  {2.2f, 0.45f, 0.05f}, Tiled(MakeSpinesTexture(seed * 3 + row), {2, 1}), s);
        return s;
    };
    // The shelves are 0.5 deep, so a centre 0.26 from the wall's face leaves 0.01 behind them.
    const float northZ = kNorthWall - kWallThickness / 2 - 0.26f;
    // The shelves are centred at x 2.6, 5.8 and 9.0; each is 2.4 wide, so 0.8 stays free between
    // neighbours.
    for (int i = 0; i < 3; ++i) shelf({2.6f + 3.2f * i, 0, northZ}, 0, static_cast<unsigned>(i));
    // The east shelf faces -X; its middle row has the gap the returned book goes into.
    shelf({kLibraryShelfGap.x + 0.26f, 0, kLibraryShelfGap.z}, 90, 7);
    // A dark patch that reads as the gap. It lies between 0.01 and 0.03 behind the gap's point
    // while the spines begin at 0.075, so it shows in front of them.
    Shape("ShelfGap", PrimitiveType::Box, kLibraryShelfGap + Vector3{0.02f, 0, 0},
          {0.02f, 0.42f, 0.16f}, Plain(Color(0.2f, 0.13f, 0.1f)), room);

    SolidBox("ReadingTable", {3.0f, 0.37f, 6.5f}, {1.6f, 0.74f, 2.2f},
             Plain(Color(0.78f, 0.58f, 0.38f)), room);
    for (float z : {5.8f, 7.2f})
        Shape("Stool", PrimitiveType::Cylinder, {1.8f, 0.22f, z}, {0.4f, 0.22f, 0.4f},
              Plain(Color(0.55f, 0.75f, 0.98f)), room);
    Shape("Lamp", PrimitiveType::Sphere, {3.0f, 0.86f, 6.2f}, {0.22f, 0.22f, 0.22f},
          Glowing(Color(1.0f, 0.92f, 0.6f), 0.6f), room);
    // Raised just above the floor, so the two surfaces do not compete for the same depth and
    // flicker.
    Shape("Rug", PrimitiveType::Cylinder, {7.5f, 0.005f, 6.5f}, {3.0f, 0.005f, 3.0f},
          Plain(Color(0.93f, 0.52f, 0.62f)), room);
}

// The stage takes the south end, the audience sits facing it from the north, and the cupboard and
// the piano stand at the sides.
void BuildMusicRoom(Transform* env) {
    Transform* room = &GameObject::Create("MusicRoom", env)->GetTransform();
    // The stage is painted on the floor (no step), so walking onto it never snags.
    Shape("Stage", PrimitiveType::Box, kStageCentre + Vector3{0, 0.01f, 0}, {8.0f, 0.02f, 2.8f},
          Plain(Color(0.62f, 0.36f, 0.26f)), room);
    // The strip lies on the audience's edge of the stage, half of its 2.8 depth from the centre.
    // It is 0.024 high against the stage's 0.02, so its colour wins where the two overlap.
    Shape("StageEdge", PrimitiveType::Box, kStageCentre + Vector3{0, 0.012f, 1.4f},
          {8.0f, 0.024f, 0.08f}, Plain(Color(0.99f, 0.82f, 0.4f)), room);
    // Measured from the inner face of the south wall. The curtains cover x -10 to -8.4 and -3.6 to
    // -2, and the backdrop, 4.8 wide around -6, fills exactly the space between them.
    const float curtainZ = kSouthWall + kWallThickness / 2 + 0.05f;
    for (float x : {-9.2f, -2.8f})
        Shape("Curtain", PrimitiveType::Box, {x, 1.45f, curtainZ}, {1.6f, 2.9f, 0.08f},
              Plain(Color(0.85f, 0.2f, 0.3f)), room);
    Shape("Backdrop", PrimitiveType::Box, {-6, 1.6f, curtainZ - 0.02f}, {4.8f, 2.4f, 0.04f},
          Tiled(MakeDotsTexture(Color(0.3f, 0.25f, 0.55f), Color(1.0f, 0.9f, 0.5f), 6, 0.12f, 128),
                {3, 1.5f}),
          room);
    // The music stand on the stage, facing the singer behind it.
    Shape("MusicStandPole", PrimitiveType::Cylinder, kMusicStand + Vector3{0, 0.55f, 0},
          {0.05f, 0.55f, 0.05f}, Plain(Color(0.2f, 0.2f, 0.25f)), room);
    GameObject* desk =
        Shape("MusicStandDesk", PrimitiveType::Box, kMusicStand + Vector3{0, 1.12f, 0},
              {0.55f, 0.36f, 0.03f}, Plain(Color(0.2f, 0.2f, 0.25f)), room);
    desk->GetTransform().SetLocalRotation(Quaternion::Euler(25, 0, 0));

    // The music cupboard against the west wall; its doors ("CupboardDoors") face +X.
    Transform* cupboard = &GameObject::Create("MusicCupboard", room)->GetTransform();
    cupboard->SetLocalPosition(kMusicCupboard);
    // The collider belongs to the cupboard and not to its doors, so it goes on blocking when the
    // doors are hidden or moved.
    cupboard->GetGameObject().AddComponent<BoxCollider>(Vector3{0.8f, 2.0f, 1.6f})->center = {0, 1,
                                                                                              0};
    Shape("Body", PrimitiveType::Box, {0, 1, 0}, {0.8f, 2.0f, 1.6f},
          Plain(Color(0.55f, 0.38f, 0.28f)), cupboard);
    // The doors and the lock have a node of their own, so they can be found by name and changed
    // together while the body stays as it is.
    GameObject* doors = GameObject::Create("CupboardDoors", cupboard);
    // Two doors 0.78 wide centred at 0.4 to either side, which leaves a slit of 0.02 in the
    // middle. They lie on the cupboard's front, which is at x 0.4.
    for (float side : {-1.0f, 1.0f})
        Shape("CupboardDoor", PrimitiveType::Box, {0.41f, 1.0f, 0.4f * side}, {0.03f, 1.9f, 0.78f},
              Plain(Color(0.99f, 0.82f, 0.4f)), &doors->GetTransform());
    Shape("Lock", PrimitiveType::Sphere, {0.44f, 1.1f, 0}, {0.08f, 0.08f, 0.04f},
          Plain(Color(0.95f, 0.78f, 0.3f)), &doors->GetTransform());

    // A piano on the east side and a row of seats for the audience.
    SolidBox("Piano", {-1.2f, 0.55f, -5.0f}, {0.8f, 1.1f, 1.8f}, Plain(Color(0.12f, 0.1f, 0.14f)),
             room);
    // The piano's west face is at x -1.6; the keys reach from -1.71 to -1.59 and so stick out on
    // the side where a player would sit.
    Shape("PianoKeys", PrimitiveType::Box, {-1.65f, 0.78f, -5.0f}, {0.12f, 0.04f, 1.6f},
          Plain(Color::White()), room);
    const Color seatColours[] = {{0.98f, 0.6f, 0.68f}, {0.55f, 0.75f, 0.98f}};
    int n = 0;
    // Two chairs on each side of a middle aisle. The half turn brings their backs to the north, so
    // they face the stage; they have no colliders.
    for (float x : {-9.0f, -8.0f, -4.0f, -3.0f}) {
        Transform* chair = &GameObject::Create("AudienceChair", room)->GetTransform();
        chair->SetLocalPosition({x, 0, -4.2f});
        chair->SetLocalRotation(Quaternion::Euler(0, 180, 0));
        const Material seat = Plain(seatColours[n++ % 2]);
        Shape("Seat", PrimitiveType::Box, {0, 0.44f, 0}, {0.46f, 0.06f, 0.42f}, seat, chair);
        Shape("Back", PrimitiveType::Box, {0, 0.72f, -0.22f}, {0.46f, 0.5f, 0.05f}, seat, chair);
    }
}

// The serving counter is on the east side, the two dining tables stand in the room and the shop is
// on the south side. Counters, tables and benches are solid.
void BuildCafeteria(Transform* env) {
    Transform* room = &GameObject::Create("Cafeteria", env)->GetTransform();
    const Material steel = Plain(Color(0.75f, 0.78f, 0.82f));
    // The solid counter reaches kCounterTop and the steel slab lies on it, so the visible surface
    // is 0.04 higher than the constant. This differs from the teacher's desk, where the slab is
    // counted in the height.
    SolidBox("ServingCounter", kServingCounter + Vector3{0, kCounterTop / 2, 0},
             {0.9f, kCounterTop, 3.6f}, Plain(Color(0.98f, 0.72f, 0.45f)), room);
    Shape("CounterTop", PrimitiveType::Box, kServingCounter + Vector3{0, kCounterTop + 0.02f, 0},
          {1.0f, 0.04f, 3.7f}, steel, room);
    Shape("Menu", PrimitiveType::Box, {kCorridorHalfLength - 0.02f, 1.9f, kServingCounter.z},
          {0.04f, 0.9f, 1.6f}, Plain(Color(0.2f, 0.3f, 0.25f)), room);

    // One table with a bench on either long side. The table's edge is 0.5 from its centre and a
    // bench begins at 0.65, leaving 0.15 between them. Both benches block the player.
    auto table = [&](Vector3 at) {
        SolidBox("DiningTable", at + Vector3{0, kTableTop / 2, 0}, {2.4f, kTableTop, 1.0f},
                 Plain(Color::White()), room);
        for (float dz : {-0.85f, 0.85f})
            SolidBox("DiningBench", at + Vector3{0, 0.22f, dz}, {2.2f, 0.44f, 0.4f},
                     Plain(Color(0.55f, 0.75f, 0.98f)), room);
    };
    table(kBusyTable);
    table(kEmptyTable);
    // Trays go on the busy table only; the other is left bare. They are centred 0.02 above the top
    // and are 0.03 thick, so they clear the surface by 0.005.
    for (float dx : {-0.6f, 0.6f})
        Shape("PupilsTray", PrimitiveType::Box, kBusyTable + Vector3{dx, kTableTop + 0.02f, 0},
              {0.5f, 0.03f, 0.36f}, Plain(Color(0.6f, 0.86f, 0.6f)), room);

    // The school shop: a counter against the south wall with a shelf of snacks behind it.
    SolidBox("ShopCounter", kShopCounter + Vector3{0, kShopCounterTop / 2, 0},
             {2.4f, kShopCounterTop, 0.7f}, Plain(Color(0.6f, 0.86f, 0.6f)), room);
    Shape("ShopSign", PrimitiveType::Box, kShopCounter + Vector3{0, 2.3f, -0.3f},
          {2.2f, 0.45f, 0.04f},
          Tiled(MakeStripesTexture(Color(1.0f, 0.95f, 0.6f), Color(0.98f, 0.5f, 0.55f), 8, true),
                {1, 1}),
          room);
    Shape("Snacks", PrimitiveType::Box, kShopCounter + Vector3{0, 1.55f, -0.38f},
          {2.2f, 0.5f, 0.05f},
          Tiled(MakeDotsTexture(Color(0.9f, 0.85f, 0.8f), Color(0.9f, 0.35f, 0.3f), 8, 0.3f),
                {2, 0.5f}),
          room);
}

// ---- The east wing ----

// A picture painted in code for a wall or an easel, mip-mapped for 3D surfaces.
std::shared_ptr<Texture> Finished(Painter& painter) {
    // The mipmap flag is set on the finished texture, as there is no texture before Finish. The
    // result is shared, so one picture can be used on several objects, as the art room does.
    std::shared_ptr<Texture> texture = painter.Finish();
    texture->mipmaps = true;
    return texture;
}

// The wing's floors, outer walls and windows, and the corridor walls with the two doorways.
void BuildEastWing(Transform* env) {
    // Continues the main building eastwards from kCorridorHalfLength with the same corridor width
    // and room depth, so floors and walls line up. It has no west wall of its own: the main
    // building's east wall, with its opening at the corridor, serves both.
    Transform* wing = &GameObject::Create("EastWing", env)->GetTransform();
    const float x0 = kCorridorHalfLength;
    const float mid = (x0 + kEastWingEnd) / 2;
    const float length = kEastWingEnd - x0;
    const float roomZ = kCorridorHalfWidth + kRoomDepth / 2;
    SolidBox(
        "WingCorridorFloor", {mid, -0.5f, 0}, {length, 1, 2 * kCorridorHalfWidth},
        Tiled(MakeCheckerTexture(Color(0.95f, 0.93f, 0.88f), Color(0.62f, 0.74f, 0.9f), 2), {6, 2}),
        wing);
    SolidBox("ScienceLabFloor", {mid, -0.5f, roomZ}, {length, 1, kRoomDepth},
             Tiled(MakeCheckerTexture(Color(0.93f, 0.95f, 0.96f), Color(0.78f, 0.86f, 0.88f), 2),
                   {8, 6}),
             wing);
    SolidBox("ArtRoomFloor", {mid, -0.5f, -roomZ}, {length, 1, kRoomDepth},
             Tiled(MakeStripesTexture(Color(0.93f, 0.78f, 0.58f), Color(0.88f, 0.72f, 0.52f), 4),
                   {6, 4}),
             wing);

    const Material outer = Plain(kWallCream);
    const Material corridor = Plain(Color(0.74f, 0.84f, 0.97f));
    const float t = kWallThickness / 2;
    // The outer walls start at x0 plus half a thickness, precisely where the main building's north
    // and south walls end, and run to the centre line of the wing's east wall.
    WallAlongX(wing, "WingNorthWall", kNorthWall, x0 + t, kEastWingEnd + t, {}, outer);
    WallAlongX(wing, "WingSouthWall", kSouthWall, x0 + t, kEastWingEnd + t, {}, outer);
    WallAlongZ(wing, "WingEastWall", kEastWingEnd + t, kSouthWall, kNorthWall, outer);
    // Each side of the wing's corridor has a single doorway, since there is one room on each side
    // and no partition.
    WallAlongX(wing, "WingCorridorNorthWall", kCorridorHalfWidth, x0, kEastWingEnd,
               {kScienceLabDoorway.x}, corridor);
    WallAlongX(wing, "WingCorridorSouthWall", -kCorridorHalfWidth, x0, kEastWingEnd,
               {kArtRoomDoorway.x}, corridor);
    // Room names over the doorways, on the corridor side.
    Shape("LabSign", PrimitiveType::Box,
          {kScienceLabDoorway.x, 2.7f, kCorridorHalfWidth - t - 0.02f}, {1.6f, 0.34f, 0.03f},
          Plain(Color(0.35f, 0.72f, 0.6f)), wing);
    // The sign is centred 0.02 off the wall's face and is 0.03 thick, so it hangs 0.005 clear of
    // it. The south wall's corridor side is towards +Z, hence the signs opposite to those of the
    // lab's.
    Shape("ArtSign", PrimitiveType::Box, {kArtRoomDoorway.x, 2.7f, -kCorridorHalfWidth + t + 0.02f},
          {1.6f, 0.34f, 0.03f}, Plain(Color(0.98f, 0.5f, 0.55f)), wing);

    // The frames are 0.04 deep, so a centre 0.02 inside the wall's face sets their backs flush
    // with it.
    const float eastX = kEastWingEnd - 0.02f;
    BuildWindows(wing, {
                           {{eastX, 1.7f, 6.5f}, false},
                           {{eastX, 1.7f, -6.5f}, false},
                           {{eastX, 1.7f, 0}, false},
                           {{15.0f, 1.8f, kSouthWall + t + 0.02f}, true},
                       });
}

// A pupils' lab bench along X with a black top at 0.9 and two stools on its -Z side.
void PupilsBench(Transform* room, Vector3 at) {
    // The solid body reaches 0.86 and the black top, from 0.86 to 0.9, is a look laid on it. The
    // stools are looks as well, so they do not narrow the way between the benches.
    SolidBox("LabDesk", at + Vector3{0, 0.43f, 0}, {2.4f, 0.86f, 0.7f},
             Plain(Color(0.86f, 0.88f, 0.9f)), room);
    Shape("LabDeskTop", PrimitiveType::Box, at + Vector3{0, 0.88f, 0}, {2.5f, 0.04f, 0.8f},
          Plain(Color(0.18f, 0.2f, 0.22f)), room);
    const Material seat = Plain(Color(0.35f, 0.72f, 0.6f));
    for (float dx : {-0.6f, 0.6f})
        Shape("LabStool", PrimitiveType::Cylinder, at + Vector3{dx, 0.33f, -0.75f},
              {0.36f, 0.33f, 0.36f}, seat, room);
}

// The lab: the demonstration bench and the whiteboard at the front (north), four pupils'
// benches either side of the aisle from the door, shelves of bottles and a safety sign.
void BuildScienceLab(Transform* env) {
    Transform* room = &GameObject::Create("ScienceLab", env)->GetTransform();
    Transform* bench = &GameObject::Create("DemonstrationBench", room)->GetTransform();
    bench->SetLocalPosition(kLabBench);
    bench->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    // The model comes from the shared looks. If none has this name the node still exists at its
    // place, only without anything to see.
    if (const Look* look = FindLook("labBench")) look->build(bench);

    const float wallZ = kNorthWall - kWallThickness / 2 - 0.03f;
    Shape("WhiteboardFrame", PrimitiveType::Box, {kLabBench.x, 1.75f, wallZ}, {3.4f, 1.3f, 0.05f},
          Plain(Color(0.6f, 0.62f, 0.66f)), room);
    // The board's drawing in marker: a molecule, a flask and lines of notes.
    Painter marker(256, 96);
    // The paint order matters throughout these pictures: later shapes cover earlier ones, so the
    // background comes first. The y axis runs downwards.
    marker.Rect({0, 0}, {256, 96}, Color(0.97f, 0.98f, 1.0f));
    // Draws a thick line as a four-cornered polygon, by moving both ends sideways by half the
    // width. From (148, 22) to (236, 22) with width 3 the shift is (0, 1.5), so the corners lie at
    // y 20.5 and 23.5. The two ends must differ, because the shift is divided by their distance.
    auto line = [&](Vector2 a, Vector2 b, float width, Color ink) {
        Vector2 d{b.x - a.x, b.y - a.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const Vector2 n{-d.y / length * width / 2, d.x / length * width / 2};
        marker.Polygon({{a.x + n.x, a.y + n.y},
                        {b.x + n.x, b.y + n.y},
                        {b.x - n.x, b.y - n.y},
                        {a.x - n.x, a.y - n.y}},
                       ink);
    };
    const Color blue{0.2f, 0.35f, 0.85f}, red{0.85f, 0.25f, 0.3f}, green{0.2f, 0.6f, 0.35f};
    // The molecule's bonds go in before its atoms, so that the circles cover the ends of the
    // lines.
    line({40, 50}, {22, 70}, 3, Color(0.3f, 0.3f, 0.35f));
    line({40, 50}, {60, 70}, 3, Color(0.3f, 0.3f, 0.35f));
    marker.Circle({40, 48}, 13, red);
    marker.Circle({21, 72}, 8, blue);
    marker.Circle({61, 72}, 8, blue);
    marker.Polygon({{104, 20}, {112, 20}, {112, 42}, {128, 76}, {88, 76}, {104, 42}}, green);
    // The liquid is a second polygon over the lower part of the flask, from y 60 to the base at
    // 76, and its slanted sides follow the glass.
    marker.Polygon({{96, 60}, {120, 60}, {128, 76}, {88, 76}}, Color(0.55f, 0.8f, 1.0f));
    // Four lines of notes at y 22, 38, 54 and 70. Every second one is 18 shorter, so they look
    // like writing, and the first is red like a heading.
    for (int i = 0; i < 4; ++i)
        line({148, 22.0f + 16 * i}, {236.0f - 18 * (i % 2), 22.0f + 16 * i}, 3,
             i == 0 ? red : blue);
    Shape("Whiteboard", PrimitiveType::Box, {kLabBench.x, 1.75f, wallZ - 0.03f},
          {3.25f, 1.15f, 0.04f}, Tiled(Finished(marker), {1, 1}), room);

    // The periodic table beside the board: rows of coloured element squares.
    Painter table(160, 96);
    table.Rect({0, 0}, {160, 96}, Color(0.98f, 0.97f, 0.92f));
    const Color groups[] = {
        {0.98f, 0.6f, 0.6f}, {0.99f, 0.82f, 0.45f}, {0.6f, 0.85f, 0.65f}, {0.6f, 0.75f, 0.98f}};
    // The table's shape: two columns on the left, six on the right, full rows below.
    auto filled = [](int row, int col) {
        if (row == 0) return col == 0 || col == 17;
        if (row < 3) return col < 2 || col > 11;
        return true;
    };
    // Columns are 8.5 apart and rows 14.5, so the last square ends at (156, 91.5), inside the 160
    // by 96 picture.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 18; ++col) {
            if (!filled(row, col)) continue;
            const float x = 4 + col * 8.5f, y = 6 + row * 14.5f;
            // The whole-number division groups the columns in fives, and adding the row moves the
            // colours on by one per row: in row 3 columns 0 to 4 take colour 3 and columns 5 to 9
            // wrap round to colour 0.
            table.RoundedRect({x, y}, {x + 7.5f, y + 13}, 1.5f, groups[(col / 5 + row) % 4]);
        }
    Shape("PeriodicTable", PrimitiveType::Box, {14.6f, 1.8f, wallZ - 0.01f}, {1.9f, 1.1f, 0.03f},
          Tiled(Finished(table), {1, 1}), room);

    for (float x : {14.8f, 21.2f})
        for (float z : {4.7f, 7.0f}) PupilsBench(room, {x, 0, z});

    // Shelves of bottles on the east wall.
    const float shelfX = kEastWingEnd - 0.38f;
    // The shelf is one solid block without hollow boards. The bottles therefore stand just in
    // front of its face and not inside it, where they would not be seen.
    SolidBox("BottleShelf", {shelfX, 1.0f, 8.6f}, {0.45f, 2.0f, 2.2f},
             Plain(Color(0.72f, 0.5f, 0.32f)), room);
    const Color bottles[] = {{0.3f, 0.55f, 1.0f},
                             {0.99f, 0.82f, 0.3f},
                             {0.6f, 0.86f, 0.6f},
                             {0.98f, 0.5f, 0.6f},
                             {0.7f, 0.5f, 0.9f}};
    int n = 0;
    // Three rows of four bottles share one colour counter over five colours, so each row starts on
    // a different colour.
    for (float y : {0.72f, 1.32f, 1.92f})
        for (float z : {7.9f, 8.45f, 9.0f, 9.5f})
            Shape("Bottle", PrimitiveType::Cylinder, {shelfX - 0.3f, y, z}, {0.14f, 0.12f, 0.14f},
                  Plain(bottles[n++ % 5]), room);
    // A yellow safety sign by the door.
    Painter sign(64, 64);
    // A white ground, a yellow triangle, then a bar and a dot that together make an exclamation
    // mark.
    sign.Rect({0, 0}, {64, 64}, Color::White());
    sign.Polygon({{32, 8}, {58, 54}, {6, 54}}, Color(0.99f, 0.8f, 0.2f));
    sign.Rect({29, 22}, {35, 40}, Color(0.15f, 0.15f, 0.15f));
    sign.Circle({32, 47}, 3.5f, Color(0.15f, 0.15f, 0.15f));
    // Mounted on the lab's side of the corridor wall, so the offset from the wall's centre goes
    // towards +Z.
    Shape("SafetySign", PrimitiveType::Box,
          {15.6f, 1.7f, kCorridorHalfWidth + kWallThickness / 2 + 0.02f}, {0.6f, 0.6f, 0.03f},
          Tiled(Finished(sign), {1, 1}), room);
}

// A framed painting on an easel: `picture` on a canvas set on the easel look at `at`.
void PaintedEasel(Transform* room, Vector3 at, float yaw, const std::shared_ptr<Texture>& picture) {
    // The look and the canvas are both children of the easel's node, so position and yaw apply to
    // them together. The painting is added whether or not the look is found, and its height and
    // offset suit that look's shape, so the two need changing together.
    Transform* easel = &GameObject::Create("Easel", room)->GetTransform();
    easel->SetLocalPosition(at);
    easel->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    if (const Look* look = FindLook("easel")) look->build(easel);
    Shape("Painting", PrimitiveType::Box, {0, 1.24f, 0.08f}, {0.9f, 0.7f, 0.03f},
          Tiled(picture, {1, 1}), easel);
}

// The art room: the empty easel for a drawing, the still-life table beside it, easels with the
// pupils' paintings, a long table of paints along the west wall and paintings on the walls.
void BuildArtRoom(Transform* env) {
    // The first easel stands on its own node, ArtEasel, and gets no canvas. The pupils' easels
    // made by PaintedEasel are placed separately further down.
    Transform* room = &GameObject::Create("ArtRoom", env)->GetTransform();
    Transform* easel = &GameObject::Create("ArtEasel", room)->GetTransform();
    easel->SetLocalPosition(kArtEasel);
    if (const Look* look = FindLook("easel")) look->build(easel);

    // The still life: a round table with a bowl of fruit and a vase of flowers.
    SolidBox("StillLifeTable", kStillLifeTable + Vector3{0, 0.37f, 0}, {0.9f, 0.74f, 0.9f},
             Plain(Color(0.55f, 0.75f, 0.98f)), room);
    // The table ends at 0.74 and the cloth covers 0.74 to 0.76, hanging over the edge by 0.025 on
    // each side.
    Shape("Cloth", PrimitiveType::Box, kStillLifeTable + Vector3{0, 0.75f, 0},
          {0.95f, 0.02f, 0.95f}, Plain(Color::White()), room);
    Shape("Bowl", PrimitiveType::Sphere, kStillLifeTable + Vector3{-0.15f, 0.8f, 0.1f},
          {0.38f, 0.16f, 0.38f}, Plain(Color(0.98f, 0.6f, 0.4f)), room);
    const Color fruit[] = {{0.9f, 0.2f, 0.2f}, {0.99f, 0.82f, 0.3f}, {0.55f, 0.8f, 0.3f}};
    // The fruit lies at x -0.25, -0.15 and -0.05, centred over the bowl at -0.15, with the middle
    // one pushed back a little so that the row is not straight.
    for (int i = 0; i < 3; ++i)
        Shape("Fruit", PrimitiveType::Sphere,
              kStillLifeTable + Vector3{-0.25f + 0.1f * i, 0.9f, 0.1f + 0.05f * (i % 2)},
              {0.12f, 0.12f, 0.12f}, Plain(fruit[i]), room);
    Shape("Vase", PrimitiveType::Cylinder, kStillLifeTable + Vector3{0.22f, 0.9f, -0.15f},
          {0.14f, 0.15f, 0.14f}, Plain(Color(0.4f, 0.5f, 0.9f)), room);
    // The flowers spread 0.05 to either side of the vase's centre at 0.22, and the middle one is
    // 0.04 higher.
    for (int i = 0; i < 3; ++i)
        Shape("Flower", PrimitiveType::Sphere,
              kStillLifeTable + Vector3{0.17f + 0.05f * i, 1.12f + 0.04f * (i % 2), -0.15f},
              {0.09f, 0.09f, 0.09f}, Plain(Color(0.98f, 0.45f, 0.65f)), room);

    // The pupils' paintings: a sunset, a flower meadow and a portrait in bold shapes.
    Painter sunset(96, 72);
    // The sun reaches down to y 62 but the sea is painted over it from y 52, so it appears to be
    // half sunk.
    sunset.VerticalGradient(Color(0.99f, 0.7f, 0.4f), Color(0.98f, 0.45f, 0.55f));
    sunset.Circle({48, 46}, 16, Color(1.0f, 0.9f, 0.4f));
    sunset.Rect({0, 52}, {96, 72}, Color(0.3f, 0.45f, 0.8f));
    Painter meadow(96, 72);
    meadow.VerticalGradient(Color(0.62f, 0.84f, 1.0f), Color(0.85f, 0.95f, 1.0f));
    meadow.Rect({0, 44}, {96, 72}, Color(0.45f, 0.8f, 0.45f));
    // Six flowers from x 10 to 85, alternating between y 52 and 58 on the grass, which begins at
    // 44.
    for (int i = 0; i < 6; ++i)
        meadow.Circle({10.0f + 15 * i, 52.0f + 6 * (i % 2)}, 4, Color(0.98f, 0.5f, 0.65f));
    Painter portrait(96, 72);
    portrait.Rect({0, 0}, {96, 72}, Color(0.7f, 0.6f, 0.9f));
    // The face comes first and the hair over it: the hair covers y 7 to 29 and leaves the eyes at
    // 33 free.
    portrait.Ellipse({48, 34}, {17, 21}, Color(0.98f, 0.82f, 0.7f));
    portrait.Ellipse({48, 18}, {21, 11}, Color(0.4f, 0.26f, 0.16f));
    portrait.Circle({41, 33}, 2.5f, Color(0.2f, 0.2f, 0.3f));
    portrait.Circle({55, 33}, 2.5f, Color(0.2f, 0.2f, 0.3f));
    portrait.Rect({42, 44}, {54, 46}, Color(0.85f, 0.3f, 0.35f));
    // Each painter is finished once and its texture kept here, because the easels and the wall
    // paintings below use the same three pictures.
    const std::shared_ptr<Texture> pictures[] = {Finished(sunset), Finished(meadow),
                                                 Finished(portrait)};
    PaintedEasel(room, {14.6f, 0, -5.0f}, 20, pictures[0]);
    PaintedEasel(room, {21.6f, 0, -4.8f}, -25, pictures[1]);
    PaintedEasel(room, {15.0f, 0, -9.2f}, 35, pictures[2]);

    // The paints table along the west wall: pots of colour and a jar of brushes.
    const float tableX = kCorridorHalfLength + kWallThickness + 0.5f;
    // The table's centre is 0.5 from the wall's face on this side and its half width is 0.4, so
    // 0.1 stays free behind it. It covers z -8 to -5.
    SolidBox("PaintTable", {tableX, 0.37f, -6.5f}, {0.8f, 0.74f, 3.0f},
             Plain(Color(0.72f, 0.5f, 0.32f)), room);
    const Color paints[] = {{0.9f, 0.2f, 0.25f},
                            {0.99f, 0.8f, 0.2f},
                            {0.25f, 0.5f, 0.95f},
                            {0.3f, 0.75f, 0.4f},
                            {0.7f, 0.4f, 0.85f}};
    // Five pots from z -7.6 to -5.8 in steps of 0.45; the jar at -5.4 follows after the last one.
    for (int i = 0; i < 5; ++i)
        Shape("PaintPot", PrimitiveType::Cylinder, {tableX, 0.8f, -7.6f + 0.45f * i},
              {0.16f, 0.06f, 0.16f}, Plain(paints[i]), room);
    Shape("BrushJar", PrimitiveType::Cylinder, {tableX, 0.84f, -5.4f}, {0.14f, 0.1f, 0.14f},
          Plain(Color(0.75f, 0.88f, 0.95f)), room);
    // The brushes stand 0.03 apart in the jar and take the first three paint colours.
    for (int i = 0; i < 3; ++i)
        Shape("JarBrush", PrimitiveType::Cylinder, {tableX - 0.03f + 0.03f * i, 1.0f, -5.4f},
              {0.02f, 0.14f, 0.02f}, Plain(paints[i]), room);

    // A paint-splash rug under the easel and paintings on the south wall.
    Shape(
        "SplashRug", PrimitiveType::Cylinder, {kArtEasel.x, 0.005f, kArtEasel.z + 1.2f},
        {3.4f, 0.005f, 3.4f},
        Tiled(MakeDotsTexture(Color(1.0f, 0.97f, 0.9f), Color(0.55f, 0.75f, 0.98f), 5, 0.25f, 128),
              {2, 2}),
        room);
    const float southZ = kSouthWall + kWallThickness / 2 + 0.03f;
    // The pictures are shifted by one against the easels, so the wall shows meadow, portrait and
    // sunset, at x 19, 20.8 and 22.6.
    for (int i = 0; i < 3; ++i)
        Shape("WallPainting", PrimitiveType::Box, {19.0f + 1.8f * i, 1.8f, southZ},
              {1.2f, 0.9f, 0.03f}, Tiled(pictures[(i + 1) % 3], {1, 1}), room);
}

// Leaves of a double door, each an object turning about its hinge at the doorway's edge.
// `tagged`: each leaf carries the "Door" tag and a solid volume down to the floor, for the
// door button; otherwise the leaves are looks only (the walk-through door).
void BuildLeaves(Transform* door, bool tagged) {
    const Material leafWood = Plain(Color(0.78f, 0.52f, 0.34f));
    const Material glass = Plain(Color(0.7f, 0.88f, 1.0f));
    const Material brass = Plain(Color(0.95f, 0.78f, 0.3f));
    // Each leaf is 0.02 short of half the doorway, which leaves a slit of 0.04 between the closed
    // leaves, so they do not overlap.
    const float w = kDoorwayHalfWidth - 0.02f;
    for (float side : {-1.0f, 1.0f}) {
        GameObject* leaf = GameObject::Create(side < 0 ? "LeftLeaf" : "RightLeaf", door);
        Transform* l = &leaf->GetTransform();
        // The leaf's origin is the hinge, so turning the leaf swings it about the doorway's edge.
        // The parts are then set off sideways from there.
        l->SetLocalPosition({kDoorwayHalfWidth * side, 0, 0});
        float across = -side;  // the panel hangs from the hinge towards the doorway's middle
        if (tagged && side > 0) {
            // The right leaf is turned round, so each leaf's forward points out of the corridor
            // for the left one and into it for the right one; the door button then swings both
            // away from whoever opens them.
            l->SetLocalRotation(Quaternion::Euler(0, 180, 0));
            // After the half turn the leaf's local +X points to the doorway's middle, so the sign
            // has to change as well. With it the panel stays where the unturned leaf would have
            // it, half a leaf in from the hinge.
            across = 1;
        }
        Shape("Panel", PrimitiveType::Box, {across * w / 2, 1.17f, 0}, {w, 2.34f, 0.08f}, leafWood,
              l);
        // The glass and the knob are deeper than the 0.08 panel, 0.1 and 0.2, so that they show on
        // both sides of the door.
        Shape("Window", PrimitiveType::Box, {across * w / 2, 1.65f, 0}, {w * 0.55f, 0.6f, 0.1f},
              glass, l);
        Shape("Knob", PrimitiveType::Sphere, {across * (w - 0.15f), 1.0f, 0}, {0.09f, 0.09f, 0.2f},
              brass, l);
        if (tagged) {
            leaf->tag = "Door";
            // The volume has the panel's width and height and sits on the leaf itself, so it
            // swings with it and clears the doorway when the leaf opens.
            auto* volume = leaf->AddComponent<BoxCollider>(Vector3{w, 2.34f, 0.1f});
            volume->center = {across * w / 2, 1.17f, 0};
        }
    }
}

// Only the library and the cafeteria get a door here, one of each kind. The classroom, the music
// room and the wing's rooms are left as open doorways by this function.
void BuildDoors(Transform* env) {
    BuildDoor(env, "LibraryDoor", kLibraryDoorway, 0, DoorKind::Button);
    BuildDoor(env, "CafeteriaDoor", kCafeteriaDoorway, 0, DoorKind::WalkThrough);
}

// Plants, posters and windows, so every room reads cheerful from the follow camera.
void BuildDecor(Transform* env) {
    Transform* decor = &GameObject::Create("Decor", env)->GetTransform();
    const Material pot = Plain(Color(0.86f, 0.5f, 0.34f));
    const Material leaves = Plain(Color(0.36f, 0.7f, 0.38f));
    const Material lightLeaves = Plain(Color(0.45f, 0.8f, 0.45f));
    const Vector3 plants[] = {{-11.5f, 0, 0.9f},
                              {11.4f, 0, 1.3f},
                              {0.7f, 0, 10.3f},
                              {-0.7f, 0, -10.3f},
                              {11.3f, 0, -1.9f - 0.6f}};
    // The pot is solid and the leaves are not, so the player is stopped at the pot but can brush
    // through the foliage.
    for (const Vector3& at : plants) {
        SolidBox("PlantPot", at + Vector3{0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, pot, decor);
        Shape("Leaves", PrimitiveType::Sphere, at + Vector3{0, 0.85f, 0}, {0.8f, 0.75f, 0.8f},
              leaves, decor);
        Shape("Leaves", PrimitiveType::Sphere, at + Vector3{0.15f, 1.2f, -0.1f},
              {0.45f, 0.45f, 0.45f}, lightLeaves, decor);
    }

    // Posters on the corridor walls.
    struct Poster {
        Vector3 at;
        Color a, b;
    };
    // Just inside the north corridor wall's face; negated, it gives the matching place on the
    // south wall. The second poster is set 0.5 further out and higher, from 2.05 up, because the
    // lockers below it are 1.9 high.
    const float north = kCorridorHalfWidth - kWallThickness / 2 - 0.02f;
    const Poster posters[] = {
        {{2.5f, 1.6f, north}, {0.55f, 0.75f, 0.98f}, {1.0f, 1.0f, 1.0f}},
        {{-9.0f, 2.45f, north - 0.5f}, {0.99f, 0.82f, 0.4f}, {0.98f, 0.5f, 0.55f}},
        {{-2.6f, 1.6f, -north}, {0.6f, 0.86f, 0.6f}, {1.0f, 0.95f, 0.7f}},
    };
    for (const Poster& p : posters)
        Shape("Poster", PrimitiveType::Box, p.at, {1.0f, 0.8f, 0.03f},
              Tiled(MakeDotsTexture(p.a, p.b, 3, 0.3f, 128), {1, 1}), decor);

    // Windows in the walls, glowing a little like daylight.
    const float eastX = kCorridorHalfLength - 0.02f;
    const float southZ = kSouthWall + kWallThickness / 2 + 0.02f;
    // The west wall has windows for the music room only, as BuildClassroom makes the classroom's
    // own. Negating eastX gives the same distance inside the west wall.
    BuildWindows(decor, {
                            {{eastX, 1.7f, 9.0f}, false},
                            {{eastX, 1.7f, 2.9f}, false},
                            {{eastX, 1.7f, -9.4f}, false},
                            {{-eastX, 1.7f, -8.8f}, false},
                            {{-eastX, 1.7f, -2.9f}, false},
                            {{10.5f, 1.8f, southZ}, true},
                        });
}

void BuildSky(Transform* env) {
    Transform* sky = &GameObject::Create("Sky", env)->GetTransform();
    struct Cloud {
        Vector3 at;
        float size;
    };
    const Cloud clouds[] = {{{-20, 10, 34}, 5}, {{14, 12, 38}, 6}, {{30, 9, -10}, 4.5f}};
    const Material white = Glowing(Color::White(), 0.35f);
    for (const Cloud& c : clouds) {
        Shape("Cloud", PrimitiveType::Sphere, c.at, Vector3{1.6f, 0.7f, 1.0f} * c.size, white, sky);
        Shape("Cloud", PrimitiveType::Sphere, c.at + Vector3{c.size * 0.6f, 0.3f, 0},
              Vector3{1.0f, 0.8f, 0.8f} * c.size, white, sky);
    }
}

// Makes empty objects that carry just a name and a position, gathered under a root of their own
// and not under the environment. Code that looks points up by name depends on these strings.
GameObject* BuildNavPoints() {
    GameObject* root = GameObject::Create("NavPoints");
    struct Point {
        const char* name;
        Vector3 at;
    };
    // The corridor points beside the doors borrow a doorway's x and stay on the centre line at z
    // 0, so the way from such a point to that doorway runs straight along Z. Moving a doorway
    // constant moves its points too.
    const Point points[] = {
        {"Corridor_WestEnd", {-10.5f, 0, 0}},
        {"Corridor_WestDoors", {kClassroomDoorway.x, 0, 0}},
        {"Corridor_Centre", {0, 0, 0}},
        {"Corridor_EastDoors", {kLibraryDoorway.x, 0, 0}},
        {"Corridor_EastEnd", {10.5f, 0, 0}},
        {"ClassroomDoorway", kClassroomDoorway},
        {"LibraryDoorway", kLibraryDoorway},
        {"MusicRoomDoorway", kMusicRoomDoorway},
        {"CafeteriaDoorway", kCafeteriaDoorway},
        {"Classroom", kClassroomCentre},
        {"Library", kLibraryCentre},
        {"MusicRoom", kMusicRoomCentre},
        {"Cafeteria", kCafeteriaCentre},
        {"Corridor_EastWing", {kScienceLabDoorway.x, 0, 0}},
        {"Corridor_WingEnd", {kEastWingEnd - 1.5f, 0, 0}},
        {"ScienceLabDoorway", kScienceLabDoorway},
        {"ArtRoomDoorway", kArtRoomDoorway},
        {"ScienceLab", kScienceLabCentre},
        {"ArtRoom", kArtRoomCentre},
    };
    for (const Point& p : points)
        GameObject::Create(p.name, &root->GetTransform())->GetTransform().SetPosition(p.at);
    return root;
}

}  // namespace

GameObject* BuildDoor(Transform* parent, const std::string& name, Vector3 at, float yaw,
                      DoorKind kind) {
    // Position and rotation are set in world space, so a door can be put under a parent that is
    // itself moved or turned. The position is the middle of the doorway at floor level.
    GameObject* door = GameObject::Create(name, parent);
    door->GetTransform().SetPosition(at);
    door->GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
    BuildLeaves(&door->GetTransform(), kind == DoorKind::Button);
    // A button door is finished here: its tagged leaves carry the colliders, and it gets neither
    // animator nor trigger.
    if (kind == DoorKind::Button) return door;
    // The walk-through door's leaves swing towards its -Z, and the trigger covers the approach
    // from both sides.
    Animator* animator = door->AddComponent<Animator>();
    // The states are added before the Door component is given the animator, so they are in place
    // by the time it plays one.
    ClipLibrary::AddDoorStates(*animator);
    // The volume reaches 1.8 to each side of the door along its Z. Being a trigger it detects
    // without blocking, and as this kind's leaves have no colliders, nothing in the doorway stops
    // the player.
    auto* volume = door->AddComponent<BoxCollider>(Vector3{2.6f, 2.0f, 3.6f});
    volume->center = {0, 1, 0};
    volume->isTrigger = true;
    door->AddComponent<game::Door>()->doorAnimator = animator;
    return door;
}

// Runs the builders in turn and returns the two roots, environment and navigation points. The
// builders share no state beyond the environment's transform, so their order decides the order of
// the children and nothing else in the scene's layout.
School BuildSchool() {
    BuildLights();
    School school;
    school.env = GameObject::Create("Environment");
    Transform* env = &school.env->GetTransform();
    BuildShell(env);
    BuildCorridor(env);
    BuildClassroom(env);
    BuildLibrary(env);
    BuildMusicRoom(env);
    BuildCafeteria(env);
    BuildEastWing(env);
    BuildScienceLab(env);
    BuildArtRoom(env);
    BuildDoors(env);
    BuildDecor(env);
    BuildSky(env);

    // Seen only when no level camera is showing (between the spawn and the first shot).
    GameObject* overview = GameObject::Create("OverviewCamera", env);
    overview->GetTransform().SetPosition({0, 16, -14});
    overview->GetTransform().LookAt({0, 0, 0});
    Camera* camera = overview->AddComponent<Camera>();
    // A depth far below the quiz camera's 2 and the dialogue camera's 1, so that any of those
    // draws over this view when it is on.
    camera->depth = -10;
    camera->clearColor = {0.62f, 0.82f, 0.98f, 1.0f};

    school.navPoints = BuildNavPoints();
    return school;
}

}  // namespace content::gameplay

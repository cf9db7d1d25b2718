// The school of the gameplay scene, built from primitives: a corridor with lockers, a notice
// board and a bench, and four rooms off it (classroom and library to the north, music room with
// its stage and cafeteria with the school shop to the south); past the library and the
// cafeteria the corridor runs on into the east wing, with the science lab to the north and the
// art room to the south. The library has the tagged double
// door the door button opens, the cafeteria the walk-through door that opens by itself. Empty
// objects under "NavPoints" mark every doorway centre and room centre, each in straight sight of
// its neighbours, so a bot can walk between them.
//
// Levels place their items against the positions below (world units, y up, the floor at 0); a
// level file names the rooms, places and switchable objects of the tables at the end.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace content::gameplay {

// The corridor runs along X from -12 to 12 between z = -2 and z = 2; rooms are 12 wide and 9 deep.
inline constexpr float kCorridorHalfLength = 12.0f;
inline constexpr float kCorridorHalfWidth = 2.0f;
inline constexpr float kRoomDepth = 9.0f;
inline constexpr float kWallHeight = 3.0f;
inline constexpr float kWallThickness = 0.3f;
inline constexpr float kDoorwayHalfWidth = 1.1f;
inline constexpr float kDoorwayHeight = 2.4f;

// Doorway centres, on the corridor's walls.
inline constexpr engine::Vector3 kClassroomDoorway{-6, 0, 2};
inline constexpr engine::Vector3 kLibraryDoorway{6, 0, 2};
inline constexpr engine::Vector3 kMusicRoomDoorway{-6, 0, -2};
inline constexpr engine::Vector3 kCafeteriaDoorway{6, 0, -2};
// Room centres.
inline constexpr engine::Vector3 kClassroomCentre{-6, 0, 6.5f};
inline constexpr engine::Vector3 kLibraryCentre{6, 0, 6.5f};
inline constexpr engine::Vector3 kMusicRoomCentre{-6, 0, -6};
inline constexpr engine::Vector3 kCafeteriaCentre{6, 0, -6};

// The east wing: the corridor goes on from x = 12 to 24, the science lab north of it and the art
// room south of it, as deep as the other rooms.
inline constexpr float kEastWingEnd = 2 * kCorridorHalfLength;
inline constexpr engine::Vector3 kScienceLabDoorway{18, 0, 2};
inline constexpr engine::Vector3 kArtRoomDoorway{18, 0, -2};
inline constexpr engine::Vector3 kScienceLabCentre{18, 0, 6.5f};
inline constexpr engine::Vector3 kArtRoomCentre{18, 0, -6};

// Furniture the levels use.
inline constexpr engine::Vector3 kTeacherDesk{-6, 0, 9.2f};  // 2.2 x 0.8 x 0.9, top at 0.8
inline constexpr float kTeacherDeskTop = 0.8f;
// The chair she sits on after a seat routine (behind a pupil's desk, facing the board).
inline constexpr engine::Vector3 kSeatChair{-8.4f, 0, 3.95f};
// The library's east shelf (its face towards -X) with the gap a returned book goes into.
inline constexpr engine::Vector3 kLibraryShelfGap{11.4f, 1.0f, 5.5f};
// The cafeteria's serving counter along the east wall (top at 0.9).
inline constexpr engine::Vector3 kServingCounter{10.8f, 0, -5.5f};
inline constexpr float kCounterTop = 0.9f;
// The school shop's counter against the south wall (top at 0.95).
inline constexpr engine::Vector3 kShopCounter{7.5f, 0, -10.2f};
inline constexpr float kShopCounterTop = 0.95f;
// The dining tables: one with pupils' trays on it and the empty one trays are brought to.
inline constexpr engine::Vector3 kBusyTable{3.2f, 0, -5.2f};
inline constexpr engine::Vector3 kEmptyTable{3.2f, 0, -7.8f};
inline constexpr float kTableTop = 0.75f;
// The stage in the music room (a painted platform along the south wall) and its music stand.
inline constexpr engine::Vector3 kStageCentre{-6, 0, -9.4f};
inline constexpr engine::Vector3 kMusicStand{-6, 0, -8.4f};
// The music cupboard against the west wall (its doors face +X).
inline constexpr engine::Vector3 kMusicCupboard{-11.45f, 0, -5.5f};
// The notice board on the corridor's north wall (its face towards -Z).
inline constexpr engine::Vector3 kNoticeBoard{-2.5f, 1.5f, 1.83f};
// The bench against the corridor's south wall.
inline constexpr engine::Vector3 kCorridorBench{2.6f, 0, -1.55f};
// The teacher's demonstration bench at the front of the science lab: its top at 0.9, its front
// towards the pupils' benches (-Z); the teacher stands behind it, by the whiteboard.
inline constexpr engine::Vector3 kLabBench{18, 0, 9.3f};
inline constexpr float kLabBenchTop = 0.9f;
// The empty easel in the middle of the art room, facing the door (+Z), and the still-life table
// beside it (a bowl of fruit and a vase, top at 0.75).
inline constexpr engine::Vector3 kArtEasel{18, 0, -7.6f};
inline constexpr engine::Vector3 kStillLifeTable{19.1f, 0, -9.3f};

// ---- What level files name (content/levels/README.md) ----

// A room of the school: the rectangle of its floor, walls included.
struct Room {
    const char* name;
    float minX, maxX, minZ, maxZ;
};
inline constexpr float kNorthWallZ = kCorridorHalfWidth + kRoomDepth;
inline constexpr Room kRooms[] = {
    {"corridor", -kCorridorHalfLength, kEastWingEnd, -kCorridorHalfWidth, kCorridorHalfWidth},
    {"classroom", -kCorridorHalfLength, 0, kCorridorHalfWidth, kNorthWallZ},
    {"library", 0, kCorridorHalfLength, kCorridorHalfWidth, kNorthWallZ},
    {"musicRoom", -kCorridorHalfLength, 0, -kNorthWallZ, -kCorridorHalfWidth},
    {"cafeteria", 0, kCorridorHalfLength, -kNorthWallZ, -kCorridorHalfWidth},
    {"scienceLab", kCorridorHalfLength, kEastWingEnd, kCorridorHalfWidth, kNorthWallZ},
    {"artRoom", kCorridorHalfLength, kEastWingEnd, -kNorthWallZ, -kCorridorHalfWidth},
};

// A place of the school that a position in a level file may be given from.
struct Place {
    const char* name;
    engine::Vector3 at;
};
inline constexpr Place kPlaces[] = {
    {"ClassroomDoorway", kClassroomDoorway},
    {"LibraryDoorway", kLibraryDoorway},
    {"MusicRoomDoorway", kMusicRoomDoorway},
    {"CafeteriaDoorway", kCafeteriaDoorway},
    {"ClassroomCentre", kClassroomCentre},
    {"LibraryCentre", kLibraryCentre},
    {"MusicRoomCentre", kMusicRoomCentre},
    {"CafeteriaCentre", kCafeteriaCentre},
    {"TeacherDesk", kTeacherDesk},
    {"SeatChair", kSeatChair},
    {"LibraryShelfGap", kLibraryShelfGap},
    {"ServingCounter", kServingCounter},
    {"ShopCounter", kShopCounter},
    {"BusyTable", kBusyTable},
    {"EmptyTable", kEmptyTable},
    {"StageCentre", kStageCentre},
    {"MusicStand", kMusicStand},
    {"MusicCupboard", kMusicCupboard},
    {"NoticeBoard", kNoticeBoard},
    {"CorridorBench", kCorridorBench},
    {"ScienceLabDoorway", kScienceLabDoorway},
    {"ArtRoomDoorway", kArtRoomDoorway},
    {"ScienceLabCentre", kScienceLabCentre},
    {"ArtRoomCentre", kArtRoomCentre},
    {"LabBench", kLabBench},
    {"ArtEasel", kArtEasel},
    {"StillLifeTable", kStillLifeTable},
};

// Objects of the school (under `env`) that a level may show or hide: the music cupboard's
// closed doors, which its lock takes away.
inline constexpr const char* kSwitchableObjects[] = {"CupboardDoors"};

// The two kinds of double door: one the door button opens (its leaves tagged "Door"), and one
// that opens by itself while she walks through it.
enum class DoorKind { Button, WalkThrough };

struct School {
    // Every shared piece of the school (the level controller's `env`).
    engine::GameObject* env = nullptr;
    engine::GameObject* navPoints = nullptr;
};

// Builds the school, its lights and sky, a fallback overview camera and the nav points.
School BuildSchool();

// A double door called `name` for a doorway centred on `at` (on the floor), turned by `yaw`
// degrees from a doorway in a wall along X.
engine::GameObject* BuildDoor(engine::Transform* parent, const std::string& name,
                              engine::Vector3 at, float yaw, DoorKind kind);

}  // namespace content::gameplay

// One level as its data file describes it (content/levels/README.md): where it comes in its
// mode, its texts, rewards, timer and outfit, and its layout in the school: the rooms it is
// played in, where the character stands, the furniture, people and doors it adds, the items she
// carries and the spots they go to, the trigger zones, the rewarded pickups, the cutscenes and
// the class activity. Every position is in world units, resolved from the school's places
// when the file gives one; every angle is in degrees.
//
// The level file reader (LevelFile.h) fills it, the level builder
// (content/scenes/gameplay/LevelBuilder.h) makes the level's root from it.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "content/levels/DrawingBoardActivity.h"
#include "content/levels/FlaskPuzzleActivity.h"
#include "engine/core/Math.h"
#include "game/activities/DebateClassLevel.h"
#include "game/activities/QuizClassLevel.h"
#include "game/state/GameManager.h"
#include "game/world/ItemType.h"

namespace content {

// A position on the floor and the way it faces (yaw about the vertical).
struct LevelMark {
    engine::Vector3 at;
    float yaw = 0;
};

// What entering a zone or putting an item in place does: objects of the level (or the school's
// switchable objects) shown and hidden, and a toast.
struct LevelEffect {
    std::vector<std::string> show;
    std::vector<std::string> hide;
    std::string toast;
};

// The spot a carried item goes to; hidden until its item is picked up.
struct LevelSpot {
    std::string name;
    // The foot of its trigger volume, on the floor in front of what the item is put on.
    engine::Vector3 at;
    engine::Vector3 volume{0.6f, 1.0f, 0.6f};
    // Where the item's model sits relative to `at`, and how it is turned there.
    engine::Vector3 model;
    engine::Vector3 modelRotation;
    // Putting the item here wins the level (false: a lock, which does what `whenPlaced` says).
    bool completesLevel = true;
    // Optional: a look shown beside the item once it is in place (the open cupboard).
    std::string finishedLook;
    LevelEffect whenPlaced;
};

struct LevelItem {
    std::string name;
    game::ItemType kind = game::ItemType::Book;
    std::string look;
    engine::Vector3 at;
    engine::Vector3 volume{0.6f, 1.0f, 0.6f};
    engine::Vector3 model;
    engine::Vector3 modelRotation;
    // How the model is turned in front of her chest while she carries it.
    engine::Vector3 carriedRotation;
    // Hidden until a zone or a spot shows it.
    bool hidden = false;
    std::optional<LevelSpot> spot;
};

// Furniture the level adds to the school (a look with solid bodies, or any other look).
struct LevelScenery {
    std::string name;
    std::string look;
    LevelMark mark;
    bool hidden = false;
};

struct LevelZone {
    std::string name;
    engine::Vector3 at;
    engine::Vector3 volume{1.0f, 1.0f, 1.0f};
    // Optional: the mark on the floor (an item look such as "blueCircle").
    std::string look;
    // The zone goes once it has been entered (false: it fires again after its cool-down).
    bool once = true;
    bool hidden = false;
    LevelEffect whenEntered;
};

struct LevelDoor {
    std::string name;
    LevelMark mark;
    enum class Kind { Button, WalkThrough } kind = Kind::Button;
    bool hidden = false;
};

// An outfit item offered for a rewarded video while she stands in its volume.
struct LevelRewardedPickup {
    std::string name;
    engine::Vector3 at;
    engine::Vector3 volume{1.0f, 1.0f, 1.0f};
    std::string look;
    // "Hairs": the gameplay screen has an offer button for hairstyles.
    std::string itemType;
    int itemIndex = 0;
    bool hidden = false;
};

// A classmate or teacher standing in the level. Their lines for a conversation are coming with
// the conversations.
struct LevelPerson {
    std::string name;
    std::string look;
    LevelMark mark;
    bool hidden = false;
};

// A camera key of a cutscene: where the camera is at `time` and what it looks at.
struct LevelShot {
    float time = 0;
    engine::Vector3 at;
    engine::Vector3 lookAt;
};

// An animation state played at `time` on the character, or on one of the level's people.
struct LevelPose {
    float time = 0;
    std::string state;
    // Empty: the character.
    std::string person;
    // The cross-fade into a person's state, in seconds.
    float fade = 0;
};

struct LevelCutscene {
    float duration = 0;
    std::vector<LevelShot> shots;
    std::vector<LevelPose> poses;
};

// Where a camera of an activity stands and what it looks at.
struct LevelView {
    engine::Vector3 at;
    engine::Vector3 lookAt;
};

// "quiz": the questions, asked in order, and how many must be answered right to pass; the
// camera shows the class behind the quiz panel.
struct QuizActivity {
    std::vector<game::QuizQuestion> questions;
    int requiredCorrectAnswers = game::QuizClassLevel::DefaultRequiredCorrectAnswers;
    std::optional<LevelView> camera;
};

// "debate" and "introduction": the lines, in order, and the two camera set-ups (on her, and
// on whoever she speaks with). `opponent` and `teacher` name people of the level (optional);
// in an introduction she stands at `playerPos`.
struct DebateActivity {
    bool introduction = false;
    std::vector<game::DebateInfo> lines;
    std::string opponent;
    std::string teacher;
    LevelMark playerPos;
    LevelView playerCamera;
    LevelView opponentCamera;
};

// The class activity a level is played through, read by the reader of its kind (LevelFile.cpp
// lists them). Each kind adds its record to ActivityData.
using ActivityData =
    std::variant<std::monostate, FlaskPuzzleData, DrawingBoardData, QuizActivity, DebateActivity>;
struct LevelActivity {
    std::string kind;
    ActivityData data;
};

struct LevelDefinition {
    // Where the level comes from: its file, its mode and its number in the mode (from 1).
    std::string file;
    game::GameMode mode = game::GameMode::CAREER;
    int number = 0;

    // ---- Texts, rewards, timer, outfit (the level controller's LevelInfo) ----
    std::string title;
    std::string levelObjText;
    int coinsReward = 0;
    int gemsReward = 0;
    bool isTimeBased = false;
    float timeInMinutes = 0;
    bool showDressChangePanel = false;
    int dressToEquip = 0;
    bool isHighSchoolLevel = false;
    int startingDress = 0;

    // ---- Layout ----
    std::vector<std::string> rooms;
    LevelMark spawnPosition;
    std::optional<LevelMark> startCutscenePosition;
    LevelMark finishCutscenePosition;
    std::vector<LevelScenery> scenery;
    std::vector<LevelPerson> people;
    std::vector<LevelDoor> doors;
    std::vector<LevelItem> items;
    std::vector<LevelZone> zones;
    std::vector<LevelRewardedPickup> rewardedPickups;
    std::optional<LevelCutscene> startCutscene;
    std::optional<LevelCutscene> finishCutscene;
    std::optional<LevelCutscene> alternativeFinishCutscene;
    std::optional<LevelActivity> activity;
};

// The name the level list's entries had while they held only texts and rewards.
using LevelText = LevelDefinition;

}  // namespace content

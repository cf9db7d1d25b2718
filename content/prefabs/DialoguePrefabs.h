// The pieces a level uses to put dialogues in the school, each a function a scene builder calls
// after BuildDialogueUi:
//
//   BuildTalkPrompts      the group of "Press I to talk" prompts on the screen, hidden while
//                         a dialogue is open (ControlDisplayText)
//   BuildTalkingClassmate a classmate standing in a trigger zone (DialogueTrigger3D): her
//                         prompt shows while the player stands in it, and a tap on the prompt
//                         talks as the "I" key does; optionally a CameraFollow shot of her
//                         while her conversation is open
//   AddTalkZone           the same zone, turn and shot for someone already standing in the
//                         scene (a level's person), showing a prompt the scene shares
//   BuildAnnouncement     a DialogueStartTrigger: the dialogue opens as the scene starts
//   HoldStillInDialogues  the player's character stands still while any dialogue is open, so
//                         she does not walk off mid-sentence and Space continues instead of
//                         jumping
//
// Names the play-through bot and tests look for: "TalkPrompts", and the prompt of a classmate
// called <name>, "TalkPrompt<name>".
#pragma once

#include <memory>
#include <string>

#include "content/prefabs/FollowShot.h"
#include "engine/character/Humanoid.h"
#include "engine/character/ThirdPersonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/dialogue/DialogueStartTrigger.h"
#include "game/dialogue/DialogueTrigger3D.h"
#include "game/dialogue/TextAsset.h"

namespace content {

// The prompts' group under `canvas`; returns its object.
engine::GameObject* BuildTalkPrompts(engine::Canvas& canvas);
// The same group under `parent`, a part of a canvas.
engine::GameObject* BuildTalkPrompts(engine::Transform& parent);
// A "Press I to talk" prompt called `name` in the group, standing `position` above the bottom
// centre, hidden until a zone shows it.
engine::Button* BuildTalkPrompt(engine::GameObject& prompts, const std::string& name,
                                engine::Vector2 position, engine::Vector2 size = {400, 96});

// The talk zone of someone standing in the scene, and the shot of them while they talk.
struct TalkZoneSetup {
    std::shared_ptr<const game::TextAsset> story;
    // The zone around them, on the floor.
    float zoneRadius = 1.7f;
    // With a camera: while their conversation is open it films them as `shot` says. With
    // `shotCameraOwnsView` the camera is the shot's own: it is switched on only during the
    // conversation, starting from where the camera in use stood, and off again after it.
    engine::Camera* shotCamera = nullptr;
    bool shotCameraOwnsView = false;
    FollowShot shot;
};

struct ClassmateSetup {
    std::string name;
    engine::HumanoidLook look;
    engine::Vector3 position;
    // Degrees about Y she faces (0: +Z).
    float facing = 0;
    std::shared_ptr<const game::TextAsset> story;
    // The talk zone around her, on the floor.
    float zoneRadius = 1.7f;
    // With a camera: while her conversation is open it frames her face from in front of her,
    // on the side away from the player (a CameraFollow shot).
    engine::Camera* shotCamera = nullptr;
};

struct TalkingClassmate {
    engine::GameObject* body = nullptr;
    game::DialogueTrigger3D* trigger = nullptr;
    engine::Button* prompt = nullptr;
};

TalkingClassmate BuildTalkingClassmate(const ClassmateSetup& setup, engine::GameObject& prompts);

// Puts `body` (standing, its feet at its position) in a talk zone that opens `setup.story`;
// `prompt` (optional, possibly shared by several zones) shows while the player stands in the
// zone, and a tap on it talks in the zone she stands in. She turns to the player when her
// conversation opens.
TalkingClassmate AddTalkZone(engine::GameObject& body, const TalkZoneSetup& setup,
                             engine::Button* prompt);

game::DialogueStartTrigger* BuildAnnouncement(std::shared_ptr<const game::TextAsset> story);

void HoldStillInDialogues(engine::ThirdPersonController& character);

}  // namespace content

// The pieces a level uses to put dialogues in the school, each a function a scene builder calls
// after BuildDialogueUi:
//
//   BuildTalkPrompts      the group of "Press I to talk" prompts on the screen, hidden while
//                         a dialogue is open (ControlDisplayText)
//   BuildTalkingClassmate a classmate standing in a trigger zone (DialogueTrigger3D): her
//                         prompt shows while the player stands in it, and a tap on the prompt
//                         talks as the "I" key does; optionally a CameraFollow shot of her
//                         while her conversation is open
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

struct ClassmateSpec {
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

TalkingClassmate BuildTalkingClassmate(const ClassmateSpec& spec, engine::GameObject& prompts);

game::DialogueStartTrigger* BuildAnnouncement(std::shared_ptr<const game::TextAsset> story);

void HoldStillInDialogues(engine::ThirdPersonController& character);

}  // namespace content

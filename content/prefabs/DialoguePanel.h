// The dialogue system of a scene and its panel: the choice component, the dialogue manager with
// the text reader (lines advance on the continue button, a tap on the panel or Space), the
// character manager with the scene's speakers and their painted portraits (a face for each
// line's mood), the dialogue keys, and the panel along the bottom of the screen (above the band
// a banner may cover) on a menu-kit canvas of its own, in the menus' look: the speaker's
// portrait and name, the line, and a "Next" button.
//
// Build it before any dialogue trigger. Names the play-through bot and tests look for:
// "DialoguePanel" (a button: a tap anywhere on it continues), "DialogueLine", "DialogueName",
// "DialoguePortrait", "DialogueContinue".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/character/Humanoid.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/dialogue/CharacterManager.h"
#include "game/dialogue/DialogueManager.h"

namespace content {

// Someone who speaks in the scene's dialogues.
struct Speaker {
    // The key lines name in their "speaker" tag.
    std::string name;
    std::string displayName;
    engine::HumanoidLook look;
    // The colour behind the portrait's head.
    engine::Color backdrop;
    engine::GameObject* body = nullptr;
};

struct DialogueUi {
    game::DialogueManager* manager = nullptr;
    game::CharacterManager* characters = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Button* panel = nullptr;
    engine::Text* line = nullptr;
    engine::Text* name = nullptr;
    engine::Image* portrait = nullptr;
    engine::Button* continueButton = nullptr;
};

// While a speaker's line shows, the speaker's body (when it has an Animator) plays "Talking";
// the others go back to "Idle", and all do when the dialogue closes.
// The panel's canvas is drawn at `sortingOrder` among the scene's canvases (over a screen of
// order 0 by default; a scene whose own panels must cover it gives a lower one).
DialogueUi BuildDialogueUi(const std::vector<Speaker>& speakers, int sortingOrder = 50);

// Adds `speakers` to the speakers of the dialogue system BuildDialogueUi made (`characters` is
// its character manager), with their painted portraits: a scene part built later (a level)
// brings its own.
void AddSpeakers(game::CharacterManager& characters, const std::vector<Speaker>& speakers);

// The authored speaker of that key, or null.
game::Character* SpeakerNamed(const DialogueUi& ui, std::string_view name);

}  // namespace content

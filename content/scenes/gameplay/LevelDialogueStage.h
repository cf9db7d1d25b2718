// The scripted dialogues of a level (its file's "dialogue"), built under the level's root as
// "Dialogue": the speakers it brings to the dialogue system (with portraits painted from the
// looks of the level's people, and hers from what she wears), the opening dialogue, which
// opens once the objective panel is closed and she is free to move (a DialogueStartTrigger
// made then), the talk zones (DialogueTrigger3D) around the people who talk, with the gameplay
// screen's "Press I to talk" prompt and a CameraFollow shot of those who have one, and the
// effects a dialogue's closing has.
//
// The dialogue system itself (BuildDialogueUi) is the gameplay scene's; the level's parts are
// made when its root is first shown, so a level that is not played brings nothing.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "content/levels/LevelDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/Common.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

// `people` are the level's people by name; `effect` turns an effect of the level file into
// what running it does; `prompt` is the screen's talk prompt (may be null).
void BuildLevelDialogue(engine::Transform* root, const LevelDialogue& dialogue,
                        const LevelDefinition& level,
                        const std::map<std::string, engine::GameObject*>& people,
                        engine::Button* prompt, engine::Ref<game::GameplayController> controller,
                        const std::function<std::function<void()>(const LevelEffect&)>& effect);

}  // namespace content::gameplay

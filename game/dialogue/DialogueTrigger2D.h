// A dialogue trigger for a flat, side-on scene. The engine has one collision world for both, so
// its zone is a trigger collider like the 3D one's (a thin box in the scene's plane) and it
// behaves the same. See DialogueTrigger.h.
#pragma once

#include "game/dialogue/DialogueTrigger.h"

namespace game {

class DialogueTrigger2D final : public DialogueTrigger {};

}  // namespace game

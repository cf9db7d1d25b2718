// A dialogue trigger on a 3D trigger volume (a collider with isTrigger set on the same object):
// the player walks into it and presses "I" to talk. See DialogueTrigger.h.
#pragma once

#include "game/dialogue/DialogueTrigger.h"

namespace game {

class DialogueTrigger3D final : public DialogueTrigger {};

}  // namespace game

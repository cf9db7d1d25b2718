// A character the player can talk to: the lines of its conversation, and the turns it makes
// while one runs (towards the player character, and back to how it stood). Its object carries
// the trigger volume tagged "NPC" that PlayerInteraction reacts to.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Math.h"
#include "game/Common.h"

namespace game {

class NPC : public Component {
public:
    // Seconds each turn takes.
    static constexpr float TurnSeconds = 1.0f;

    // The conversation's lines, in order; the bubbles alternate between the player's and this
    // character's (PlayerInteraction).
    std::vector<std::string> dialogueLines;
    // Run-time: its local Euler angles when it started, which ResetRot turns it back to.
    Vector3 rot;
    // Raised once a conversation with this character has ended and the screen has cleared
    // again: what talking to it leads to in the level (scene-wired).
    EventList<> onConversationEnded;

    void Start() override;

    // Turns to look at the level controller's spawned character over a second, at an even pace.
    void FacePLayer();
    // Turns back to the angles it started with, over a second.
    void ResetRot();
};

}  // namespace game

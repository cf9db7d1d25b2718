// Types a message into a label one character at a time, with a key sound, on real time, and
// announces the end through a scene-wired event list. Finishing sets the game-time scale back
// to 1, since the objective it types is shown while the level waits.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class AutoType : public Component {
public:
    // Seconds of real time between characters.
    float letterPause = 0.2f;
    // Played once per character on the sound source of the same object, when both exist.
    std::shared_ptr<AudioClip> sound;
    // The label typed into.
    Ref<Text> T;
    // The message being typed.
    std::string message;
    EventList<> OnTextTypingEnd;

    // Clears the label and types `Message` into it. A run already typing is not stopped: two
    // runs on one label interleave their characters.
    void StartTyping(std::string Message);

private:
    Routine TypeText(std::string text);
};

}  // namespace game

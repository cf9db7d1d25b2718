// Types the lines of a debate into a label: the level's typing sound plays while the line
// appears over 1.5 seconds (rich-text tags honoured, evenly paced) and stops when it is whole.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class AutoTypeMessage : public Component {
public:
    // Seconds a line takes to appear.
    static constexpr float TypingSeconds = 1.5f;

    // The label lines are typed into.
    Ref<Text> uiText;

    // Empties the label and types `message` into it with the level controller's typing sound.
    // A line still being typed is cut off, so the new one starts at once and the sound plays on
    // until the new one is whole.
    void ShowTypingEffect(const std::string& message);
    // A line is being typed.
    bool IsTyping() const { return typing_.IsActive(); }
    // Stops the line being typed where it is, and its sound.
    void StopTyping();

private:
    Tween typing_;
};

}  // namespace game

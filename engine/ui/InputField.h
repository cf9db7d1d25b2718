// A single-line text entry. A click selects it (EventSystem); while selected, the text typed
// each frame (Input::InputString) is appended and Backspace removes the last character; Return
// ends the edit. Ending the edit, by Return or by selecting something else, raises onEndEdit.
// `textComponent` shows the text and `placeholder` shows only while the text is empty.
#pragma once

#include <string>

#include "engine/core/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable {
public:
    // Writing the field directly (as scene builders do) raises nothing.
    std::string text;
    // Characters (code points) at most; 0 for no limit.
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;

    bool IsFocused() const { return IsSelected() && IsInteractable(); }
    // Sets the text (cut to the limit) and raises onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    // Applies this frame's typing when focused; the UI system calls it once per frame.
    void ProcessTyping();

    void RefreshVisuals() override;
    void OnDeselect() override;

private:
    std::string Limited(std::string value) const;
};

}  // namespace engine

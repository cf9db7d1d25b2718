// Typing into a selected input field.
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RichText.h"

namespace engine {

// Edits work on code points, not bytes: a frame's typing is decoded, changed, encoded again and
// cut to the limit before it becomes `text`, from which the label and placeholder are then brought
// up to date.
std::string InputField::Limited(std::string value) const {
    if (characterLimit <= 0) return value;
    std::vector<uint32_t> cps = RichText::DecodeUtf8(value);
    if (static_cast<int>(cps.size()) <= characterLimit) return value;
    std::string cut;
    for (int i = 0; i < characterLimit; ++i) RichText::AppendUtf8(cut, cps[i]);
    return cut;
}

void InputField::SetText(std::string value) {
    value = Limited(std::move(value));
    // Compared after the cut, so typing into a full field raises nothing: with a limit of 3,
    // "abcd" is cut to "abc" and equals the old text.
    if (value == text) return;
    text = std::move(value);
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Limited(std::move(value));
}

void InputField::ProcessTyping() {
    if (!IsFocused()) return;
    std::vector<uint32_t> cps = RichText::DecodeUtf8(text);
    // Control characters (line breaks, tabs) never enter a single-line field.
    for (uint32_t cp : RichText::DecodeUtf8(Input::InputString()))
        if (cp >= 0x20 && cp != 0x7f) cps.push_back(cp);
    // Runs after the append, so it can remove a character typed this same frame.
    if (Input::GetKeyDown(KeyCode::Backspace) && !cps.empty()) cps.pop_back();
    std::string typed;
    for (uint32_t cp : cps) RichText::AppendUtf8(typed, cp);
    SetText(std::move(typed));
    // Deselecting comes after SetText, so the edit ends with this frame's typing already in
    // `text`.
    if (Input::GetKeyDown(KeyCode::Return)) EventSystem::SetSelected(nullptr);
}

void InputField::RefreshVisuals() {
    Selectable::RefreshVisuals();
    if (Text* label = textComponent.Get(); label != nullptr && label->text != text)
        label->text = text;
    if (Graphic* hint = placeholder.Get()) hint->stateTint.a = text.empty() ? 1.0f : 0.0f;
}

void InputField::OnDeselect() {
    onEndEdit.Invoke(text);
}

}  // namespace engine

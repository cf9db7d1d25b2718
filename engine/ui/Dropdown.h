// A drop-down list of option strings. A click opens the list under the control (above it when
// there is no room below) on its own canvas over everything else; a click on an option selects
// it, raises onValueChanged with its index if it changed, and closes the list; a click anywhere
// else closes the list without a change. `captionText` shows the selected option.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    // Writing the field directly (as scene builders do) raises nothing.
    int value = 0;
    Ref<Text> captionText;
    EventList<int> onValueChanged;
    // The list's look. Item height 0: the control's own height; font size 0: the caption's.
    float itemHeight = 0;
    int itemFontSize = 0;
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 1};
    Color selectedItemColor{0.8f, 0.9f, 1.0f, 1.0f};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1.0f};

    // Clamps to the options and raises onValueChanged when the value changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    void Show();
    void Hide();
    bool IsExpanded() const;
    // The open list's root object (its own canvas), or null.
    GameObject* ListObject() const;

    void OnPointerClick(const PointerEvent& e) override;
    void RefreshVisuals() override;
    void OnDisable() override;

private:
    int Clamp(int index) const;
    Ref<GameObject> list_;
};

}  // namespace engine

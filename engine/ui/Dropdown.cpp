// The drop-down's value and its option list, built on its own top canvas while open.
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Above every canvas a scene would author, so the open list covers the whole screen's UI.
constexpr int ListSortingOrder = 30000;

}  // namespace

// With three options, -1 becomes 0 and 7 becomes 2. An empty list also gives 0, which is not a
// valid index then, so test options.empty() before indexing with the result.
int Dropdown::Clamp(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    index = Clamp(index);
    // The comparison uses the clamped index: with three options and value 2, SetValue(9) raises
    // nothing.
    if (index == value) return;
    // Stored before the listeners run, so a listener that reads value sees the new choice.
    value = index;
    onValueChanged.Invoke(index);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamp(index);
}

// There is no separate open flag: Show fills list_ and Hide clears it, so the reference itself is
// the state.
bool Dropdown::IsExpanded() const {
    return !list_.IsGone();
}

GameObject* Dropdown::ListObject() const {
    return IsExpanded() ? list_.Get() : nullptr;
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty() || !IsInteractable()) return;
    const int w = Screen::Width(), h = Screen::Height();
    UiNode node;
    Canvas* owner = nullptr;
    // Leaves before anything is built when the control has no layout node. Otherwise node holds
    // its rect in canvas units and owner the canvas whose scale those units follow.
    if (!UiLayout::NodeOf(GetGameObject(), w, h, node, &owner)) return;
    const Rect r = node.canvasRect;

    Canvas* canvas = UiFactory::CreateCanvas("Dropdown List", ListSortingOrder);
    GameObject& root = canvas->GetGameObject();
    // The list's canvas measures in the same units as the control's, so rects carry over.
    auto* scaler = root.GetComponent<CanvasScaler>();
    if (const CanvasScaler* source = owner->GetComponent<CanvasScaler>()) {
        scaler->uiScaleMode = source->uiScaleMode;
        scaler->scaleFactor = source->scaleFactor;
        scaler->referenceResolution = source->referenceResolution;
        scaler->matchWidthOrHeight = source->matchWidthOrHeight;
    } else {
        // An owner without a scaler has a scale of 1, so a constant 1 keeps the units equal.
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        scaler->scaleFactor = 1.0f;
    }
    list_ = &root;
    // The click listeners capture this reference instead of a raw pointer and look the control up
    // again at click time, so a destroyed control is skipped.
    Ref<Dropdown> self(this);

    // A click anywhere outside the list lands on the blocker and closes it.
    Image* blocker = UiFactory::CreateImage(&root.GetTransform(), "Blocker", Color::Clear());
    // The blocker is created before the list panel, so as the earlier sibling it draws beneath it
    // and the rows get their clicks first.
    UiFactory::RectOf(*blocker).FillParent();
    auto* blockerButton = blocker->GetGameObject().AddComponent<Button>();
    blockerButton->transition = Transition::None;
    blockerButton->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });

    const float rowHeight = itemHeight > 0 ? itemHeight : r.height;
    const float listHeight = rowHeight * static_cast<float>(options.size());
    const Vector2 canvasSize = canvas->Size(w, h);
    Image* panel = UiFactory::CreateImage(&root.GetTransform(), "List", listColor);
    RectTransform& panelRect = UiFactory::RectOf(*panel);
    // With both anchors at the canvas's bottom-left corner, anchoredPosition is a plain canvas
    // coordinate with y up, and sizeDelta is the full size.
    panelRect.anchorMin = panelRect.anchorMax = {0, 0};
    panelRect.sizeDelta = {r.width, listHeight};
    // Also true when the list fits neither way, so below is the fallback. Example: five rows of 40
    // need 200. A control at y 100 with height 40 on a 1280-high canvas lacks room below (100 -
    // 200 < 0) but has it above (340 <= 1280), so the list's bottom edge goes to y 140.
    const bool roomBelow = r.y - listHeight >= 0 || r.y + r.height + listHeight > canvasSize.y;
    if (roomBelow) {
        panelRect.pivot = {0, 1};
        panelRect.anchoredPosition = {r.x, r.y};
    } else {
        panelRect.pivot = {0, 0};
        panelRect.anchoredPosition = {r.x, r.y + r.height};
    }

    const Text* caption = captionText.Get();
    // Falls back from the explicit size to the caption's, then to 32 when there is no caption.
    const int fontSize = itemFontSize > 0 ? itemFontSize : caption ? caption->fontSize : 32;
    for (size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        Button* item =
            UiFactory::CreateButton(&panel->GetTransform(), "Item " + std::to_string(i), options[i],
                                    index == value ? selectedItemColor : itemColor);
        RectTransform& itemRect = UiFactory::RectOf(*item);
        // Each row stretches across the panel and hangs from its top edge. At a row height of 40,
        // row 2 covers 80 to 120 units below the top.
        itemRect.anchorMin = {0, 1};
        itemRect.anchorMax = {1, 1};
        itemRect.pivot = {0.5f, 1};
        itemRect.anchoredPosition = {0, -rowHeight * static_cast<float>(i)};
        itemRect.sizeDelta = {0, rowHeight};
        if (Text* label = item->GetGameObject().GetComponentInChildren<Text>()) {
            label->fontSize = fontSize;
            label->color = itemTextColor;
            label->alignment = TextAnchor::MiddleLeft;
            RectTransform& labelRect = UiFactory::RectOf(*label);
            labelRect.sizeDelta = {-24, 0};
        }
        item->onClick.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                // Listeners run while the list is still open. Picking the option already selected
                // raises nothing but still closes the list.
                d->SetValue(index);
                d->Hide();
            }
        });
    }
}

void Dropdown::Hide() {
    GameObject* root = list_.Get();
    // Cleared before the object is destroyed, so IsExpanded is false at once and Show can build a
    // new list in the same frame.
    list_.Reset();
    if (root == nullptr || root->IsDestroyPending()) return;
    // Hidden at once, so the list takes no more touches this frame; gone at the frame's end.
    root->SetActive(false);
    Destroy(root);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::RefreshVisuals() {
    Selectable::RefreshVisuals();
    // The field may have been written directly or the options shortened, so it is clamped before
    // it indexes options below. This raises no event.
    value = Clamp(value);
    if (Text* caption = captionText.Get()) {
        if (options.empty()) {
            if (!caption->text.empty()) caption->text.clear();
        } else if (caption->text != options[value]) {
            caption->text = options[value];
        }
    }
}

// The list lives on its own canvas, not under this object, so disabling the control would leave it
// on screen without this call.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine

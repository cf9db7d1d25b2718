// The ready-made widget builders.
#include "engine/ui/UiFactory.h"

namespace engine {
namespace {

// Builds UI objects in code: a builder makes an object with a RectTransform, adds graphics, then
// adds the control component and points it at those pieces. Apart from the canvas, everything
// starts at CreateRect; the image and text builders extend it, and the larger widgets combine
// those and then override sizes and colours. No state is kept between calls. The helper here fills
// the parent less an inset on each side, so an inset of {8, 8} becomes a sizeDelta of {-16, -16}.
RectTransform* Stretch(RectTransform* rt, Vector2 inset = {0, 0}) {
    rt->FillParent();
    rt->sizeDelta = {-inset.x * 2, -inset.y * 2};
    return rt;
}

const Color LabelColor{0.196f, 0.196f, 0.196f, 1.0f};

}  // namespace

// Looks before adding, so an object that already has a RectTransform keeps it along with its
// settings.
RectTransform& UiFactory::RectOf(Component& component) {
    GameObject& go = component.GetGameObject();
    if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

Canvas* UiFactory::CreateCanvas(std::string name, int sortingOrder, Vector2 referenceResolution,
                                float matchWidthOrHeight) {
    GameObject* go = GameObject::Create(std::move(name));
    // UiLayout::RootNode takes a root canvas's rect from Canvas::Size, not from this
    // RectTransform.
    go->AddComponent<RectTransform>()->FillParent();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = referenceResolution;
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* UiFactory::CreateRect(Transform* parent, std::string name) {
    return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

Image* UiFactory::CreateImage(Transform* parent, std::string name, Color color) {
    RectTransform* rt = CreateRect(parent, std::move(name));
    auto* image = rt->GetGameObject().AddComponent<Image>();
    image->color = color;
    return image;
}

Text* UiFactory::CreateText(Transform* parent, std::string name, std::string text, int fontSize,
                            TextAnchor alignment) {
    RectTransform* rt = CreateRect(parent, std::move(name));
    // A starting size for free-standing labels; the widgets below stretch their labels, which
    // replaces it.
    rt->sizeDelta = {300, 60};
    auto* label = rt->GetGameObject().AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = LabelColor;
    return label;
}

Button* UiFactory::CreateButton(Transform* parent, std::string name, std::string label,
                                Color color) {
    Image* image = CreateImage(parent, std::move(name), color);
    GameObject& go = image->GetGameObject();
    go.GetComponent<RectTransform>()->sizeDelta = {300, 100};
    auto* button = go.AddComponent<Button>();
    button->targetGraphic = image;
    // A press that lands on this label still reaches the button, because the search for a press
    // handler climbs from the hit graphic through its parents.
    Text* text = CreateText(&go.GetTransform(), "Text", std::move(label), 36);
    Stretch(text->GetGameObject().GetComponent<RectTransform>());
    return button;
}

// The root has no graphic of its own: the box and the label receive the hits, and the handler
// search climbs from them to the Toggle on the root.
Toggle* UiFactory::CreateToggle(Transform* parent, std::string name, std::string label) {
    RectTransform* root = CreateRect(parent, std::move(name));
    root->sizeDelta = {300, 60};
    Transform* t = &root->GetTransform();
    Image* box = CreateImage(t, "Background");
    box->GetGameObject().GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {50, 50});
    Image* mark = CreateImage(&box->GetTransform(), "Checkmark", {0.2f, 0.6f, 0.2f, 1});
    // Inside the 50 by 50 box an inset of 8 per side leaves a 34 by 34 mark.
    Stretch(mark->GetGameObject().GetComponent<RectTransform>(), {8, 8});
    Text* text = CreateText(t, "Label", std::move(label), 32, TextAnchor::MiddleLeft);
    RectTransform* textRect = Stretch(text->GetGameObject().GetComponent<RectTransform>());
    // Makes room for the box: in the 300 wide root the label becomes 240 wide, and moving its
    // centre 30 to the right makes it span 60 to 300. Stretch has to run first, since it writes
    // sizeDelta too.
    textRect->sizeDelta = {-60, 0};
    textRect->anchoredPosition = {30, 0};
    auto* toggle = root->GetGameObject().AddComponent<Toggle>();
    toggle->targetGraphic = box;
    toggle->graphic = mark;
    return toggle;
}

// Children are drawn after their parent and in sibling order, so the track is created first, then
// the fill, then the handle that lies over both.
Slider* UiFactory::CreateSlider(Transform* parent, std::string name) {
    RectTransform* root = CreateRect(parent, std::move(name));
    root->sizeDelta = {400, 40};
    Transform* t = &root->GetTransform();
    Image* background = CreateImage(t, "Background", {0.6f, 0.6f, 0.6f, 1});
    RectTransform* bg = Stretch(background->GetGameObject().GetComponent<RectTransform>());
    // Narrows the stretched rect to the middle half of the height: 20 of the root's 40 units.
    // Because sizeDelta is zero, the anchors alone decide the height. The fill area uses the same
    // band, so fill and track line up.
    bg->anchorMin.y = 0.25f;
    bg->anchorMax.y = 0.75f;
    RectTransform* fillArea = Stretch(CreateRect(t, "Fill Area"));
    fillArea->anchorMin.y = 0.25f;
    fillArea->anchorMax.y = 0.75f;
    Image* fill = CreateImage(&fillArea->GetTransform(), "Fill", {0.3f, 0.6f, 1.0f, 1});
    RectTransform* fillRect = Stretch(fill->GetGameObject().GetComponent<RectTransform>());
    RectTransform* slideArea = Stretch(CreateRect(t, "Handle Slide Area"));
    Image* handle = CreateImage(&slideArea->GetTransform(), "Handle");
    RectTransform* handleRect = handle->GetGameObject().GetComponent<RectTransform>();
    // Both anchors sit on the area's left edge in x, so the width is sizeDelta's 40; in y they
    // span the area, so the handle is as tall as the slider.
    handleRect->anchorMin = {0, 0};
    handleRect->anchorMax = {0, 1};
    handleRect->sizeDelta = {40, 0};
    auto* slider = root->GetGameObject().AddComponent<Slider>();
    slider->fillRect = fillRect;
    slider->handleRect = handleRect;
    slider->targetGraphic = handle;
    return slider;
}

ScrollRect* UiFactory::CreateScrollView(Transform* parent, std::string name) {
    // The background shares its object with the ScrollRect, so a drag that starts between the
    // content's items can hit it and find the scroll handler there.
    Image* background = CreateImage(parent, std::move(name), {0, 0, 0, 0.25f});
    GameObject& go = background->GetGameObject();
    go.GetComponent<RectTransform>()->sizeDelta = {600, 200};
    RectTransform* viewport = Stretch(CreateRect(&go.GetTransform(), "Viewport"));
    RectTransform* content = CreateRect(&viewport->GetTransform(), "Content");
    // Pinned to the viewport's left edge and stretched over its height. With the view 600 wide, a
    // width of 1200 leaves 600 units to scroll. The pivot's x of 0 also keeps content narrower
    // than the viewport at the left, since UiLayout shares out free space by the pivot.
    content->anchorMin = {0, 0};
    content->anchorMax = {0, 1};
    content->pivot = {0, 0.5f};
    content->sizeDelta = {1200, 0};
    auto* scroll = go.AddComponent<ScrollRect>();
    scroll->viewport = viewport;
    scroll->content = content;
    return scroll;
}

InputField* UiFactory::CreateInputField(Transform* parent, std::string name,
                                        std::string placeholder) {
    Image* background = CreateImage(parent, std::move(name));
    GameObject& go = background->GetGameObject();
    go.GetComponent<RectTransform>()->sizeDelta = {400, 70};
    Text* hint = CreateText(&go.GetTransform(), "Placeholder", std::move(placeholder), 32,
                            TextAnchor::MiddleLeft);
    // The hint and the typed text get the same rect, 376 by 58 within the 400 by 70 field, so one
    // appears exactly where the other does.
    Stretch(hint->GetGameObject().GetComponent<RectTransform>(), {12, 6});
    hint->color = {0.5f, 0.5f, 0.5f, 1};
    hint->richText = false;
    Text* text = CreateText(&go.GetTransform(), "Text", "", 32, TextAnchor::MiddleLeft);
    Stretch(text->GetGameObject().GetComponent<RectTransform>(), {12, 6});
    // Without this, typed text that looks like markup would be read as markup instead of being
    // shown as typed.
    text->richText = false;
    auto* field = go.AddComponent<InputField>();
    field->targetGraphic = background;
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

Dropdown* UiFactory::CreateDropdown(Transform* parent, std::string name,
                                    std::vector<std::string> options) {
    Image* background = CreateImage(parent, std::move(name));
    GameObject& go = background->GetGameObject();
    go.GetComponent<RectTransform>()->sizeDelta = {400, 70};
    Text* caption = CreateText(&go.GetTransform(), "Label", "", 32, TextAnchor::MiddleLeft);
    RectTransform* captionRect = Stretch(caption->GetGameObject().GetComponent<RectTransform>());
    // Of the 400 by 70 box the caption takes 330 by 58. With its centre moved 23 to the left it
    // spans 12 to 342, which leaves the right end for the arrow.
    captionRect->sizeDelta = {-70, -12};
    captionRect->anchoredPosition = {-23, 0};
    Text* arrow = CreateText(&go.GetTransform(), "Arrow", "\u25BC", 28);
    arrow->GetGameObject().GetComponent<RectTransform>()->Place({1, 0.5f}, {-12, 0}, {40, 40});
    // Hit testing passes over the arrow, so a press there lands on the background, which carries
    // the Dropdown.
    arrow->raycastTarget = false;
    auto* dropdown = go.AddComponent<Dropdown>();
    dropdown->targetGraphic = background;
    dropdown->captionText = caption;
    dropdown->options = std::move(options);
    return dropdown;
}

}  // namespace engine

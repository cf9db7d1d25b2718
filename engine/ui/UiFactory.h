// Ready-made widgets for scene builders and tests: each call creates the objects of one
// control (with RectTransforms, graphics and the control component wired together) under a
// parent and returns the control; its RectTransform (UiFactory::RectOf) starts centred in the
// parent at a usual size, for the caller to place. Every field stays writable afterwards.
//
//   Canvas* canvas = UiFactory::CreateCanvas("Canvas");
//   Button* play = UiFactory::CreateButton(&canvas->GetTransform(), "PlayButton", "Play");
//   UiFactory::RectOf(*play).Place({0.5f, 0.0f}, {0, 200}, {320, 110});
//   play->onClick.AddListener([] { ... });
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

class UiFactory {
public:
    // A root object with a Canvas and a CanvasScaler scaling with the screen size.
    static Canvas* CreateCanvas(std::string name, int sortingOrder = 0,
                                Vector2 referenceResolution = {720, 1280},
                                float matchWidthOrHeight = 0.0f);
    // An empty element: an object with a RectTransform.
    static RectTransform* CreateRect(Transform* parent, std::string name);
    static Image* CreateImage(Transform* parent, std::string name, Color color = Color::White());
    static Text* CreateText(Transform* parent, std::string name, std::string text,
                            int fontSize = 32, TextAnchor alignment = TextAnchor::MiddleCenter);
    // An image with a Button and a "Text" child label filling it.
    static Button* CreateButton(Transform* parent, std::string name, std::string label,
                                Color color = Color::White());
    // "Background" box (the target graphic) with a "Checkmark" inside, and a "Label".
    static Toggle* CreateToggle(Transform* parent, std::string name, std::string label);
    // "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider* CreateSlider(Transform* parent, std::string name);
    // A horizontal scroll view: background image, "Viewport" (clips) and "Viewport/Content",
    // twice the view's width and as tall, with its left edge at the viewport's.
    static ScrollRect* CreateScrollView(Transform* parent, std::string name);
    // Background image, "Placeholder" and "Text" labels (plain text, no markup).
    static InputField* CreateInputField(Transform* parent, std::string name,
                                        std::string placeholder);
    static Dropdown* CreateDropdown(Transform* parent, std::string name,
                                    std::vector<std::string> options);

    // The RectTransform of a UI component's object (added when missing).
    static RectTransform& RectOf(Component& component);
};

}  // namespace engine

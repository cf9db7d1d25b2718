// Canvases: the roots of the UI. A Canvas component makes its object the root of one UI tree:
// every descendant with a RectTransform and a Graphic is drawn over the 3D view, parents before
// children and children in sibling order. Canvases draw in ascending `sortingOrder` (equal
// orders in the order the canvases were made), so a higher one draws over and is hit-tested
// before a lower one. The canvas's own rect is the whole screen; a Canvas nested inside another
// canvas's tree is just part of that tree.
//
// A CanvasScaler on the canvas object sets how many pixels a canvas unit is. RectMask2D clips
// everything under its object to its rect.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Canvas final : public Component {
public:
    int sortingOrder = 0;

    Canvas();
    // Pixels per canvas unit for a screen of that size (1 without a CanvasScaler).
    float ScaleFactor(int screenWidth, int screenHeight) const;
    // The canvas's size in canvas units on a screen of that size.
    Vector2 Size(int screenWidth, int screenHeight) const;
    // True unless an enabled Canvas above this one makes this one part of its tree.
    bool IsRootCanvas() const;

    // The enabled root canvases on active objects, in draw order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    uint64_t CreationIndex() const { return creationIndex_; }
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t creationIndex_;
};

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize: pixels per canvas unit.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the screen size the layout is authored for...
    Vector2 referenceResolution{720, 1280};
    // ...and how the scale follows the screen: 0 fits the reference width, 1 the reference
    // height, between them a logarithmic blend. Game code changes it at run time (phones and
    // tablets get different weights).
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit: scaleFactor, or
    // exp(lerp(log(w / refW), log(h / refH), match)).
    float ScaleFor(int screenWidth, int screenHeight) const;
};

class RectMask2D final : public Component {
public:
    RectMask2D() { MarkKind(UiKind::RectMask2D); }
};

}  // namespace engine

// The visible UI elements: the Graphic base (a colour with alpha, whether it catches touches),
// Image (a plain colour or a sprite, whole, nine-sliced or cut by a fill amount) and Text (a
// TrueType label with rich-text colour and bold tags, wrapped at word boundaries). Game code and
// tweens change the public fields (`color`, `text`, `fillAmount` above all); the UI system lays
// the elements out and draws them every frame. Showing or hiding an element is showing or hiding
// its game object; a disabled Graphic component is neither drawn nor hit, but its children still
// are.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Graphic : public Component {
public:
    Graphic() { MarkKind(UiKind::Graphic); }

    Color color = Color::White();
    // A raycast target catches touches: the topmost one under a finger gets the press, and
    // nothing beneath it does (a full-screen fader blocks the screen while it is shown, even
    // when fully transparent).
    bool raycastTarget = true;
    // Set by the control that owns this graphic (a button's pressed or disabled colour, a
    // toggle's check mark hidden while off). It multiplies `color` when drawn, so a tween of
    // `color` and a control's state never overwrite each other. Game code leaves it alone.
    Color stateTint = Color::White();

    // The colour the element is drawn with: `color` times `stateTint`.
    Color DrawColor() const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
                color.a * stateTint.a};
    }
};

class Image : public Graphic {
public:
    Image() { MarkKind(UiKind::Image); }

    // Simple: the sprite stretched over the rect. Filled: cut by `fillAmount`. Sliced: the
    // sprite's border texels kept at one canvas unit each (scaled with the canvas and the
    // transform) and only its middle stretched; borders wider than the rect shrink to fit.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // Null: the rect is drawn in plain `color`.
    std::shared_ptr<Texture> sprite;
    // Drawn instead of `sprite` while set; a button's sprite swap sets it.
    std::shared_ptr<Texture> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 top (the only origin).
    int fillOrigin = 0;
    // Radial360 only: the filled sector grows clockwise from the origin (else anticlockwise).
    bool fillClockwise = true;
    // 0 to 1: how much of the image is drawn when `type` is Filled (loading bars, radial
    // timers). A horizontal fill of 0.5 draws exactly the left half of the rect and sprite.
    float fillAmount = 1.0f;
    // Shrinks the drawn rect (centred) to the sprite's aspect ratio.
    bool preserveAspect = false;

    const std::shared_ptr<Texture>& ActiveSprite() const {
        return overrideSprite ? overrideSprite : sprite;
    }
};

// Where a text block sits in its rect: vertical (upper, middle, lower) then horizontal.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold };

struct TextLayoutCache;
struct TextSizeCache;

class Text : public Graphic {
public:
    Text() { MarkKind(UiKind::Text); }

    // UTF-8. With `richText`, "<color=yellow>", "<color=#RRGGBB>", "<color=#RRGGBBAA>",
    // "</color>", "<b>" and "</b>" style exactly the characters between a tag and its closing
    // tag; a tag that is unknown, malformed or not closed in proper nesting order shows as
    // plain text. A line break is '\n'; longer lines wrap at spaces within the rect's width
    // (only a word wider than the rect is cut, between characters). Lines beyond the rect's
    // height still draw.
    std::string text;
    // The whole text a typing effect is writing into `text`. While `text` is its first
    // characters, they are drawn where they stand in the whole text, so a word being typed never
    // starts at the end of one line and jumps to the next, and a centred line does not slide.
    // Empty, or `text` anything else: `text` is laid out on its own.
    std::string typingTarget;
    // Canvas units: the height of a line of text before `lineSpacing`.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;

private:
    friend struct TextLayoutAccess;
    // The laid-out glyphs of the last frame, reused while nothing that shapes them changes.
    std::shared_ptr<TextLayoutCache> layoutCache_;
    // The size last asked for (TextLayoutAccess::PreferredSize) and what it was worked out from.
    mutable std::shared_ptr<TextSizeCache> sizeCache_;
};

}  // namespace engine

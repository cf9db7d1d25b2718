// The UI system: canvas walking (layout), drawing into the overlay, hit-testing and the
// per-finger pointer dispatch.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// Walking a canvas
// ---------------------------------------------------------------------------------------------

struct Clip {
    bool active = false;
    Rect rect;
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsViewport(const GameObject& go) {
    for (const Ref<ScrollRect>& ref : ScrollRect::Enabled())
        if (ScrollRect* sr = ref.Get(); sr != nullptr && sr->ViewportObject() == &go) return true;
    return false;
}

RectTransform* FindRect(const GameObject& go) {
    for (const auto& c : go.Components())
        if (c->KindBits() & UiKind::RectTransform) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// Visits the enabled graphics of one canvas in draw order with their layout node, pixel rect
// and clip. `visit(Graphic&, const UiNode&, const Rect& pixels, const Clip&)`.
template <class Visit>
class CanvasWalker {
public:
    CanvasWalker(const Canvas& canvas, int screenWidth, int screenHeight, Visit& visit)
        : width_(screenWidth),
          height_(screenHeight),
          scale_(canvas.ScaleFactor(screenWidth, screenHeight)),
          visit_(visit) {}

    float Scale() const { return scale_; }

    void Walk(const Canvas& canvas) {
        VisitObject(canvas.GetGameObject(), UiLayout::RootNode(canvas, width_, height_), Clip{});
    }

private:
    void VisitObject(const GameObject& go, const UiNode& node, Clip clip) {
        const Rect pixels = UiLayout::ToPixels(node.canvasRect, scale_, height_);
        bool clips = false;
        for (const auto& c : go.Components()) {
            Component* component = c.get();
            const uint16_t kind = component->KindBits();
            if (kind & UiKind::Graphic) {
                auto* graphic = static_cast<Graphic*>(component);
                if (graphic->IsActiveAndEnabled()) visit_(*graphic, node, pixels, clip);
            } else if (kind & UiKind::RectMask2D) {
                clips = clips || component->IsActiveAndEnabled();
            }
        }
        if (clips || IsViewport(go)) {
            clip.rect = clip.active ? Intersect(clip.rect, pixels) : pixels;
            clip.active = true;
        }
        for (Transform* child : go.GetTransform().Children()) {
            const GameObject& cg = child->GetGameObject();
            if (!cg.ActiveInHierarchy()) continue;
            VisitObject(cg, UiLayout::ChildNode(cg, FindRect(cg), node, width_, height_), clip);
        }
    }

    int width_;
    int height_;
    float scale_;
    Visit& visit_;
};

template <class Visit>
float WalkCanvas(const Canvas& canvas, int screenWidth, int screenHeight, Visit& visit) {
    CanvasWalker<Visit> walker(canvas, screenWidth, screenHeight, visit);
    walker.Walk(canvas);
    return walker.Scale();
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

// Columns a radial fill is cut into; each column is one quad spanning the filled part.
constexpr int RadialColumns = 32;

void Push(DrawList2D& out, Quad2D quad, const Clip& clip) {
    quad.clipped = clip.active;
    if (clip.active) quad.clip = clip.rect;
    out.quads.push_back(std::move(quad));
}

void EmitRadial(const Image& image, const Rect& px, Quad2D quad, const Clip& clip,
                DrawList2D& out) {
    const float angle = Mathf::Clamp01(image.fillAmount) * 2.0f * Mathf::PI;
    const float halfH = px.height * 0.5f;
    const float s = std::sin(angle), c = std::cos(angle);
    for (int i = 0; i < RadialColumns; ++i) {
        const float u0 = static_cast<float>(i) / RadialColumns;
        const float u1 = static_cast<float>(i + 1) / RadialColumns;
        // Column centre relative to the rect centre, mirrored for an anticlockwise fill.
        float cx = ((u0 + u1) * 0.5f - 0.5f) * px.width;
        if (!image.fillClockwise) cx = -cx;
        // The filled part of a column (y up from the centre): the sector from the top
        // clockwise to `angle` meets each column in one interval.
        float lo = -halfH, hi = halfH;
        if (angle < 2.0f * Mathf::PI) {
            if (cx > 0) {
                if (angle <= 0) continue;
                if (angle < Mathf::PI) lo = std::max(lo, cx * c / s);
            } else {
                if (angle <= Mathf::PI) continue;
                hi = std::min(hi, cx * c / s);
            }
        }
        if (hi <= lo) continue;
        const float top = px.y + halfH - hi;
        const float height = hi - lo;
        quad.rect = {px.x + u0 * px.width, top, (u1 - u0) * px.width, height};
        quad.uv = {u0, (top - px.y) / px.height, u1 - u0, height / px.height};
        Push(out, quad, clip);
    }
}

// A sliced sprite as up to nine quads: the corners at their size, the edges stretched along
// their length, the middle both ways. A texel of border is one unit of the image's own layout,
// so the corners follow the canvas's scale and the transform's (a panel popping in).
void EmitSliced(const Rect& layout, const Rect& px, Quad2D quad, const Clip& clip,
                DrawList2D& out) {
    const Texture& sprite = *quad.texture;
    const Texture::SliceBorder& b = sprite.border;
    const float unitX = layout.width > 0 ? px.width / layout.width : 0;
    const float unitY = layout.height > 0 ? px.height / layout.height : 0;
    // Two borders that together exceed the rect's side share it in proportion.
    const auto fit = [](float& low, float& high, float side) {
        if (low + high <= side) return;
        const float shrink = side / (low + high);
        low *= shrink;
        high *= shrink;
    };
    float left = b.left * unitX, right = b.right * unitX;
    float top = b.top * unitY, bottom = b.bottom * unitY;
    fit(left, right, px.width);
    fit(top, bottom, px.height);
    const float w = static_cast<float>(sprite.Width()), h = static_cast<float>(sprite.Height());
    const float xs[4] = {px.x, px.x + left, px.x + px.width - right, px.x + px.width};
    const float us[4] = {0, b.left / w, 1 - b.right / w, 1};
    const float ys[4] = {px.y, px.y + top, px.y + px.height - bottom, px.y + px.height};
    const float vs[4] = {0, b.top / h, 1 - b.bottom / h, 1};
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] - ys[row] <= 0) continue;
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] - xs[column] <= 0) continue;
            quad.rect = {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            quad.uv = {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
            Push(out, quad, clip);
        }
    }
}

void EmitImage(const Image& image, const UiNode& node, Rect px, const Clip& clip, DrawList2D& out) {
    const Color color = image.DrawColor();
    if (color.a <= 0 || px.width <= 0 || px.height <= 0) return;
    Quad2D quad;
    quad.color = color;
    quad.texture = image.ActiveSprite();
    // A sprite without a border (a picture swapped in) is drawn whole, as a simple one is.
    if (image.type == Image::Type::Sliced && quad.texture && quad.texture->HasBorder()) {
        EmitSliced(node.layoutRect, px, std::move(quad), clip, out);
        return;
    }
    if (image.preserveAspect && quad.texture) {
        const float aspect =
            static_cast<float>(quad.texture->Width()) / static_cast<float>(quad.texture->Height());
        if (px.width / px.height > aspect) {
            const float w = px.height * aspect;
            px.x += (px.width - w) * 0.5f;
            px.width = w;
        } else {
            const float h = px.width / aspect;
            px.y += (px.height - h) * 0.5f;
            px.height = h;
        }
    }
    const float fill = Mathf::Clamp01(image.fillAmount);
    if (image.type != Image::Type::Filled || fill >= 1.0f) {
        quad.rect = px;
        Push(out, std::move(quad), clip);
        return;
    }
    if (fill <= 0) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            quad.rect = px;
            quad.rect.width = px.width * fill;
            quad.uv.width = fill;
            if (image.fillOrigin == 1) {
                quad.rect.x = px.x + px.width - quad.rect.width;
                quad.uv.x = 1.0f - fill;
            }
            Push(out, std::move(quad), clip);
            break;
        case Image::FillMethod::Vertical:
            // Pixel rows and texture rows both run top to bottom.
            quad.rect = px;
            quad.rect.height = px.height * fill;
            quad.uv.height = fill;
            if (image.fillOrigin != 1) {
                quad.rect.y = px.y + px.height - quad.rect.height;
                quad.uv.y = 1.0f - fill;
            }
            Push(out, std::move(quad), clip);
            break;
        case Image::FillMethod::Radial360:
            EmitRadial(image, px, std::move(quad), clip, out);
            break;
    }
}

void EmitText(Text& text, const UiNode& node, const Rect& px, float scale, const Clip& clip,
              DrawList2D& out) {
    if (text.text.empty()) return;
    const Color base = text.DrawColor();
    if (base.a <= 0) return;
    // Glyphs are rasterised at the canvas's pixel size; Transform scales (a dialog popping in)
    // stretch them instead of baking a new atlas every frame.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    const float maxWidth = node.layoutRect.width * scale;
    const TextLayout& layout = TextLayoutAccess::LayoutFor(text, pixelSize, maxWidth);
    const float rectHeight = node.layoutRect.height * scale;
    const int row = static_cast<int>(text.alignment) / 3;
    float offsetY = 0;
    if (row == 1) offsetY = std::round((rectHeight - layout.height) * 0.5f);
    if (row == 2) offsetY = std::round(rectHeight - layout.height);
    const float sx = std::fabs(node.scale.x), sy = std::fabs(node.scale.y);
    const Color tint = text.stateTint;
    for (const LaidOutGlyph& glyph : layout.glyphs) {
        Quad2D quad;
        quad.rect = {px.x + glyph.rect.x * sx, px.y + (glyph.rect.y + offsetY) * sy,
                     glyph.rect.width * sx, glyph.rect.height * sy};
        quad.uv = glyph.uv;
        quad.texture = glyph.texture;
        quad.alphaFromTexture = true;
        quad.color = glyph.hasColor ? Color{glyph.color.r * tint.r, glyph.color.g * tint.g,
                                            glyph.color.b * tint.b, glyph.color.a * base.a}
                                    : base;
        Push(out, std::move(quad), clip);
    }
}

// ---------------------------------------------------------------------------------------------
// Hit testing
// ---------------------------------------------------------------------------------------------

// Where each graphic was laid out, in draw order over every canvas, for hit tests.
struct HitEntry {
    Ref<Graphic> graphic;
    Rect pixels;
    Clip clip;
};

struct HitLayout {
    std::vector<HitEntry> entries;
    int width = 0, height = 0;
    // The input phase of this frame may use it: the frame after the one drawn with it, or the
    // frame in whose input phase it was laid out.
    int64_t frame = -1;
};

// The layout the next input phase hits against: the one the screen was last drawn with, so a
// finger touches what it was shown; without a drawing (headless) the input phase lays one out
// for all its touches.
HitLayout& LastLayout() {
    static HitLayout layout;
    return layout;
}

// True while UiSystem::ProcessInput runs.
bool inputPhase = false;

void AddHitEntry(HitLayout& layout, Graphic& graphic, const Rect& px, const Clip& clip) {
    layout.entries.push_back({&graphic, px, clip});
}

void LayOut(HitLayout& layout, int width, int height) {
    layout.entries.clear();
    layout.width = width;
    layout.height = height;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        auto visit = [&](Graphic& graphic, const UiNode&, const Rect& px, const Clip& clip) {
            AddHitEntry(layout, graphic, px, clip);
        };
        WalkCanvas(*canvas, width, height, visit);
    }
}

// The topmost raycast target under the point: the last one drawn there. What changed since the
// layout is read now: a graphic destroyed, hidden, disabled or no longer a target is passed over.
Graphic* Hit(const HitLayout& layout, Vector2 point) {
    for (auto it = layout.entries.rbegin(); it != layout.entries.rend(); ++it) {
        if (!it->pixels.Contains(point) || (it->clip.active && !it->clip.rect.Contains(point)))
            continue;
        Graphic* graphic = it->graphic.Get();
        if (graphic != nullptr && graphic->raycastTarget && graphic->IsActiveAndEnabled())
            return graphic;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pointers
// ---------------------------------------------------------------------------------------------

struct Pointer {
    int fingerId = 0;
    Ref<Component> press;
    Ref<Component> drag;
    Vector2 pressPosition;
    Vector2 position;
    bool dragging = false;
    bool overUi = false;
};

std::vector<Pointer>& Pointers() {
    static std::vector<Pointer> pointers;
    return pointers;
}

// The first enabled handler of presses (or drags) from the graphic's object upwards.
Component* FindHandler(const Graphic* hit, bool press) {
    if (hit == nullptr) return nullptr;
    for (const Transform* t = &hit->GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            auto* handler = dynamic_cast<PointerHandler*>(c.get());
            if (handler == nullptr || !c->IsActiveAndEnabled()) continue;
            if (press ? handler->HandlesPress() : handler->HandlesDrag()) return c.get();
        }
    }
    return nullptr;
}

PointerHandler* AsHandler(const Ref<Component>& ref, bool mustBeEnabled) {
    Component* c = ref.Get();
    if (c == nullptr || (mustBeEnabled && !c->IsActiveAndEnabled())) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

PointerEvent EventOf(const Pointer& p, Vector2 delta) {
    return {p.fingerId, p.position, p.pressPosition, delta};
}

// Calls one pointer callback of the handler `ref` (skipped when it is gone, or disabled and
// `mustBeEnabled`), as game code: the listeners a button runs are the game's.
template <class Call>
void Send(const Ref<Component>& ref, bool mustBeEnabled, std::string_view callback, Call&& call) {
    if (PointerHandler* h = AsHandler(ref, mustBeEnabled))
        SafeCall({ref.Get(), callback}, [&] { call(*h); });
}

Pointer Press(int fingerId, Vector2 position) {
    Pointer p;
    p.fingerId = fingerId;
    p.pressPosition = p.position = position;
    Graphic* hit = UiSystem::RaycastAt(position);
    p.overUi = hit != nullptr;
    Component* press = FindHandler(hit, true);
    p.press = press;
    p.drag = FindHandler(hit, false);
    auto* selectable = dynamic_cast<Selectable*>(press);
    EventSystem::SetSelected(selectable != nullptr && selectable->IsInteractable()
                                 ? &selectable->GetGameObject()
                                 : nullptr);
    Send(p.press, true, "OnPointerDown", [&](PointerHandler& h) {
        h.OnPointerDown(EventOf(p, {0, 0}));
    });
    return p;
}

void Move(Pointer& p, Vector2 position) {
    const Vector2 delta = position - p.position;
    p.position = position;
    const PointerHandler* drag = AsHandler(p.drag, true);
    if (drag == nullptr) return;
    if (!p.dragging) {
        const float travelled = (position - p.pressPosition).Magnitude();
        if (drag->UsesDragThreshold() && travelled < EventSystem::DragThreshold) return;
        p.dragging = true;
        // A drag taken over by another control than the pressed one cancels the press.
        if (!(p.press == p.drag)) {
            Send(p.press, false, "OnPointerUp",
                 [&](PointerHandler& h) { h.OnPointerUp(EventOf(p, delta)); });
            p.press.Reset();
        }
        Send(p.drag, false, "OnBeginDrag",
             [&](PointerHandler& h) { h.OnBeginDrag(EventOf(p, delta)); });
        // The first drag step covers the way from the press, so content follows the finger
        // exactly even though the threshold held it back.
        Send(p.drag, true, "OnDrag",
             [&](PointerHandler& h) { h.OnDrag(EventOf(p, position - p.pressPosition)); });
        return;
    }
    Send(p.drag, true, "OnDrag", [&](PointerHandler& h) { h.OnDrag(EventOf(p, delta)); });
}

void Release(Pointer p, Vector2 position) {
    const Vector2 delta = position - p.position;
    p.position = position;
    if (AsHandler(p.press, false) != nullptr) {
        Send(p.press, false, "OnPointerUp",
             [&](PointerHandler& h) { h.OnPointerUp(EventOf(p, delta)); });
        if (FindHandler(UiSystem::RaycastAt(position), true) == p.press.Get())
            Send(p.press, true, "OnPointerClick",
                 [&](PointerHandler& h) { h.OnPointerClick(EventOf(p, delta)); });
    }
    if (p.dragging)
        Send(p.drag, false, "OnEndDrag",
             [&](PointerHandler& h) { h.OnEndDrag(EventOf(p, delta)); });
}

std::vector<Pointer>::iterator FindPointer(int fingerId) {
    std::vector<Pointer>& pointers = Pointers();
    return std::find_if(pointers.begin(), pointers.end(),
                        [fingerId](const Pointer& p) { return p.fingerId == fingerId; });
}

}  // namespace

void UiSystem::Install() {
    Overlay2D::SetProvider([](int screenWidth, int screenHeight, DrawList2D& out) {
        BuildDrawList(screenWidth, screenHeight, out);
    });
}

void UiSystem::BuildDrawList(int screenWidth, int screenHeight, DrawList2D& out) {
    Selectable::RefreshAll();
    // The picture a renderer shows is what the next frame's touches land on.
    HitLayout* hits = nullptr;
    if (Overlay2D::BuildingForScreen()) {
        hits = &LastLayout();
        hits->entries.clear();
        hits->width = screenWidth;
        hits->height = screenHeight;
        hits->frame = Time::FrameCount() + 1;
    }
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        const float scale = canvas->ScaleFactor(screenWidth, screenHeight);
        auto visit = [&](Graphic& graphic, const UiNode& node, const Rect& px, const Clip& clip) {
            if (hits != nullptr) AddHitEntry(*hits, graphic, px, clip);
            const uint16_t kind = graphic.KindBits();
            if (kind & UiKind::Image)
                EmitImage(static_cast<Image&>(graphic), node, px, clip, out);
            else if (kind & UiKind::Text)
                EmitText(static_cast<Text&>(graphic), node, px, scale, clip, out);
        };
        WalkCanvas(*canvas, screenWidth, screenHeight, visit);
    }
}

Graphic* UiSystem::RaycastAt(Vector2 screenPosition) {
    const int w = Screen::Width(), h = Screen::Height();
    if (!inputPhase) {
        // Game code and tools between input phases see the UI as it stands.
        HitLayout now;
        LayOut(now, w, h);
        return Hit(now, screenPosition);
    }
    HitLayout& last = LastLayout();
    if (last.frame != Time::FrameCount() || last.width != w || last.height != h) {
        LayOut(last, w, h);
        last.frame = Time::FrameCount();
    }
    return Hit(last, screenPosition);
}

void UiSystem::ForgetLastLayout() {
    LastLayout() = HitLayout{};
}

void UiSystem::ProcessInput() {
    // Every touch of this phase hits the same layout (RaycastAt); the guard ends the phase
    // however the dispatch ends.
    struct Phase {
        Phase() { inputPhase = true; }
        ~Phase() { inputPhase = false; }
    } phase;
    Selectable::RefreshAll();
    std::vector<Touch> touches;
    touches.reserve(static_cast<size_t>(Input::TouchCount()));
    for (int i = 0; i < Input::TouchCount(); ++i) touches.push_back(Input::GetTouch(i));

    // A finger gone from the list was lifted; a tap within one frame shows only as Began and
    // is released here on the next frame, where it was pressed.
    std::vector<Pointer>& pointers = Pointers();
    for (size_t i = 0; i < pointers.size();) {
        const int id = pointers[i].fingerId;
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [id](const Touch& t) { return t.fingerId == id; });
        if (present) {
            ++i;
            continue;
        }
        const Pointer lifted = pointers[i];
        pointers.erase(pointers.begin() + static_cast<std::ptrdiff_t>(i));
        Release(lifted, lifted.position);
    }

    for (const Touch& touch : touches) {
        auto it = FindPointer(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            if (it != pointers.end()) {
                const Pointer lifted = *it;
                pointers.erase(it);
                Release(lifted, lifted.position);
            }
            Pointer pressed = Press(touch.fingerId, touch.position);
            pointers.push_back(pressed);
            continue;
        }
        if (it == pointers.end()) continue;
        if (!(touch.position == it->position)) Move(*it, touch.position);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            it = FindPointer(touch.fingerId);
            const Pointer lifted = *it;
            pointers.erase(it);
            Release(lifted, touch.position);
        }
    }

    if (GameObject* selected = EventSystem::CurrentSelected())
        for (InputField* field : selected->GetComponents<InputField>()) field->ProcessTyping();
    // Again after the dispatch, so this frame's Update already sees the new states.
    Selectable::RefreshAll();
}

bool UI::IsPointerOverUI(Vector2 screenPosition) {
    return UiSystem::RaycastAt(screenPosition) != nullptr;
}

bool UI::IsPointerOverUI(int fingerId) {
    auto it = FindPointer(fingerId);
    return it != Pointers().end() && it->overUi;
}

}  // namespace engine

// The menu kit's builders and the pictures they use (rounded faces, coin, gem, gradients).
#include "content/prefabs/MenuKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/prefabs/Painter.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/UICanvasAdjuster.h"

namespace content::menukit {

using namespace engine;

namespace {

// The largest side of a face texture; bigger faces are drawn smaller and stretched, which
// keeps panels' textures small at the cost of slightly softer corners.
constexpr int kMaxFaceSide = 512;

void StyleLabel(Text& label, int fontSize, Color colour) {
    label.fontSize = fontSize;
    label.color = colour;
    label.fontStyle = FontStyle::Bold;
    label.raycastTarget = false;
}

// The button's colour transition: a clear darkening while held, grey when not interactable.
void PressedLook(Button& button) {
    button.transition = Selectable::Transition::ColorTint;
    button.colors.pressedColor = Color(0.68f, 0.68f, 0.72f);
    button.colors.selectedColor = Color::White();
    button.colors.disabledColor = Color(0.62f, 0.62f, 0.62f, 0.75f);
}

// The ad band of the canvas `parent` is drawn by (kAdBand outside a canvas).
float BandOf(Transform* parent) {
    RectTransform* rect = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    // While a scene is being built its canvases are not enabled yet, so RootCanvas() sees
    // none: the nearest canvas at or above `parent` counts then.
    if (canvas == nullptr && parent)
        canvas = parent->GetGameObject().GetComponentInParent<Canvas>(true);
    return canvas ? AdBand(*canvas) : kAdBand;
}

// The top edge of the top bar, below the ad band.
float TopBarTop(Transform* parent) {
    return -(BandOf(parent) + 8);
}

}  // namespace

float AdBand(const Canvas& canvas) {
    const int w = Screen::Width(), h = Screen::Height();
    const float bannerPixels = 50.0f * std::min(w, h) / 360.0f;
    const float scale = canvas.ScaleFactor(w, h);
    return (scale > 0 ? bannerPixels / scale : 100.0f) + 10.0f;
}

namespace {

// The darker lip along the bottom edge of a face `height` units tall.
float LipOf(float height) {
    return std::clamp(height * 0.07f, 2.0f, 7.0f);
}

// A face of w x h texels: white, with a slightly darker lip of `lip` along its bottom edge, so a
// tinted face reads as a raised button.
std::shared_ptr<Texture> PaintedFace(int w, int h, int r, float lip) {
    return Painter::Later(w, h, [w, h, r, lip](Painter& p) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        p.RoundedRect({0, 0}, {fw, fh}, static_cast<float>(r), Color(0.86f, 0.86f, 0.88f));
        p.RoundedRect({0, 0}, {fw, fh - lip}, static_cast<float>(r), Color::White());
    });
}

// Shared while some sprite shows it: a face no screen of the scenes now loaded uses goes, with
// the driver's copy of it.
template <class Key, class Make>
std::shared_ptr<Texture> Kept(std::map<Key, std::weak_ptr<Texture>>& cache, const Key& key,
                              Make make) {
    std::weak_ptr<Texture>& kept = cache[key];
    if (std::shared_ptr<Texture> face = kept.lock()) return face;
    std::shared_ptr<Texture> face = make();
    kept = face;
    return face;
}

}  // namespace

std::shared_ptr<Texture> RoundedFace(Vector2 size, float radius) {
    const float scale = std::min(1.0f, kMaxFaceSide / std::max({size.x, size.y, 1.0f}));
    const int w = std::max(2, static_cast<int>(std::ceil(size.x * scale)));
    const int h = std::max(2, static_cast<int>(std::ceil(size.y * scale)));
    const int r = std::max(1, static_cast<int>(std::lround(radius * scale)));
    static std::map<std::tuple<int, int, int>, std::weak_ptr<Texture>> cache;
    return Kept(cache, std::tuple{w, h, r},
                [&] { return PaintedFace(w, h, r, LipOf(static_cast<float>(h))); });
}

void SetRoundedFace(Image& image, Vector2 size, float radius) {
    const int r = std::max(1, static_cast<int>(std::lround(radius)));
    // A whole number of texels, so one small picture serves every face of that corner and lip.
    const int lip = static_cast<int>(std::lround(LipOf(size.y)));
    // Sliced along an axis where the face has two texels of straight edge between its corners
    // (and its lip): a pill is sliced across only.
    const int slicedW = 2 * r + 2, slicedH = 2 * r + lip + 2;
    const bool acrossX = size.x >= slicedW, acrossY = size.y >= slicedH;
    if (image.type == Image::Type::Filled || (!acrossX && !acrossY)) {
        image.sprite = RoundedFace(size, radius);
        if (image.type == Image::Type::Sliced) image.type = Image::Type::Simple;
        return;
    }
    const int w = acrossX ? slicedW : std::max(2, static_cast<int>(std::ceil(size.x)));
    const int h = acrossY ? slicedH : std::max(2, static_cast<int>(std::ceil(size.y)));
    static std::map<std::tuple<int, int, int, int>, std::weak_ptr<Texture>> cache;
    image.sprite = Kept(cache, std::tuple{w, h, r, lip}, [&] {
        std::shared_ptr<Texture> face = PaintedFace(w, h, r, static_cast<float>(lip));
        if (acrossX) face->border.left = face->border.right = r;
        if (acrossY) {
            face->border.top = r;
            face->border.bottom = r + lip;
        }
        return face;
    });
    image.type = Image::Type::Sliced;
}

std::shared_ptr<Texture> CoinIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        p.Circle({32, 32}, 30, Color(0.80f, 0.52f, 0.08f));
        p.Circle({32, 31}, 26, kCoin);
        p.Circle({32, 31}, 18, Color(0.93f, 0.66f, 0.14f));
        p.Circle({32, 31}, 15, Color(1.0f, 0.86f, 0.38f));
        p.Ellipse({24, 21}, {7, 4}, Color(1, 1, 1, 0.6f));
        return p.Finish();
    }();
    return icon;
}

std::shared_ptr<Texture> GemIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        const Color deep(0.13f, 0.45f, 0.85f), mid = kGem, light(0.75f, 0.95f, 1.0f);
        // Crown (the top band) and pavilion (the point below), each cut in light and dark faces.
        p.Polygon({{18, 12}, {46, 12}, {60, 26}, {4, 26}}, mid);
        p.Polygon({{18, 12}, {32, 12}, {26, 26}, {4, 26}}, light);
        p.Polygon({{4, 26}, {60, 26}, {32, 58}}, deep);
        p.Polygon({{4, 26}, {26, 26}, {32, 58}}, mid);
        p.Polygon({{26, 26}, {38, 26}, {32, 58}}, Color(0.55f, 0.88f, 1.0f));
        return p.Finish();
    }();
    return icon;
}

std::shared_ptr<Texture> LockIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        const Color steel(0.78f, 0.78f, 0.84f), gold = kCoin, deep(0.80f, 0.52f, 0.08f);
        // The shackle: the upper half of a ring, its legs down into the body.
        p.Shape(
            {14, 4}, {50, 36},
            [](Vector2 q) {
                const float dx = q.x - 32, dy = q.y - 22;
                const float d = std::sqrt(dx * dx + dy * dy);
                return (dy <= 0 && d >= 11 && d <= 17) ||
                       (dy > 0 && ((q.x >= 15 && q.x <= 21) || (q.x >= 43 && q.x <= 49)));
            },
            steel);
        p.RoundedRect({8, 28}, {56, 60}, 8, deep);
        p.RoundedRect({8, 28}, {56, 57}, 8, gold);
        p.RoundedRect({12, 31}, {52, 38}, 3, Color(1, 1, 1, 0.35f));
        // The keyhole.
        p.Circle({32, 42}, 5, Color(0.35f, 0.2f, 0.05f));
        p.Polygon({{29, 44}, {35, 44}, {36, 52}, {28, 52}}, Color(0.35f, 0.2f, 0.05f));
        return p.Finish();
    }();
    return icon;
}

std::shared_ptr<Texture> GradientTexture(Color top, Color bottom) {
    Painter p(4, 128);
    p.VerticalGradient(top, bottom);
    return p.Finish();
}

Canvas* MenuCanvas(std::string name, int sortingOrder) {
    Canvas* canvas = UiFactory::CreateCanvas(std::move(name), sortingOrder, {720, 1280}, 0.0f);
    auto* adjuster = canvas->GetGameObject().AddComponent<game::UICanvasAdjuster>();
    if (Screen::Width() > Screen::Height()) {
        adjuster->gameOrientation = game::UICanvasAdjuster::GameOrientation::Landscape;
        adjuster->matchWidthHieght_Pad = 1;
        adjuster->matchWidthHieght_Phone = 1;
    } else {
        adjuster->gameOrientation = game::UICanvasAdjuster::GameOrientation::Portrait;
        adjuster->matchWidthHieght_Pad = 1;
        adjuster->matchWidthHieght_Phone = 0;
    }
    // The first frame is drawn before the adjuster starts; it already has the right weight.
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight =
        adjuster->MatchFor(Screen::Width(), Screen::Height());
    return canvas;
}

Image* Backdrop(Transform* parent, Color top, Color bottom) {
    Image* image = UiFactory::CreateImage(parent, "Background");
    image->sprite = GradientTexture(top, bottom);
    image->raycastTarget = false;
    UiFactory::RectOf(*image).FillParent();
    return image;
}

Image* PictureBackdrop(Canvas& canvas, Transform* parent, std::shared_ptr<Texture> picture,
                       const std::string& name) {
    Image* image = UiFactory::CreateImage(parent, name);
    image->raycastTarget = false;
    const Vector2 units = canvas.Size(Screen::Width(), Screen::Height());
    Vector2 size = units;
    if (picture && picture->Width() > 0 && picture->Height() > 0) {
        const float scale = std::max(units.x / picture->Width(), units.y / picture->Height());
        size = {picture->Width() * scale, picture->Height() * scale};
    }
    image->sprite = std::move(picture);
    UiFactory::RectOf(*image).Place({0.5f, 0.5f}, {0, 0}, size);
    return image;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, int size,
            Vector2 anchor, Vector2 position, Vector2 box, Color colour, TextAnchor alignment) {
    Text* label = UiFactory::CreateText(parent, name, text, size, alignment);
    UiFactory::RectOf(*label).Place(anchor, position, box);
    label->color = colour;
    label->raycastTarget = false;
    return label;
}

Text* Title(Transform* parent, const std::string& text) {
    return Title(parent, text, {0, TopBarTop(parent) - 118});
}

Text* Title(Transform* parent, const std::string& text, Vector2 position) {
    const Vector2 size{600, 112};
    Image* ribbon = UiFactory::CreateImage(parent, "Title", kPurple);
    SetRoundedFace(*ribbon, size, 56);
    ribbon->raycastTarget = false;
    UiFactory::RectOf(*ribbon).Place({0.5f, 1}, position, size);
    Text* label = Label(&ribbon->GetTransform(), "TitleText", text, kTitleSize - 8, {0.5f, 0.5f},
                        {0, 4}, {580, 100}, Color::White());
    label->fontStyle = FontStyle::Bold;
    return label;
}

Button* BigButton(Transform* parent, const std::string& name, const std::string& text, Color colour,
                  Vector2 anchor, Vector2 position, Vector2 size, int fontSize) {
    Button* button = UiFactory::CreateButton(parent, name, text, colour);
    if (auto* face = button->GetGameObject().GetComponent<Image>())
        SetRoundedFace(*face, size, std::min(size.y * 0.5f, 30.0f));
    UiFactory::RectOf(*button).Place(anchor, position, size);
    PressedLook(*button);
    if (Text* label = button->GetGameObject().GetComponentInChildren<Text>(true)) {
        StyleLabel(*label, fontSize, Color::White());
        // Lifted off the darker bottom edge of the face.
        UiFactory::RectOf(*label).anchoredPosition = {0, 3};
    }
    return button;
}

Button* IconButton(Transform* parent, const std::string& name, const std::string& glyph,
                   Color colour, Vector2 anchor, Vector2 position, float size) {
    return BigButton(parent, name, glyph, colour, anchor, position, {size, size},
                     static_cast<int>(size * 0.46f));
}

Button* BackButton(Transform* parent, const std::string& name) {
    return IconButton(parent, name, "\u25C0", kPurple, {0, 1}, {24, TopBarTop(parent)}, 88);
}

Counters CurrencyCounters(Transform* parent) {
    const Vector2 size{200, 80};
    auto counter = [&](const char* name, const char* textName, std::shared_ptr<Texture> icon,
                       float right) {
        Image* box = UiFactory::CreateImage(parent, name, Color(1, 1, 1, 0.94f));
        SetRoundedFace(*box, size, 40);
        box->raycastTarget = false;
        UiFactory::RectOf(*box).Place({1, 1}, {right, TopBarTop(parent) - 4}, size);
        Image* picture = UiFactory::CreateImage(&box->GetTransform(), "Icon");
        picture->sprite = std::move(icon);
        picture->raycastTarget = false;
        UiFactory::RectOf(*picture).Place({0, 0.5f}, {10, 2}, {60, 60});
        Text* number = Label(&box->GetTransform(), textName, "0", kBodySize + 4, {1, 0.5f},
                             {-20, 2}, {116, 64}, kInk, TextAnchor::MiddleRight);
        number->fontStyle = FontStyle::Bold;
        return number;
    };
    Counters counters;
    counters.gems = counter("GemsCounter", "GemsText", GemIcon(), -24);
    counters.coins = counter("CoinsCounter", "CoinsText", CoinIcon(), -24 - size.x - 14);
    return counters;
}

PanelParts Panel(Transform* parent, const std::string& name, Vector2 size, const std::string& title,
                 bool closeButton, float dim) {
    PanelParts parts;
    Image* backdrop = UiFactory::CreateImage(parent, name, Color(0.05f, 0.02f, 0.1f, dim));
    UiFactory::RectOf(*backdrop).FillParent();
    Image* face = UiFactory::CreateImage(&backdrop->GetTransform(), "Box", kPanel);
    SetRoundedFace(*face, size, 36);
    UiFactory::RectOf(*face).Place({0.5f, 0.5f}, {0, 0}, size);
    parts.panel = &backdrop->GetGameObject();
    parts.box = &face->GetTransform();
    if (!title.empty()) {
        parts.title = Label(parts.box, "PanelTitle", title, kHeadingSize, {0.5f, 1}, {0, -28},
                            {size.x - 150, 72});
        parts.title->fontStyle = FontStyle::Bold;
    }
    if (closeButton) {
        parts.close = IconButton(parts.box, "CloseButton", "\u2715", kPink, {1, 1}, {16, 16}, 84);
        Ref<GameObject> shown = parts.panel;
        parts.close->onClick.AddPersistentListener([shown] {
            if (GameObject* p = shown.Get()) p->SetActive(false);
        });
    }
    parts.panel->SetActive(false);
    return parts;
}

PanelParts BottomPanel(Transform* parent, const std::string& name, Vector2 size, float bottom) {
    PanelParts parts;
    RectTransform* holder = UiFactory::CreateRect(parent, name);
    holder->FillParent();
    Image* face = UiFactory::CreateImage(&holder->GetTransform(), "Box", kPanel);
    SetRoundedFace(*face, size, 36);
    UiFactory::RectOf(*face).Place({0.5f, 0}, {0, bottom}, size);
    parts.panel = &holder->GetGameObject();
    parts.box = &face->GetTransform();
    parts.panel->SetActive(false);
    return parts;
}

void BringToFront(GameObject* panel) {
    if (panel != nullptr) panel->GetTransform().SetAsLastSibling();
}

LoadingScreen BuildLoadingScreen(Transform* parent, const std::string& caption,
                                 const std::string& name) {
    LoadingScreen parts;
    // Opaque and catching every touch: nothing of the screen behind it reacts while it loads.
    Image* face = UiFactory::CreateImage(parent, name);
    face->sprite = GradientTexture(Color(0.50f, 0.36f, 0.78f), Color(0.93f, 0.47f, 0.62f));
    UiFactory::RectOf(*face).FillParent();
    Transform* root = &face->GetTransform();
    Text* game = Label(root, "LoadingGameTitle", "School Day", kTitleSize + 16, {0.5f, 0.5f},
                       {0, -20}, {680, 120}, Color::White());
    game->fontStyle = FontStyle::Bold;
    // Bar and percentage sit low, under the MREC's place at the top and above the banner's.
    Text* words = Label(root, "LoadingCaption", caption, kHeadingSize, {0.5f, 0}, {0, 330},
                        {640, 70}, Color::White());
    words->fontStyle = FontStyle::Bold;
    const Vector2 track{560, 48};
    Image* back = UiFactory::CreateImage(root, "LoadingBarBack", Color(0.2f, 0.1f, 0.3f, 0.55f));
    SetRoundedFace(*back, track, 24);
    back->raycastTarget = false;
    UiFactory::RectOf(*back).Place({0.5f, 0}, {0, 250}, track);
    Image* bar = UiFactory::CreateImage(&back->GetTransform(), "loadingBarFg", kYellow);
    bar->sprite = RoundedFace(track - Vector2{12, 12}, 18);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    RectTransform& barRect = UiFactory::RectOf(*bar);
    barRect.FillParent();
    barRect.sizeDelta = {-12, -12};
    Text* percent = Label(root, "loadingPercentageText", "0%", kHeadingSize - 4, {0.5f, 0},
                          {0, 185}, {300, 60}, Color::White());
    percent->fontStyle = FontStyle::Bold;
    parts.loadingScreen = &face->GetGameObject();
    parts.loadingBarFg = bar;
    parts.loadingPercentageText = percent;
    parts.loadingScreen->SetActive(false);
    return parts;
}

}  // namespace content::menukit

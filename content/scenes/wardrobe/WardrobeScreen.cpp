// The wardrobe's stage and screens. Layout (canvas units of the 720x1280 portrait layout, each
// row's bottom edge measured from the screen's bottom): the banner's band, the buy row (130),
// the price tags (250), two rows of item buttons (320, 450) on a pale sheet, the tabs (584);
// above them the stage shows through, the character framed between the tabs and the top bar.
#include "content/scenes/wardrobe/WardrobeScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "content/prefabs/Primitives.h"
#include "content/scenes/gameplay/PlayerPrefab.h"
#include "content/scenes/wardrobe/WardrobePictures.h"
#include "engine/core/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/time/Time.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/DressHairSelection.h"
#include "game/state/GameDataManager.h"

namespace content::wardrobe {
namespace {

using namespace engine;
using game::DressHairSelection;

constexpr float kBuyRowY = 130;
constexpr float kTagY = 250;
constexpr float kTopRowY = 450;
constexpr float kRowGap = 130;
constexpr float kCell = 116;
constexpr float kCellStep = 130;
constexpr int kPerRow = 5;
constexpr float kTabY = 584;
constexpr float kTabHeight = 80;
// The top bar (back button, counters) under the top banner's band.
constexpr float kTopBar = 96;

// ---- Stage components ----

// Turns the character slowly; when the player picks an item she turns back to face the camera
// and stays so for a few seconds, so the new hairstyle or glasses are seen from the front.
class Turntable final : public Component {
public:
    float degreesPerSecond = 14;
    float faceFrontSeconds = 4;
    Ref<DressHairSelection> watched;

    void Update() override {
        // Real time: the preview keeps turning while a level's time stands still.
        const float dt = Time::UnscaledDeltaTime();
        if (DressHairSelection* w = watched.Get()) {
            const int shown[3] = {w->selectedPlayerIndex, w->selectedHairIndex,
                                  w->selectedGlassesIndex};
            if (!std::equal(shown, shown + 3, last_)) hold_ = faceFrontSeconds;
            std::copy(shown, shown + 3, last_);
        }
        if (hold_ > 0) {
            hold_ -= dt;
            const float back = Mathf::DeltaAngle(yaw_, 0);
            const float step = 240 * dt;
            yaw_ += std::fabs(back) <= step ? back : (back > 0 ? step : -step);
        } else {
            yaw_ = std::fmod(yaw_ + degreesPerSecond * dt, 360.0f);
        }
        GetTransform().SetLocalEulerAngles({0, yaw_, 0});
    }

private:
    float yaw_ = 0;
    float hold_ = 0;
    int last_[3] = {0, 0, 0};
};

// Frames the character in the preview's part of the screen: all of her on the dress screen,
// her head and shoulders on the hair and glasses screens, where a hairstyle or a pair of glasses
// would be small from afar. The camera stands back as far as makes her fill the part's height
// and moves sideways so she stands in its middle, for any screen size.
class PreviewFraming final : public Component {
public:
    Ref<DressHairSelection> watched;
    // The part of the screen the character is shown in.
    Ref<RectTransform> previewArea;
    Vector3 stageAt;
    // What each framing shows (heights on the stage) and how much of the part's height it fills.
    float wideFrom = 0.05f, wideTo = 1.85f, wideFill = 0.92f;
    float closeFrom = 0.95f, closeTo = 1.85f, closeFill = 0.95f;

    void LateUpdate() override {
        const DressHairSelection* w = watched.Get();
        const bool close = w != nullptr && ((w->hairScreen && w->hairScreen->ActiveSelf()) ||
                                            (w->glassesScreen && w->glassesScreen->ActiveSelf()));
        const float goal = close ? 1.0f : 0.0f;
        // Real time, about a third of a second from one framing to the other.
        const float step = Time::UnscaledDeltaTime() * 3;
        blend_ = std::fabs(goal - blend_) <= step ? goal : blend_ + (goal > blend_ ? step : -step);
        Frame(blend_ * blend_ * (3 - 2 * blend_));
    }

    // Places the camera for a blend `t` from the whole character (0) to her head (1).
    void Frame(float t) {
        const Camera* eye = GetComponent<Camera>();
        const RectTransform* area = previewArea.Get();
        const float width = static_cast<float>(Screen::Width());
        const float height = static_cast<float>(Screen::Height());
        Rect part{0, 0, width, height};
        if (area != nullptr && area->ScreenRect().height > 1) part = area->ScreenRect();
        if (eye == nullptr || height <= 0) return;
        const float tanHalf = std::tan(eye->fieldOfView * 0.5f * Mathf::Deg2Rad);
        const float from = Mathf::Lerp(wideFrom, closeFrom, t);
        const float to = Mathf::Lerp(wideTo, closeTo, t);
        const float fill = Mathf::Lerp(wideFill, closeFill, t);
        // The distance at which `to - from` fills `fill` of the part's height.
        const float distance = (to - from) / (fill * part.height / height * 2 * tanHalf);
        const Vector3 target = stageAt + Vector3{0, (from + to) * 0.5f, 0};
        const Vector3 at = target + Vector3{0, distance * 0.1f, distance};
        GetTransform().SetPosition(at);
        GetTransform().LookAt(target);
        // Sideways and up or down, so the target shows at the part's middle, not the screen's.
        const float worldPerPixel = 2 * Vector3::Distance(at, target) * tanHalf / height;
        const float dx = part.x + part.width * 0.5f - width * 0.5f;
        const float dy = part.y + part.height * 0.5f - height * 0.5f;
        GetTransform().SetPosition(at - GetTransform().Right() * (dx * worldPerPixel) +
                                   GetTransform().Up() * (dy * worldPerPixel));
    }

private:
    float blend_ = 0;
};

// The pale sheet under the lists and buttons, drawn by the 3D view: a quad just in front of the
// camera covering the part of the screen `area` covers, kept there for any screen size while
// the camera moves. Drawn in 3D it costs the rasteriser a third of what an overlay image of the
// same size does, and it hides the stage behind it.
class SheetBeforeCamera final : public Component {
public:
    Ref<Camera> camera;
    Ref<RectTransform> area;
    // Just beyond the camera's near plane, so nothing of the stage comes in front of it.
    float distance = 0.35f;

    void LateUpdate() override {
        const Camera* eye = camera.Get();
        const RectTransform* rect = area.Get();
        const float width = static_cast<float>(Screen::Width());
        const float height = static_cast<float>(Screen::Height());
        if (eye == nullptr || rect == nullptr || height <= 0 || width <= 0) return;
        const Rect r = rect->ScreenRect();
        const float viewHeight = 2 * distance * std::tan(eye->fieldOfView * 0.5f * Mathf::Deg2Rad);
        const float viewWidth = viewHeight * width / height;
        // A little wider and taller than the part, so no line of the stage shows at its edges.
        GetTransform().SetLocalPosition({((r.x + r.width * 0.5f) / width - 0.5f) * viewWidth,
                                         (0.5f - (r.y + r.height * 0.5f) / height) * viewHeight,
                                         distance});
        GetTransform().SetLocalScale(
            {r.width / width * viewWidth * 1.02f, r.height / height * viewHeight * 1.01f, 1});
    }
};

// Shows `stage` while this component's object is shown: the in-level wardrobe's dressing room,
// its camera and lights exist only while the wardrobe is open.
class StageWithScreen final : public Component {
public:
    Ref<GameObject> stage;
    void OnEnable() override {
        if (GameObject* s = stage.Get()) s->SetActive(true);
    }
    void OnDisable() override {
        if (GameObject* s = stage.Get()) s->SetActive(false);
    }
};

// ---- Screen components ----

// A price tag's face shows only next to a buy button of its currency: the wardrobe shows the
// tags (and never hides the gem tag), and this keeps a price from standing on its own beside
// an owned item or under a button of the other currency.
class TagBesideButtons final : public Component {
public:
    Ref<GameObject> face;
    std::vector<Ref<Button>> buttons;
    void LateUpdate() override {
        bool any = false;
        for (const Ref<Button>& b : buttons)
            any = any || (b && b->GetGameObject().ActiveInHierarchy());
        if (GameObject* f = face.Get())
            if (f->ActiveSelf() != any) f->SetActive(any);
    }
};

// The lock and price on each item button while the save does not own the item.
class LockBadges final : public Component {
public:
    struct Badge {
        Ref<GameObject> badge;
        const std::vector<bool>* owned;
        int index;
    };
    std::vector<Badge> badges;
    void LateUpdate() override {
        for (const Badge& b : badges) {
            GameObject* badge = b.badge.Get();
            if (badge == nullptr) continue;
            const bool locked =
                b.index >= static_cast<int>(b.owned->size()) || !(*b.owned)[b.index];
            if (badge->ActiveSelf() != locked) badge->SetActive(locked);
        }
    }
};

// ---- Stage ----

struct Stage {
    GameObject* root = nullptr;
    Camera* camera = nullptr;
    PreviewFraming* framing = nullptr;
    SheetBeforeCamera* sheet = nullptr;
    GameObject* turntable = nullptr;
    gameplay::DressableBody body;
    std::vector<GameObject*> dressOptions;
};

Stage BuildStage(Vector3 at, float lightIntensity) {
    Stage s;
    s.root = GameObject::Create("WardrobeStage");
    s.root->GetTransform().SetPosition(at);
    Transform* room = &s.root->GetTransform();

    GameObject* eye = GameObject::Create("WardrobeCamera", room);
    s.camera = eye->AddComponent<Camera>();
    s.framing = eye->AddComponent<PreviewFraming>();
    s.framing->stageAt = at;
    s.camera->fieldOfView = 30;
    s.camera->clearColor = Color(0.96f, 0.86f, 0.92f);
    // Above the level's cameras, for the in-level wardrobe.
    s.camera->depth = 5;
    s.framing->Frame(0);
    Material sheet = Plain(Color(0.98f, 0.95f, 1.0f));
    sheet.unlit = true;
    s.sheet =
        Shape("Sheet", PrimitiveType::Quad, {0, 0, 0.35f}, {1, 1, 1}, sheet, &eye->GetTransform())
            ->AddComponent<SheetBeforeCamera>();
    s.sheet->camera = s.camera;

    // A warm key light from the front right and a cool fill from the front left.
    GameObject* key = GameObject::Create("WardrobeKeyLight", room);
    key->GetTransform().SetRotation(Quaternion::Euler(38, 160, 0));
    Light* keyLight = key->AddComponent<Light>();
    keyLight->color = Color(1.0f, 0.95f, 0.88f);
    keyLight->intensity = 0.75f * lightIntensity;
    GameObject* fill = GameObject::Create("WardrobeFillLight", room);
    fill->GetTransform().SetRotation(Quaternion::Euler(18, -145, 0));
    Light* fillLight = fill->AddComponent<Light>();
    fillLight->color = Color(0.78f, 0.84f, 1.0f);
    fillLight->intensity = 0.35f * lightIntensity;

    // The dressing room: papered wall, wooden floor, a round rug, a mirror and a clothes rail.
    Shape("Wall", PrimitiveType::Box, {0, 3, -2.6f}, {16, 8, 0.2f},
          Tiled(MakeStripesTexture(Color(0.98f, 0.84f, 0.9f), Color(0.9f, 0.7f, 0.82f), 8, true),
                {10, 5}),
          room);
    Shape("Floor", PrimitiveType::Box, {0, -0.05f, 2}, {16, 0.1f, 10},
          Tiled(MakeStripesTexture(Color(0.86f, 0.68f, 0.5f), Color(0.8f, 0.61f, 0.44f), 8, true),
                {8, 5}),
          room);
    Shape("Rug", PrimitiveType::Cylinder, {0, 0.01f, 0}, {3.2f, 0.01f, 3.2f},
          Plain(Color(0.72f, 0.56f, 0.9f)), room);
    GameObject* mirror = Shape("MirrorFrame", PrimitiveType::Box, {-1.3f, 1.75f, -2.45f},
                               {0.8f, 1.5f, 0.08f}, Plain(Color(0.95f, 0.78f, 0.35f)), room);
    Shape("Glass", PrimitiveType::Box, {0, 0, 0.6f}, {0.84f, 0.88f, 0.5f},
          Glowing(Color(0.62f, 0.78f, 0.94f), 0.12f), &mirror->GetTransform());
    for (float x : {0.9f, 2.3f})
        Shape("RailPost", PrimitiveType::Cylinder, {x, 1.0f, -1.9f}, {0.06f, 1.0f, 0.06f},
              Plain(Color(0.55f, 0.45f, 0.6f)), room);
    Shape("Rail", PrimitiveType::Cylinder, {1.6f, 1.95f, -1.9f}, {0.05f, 0.75f, 0.05f},
          Plain(Color(0.55f, 0.45f, 0.6f)), room)
        ->GetTransform()
        .SetLocalEulerAngles({0, 0, 90});
    for (int i = 0; i < 4; ++i) {
        Material hanging = Plain(Color::White());
        hanging.texture = gameplay::DressPattern(i * 2 + 1);
        Shape("HangingDress", PrimitiveType::Cone, {1.15f + 0.3f * i, 1.45f, -1.9f},
              {0.34f, 0.9f, 0.2f}, hanging, room);
    }

    // The turntable and the character on it.
    Shape("TurntableBase", PrimitiveType::Cylinder, {0, 0.05f, 0}, {1.5f, 0.05f, 1.5f},
          Plain(menukit::kPink), room);
    Shape("TurntableTop", PrimitiveType::Cylinder, {0, 0.11f, 0}, {1.38f, 0.02f, 1.38f},
          Plain(Color(0.99f, 0.97f, 1.0f)), room);
    s.turntable = GameObject::Create("Turntable", room);
    s.turntable->GetTransform().SetLocalPosition({0, 0.13f, 0});
    s.body = gameplay::BuildDressableBody(&s.turntable->GetTransform(), 0);
    // The dress is shown by its pattern alone; these stand for the dresses on the model.
    for (int n = 0; n < WardrobeOffers::kDresses; ++n) {
        GameObject* option =
            GameObject::Create("DressOption_" + std::to_string(n), &s.turntable->GetTransform());
        option->SetActive(false);
        s.dressOptions.push_back(option);
    }
    return s;
}

// ---- Screen pieces ----

Image* Picture(Transform* parent, const char* name, std::shared_ptr<Texture> sprite, Vector2 anchor,
               Vector2 position, Vector2 size) {
    Image* image = UiFactory::CreateImage(parent, name);
    image->sprite = std::move(sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    UiFactory::RectOf(*image).Place(anchor, position, size);
    return image;
}

// A buy button with its currency's icon at its left.
Button* BuyButton(Transform* parent, const char* name, Color colour, std::shared_ptr<Texture> icon,
                  Vector2 position) {
    Button* button =
        menukit::BigButton(parent, name, "Buy", colour, {0.5f, 0}, position, {280, 100});
    Picture(&button->GetTransform(), "Icon", std::move(icon), {0, 0.5f}, {22, 3}, {56, 56});
    if (Text* label = button->GetGameObject().GetComponentInChildren<Text>(true))
        UiFactory::RectOf(*label).anchoredPosition = {30, 3};
    return button;
}

// A price tag: the tag object (which the wardrobe shows and hides) holding a face with the
// currency icon and the price label; the face stands beside `buttons` only.
GameObject* PriceTag(Transform* parent, const char* name, std::shared_ptr<Texture> icon,
                     Color colour, std::vector<Ref<Button>> buttons) {
    RectTransform* tag = UiFactory::CreateRect(parent, name);
    tag->Place({0.5f, 0}, {-150, kTagY}, {200, 58});
    Image* face = UiFactory::CreateImage(&tag->GetTransform(), "Face", colour);
    menukit::SetRoundedFace(*face, {200, 58}, 29);
    face->raycastTarget = false;
    UiFactory::RectOf(*face).FillParent();
    Picture(&face->GetTransform(), "Icon", std::move(icon), {0, 0.5f}, {10, 0}, {44, 44});
    Text* price =
        menukit::Label(&face->GetTransform(), "Price", "0", menukit::kHeadingSize - 6, {1, 0.5f},
                       {-18, 2}, {130, 52}, menukit::kInk, TextAnchor::MiddleRight);
    price->fontStyle = FontStyle::Bold;
    auto* beside = tag->GetGameObject().AddComponent<TagBesideButtons>();
    beside->face = &face->GetGameObject();
    beside->buttons = std::move(buttons);
    face->GetGameObject().SetActive(false);
    tag->GetGameObject().SetActive(false);
    return &tag->GetGameObject();
}

// The lock and the price on a locked item's button.
GameObject* LockBadge(Transform* cell, const WardrobeOffer& offer) {
    RectTransform* badge = UiFactory::CreateRect(cell, "LockBadge");
    badge->FillParent();
    Transform* b = &badge->GetTransform();
    Picture(b, "Lock", menukit::LockIcon(), {1, 1}, {-2, -2}, {38, 38});
    Image* strip = UiFactory::CreateImage(b, "PriceStrip", Color(0.27f, 0.14f, 0.38f, 0.82f));
    menukit::SetRoundedFace(*strip, {108, 36}, 18);
    strip->raycastTarget = false;
    UiFactory::RectOf(*strip).Place({0.5f, 0}, {0, 4}, {108, 36});
    Transform* s = &strip->GetTransform();
    const bool video = offer.canUnlockOnAd && !offer.canUnlockOnGems;
    if (!video)
        Picture(s, "Icon", offer.canUnlockOnGems ? menukit::GemIcon() : menukit::CoinIcon(),
                {0, 0.5f}, {5, 0}, {28, 28});
    Text* price =
        menukit::Label(s, "Price", video ? "\u25B6 Video" : std::to_string(offer.price),
                       menukit::kSmallSize, video ? Vector2{0.5f, 0.5f} : Vector2{1, 0.5f},
                       video ? Vector2{0, 1} : Vector2{-7, 1}, {video ? 104.0f : 70.0f, 34},
                       Color::White(), video ? TextAnchor::MiddleCenter : TextAnchor::MiddleRight);
    price->fontStyle = FontStyle::Bold;
    return &badge->GetGameObject();
}

struct Kind {
    const char* screenName;
    const char* itemPrefix;
    const std::vector<WardrobeOffer>* offers;
    std::shared_ptr<Texture> (*picture)(int);
    const std::vector<bool>* owned;
};

// One screen: its item buttons, its coin and gem buy buttons and its go-on button.
struct ScreenParts {
    GameObject* screen = nullptr;
    std::vector<game::ItemBtnClass> items;
    std::vector<int> prices;
    Button* buy = nullptr;
    Button* buyWithGems = nullptr;
    Button* next = nullptr;
};

ScreenParts BuildScreen(Transform* root, const Kind& kind, const std::string& nextName,
                        const std::string& nextText, LockBadges& badges) {
    ScreenParts parts;
    RectTransform* screen = UiFactory::CreateRect(root, kind.screenName);
    screen->FillParent();
    parts.screen = &screen->GetGameObject();
    Transform* s = &screen->GetTransform();
    const int count = static_cast<int>(kind.offers->size());
    for (int i = 0; i < count; ++i) {
        const int row = i / kPerRow;
        const int inRow = std::min(kPerRow, count - row * kPerRow);
        const float x = (i % kPerRow - (inRow - 1) * 0.5f) * kCellStep;
        Button* cell =
            menukit::BigButton(s, kind.itemPrefix + std::to_string(i), "", Color::White(),
                               {0.5f, 0}, {x, kTopRowY - row * kRowGap}, {kCell, kCell});
        Picture(&cell->GetTransform(), "Picture", kind.picture(i), {0.5f, 0.5f}, {0, 6}, {86, 86});
        const WardrobeOffer& offer = (*kind.offers)[i];
        GameObject* badge = LockBadge(&cell->GetTransform(), offer);
        badges.badges.push_back({badge, kind.owned, i});
        parts.items.push_back({cell, offer.canUnlockOnGems, offer.canUnlockOnAd});
        parts.prices.push_back(offer.price);
    }
    parts.buy =
        BuyButton(s, "BuyWithCoinsButton", menukit::kGreen, menukit::CoinIcon(), {-150, kBuyRowY});
    parts.buyWithGems =
        BuyButton(s, "BuyWithGemsButton", menukit::kBlue, menukit::GemIcon(), {-150, kBuyRowY});
    parts.next = menukit::BigButton(s, nextName, nextText, menukit::kGreen, {0.5f, 0},
                                    {0, kBuyRowY}, {440, 110}, menukit::kHeadingSize);
    return parts;
}

// A shortage panel with its close button and a video for more of that currency.
GameObject* ShortagePanel(Transform* root, const char* name, const char* title,
                          const std::string& text, const char* videoName,
                          const std::string& videoText, std::function<void()> watch) {
    menukit::PanelParts panel = menukit::Panel(root, name, {600, 470}, title);
    menukit::Label(panel.box, "Text", text, menukit::kBodySize, {0.5f, 0.5f}, {0, 30}, {520, 150},
                   menukit::kSoftInk);
    Button* video = menukit::BigButton(panel.box, videoName, videoText, menukit::kYellow, {0.5f, 0},
                                       {0, 44}, {400, 100}, menukit::kButtonSize - 4);
    video->onClick.AddPersistentListener(std::move(watch));
    return panel.panel;
}

// Where the parts of the screen go. In portrait the lists, tabs and buttons ("Lists") stand at
// the bottom on the sheet and the character above them; where the screen is wider than tall,
// the lists take the right half, vertically centred, and the character the left. Each part
// stays clear of the banners' bands.
struct Layout {
    RectTransform* lists = nullptr;
    RectTransform* preview = nullptr;
    RectTransform* sheet = nullptr;
};

Layout PlaceParts(Transform* root) {
    Layout layout;
    const Canvas* canvas = root->GetGameObject().GetComponentInParent<Canvas>(true);
    const float band = canvas != nullptr ? menukit::AdBand(*canvas) : menukit::kAdBand;
    const Vector2 size =
        canvas != nullptr ? canvas->Size(Screen::Width(), Screen::Height()) : Vector2{720, 1280};
    const bool wide = Screen::Width() > Screen::Height();
    // The lists' rows, laid out from kBuyRowY to the tabs' top over a band of kAdBand. Side by
    // side they grow to fill the right half as far as its height and width allow.
    const float rows = kTabY + kTabHeight - kBuyRowY;
    // Side by side, below the top bar, which the counters share with the lists' half.
    const float avail = size.y - 2 * band - kTopBar;
    const float grow =
        wide ? std::clamp(std::min(avail / (rows + 60), size.x * 0.5f / 760), 1.0f, 1.5f) : 1.0f;
    const float lift = wide ? band + std::max(0.0f, (avail - rows * grow) * 0.5f) - kBuyRowY * grow
                            : band - menukit::kAdBand;
    auto rect = [root](const char* name, Vector2 anchorMin, Vector2 anchorMax, float bottom,
                       float top) {
        RectTransform* r = UiFactory::CreateRect(root, name);
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = {0.5f, 0};
        r->anchoredPosition = {0, bottom};
        r->sizeDelta = {0, -bottom - top};
        return r;
    };
    const float listsTop = kTabY + kTabHeight + lift;
    if (wide) {
        layout.sheet = rect("SheetArea", {0.5f, 0}, {1, 1}, 0, 0);
        layout.preview = rect("PreviewArea", {0, 0}, {0.5f, 1}, band, band + kTopBar);
    } else {
        layout.sheet = rect("SheetArea", {0, 0}, {1, 0}, 0, 0);
        layout.sheet->sizeDelta = {0, listsTop - kTabHeight};
        layout.preview = rect("PreviewArea", {0, 0}, {1, 1}, listsTop, band + kTopBar);
    }
    layout.lists = rect("Lists", {wide ? 0.5f : 0.0f, 0}, {1, 1}, lift, 0);
    // Scaled about its bottom edge, where the rows stand.
    layout.lists->GetTransform().SetLocalScale({grow, grow, 1});
    return layout;
}

}  // namespace

WardrobeParts BuildWardrobe(Transform* parent, const WardrobeOffers& offers,
                            const WardrobeOptions& options) {
    WardrobeParts parts;
    Stage stage = BuildStage(options.stageAt, options.lightIntensity);
    parts.stage = stage.root;
    parts.camera = stage.camera;

    RectTransform* rootRect = UiFactory::CreateRect(parent, "Wardrobe");
    rootRect->FillParent();
    Transform* root = &rootRect->GetTransform();
    parts.screen = &rootRect->GetGameObject();
    auto* w = parts.screen->AddComponent<DressHairSelection>();
    parts.selection = w;
    Ref<DressHairSelection> self = w;
    auto on = [self](void (DressHairSelection::*operation)()) {
        return [self, operation] {
            if (DressHairSelection* s = self.Get()) (s->*operation)();
        };
    };

    // The parts of the screen; the pale sheet under the lists is in the stage, before its
    // camera, and the camera frames the character in the preview's part.
    const Layout layout = PlaceParts(root);
    Transform* lists = &layout.lists->GetTransform();
    stage.sheet->area = layout.sheet;
    stage.framing->previewArea = layout.preview;

    const game::GameData& saved = game::GameDataManager::Instance().gameData;
    auto* badges = parts.screen->AddComponent<LockBadges>();
    const Kind kinds[3] = {
        {"PlayerScreen", "DressItem", &offers.dresses, DressSwatch, &saved.unlockedPlayers},
        {"HairScreen", "HairItem", &offers.hairs, HairIcon, &saved.unlockedHairs},
        {"GlassesScreen", "GlassesItem", &offers.glasses, GlassesIcon, &saved.unlockedGlasses},
    };
    ScreenParts dress = BuildScreen(lists, kinds[0], "NextButton", "Next", *badges);
    ScreenParts hair = BuildScreen(lists, kinds[1], "NextButton", "Next", *badges);
    ScreenParts glasses =
        BuildScreen(lists, kinds[2], options.finishName, options.finishText, *badges);
    parts.finish = glasses.next;

    // The tabs; child 0 of each is its highlight.
    const char* tabNames[3] = {"DressTab", "HairTab", "GlassesTab"};
    const char* tabTexts[3] = {"Dress", "Hair", "Glasses"};
    void (DressHairSelection::*open[3])() = {&DressHairSelection::DressPlayBtnClick,
                                             &DressHairSelection::HairPlayBtnClick,
                                             &DressHairSelection::GlassesPlayBtnClick};
    for (int i = 0; i < 3; ++i) {
        const Vector2 size{212, 80};
        Button* tab =
            menukit::BigButton(lists, tabNames[i], tabTexts[i], menukit::kPurple, {0.5f, 0},
                               {(i - 1) * 226.0f, kTabY}, size, menukit::kBodySize + 2);
        Image* highlight =
            UiFactory::CreateImage(&tab->GetTransform(), "Highlight", menukit::kPink);
        menukit::SetRoundedFace(*highlight, size, 30);
        highlight->raycastTarget = false;
        UiFactory::RectOf(*highlight).FillParent();
        highlight->GetTransform().SetAsFirstSibling();
        highlight->GetGameObject().SetActive(i == 0);
        w->selectionPanelBtns.push_back(&tab->GetGameObject());
        auto opening = open[i];
        tab->onClick.AddPersistentListener([self, i, opening] {
            if (DressHairSelection* s = self.Get()) {
                s->SelectionPanelBtn(i);
                (s->*opening)();
            }
        });
    }

    // The items, each selecting itself.
    ScreenParts* screens[3] = {&dress, &hair, &glasses};
    void (DressHairSelection::*select[3])(int) = {&DressHairSelection::SelectPlayer,
                                                  &DressHairSelection::SelectHair,
                                                  &DressHairSelection::SelectGlasses};
    for (int k = 0; k < 3; ++k)
        for (size_t i = 0; i < screens[k]->items.size(); ++i) {
            auto choose = select[k];
            const int index = static_cast<int>(i);
            screens[k]->items[i].btn->onClick.AddPersistentListener([self, choose, index] {
                if (DressHairSelection* s = self.Get()) (s->*choose)(index);
            });
        }
    for (ScreenParts* screen : screens) {
        screen->buy->onClick.AddPersistentListener(on(&DressHairSelection::BuyItem));
        screen->buyWithGems->onClick.AddPersistentListener(on(&DressHairSelection::BuyItemWithGem));
    }
    // The go-on buttons of the dress and hair screens open the next screen with its tab.
    for (int k = 0; k < 2; ++k) {
        auto opening = open[k + 1];
        screens[k]->next->onClick.AddPersistentListener([self, k, opening] {
            if (DressHairSelection* s = self.Get()) {
                s->SelectionPanelBtn(k + 1);
                (s->*opening)();
            }
        });
    }

    // Shared by the three screens: the video button, the price tags and the lock mark.
    Button* video = menukit::BigButton(lists, "WatchVideoButton", "\u25B6  Free", menukit::kYellow,
                                       {0.5f, 0}, {150, kBuyRowY}, {280, 100});
    video->onClick.AddPersistentListener(on(&DressHairSelection::BuyItemByWatchingVideo));
    GameObject* priceTag = PriceTag(lists, "PriceTag", menukit::CoinIcon(),
                                    Color(1.0f, 0.93f, 0.74f), {dress.buy, hair.buy, glasses.buy});
    GameObject* gemTag = PriceTag(lists, "GemTag", menukit::GemIcon(), Color(0.82f, 0.94f, 1.0f),
                                  {dress.buyWithGems, hair.buyWithGems, glasses.buyWithGems});
    // The lock mark beside the character's head.
    Image* lock = UiFactory::CreateImage(&layout.preview->GetTransform(), "LockedIndicator",
                                         Color(1, 1, 1, 0.92f));
    menukit::SetRoundedFace(*lock, {112, 112}, 56);
    lock->raycastTarget = false;
    UiFactory::RectOf(*lock).Place({0.5f, 1}, {170, -40}, {112, 112});
    Picture(&lock->GetTransform(), "Lock", menukit::LockIcon(), {0.5f, 0.5f}, {0, 2}, {80, 80});
    lock->GetGameObject().SetActive(false);

    const menukit::Counters money = menukit::CurrencyCounters(root);
    parts.back = menukit::BackButton(root);

    const std::string coins = std::to_string(offers.videoCoins);
    const std::string gems = std::to_string(offers.videoGems);
    const int videoCoins = offers.videoCoins, videoGems = offers.videoGems;
    GameObject* noCoins =
        ShortagePanel(root, "NotEnoughCoins", "Not enough coins",
                      "You need more coins for this.\nWatch a short video for " + coins + " coins!",
                      "WatchVideoCoinsButton", "\u25B6  +" + coins + " coins", [self, videoCoins] {
                          if (DressHairSelection* s = self.Get()) s->WatchVideoGetCoins(videoCoins);
                      });
    GameObject* noGems =
        ShortagePanel(root, "NotEnoughGems", "Not enough gems",
                      "You need more gems for this.\nWatch a short video for " + gems + " gems!",
                      "WatchVideoGemsButton", "\u25B6  +" + gems + " gems", [self, videoGems] {
                          if (DressHairSelection* s = self.Get()) s->WatchVideoGetGems(videoGems);
                      });

    if (options.loadingScreen) {
        const menukit::LoadingScreen loading = menukit::BuildLoadingScreen(root);
        w->loadingScreen = loading.loadingScreen;
        w->loadingBarFg = loading.loadingBarFg;
        w->loadingPercentageText = loading.loadingPercentageText;
    }

    // The component's fields, as a scene author sets them.
    w->dressBtns = dress.items;
    w->hairBtns = hair.items;
    w->glassesBtns = glasses.items;
    w->playerPrices = dress.prices;
    w->hairPrices = hair.prices;
    w->glassesPrices = glasses.prices;
    // One pair of counters serves the three screens.
    w->availableCoinsTextInPS = w->availableCoinsTextInHS = w->availableCoinsTextInGS = money.coins;
    w->availableGemsTextInPS = w->availableGemsTextInHS = w->availableGemsTextInGS = money.gems;
    w->playerBuyBtn = dress.buy;
    w->playerBuyWithGemBtn = dress.buyWithGems;
    w->playerBuyWithAdBtn = video;
    w->playerPlayBtn = dress.next;
    w->hairBuyBtn = hair.buy;
    w->hairBuyWithGemBtn = hair.buyWithGems;
    w->hairPlayBtn = hair.next;
    w->glassesBuyBtn = glasses.buy;
    w->glassesBuyWithGemBtn = glasses.buyWithGems;
    w->glassesPlayBtn = glasses.next;
    w->priceTag = priceTag;
    w->gemTag = gemTag;
    w->lockedIndicator = &lock->GetGameObject();
    w->playerScreen = dress.screen;
    w->hairScreen = hair.screen;
    w->glassesScreen = glasses.screen;
    w->NotEnoughCoins = noCoins;
    w->NotEnoughGems = noGems;
    for (int n = 0; n < WardrobeOffers::kDresses; ++n) {
        w->textures.push_back(gameplay::DressPattern(n));
        w->playersOptions.push_back(stage.dressOptions[n]);
    }
    w->hairOptions = {stage.body.hairOptions.begin(), stage.body.hairOptions.end()};
    w->glassesOptions = {stage.body.glassesOptions.begin(), stage.body.glassesOptions.end()};
    w->normalBtnSprite = ItemFace(false);
    w->selectedBtnSprite = ItemFace(true);
    w->playerRenderer = stage.body.skirt;

    stage.turntable->AddComponent<Turntable>()->watched = w;
    stage.framing->watched = w;
    if (options.stageFollowsScreen) {
        parts.screen->AddComponent<StageWithScreen>()->stage = stage.root;
        stage.root->SetActive(false);
    }
    return parts;
}

}  // namespace content::wardrobe

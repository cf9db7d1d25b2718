// "ModeSelection": a card per mode (Career, High School) that is a toggle of one choice, with
// its picture, name, tagline and number of levels; a locked card is covered by a dark veil with
// the padlock and its requirement. Next at the bottom, the back button and the counters in the
// top bar, the shared loading screen over everything.
#include "content/scenes/ModeSelectionScene.h"

#include <algorithm>
#include <string>

#include "content/BuildList.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Painter.h"
#include "content/scenes/MenuScreenFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/ModeSelection.h"
#include "game/screens/ToggleClickHelper.h"

namespace content {
namespace {

using namespace engine;
using game::GameMode;
using game::ModeSelection;

constexpr Vector2 kCardSize{620, 270};
// The yellow frame of the chosen card shows this far around it.
constexpr float kFrame = 10;

// A stack of three school books.
std::shared_ptr<Texture> BooksPicture() {
    static std::shared_ptr<Texture> picture = [] {
        Painter p(160, 160);
        const Color pages(0.98f, 0.96f, 0.90f);
        auto book = [&](float top, float left, float right, Color cover) {
            p.RoundedRect({left, top}, {right, top + 30}, 6, cover);
            p.Rect({right - 14, top + 6}, {right - 2, top + 24}, pages);
            p.Rect({left + 14, top + 12}, {left + 60, top + 17}, Color(1, 1, 1, 0.55f));
        };
        book(104, 14, 146, Color(0.85f, 0.25f, 0.35f));
        book(70, 26, 138, Color(0.25f, 0.55f, 0.90f));
        book(36, 18, 150, Color(0.30f, 0.70f, 0.40f));
        // An apple on top.
        p.Circle({64, 24}, 14, Color(0.90f, 0.20f, 0.20f));
        p.Ellipse({59, 19}, {4, 3}, Color(1, 1, 1, 0.55f));
        p.Polygon({{64, 10}, {68, 2}, {78, 4}, {70, 11}}, Color(0.30f, 0.65f, 0.25f));
        return p.Finish();
    }();
    return picture;
}

// A graduation cap with its tassel.
std::shared_ptr<Texture> CapPicture() {
    static std::shared_ptr<Texture> picture = [] {
        Painter p(160, 160);
        const Color cap(0.20f, 0.16f, 0.30f), edge(0.35f, 0.30f, 0.48f);
        p.RoundedRect({44, 70}, {116, 118}, 14, cap);
        p.Ellipse({80, 118}, {36, 10}, cap);
        p.Polygon({{80, 30}, {152, 62}, {80, 94}, {8, 62}}, cap);
        p.Polygon({{80, 36}, {140, 62}, {80, 88}, {20, 62}}, edge);
        p.Circle({80, 62}, 6, menukit::kCoin);
        p.Rect({126, 62}, {131, 112}, menukit::kCoin);
        p.RoundedRect({121, 108}, {136, 134}, 4, menukit::kCoin);
        return p.Finish();
    }();
    return picture;
}

struct Card {
    GameMode mode;
    const char* name;
    const char* label;
    const char* tagline;
    Color colour;
    std::shared_ptr<Texture> picture;
};

// Where the cards stand, between the title and Next: stacked in portrait, side by side where
// the canvas is wide enough (landscape), shrunk where even stacked they would not fit.
struct CardPlaces {
    Vector2 centre[2];
    float scale = 1;
};

CardPlaces PlaceCards(const Canvas& canvas, float nextTop) {
    const Vector2 size = canvas.Size(Screen::Width(), Screen::Height());
    const float band = menukit::AdBand(canvas);
    // The title ribbon ends 238 units under the top band (menukit::Title); 24 units of air.
    const float top = size.y / 2 - (band + 238) - 24;
    const float bottom = nextTop + 30;
    const float middle = (top + bottom) / 2;
    const Vector2 framed = kCardSize + Vector2{2 * kFrame, 2 * kFrame};
    constexpr float kGap = 30;
    CardPlaces places;
    if (size.x >= 2 * framed.x + 3 * kGap) {
        const float dx = (framed.x + kGap) / 2;
        places.centre[0] = {-dx, middle};
        places.centre[1] = {dx, middle};
        places.scale = std::min(1.0f, (top - bottom) / framed.y);
        return places;
    }
    places.scale = std::min(1.0f, (top - bottom) / (2 * framed.y + kGap));
    const float dy = (framed.y + kGap) / 2 * places.scale;
    places.centre[0] = {0, middle + dy};
    places.centre[1] = {0, middle - dy};
    return places;
}

// One mode's card, a toggle that calls SelectMode when it turns on: "Chosen" (the yellow frame,
// its check mark, shown while on), "Face" (the card), and "Lock" (the veil with the padlock and
// the requirement text), hidden until the screen finds the mode locked.
ModeSelection::GameModeMeta BuildCard(Transform* root, ModeSelection& screen, const Card& card,
                                      Vector2 centre, float scale, int levelCount,
                                      const ModeLock& lock) {
    RectTransform* rect = UiFactory::CreateRect(root, std::string(card.name) + "Mode");
    rect->Place({0.5f, 0.5f}, centre, kCardSize);
    rect->GetTransform().SetLocalScale({scale, scale, 1});
    GameObject& go = rect->GetGameObject();
    Transform* t = &go.GetTransform();

    Image* chosen = UiFactory::CreateImage(t, "Chosen", menukit::kYellow);
    menukit::SetRoundedFace(*chosen, kCardSize + Vector2{2 * kFrame, 2 * kFrame}, 44);
    chosen->raycastTarget = false;
    UiFactory::RectOf(*chosen).Place({0.5f, 0.5f}, {0, 0},
                                     kCardSize + Vector2{2 * kFrame, 2 * kFrame});

    Image* face = UiFactory::CreateImage(t, "Face", card.colour);
    menukit::SetRoundedFace(*face, kCardSize, 36);
    UiFactory::RectOf(*face).FillParent();
    Transform* f = &face->GetTransform();
    Image* picture = UiFactory::CreateImage(f, "Picture");
    picture->sprite = card.picture;
    picture->raycastTarget = false;
    UiFactory::RectOf(*picture).Place({0, 0.5f}, {30, 0}, {180, 180});
    Text* title = menukit::Label(f, "ModeName", card.label, menukit::kHeadingSize + 4, {0, 0.5f},
                                 {230, 72}, {370, 64}, Color::White(), TextAnchor::MiddleLeft);
    title->fontStyle = FontStyle::Bold;
    menukit::Label(f, "Tagline", card.tagline, menukit::kBodySize, {0, 0.5f}, {230, 0}, {370, 76},
                   Color(1, 1, 1, 0.92f), TextAnchor::MiddleLeft);
    Text* count = menukit::Label(f, "LevelCount", std::to_string(levelCount) + " levels",
                                 menukit::kSmallSize, {0, 0.5f}, {230, -74}, {370, 40},
                                 Color(1, 1, 1, 0.85f), TextAnchor::MiddleLeft);
    count->fontStyle = FontStyle::Bold;

    // The frame is the toggle's graphic: shown while the card is the chosen one.
    auto* toggle = go.AddComponent<Toggle>();
    toggle->targetGraphic = face;
    toggle->graphic = chosen;
    toggle->transition = Selectable::Transition::ColorTint;
    toggle->colors.pressedColor = Color(0.75f, 0.75f, 0.80f);
    toggle->colors.selectedColor = Color::White();
    // A locked card keeps its colour under the veil.
    toggle->colors.disabledColor = Color::White();

    // The veil dims the card and leaves its name readable; the padlock sits on the picture and
    // the requirement on a dark box over the tagline.
    Image* veil = UiFactory::CreateImage(t, "Lock", Color(0.16f, 0.08f, 0.24f, 0.42f));
    menukit::SetRoundedFace(*veil, kCardSize, 36);
    UiFactory::RectOf(*veil).FillParent();
    Transform* v = &veil->GetTransform();
    Image* padlock = UiFactory::CreateImage(v, "Padlock");
    padlock->sprite = menukit::LockIcon();
    padlock->raycastTarget = false;
    UiFactory::RectOf(*padlock).Place({0, 0.5f}, {60, 0}, {120, 120});
    Image* box = UiFactory::CreateImage(v, "RequirementBox", Color(0.16f, 0.08f, 0.24f));
    menukit::SetRoundedFace(*box, {390, 170}, 24);
    box->raycastTarget = false;
    UiFactory::RectOf(*box).Place({0, 0.5f}, {214, -46}, {390, 170});
    Text* requirement =
        menukit::Label(&box->GetTransform(), "Requirement", "", menukit::kBodySize + 2,
                       {0.5f, 0.5f}, {0, 0}, {360, 150}, Color::White(), TextAnchor::MiddleLeft);
    requirement->fontStyle = FontStyle::Bold;
    veil->GetGameObject().SetActive(false);

    auto* relay = go.AddComponent<game::ToggleClickHelper>();
    Ref<ModeSelection> target = &screen;
    const int number = static_cast<int>(card.mode);
    relay->onToggleSelected.AddPersistentListener([target, number] {
        if (ModeSelection* s = target.Get()) s->SelectMode(number);
    });

    ModeSelection::GameModeMeta meta;
    meta.name = card.label;
    meta.mode = card.mode;
    meta.isLocked = lock.isLocked;
    meta.modeUnlockMechanism = {lock.unlockAfterLevelsOf, lock.value};
    meta.modeBtn = toggle;
    meta.lockObj = &veil->GetGameObject();
    meta.descriptionText = requirement;
    return meta;
}

}  // namespace

void BuildModeSelectionScene(const ModeTable& modes, const LevelTable& levels) {
    const MenuScreenFrame<ModeSelection> frame =
        BuildMenuScreenFrame<ModeSelection>("ModeSelectionCanvas", "Choose a mode");
    ModeSelection* screen = frame.screen;
    Transform* root = frame.root;
    screen->nextSceneName = "PlayerSelection";
    screen->previousSceneName = "MainMenu";
    screen->availableCoins = frame.counters.coins;
    screen->availableGems = frame.counters.gems;
    Ref<ModeSelection> self = screen;

    // Next sits over the bottom ad band; the cards fill the room between it and the title.
    const float band = menukit::AdBand(*frame.canvas);
    const float nextBottom = band + 30;
    Button* next =
        menukit::BigButton(root, "NextButton", "Next", menukit::kGreen, {0.5f, 0}, {0, nextBottom});
    next->onClick.AddPersistentListener([self] {
        if (ModeSelection* s = self.Get()) s->NextBtnClick();
    });
    const float canvasHeight = frame.canvas->Size(Screen::Width(), Screen::Height()).y;
    const CardPlaces places =
        PlaceCards(*frame.canvas, -canvasHeight / 2 + nextBottom + menukit::kBigButtonSize.y);

    const Card cards[] = {
        {GameMode::CAREER, "Career", "Career", "The school helper's first term", menukit::kBlue,
         BooksPicture()},
        {GameMode::HIGHSCHOOL, "HighSchool", "High School", "A student's year at high school",
         menukit::kPink, CapPicture()},
    };
    for (int i = 0; i < 2; ++i) {
        const Card& card = cards[i];
        screen->gameModes.push_back(BuildCard(root, *screen, card, places.centre[i], places.scale,
                                              static_cast<int>(levels.Levels(card.mode).size()),
                                              modes.For(card.mode)));
    }

    AttachLoadingScreen(*screen, root);
}

void BuildModeSelectionScene() {
    BuildModeSelectionScene(ModeTable::Load(ModeTable::DefaultPath()),
                            LevelTable::Load(LevelTable::DefaultPath()));
}

}  // namespace content

// "LevelSelection": under the title, the session mode's row (the other row is hidden): the
// mode's name and a row of level cards that scrolls by dragging, each card with its "LEVEL n"
// caption, its big number and its title from the level table; a locked card is grey with a
// padlock over its number, the current one glows pink in a gold frame. The back button and the
// counters in the top bar, the shared loading screen over everything.
#include "content/scenes/LevelSelectionScene.h"

#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Painter.h"
#include "content/scenes/MenuScreenFrame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/LevelSelection.h"

namespace content {
namespace {

using namespace engine;
using game::GameMode;
using game::LevelSelection;

constexpr Vector2 kCardSize{240, 330};
// Card to card, and the room before the first card and after the last. A margin of a whole
// pitch keeps the card the screen scrolls to (by its index over the number of cards) wholly
// in view, however many levels the row has.
constexpr float kCardPitch = 268;
constexpr float kRowMargin = kCardPitch;
constexpr float kRowHeight = 400;
constexpr float kHeadingHeight = 70;

// A level card's face: a frame of `border`, the card in `body` with a darker bottom edge and a
// soft shine across its top.
std::shared_ptr<Texture> CardFace(Color border, float borderWidth, Color body) {
    const float w = kCardSize.x, h = kCardSize.y, b = borderWidth;
    Painter p(static_cast<int>(w), static_cast<int>(h));
    p.RoundedRect({0, 0}, {w, h}, 34, border);
    const Color shade(body.r * 0.78f, body.g * 0.78f, body.b * 0.78f, body.a);
    p.RoundedRect({b, b}, {w - b, h - b}, 34 - b, shade);
    p.RoundedRect({b, b}, {w - b, h - b - 8}, 34 - b, body);
    p.RoundedRect({b + 10, b + 10}, {w - b - 10, h * 0.24f}, 22, Color(1, 1, 1, 0.16f));
    return p.Finish();
}

// The disc the padlock sits on, over a locked card's number.
std::shared_ptr<Texture> LockDisc() {
    static std::shared_ptr<Texture> disc = [] {
        Painter p(128, 128);
        p.Circle({64, 64}, 62, Color(1, 1, 1, 0.35f));
        p.Circle({64, 64}, 56, Color(0.20f, 0.12f, 0.30f, 0.92f));
        return p.Finish();
    }();
    return disc;
}

// One level card: a Button whose child 0 is the face ("Face", carrying the caption, the number
// and the title) and child 1 the lock ("Lock").
Button* BuildLevelButton(Transform* content, int index, const LevelText& level,
                         const std::shared_ptr<Texture>& face) {
    RectTransform* rect = UiFactory::CreateRect(content, "Level" + std::to_string(index + 1));
    rect->Place({0, 0.5f}, {kRowMargin + index * kCardPitch, 0}, kCardSize);
    Transform* t = &rect->GetTransform();

    Image* card = UiFactory::CreateImage(t, "Face");
    card->sprite = face;
    UiFactory::RectOf(*card).FillParent();
    Transform* f = &card->GetTransform();
    // The caption comes first under the button: the screen writes "LEVEL n" into it.
    Text* caption =
        menukit::Label(f, "Caption", "LEVEL " + std::to_string(index + 1), menukit::kBodySize,
                       {0.5f, 1}, {0, -44}, {220, 44}, Color::White());
    caption->fontStyle = FontStyle::Bold;
    Text* number = menukit::Label(f, "Number", std::to_string(index + 1), 112, {0.5f, 0.5f},
                                  {0, 14}, {220, 130}, Color::White());
    number->fontStyle = FontStyle::Bold;
    menukit::Label(f, "LevelTitle", level.title, menukit::kBodySize, {0.5f, 0}, {0, 30}, {212, 76},
                   Color(1, 1, 1, 0.95f));

    Image* lock = UiFactory::CreateImage(t, "Lock");
    lock->sprite = LockDisc();
    lock->raycastTarget = false;
    UiFactory::RectOf(*lock).Place({0.5f, 0.5f}, {0, 14}, {136, 136});
    Image* padlock = UiFactory::CreateImage(&lock->GetTransform(), "Padlock");
    padlock->sprite = menukit::LockIcon();
    padlock->raycastTarget = false;
    UiFactory::RectOf(*padlock).Place({0.5f, 0.5f}, {0, 2}, {84, 84});
    lock->GetGameObject().SetActive(false);

    auto* button = rect->GetGameObject().AddComponent<Button>();
    button->targetGraphic = card;
    button->transition = Selectable::Transition::ColorTint;
    button->colors.pressedColor = Color(0.72f, 0.72f, 0.78f);
    button->colors.selectedColor = Color::White();
    // A locked card shows its own grey face, not a faded one.
    button->colors.disabledColor = Color::White();
    return button;
}

// A mode's row, hidden: its name over a scroll view that holds a card per level.
GameObject* BuildRow(Transform* root, const std::string& name, const std::string& label,
                     const std::vector<LevelText>& levels, const std::shared_ptr<Texture>& face,
                     std::vector<Ref<Button>>& buttons) {
    RectTransform* row = UiFactory::CreateRect(root, name);
    row->anchorMin = {0, 0.5f};
    row->anchorMax = {1, 0.5f};
    row->anchoredPosition = {0, -40};
    row->sizeDelta = {0, kHeadingHeight + kRowHeight};
    Transform* r = &row->GetTransform();
    Text* heading = menukit::Label(r, "ModeName", label, menukit::kHeadingSize, {0.5f, 1},
                                   {0, -kHeadingHeight / 2}, {600, kHeadingHeight});
    heading->fontStyle = FontStyle::Bold;

    ScrollRect* scroll = UiFactory::CreateScrollView(r, name + "Levels");
    // See-through, but it still catches the drags that start between two cards.
    if (auto* background = scroll->GetComponent<Image>()) background->color = Color(1, 1, 1, 0);
    RectTransform& view = UiFactory::RectOf(*scroll);
    view.anchorMin = {0, 0};
    view.anchorMax = {1, 1};
    view.sizeDelta = {0, -kHeadingHeight};
    view.anchoredPosition = {0, -kHeadingHeight / 2};
    RectTransform* content = scroll->content.Get();
    // A row that fits the screen (in landscape) stands in the middle.
    content->pivot = {0.5f, 0.5f};
    content->sizeDelta = {2 * kRowMargin + static_cast<float>(levels.size()) * kCardPitch -
                              (kCardPitch - kCardSize.x),
                          0};
    for (size_t i = 0; i < levels.size(); ++i)
        buttons.push_back(
            BuildLevelButton(&content->GetTransform(), static_cast<int>(i), levels[i], face));
    row->GetGameObject().SetActive(false);
    return &row->GetGameObject();
}

}  // namespace

void BuildLevelSelectionScene(const LevelTable& levels) {
    const MenuScreenFrame<LevelSelection> frame =
        BuildMenuScreenFrame<LevelSelection>("LevelSelectionCanvas", "Choose a level");
    LevelSelection* screen = frame.screen;
    Transform* root = frame.root;
    screen->nextSceneName = "Gameplay";
    screen->previousSceneName = "PlayerSelection";
    screen->availableCoinsText = frame.counters.coins;
    screen->availableGemsText = frame.counters.gems;

    // Painted once for the run: the screen is entered again after every level.
    static const std::shared_ptr<Texture> normal =
        CardFace(Color::White(), 6, Color(0.42f, 0.38f, 0.88f));
    static const std::shared_ptr<Texture> selected =
        CardFace(menukit::kYellow, 12, Color(0.95f, 0.40f, 0.52f));
    static const std::shared_ptr<Texture> locked =
        CardFace(Color(0.86f, 0.86f, 0.90f), 6, Color(0.58f, 0.58f, 0.66f));
    screen->normal = normal;
    screen->selected = selected;
    screen->locked = locked;
    screen->careerModeScroller =
        BuildRow(root, "CareerModeScroller", "Career", levels.Levels(GameMode::CAREER),
                 screen->normal, screen->levelButtons_CareerMode);
    screen->highSchoolModeScroller =
        BuildRow(root, "HighSchoolModeScroller", "High School", levels.Levels(GameMode::HIGHSCHOOL),
                 screen->normal, screen->levelButtons_HighSchoolMode);

    menukit::Label(root, "Hint", "Tap an open level to play it", menukit::kBodySize, {0.5f, 0.5f},
                   {0, -340}, {640, 50}, menukit::kSoftInk);

    AttachLoadingScreen(*screen, root);
}

void BuildLevelSelectionScene() {
    BuildLevelSelectionScene(LevelTable::Load(LevelTable::DefaultPath()));
}

}  // namespace content

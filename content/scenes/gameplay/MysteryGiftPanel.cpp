// The mystery gift's button, panel and cards, with the gift box of the button painted in code.
#include "content/scenes/gameplay/MysteryGiftPanel.h"

#include <memory>
#include <string>

#include "content/prefabs/Looks.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Painter.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiFactory.h"
#include "game/activities/GiftItem.h"
#include "game/activities/MysteryGiftHandler.h"
#include "game/level/GameplayController.h"

namespace content::gameplay {
namespace {

using namespace engine;

// The highlight adds 20 to each side length, so a card takes up 260 by 320 with its rim.
constexpr Vector2 kCardSize{240, 300};
// Distance of a slot's centre from the middle of the panel. Cards 240 wide at -135 and 135 leave
// 30 between their faces and 10 between their highlights, and the outer rims end at 265, inside
// the panel's half width of 320.
constexpr float kSlotX = 135;
constexpr float kSlotY = -10;

// A wrapped present with a bow, on transparent.
std::shared_ptr<Texture> GiftBoxIcon() {
    // Painted on the first call only; later calls share the same texture.
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        const Color box(0.98f, 0.45f, 0.6f), ribbon(0.99f, 0.85f, 0.3f);
        // Painted from back to front: the box, the lid that overlaps its top and juts out 3 pixels
        // on either side, the ribbon down the middle, the two loops and last the knot over their
        // join.
        p.RoundedRect({10, 26}, {54, 58}, 5, box);
        p.RoundedRect({7, 18}, {57, 29}, 4, Color(0.93f, 0.35f, 0.5f));
        p.Rect({28, 18}, {36, 58}, ribbon);
        p.Ellipse({24, 13}, {9, 6}, ribbon);
        p.Ellipse({40, 13}, {9, 6}, ribbon);
        p.Circle({32, 15}, 4, Color(0.9f, 0.68f, 0.15f));
        return p.Finish();
    }();
    return icon;
}

// One card: the highlight behind it, its face (the select button) with the gift's picture and
// title.
game::GiftItem* Card(Transform* holder, const Gift& gift) {
    RectTransform* card = UiFactory::CreateRect(holder, gift.look + "Gift");
    card->Place({0.5f, 0.5f}, {0, 0}, kCardSize);
    // Made before the face so that it is drawn behind it, leaving a rim of 10 visible all round.
    Image* highlight = UiFactory::CreateImage(&card->GetTransform(), "Highlight", menukit::kYellow);
    menukit::SetRoundedFace(*highlight, kCardSize + Vector2{20, 20}, 34);
    UiFactory::RectOf(*highlight).Place({0.5f, 0.5f}, {0, 0}, kCardSize + Vector2{20, 20});
    // The highlight, like the picture below, takes no pointer hits, so presses are left to the
    // face button.
    highlight->raycastTarget = false;
    Button* face = UiFactory::CreateButton(&card->GetTransform(), "Face", "", Color::White());
    if (auto* image = face->GetGameObject().GetComponent<Image>())
        menukit::SetRoundedFace(*image, kCardSize, 28);
    UiFactory::RectOf(*face).Place({0.5f, 0.5f}, {0, 0}, kCardSize);
    Image* picture = UiFactory::CreateImage(&face->GetTransform(), "Picture");
    // itemIndex has to be a valid position in GiftLooks(), and the same number is passed on to the
    // GiftItem below.
    picture->sprite = GiftLooks()[static_cast<size_t>(gift.itemIndex)].picture();
    UiFactory::RectOf(*picture).Place({0.5f, 1}, {0, -28}, {170, 170});
    picture->raycastTarget = false;
    // The button's own label is left empty because the title sits at the bottom, under the
    // picture; its width of 216 leaves 12 free on each side.
    menukit::Label(&face->GetTransform(), "Title", gift.title, menukit::kSmallSize, {0.5f, 0},
                   {0, 24}, {kCardSize.x - 24, 70});

    auto* item = card->GetGameObject().AddComponent<game::GiftItem>();
    item->selectButton = face;
    item->highlightImage = highlight;
    item->itemIndex = gift.itemIndex;
    return item;
}

}  // namespace

// The gift button goes on the hud and the panel under the root; the returned parts are then handed
// to WireMysteryGiftPanel, which makes the button work.
MysteryGiftParts BuildMysteryGiftPanel(Transform* hud, Transform* root, const GiftList& gifts) {
    MysteryGiftParts parts;
    // Upright, under the footsteps on the left; on a wide screen, whose display is short and
    // has the stick up there, in the top bar between the counters and the timer.
    const bool wide = Screen::Width() > Screen::Height();
    parts.giftButton = menukit::BigButton(hud, "MysteryGiftButton", "", menukit::kPink, {0, 1},
                                          wide ? Vector2{250, -20} : Vector2{20, -292}, {96, 96});
    Image* icon = UiFactory::CreateImage(&parts.giftButton->GetTransform(), "Icon");
    icon->sprite = GiftBoxIcon();
    UiFactory::RectOf(*icon).Place({0.5f, 0.5f}, {0, 2}, {68, 68});
    icon->raycastTarget = false;

    menukit::PanelParts panel =
        menukit::Panel(root, "MysteryGiftPanel", {640, 640}, "Mystery gift", true, 0.55f);
    parts.panel = panel.panel;
    menukit::Label(panel.box, "Text", "Pick a gift and watch a video to wear it!",
                   menukit::kSmallSize, {0.5f, 1}, {0, -100}, {560, 70}, menukit::kSoftInk);
    auto* handler = panel.panel->AddComponent<game::MysteryGiftHandler>();
    // The slots are bare positions for the handler. The first lies left of the middle and any
    // other right of it, so this layout fits two; a third slot would fall on the second.
    for (int k = 0; k < game::MysteryGiftHandler::OfferedCount; ++k) {
        RectTransform* slot = UiFactory::CreateRect(panel.box, "GiftSlot" + std::to_string(k + 1));
        slot->Place({0.5f, 0.5f}, {0, 0}, kCardSize);
        slot->GetTransform().SetLocalPosition({(k == 0 ? -1 : 1) * kSlotX, kSlotY, 0});
        handler->giftPositions.emplace_back(&slot->GetTransform());
    }
    // Fills the box, so cards and slots are placed about the same centre.
    RectTransform* cards = UiFactory::CreateRect(panel.box, "GiftCards");
    cards->FillParent();
    for (const Gift& gift : gifts.gifts) {
        game::GiftItem* card = Card(&cards->GetTransform(), gift);
        // Every gift of the list gets a card, all stacked at the centre and hidden to begin with.
        card->GetGameObject().SetActive(false);
        handler->giftItems.emplace_back(card);
    }
    handler->claimButton = menukit::BigButton(panel.box, "ClaimGiftButton", "Watch video",
                                              menukit::kGreen, {0.5f, 0}, {0, 36}, {320, 90}, 32);
    return parts;
}

// Needs the parts of a finished BuildMysteryGiftPanel, as the button is used without a null check.
void WireMysteryGiftPanel(game::GameplayController& controller, const MysteryGiftParts& parts) {
    controller.mysteryGiftPanel = parts.panel;
    Ref<game::GameplayController> level = &controller;
    // Captures a Ref, so a press after the controller is gone does nothing.
    parts.giftButton->onClick.AddPersistentListener([level] {
        if (game::GameplayController* c = level.Get()) c->MysteryGiftPanel();
    });
}

}  // namespace content::gameplay

// The store panel's layout: counters, the row of video offers and its cards, and the round
// shop button that opens it.
#include "content/prefabs/StorePanel.h"

#include <functional>
#include <memory>
#include <string>

#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Painter.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/BackKeyCloser.h"
#include "game/screens/Store.h"
#include "game/services/SoundController.h"

namespace content {
namespace {

using namespace engine;
using namespace menukit;

constexpr Vector2 kBoxSize{640, 680};
constexpr Vector2 kRowSize{600, 440};
constexpr Vector2 kCardSize{320, 420};
constexpr float kCardGap = 24;

// A little shop front: a striped awning with a scalloped edge over a white front with a door
// and a window, for the shop button's face.
std::shared_ptr<Texture> ShopIcon() {
    static std::shared_ptr<Texture> icon = [] {
        Painter p(64, 64);
        p.Rect({10, 28}, {54, 58}, Color::White());
        p.RoundedRect({28, 38}, {40, 58}, 3, kPink);
        p.RoundedRect({14, 36}, {24, 46}, 2, kGem);
        p.RoundedRect({44, 36}, {50, 46}, 2, kGem);
        for (int stripe = 0; stripe < 5; ++stripe) {
            const float x = 4 + stripe * 11.2f;
            const Color colour = stripe % 2 == 0 ? kPink : Color::White();
            p.Rect({x, 8}, {x + 11.2f, 24}, colour);
            p.Circle({x + 5.6f, 24}, 5.6f, colour);
        }
        return p.Finish();
    }();
    return icon;
}

// One offer of the row: a card with a heap of three icons, "+<amount>", what it pays, and the
// watch button, which is returned.
Button* OfferCard(Transform* row, const std::string& name, float x, Color tint,
                  const std::shared_ptr<Texture>& icon, int amount, const std::string& what) {
    Image* card = UiFactory::CreateImage(row, name, tint);
    SetRoundedFace(*card, kCardSize, 32);
    // Touches on the card go to the row behind it, so the card can be dragged.
    card->raycastTarget = false;
    UiFactory::RectOf(*card).Place({0, 0.5f}, {x, 0}, kCardSize);
    Transform* face = &card->GetTransform();
    const Vector2 heap[] = {{-52, -18}, {52, -18}, {0, -52}};
    for (const Vector2& at : heap) {
        Image* picture = UiFactory::CreateImage(face, "Picture");
        picture->sprite = icon;
        picture->raycastTarget = false;
        UiFactory::RectOf(*picture).Place({0.5f, 1}, at, {110, 110});
    }
    Text* sum = Label(face, "Amount", "+" + std::to_string(amount), kTitleSize, {0.5f, 1},
                      {0, -166}, {300, 80});
    sum->fontStyle = FontStyle::Bold;
    Label(face, "What", what, kBodySize, {0.5f, 1}, {0, -244}, {300, 44}, kSoftInk);
    return BigButton(face, "WatchVideo" + name.substr(std::string("Offer").size()),
                     "\u25B6 Watch video", kGreen, {0.5f, 0}, {0, 26}, {280, 88}, kButtonSize - 6);
}

void PlayClick() {
    if (auto* sound = game::SoundController::instance.Get()) sound->PlayButtonClickSound();
}

}  // namespace

GameObject* BuildStorePanel(Transform* root) {
    PanelParts parts = Panel(root, "StorePanel", kBoxSize, "Store");
    auto* store = parts.panel->AddComponent<game::Store>();
    Ref<game::Store> shop = store;
    auto call = [shop](std::function<void(game::Store&)> action) {
        return [shop, action] {
            if (game::Store* s = shop.Get()) action(*s);
        };
    };

    const Counters counters = CurrencyCounters(&parts.panel->GetTransform());
    store->availableCoins = counters.coins;
    store->availableGems = counters.gems;

    Label(parts.box, "StoreText", "Watch a short video for free coins and gems!", kBodySize,
          {0.5f, 1}, {0, -104}, {560, 80}, kSoftInk);

    ScrollRect* row = UiFactory::CreateScrollView(parts.box, "Offers");
    row->GetComponent<Image>()->color = kInk.WithAlpha(0.06f);
    UiFactory::RectOf(*row).Place({0.5f, 1}, {0, -192}, kRowSize);
    RectTransform* content = row->content.Get();
    content->sizeDelta = {kCardGap + 2 * (kCardSize.x + kCardGap), 0};
    Transform* offers = &content->GetTransform();
    store->scrollRect = row;

    Button* coins = OfferCard(offers, "OfferCoins", kCardGap, Color(1.0f, 0.95f, 0.80f), CoinIcon(),
                              kStoreVideoCoins, "coins");
    coins->onClick.AddPersistentListener(
        call([](game::Store& s) { s.WatchVideoToGiveCoins(kStoreVideoCoins); }));
    Button* gems = OfferCard(offers, "OfferGems", 2 * kCardGap + kCardSize.x,
                             Color(0.86f, 0.95f, 1.0f), GemIcon(), kStoreVideoGems, "gems");
    gems->onClick.AddPersistentListener(
        call([](game::Store& s) { s.WatchVideoToGiveGems(kStoreVideoGems); }));
    for (Button* offer : {coins, gems})
        offer->onClick.AddPersistentListener(call([](game::Store& s) { s.PlayBtnClickSound(); }));

    // The close button hides the panel (the kit's own listener); it clicks too, as the back
    // key does.
    parts.close->onClick.AddPersistentListener(PlayClick);
    Ref<GameObject> panel = parts.panel;
    parts.panel->AddComponent<game::BackKeyCloser>()->onBack.AddPersistentListener([panel] {
        if (GameObject* p = panel.Get()) p->SetActive(false);
        PlayClick();
    });
    return parts.panel;
}

void OpensStore(Button& button, GameObject* storePanel) {
    Ref<GameObject> panel = storePanel;
    button.onClick.AddPersistentListener([panel] {
        GameObject* p = panel.Get();
        if (p == nullptr || p->ActiveSelf()) return;
        p->SetActive(true);
        PlayClick();
    });
}

Button* StoreButton(Transform* parent, GameObject* storePanel, Vector2 anchor, Vector2 position) {
    Button* button = IconButton(parent, "StoreButton", "", kYellow, anchor, position);
    Image* icon = UiFactory::CreateImage(&button->GetTransform(), "Icon");
    icon->sprite = ShopIcon();
    icon->raycastTarget = false;
    UiFactory::RectOf(*icon).Place({0.5f, 0.5f}, {0, 3}, {64, 64});
    OpensStore(*button, storePanel);
    // An open store covers its button.
    BringToFront(storePanel);
    return button;
}

}  // namespace content

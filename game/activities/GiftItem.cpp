// A gift card: selecting it on its panel, and the video that unlocks its prop.
#include "game/activities/GiftItem.h"

#include "engine/core/GameObject.h"
#include "game/activities/MysteryGiftHandler.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"

namespace game {

void GiftItem::Setup(MysteryGiftHandler& h) {
    handler = &h;
    if (Button* button = selectButton.Get()) {
        // Setup runs again each time the card is offered; without this the listeners would pile up
        // and one click would select several times.
        button->onClick.RemoveAllListeners();
        Ref<GiftItem> self = this;
        Ref<MysteryGiftHandler> on = &h;
        button->onClick.AddListener([self, on] {
            MysteryGiftHandler* panel = on.Get();
            if (GiftItem* gift = self.Get(); gift != nullptr && panel != nullptr)
                panel->SelectGift(gift);
        });
    }
    SetSelected(false);
}

void GiftItem::SetSelected(bool value) {
    if (Image* highlight = highlightImage.Get()) highlight->SetEnabled(value);
}

void GiftItem::WatchAdtoGetMystryGift() {
    Ref<GiftItem> self = this;
    // Unlock runs from the callback, not from this call, so the card is looked up again through
    // its reference at that point.
    level::OfferRewardedVideo([self] {
        if (GiftItem* gift = self.Get()) gift->Unlock();
    });
}

void GiftItem::Unlock() {
    if (GameplayController* level = GameplayController::Instance.Get())
        if (GameObject* player = level->spawnedPlayer.Get())
            if (auto* customizer = player->GetComponentInChildren<CharacterCustomizer>(true))
                customizer->ActivateMystryGift(itemIndex);
    // The panel closes even when no character or customizer was found. It is reached through the
    // static `instance`, not through `handler`.
    if (MysteryGiftHandler* panel = MysteryGiftHandler::instance.Get())
        panel->GetGameObject().SetActive(false);
}

}  // namespace game

// The mystery-gift panel of a level (the level controller's mysteryGiftPanel, opened by its
// MysteryGiftPanel()): each time it opens it offers two gifts drawn at random from its gift
// cards, the first one selected; the player may select the other and claims the selected one by
// watching a rewarded video, after which the gift's prop is put on the player character for the
// rest of the level and the panel closes. Nothing is saved.
//
// With fewer than two gift cards the panel offers what there is; with none it logs an error and
// closes again.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/Common.h"

namespace game {

class GiftItem;

class MysteryGiftHandler : public Component {
public:
    // The handler most recently created; a claimed gift closes its panel.
    static inline Ref<MysteryGiftHandler> instance;
    // How many gifts the panel offers at a time.
    static constexpr int OfferedCount = 2;

    // Every gift the panel can offer.
    std::vector<Ref<GiftItem>> giftItems;
    Ref<Button> claimButton;
    // Optional: where the offered gifts go, slot k for the k-th one drawn.
    std::vector<Ref<Transform>> giftPositions;
    // Run-time: the selected gift, and the gifts offered this time in the order drawn.
    Ref<GiftItem> selectedGift;
    std::vector<Ref<GiftItem>> activeGifts;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Highlights `gift` alone, remembers it as the selected one and lets it be claimed.
    void SelectGift(GiftItem* gift);
    // The claim button: asks for the selected gift's video and disables the button until a gift
    // is selected again; nothing without a selected gift.
    void ClaimSelectedGift();

private:
    void ChooseGifts();
};

}  // namespace game

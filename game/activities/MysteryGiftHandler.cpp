// The mystery-gift panel: the draw of two gifts from the seeded random source, the selection
// and the claim.
#include "game/activities/MysteryGiftHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "game/activities/GiftItem.h"

namespace game {

void MysteryGiftHandler::Awake() {
    instance = this;
}

void MysteryGiftHandler::OnDestroy() {
    // Only the registered handler clears the reference, so an older one destroyed after a newer
    // one awoke leaves the newer registered.
    if (instance.Get() == this) instance.Reset();
}

void MysteryGiftHandler::OnEnable() {
    // Comes first because it fills `activeGifts`, which decides whether the panel stays open. Each
    // enabling makes a fresh draw.
    ChooseGifts();
    if (activeGifts.empty()) {
        Log::Error("Mystery gift panel: there is no gift to offer; the panel closes");
        GetGameObject().SetActive(false);
        return;
    }
    if (Button* claim = claimButton.Get()) {
        Ref<MysteryGiftHandler> self = this;
        // Added on each enabling and removed in OnDisable, so one click claims once however often
        // the panel has been opened.
        claim->onClick.AddListener([self] {
            if (MysteryGiftHandler* h = self.Get()) h->ClaimSelectedGift();
        });
    }
}

void MysteryGiftHandler::OnDisable() {
    if (Button* claim = claimButton.Get()) claim->onClick.RemoveAllListeners();
}

void MysteryGiftHandler::ChooseGifts() {
    std::vector<GiftItem*> gifts;
    for (const Ref<GiftItem>& entry : giftItems)
        if (GiftItem* gift = entry.Get()) {
            // Hiding every card first clears away the previous offer. Missing entries are dropped,
            // so the indexes drawn below refer to `gifts`, not to `giftItems`.
            gift->GetGameObject().SetActive(false);
            gifts.push_back(gift);
        }
    activeGifts.clear();
    selectedGift.Reset();

    // Distinct cards, each drawn uniformly from those not yet drawn: with fewer cards than a
    // full offer, every card is offered.
    const int count = static_cast<int>(gifts.size());
    // The cap also lets the loop end: one card gives 1 and five give 2, whereas asking for two
    // distinct indexes out of one would loop forever.
    const int wanted = std::min(OfferedCount, count);
    std::vector<int> drawn;
    while (static_cast<int>(drawn.size()) < wanted) {
        const int index = Random::Range(0, count);
        // A repeated index is thrown away and drawn again: draws of 3, 3, 1 leave 3 and 1.
        if (std::find(drawn.begin(), drawn.end(), index) == drawn.end()) drawn.push_back(index);
    }
    for (size_t k = 0; k < drawn.size(); ++k) {
        GiftItem* gift = gifts[static_cast<size_t>(drawn[k])];
        gift->GetGameObject().SetActive(true);
        gift->Setup(*this);
        activeGifts.emplace_back(gift);
        if (k < giftPositions.size())
            if (Transform* slot = giftPositions[k].Get()) {
                // The card becomes the slot's sibling, not its child. The parent is set first, so
                // the world position set next is the one that stands.
                gift->GetTransform().SetParent(slot->Parent(), false);
                gift->GetTransform().SetPosition(slot->Position());
            }
    }
    // Has to follow the loop, because Setup switches each card's highlight off.
    if (!activeGifts.empty()) SelectGift(activeGifts.front().Get());
}

void MysteryGiftHandler::SelectGift(GiftItem* gift) {
    for (const Ref<GiftItem>& offered : activeGifts)
        if (GiftItem* g = offered.Get()) g->SetSelected(false);
    selectedGift = gift;
    if (gift != nullptr) gift->SetSelected(true);
    // Undoes the disabling done by ClaimSelectedGift. The selection made on opening passes here
    // too, so a panel reopened after a claim can be claimed from again.
    if (Button* claim = claimButton.Get()) claim->interactable = true;
}

void MysteryGiftHandler::ClaimSelectedGift() {
    GiftItem* gift = selectedGift.Get();
    if (gift == nullptr) return;
    Log::Info("Player claimed gift: " + gift->GetGameObject().name);
    gift->WatchAdtoGetMystryGift();
    if (Button* claim = claimButton.Get()) claim->interactable = false;
}

}  // namespace game

// The gameplay screen's mystery gift: the gift button on the heads-up display
// ("MysteryGiftButton", on the left under the footsteps; on a wide screen in the top bar) that
// opens
// the level controller's mysteryGiftPanel ("MysteryGiftPanel"), which holds one card per gift of
// the gift list (content/levels/GiftList.h), named after its gift's look ("tiaraGift" ...), each
// with its select button "Face" and its "Highlight"; the two slots "GiftSlot1" and "GiftSlot2"
// the offered cards are put in, the claim button "ClaimGiftButton" behind a rewarded video, and
// the panel's "CloseButton".
#pragma once

#include "content/levels/GiftList.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {
class GameplayController;
}

namespace content::gameplay {

struct MysteryGiftParts {
    engine::Button* giftButton = nullptr;
    engine::GameObject* panel = nullptr;
};

// `hud` is the heads-up display, `root` the screen's canvas (the panel covers it all).
MysteryGiftParts BuildMysteryGiftPanel(engine::Transform* hud, engine::Transform* root,
                                       const GiftList& gifts);
// Gives the controller its mysteryGiftPanel and binds the gift button to MysteryGiftPanel().
void WireMysteryGiftPanel(game::GameplayController& controller, const MysteryGiftParts& parts);

}  // namespace content::gameplay

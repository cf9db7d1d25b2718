// One gift card of the mystery-gift panel: its select button, the highlight shown while it is
// selected, and the prop of the player character's mystery-gift options it unlocks once its
// rewarded video has been watched.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class MysteryGiftHandler;

class GiftItem : public Component {
public:
    Ref<Button> selectButton;
    // Optional: enabled while this gift is selected.
    Ref<Image> highlightImage;
    // Set by Setup.
    Ref<MysteryGiftHandler> handler;
    // Index of the prop in the character's mystery-gift options (CharacterCustomizer).
    int itemIndex = 0;

    // Joins the gift to `h`: its select button selects it there (and nothing else); it starts
    // un-highlighted.
    void Setup(MysteryGiftHandler& h);
    // Shows or hides the highlight.
    void SetSelected(bool value);
    // A rewarded video whose completion puts the prop on the spawned character and closes the
    // panel; without a video, the warning toast.
    void WatchAdtoGetMystryGift();

private:
    void Unlock();
};

}  // namespace game

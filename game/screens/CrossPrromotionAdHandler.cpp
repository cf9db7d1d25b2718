// The cross-promotion tile. The periodic change runs on game time through the component's
// repeating call, so it ends with the tile and holds still while the game is paused.
#include "game/screens/CrossPrromotionAdHandler.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"

namespace game {

// Shows one promoted app at a time and opens its address on a press. Start checks the settings,
// displays an entry and, when shuffling, has DisplayAd repeat. Each DisplayAd settles
// adIndexToShow, fills the tile from that entry and rewires the button, whose press reads the same
// index through OpenShownAd.
void CrossPrromotionAdHandler::Start() {
    if (ads.empty()) {
        Log::Error("CrossPrromotionAdHandler: no promoted apps are set; the tile shows nothing.");
        return;
    }
    if (!shuffleAds) {
        DisplayAd();
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative intervals.
    if (!(shuffleIntervalInSec > 0)) {
        Log::Error(
            "CrossPrromotionAdHandler: shuffleIntervalInSec must be above 0; the tile "
            "shows one entry without changing it.");
        DisplayAd();
        return;
    }
    DisplayAd();
    InvokeRepeating([this] { DisplayAd(); }, shuffleIntervalInSec, shuffleIntervalInSec);
}

void CrossPrromotionAdHandler::DisplayAd() {
    if (ads.empty()) return;
    if (randomShow) adIndexToShow = Random::Range(0, static_cast<int>(ads.size()));
    if (adIndexToShow < 0 || adIndexToShow >= static_cast<int>(ads.size())) {
        Log::Error("CrossPrromotionAdHandler: adIndexToShow " + std::to_string(adIndexToShow) +
                   " is outside the " + std::to_string(ads.size()) + " entries; showing entry 0.");
        // With 4 entries, an index of 7 becomes 0, which is a valid entry because an empty list
        // has already returned.
        adIndexToShow = 0;
    }
    const CrossPromotionAd& ad = ads[adIndexToShow];
    if (Text* label = appNameText.Get()) label->text = ad.appName;
    if (Image* image = iconHolder.Get()) image->sprite = ad.icon;
    if (Button* button = urlOpenerBtn.Get()) {
        // DisplayAd runs repeatedly; without this, listeners would pile up and one press would
        // open the address several times.
        button->onClick.RemoveAllListeners();
        Ref<CrossPrromotionAdHandler> self = this;
        button->onClick.AddListener([self] {
            if (CrossPrromotionAdHandler* tile = self.Get()) tile->OpenShownAd();
        });
    }
}

void CrossPrromotionAdHandler::OpenShownAd() {
    // Checked again at the press, because ads and adIndexToShow are public and may have changed
    // since the last display.
    if (adIndexToShow < 0 || adIndexToShow >= static_cast<int>(ads.size())) {
        Log::Error("CrossPrromotionAdHandler: no entry is shown; nothing to open.");
        return;
    }
    Application::OpenURL(ads[adIndexToShow].url);
}

}  // namespace game

// The ad-loading notice: covers the screen with its panel for a moment and then, when asked,
// shows an interstitial through MaxMediationManager. The gameplay, menu-loading and wardrobe
// screens call it before their interstitials. One instance for the whole run
// (PersistentSingleton). Nothing happens while ZentariAds has ads stopped or no panel is set,
// and a notice with an interstitial is skipped whole while the MAX manager's pacing holds the
// interstitial back.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/Common.h"
#include "game/state/PersistentSingleton.h"

namespace game {

class AdLoadingNotifier : public PersistentSingleton<AdLoadingNotifier> {
public:
    // Scene-authored; may be unassigned.
    Ref<GameObject> adLoadingPanel;

    // Shows the panel, hides it after `duration` seconds (real time when timescaleIndipendant,
    // so it runs on while the game is paused; game time otherwise), then shows an interstitial.
    // Overlapping calls each hide the panel and each ask for an interstitial at their own time.
    // When interstitial pacing holds the interstitial back, neither panel nor ad is shown.
    void ShowAdLoadingPanelWithAd(float duration, bool timescaleIndipendant);
    // The same without the interstitial.
    void ShowAdLoadingPanel(float duration, bool timescaleIndipendant);

private:
    void Show(float duration, bool timescaleIndipendant, bool withAd);
    Routine HideLater(float duration, bool timescaleIndipendant, bool withAd);
};

}  // namespace game

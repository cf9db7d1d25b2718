// The coin and gem store panel: it shows the player's coins and gems, pays coins or gems for a
// rewarded video, and sweeps its horizontally scrolling row of offers from the row's end back
// to its start each time it opens, so the player sees that the row scrolls. It can sit on any
// screen and talks only to the save record, the MAX manager (through the rewarded-video offer,
// which toasts when no video is ready), the toaster and the sound controller; each of these is
// skipped when absent. The panel's buttons are bound to the operations below by the scene:
//
//     watchCoins->onClick.AddPersistentListener([store] { store->WatchVideoToGiveCoins(100); });
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/Common.h"
#include "game/state/GameData.h"

namespace game {

class Store : public Component {
public:
    // Scene-authored: the labels of the player's coins and gems, and the row of offers.
    Ref<Text> availableCoins;
    Ref<Text> availableGems;
    Ref<ScrollRect> scrollRect;
    // Raised after a video's reward has been added and saved, so the screen under the panel
    // can show the new amounts on its own counters at once.
    EventList<> onCurrencyChanged;

    // Length of one sweep of the row.
    static constexpr float kSweepSeconds = 1.0f;

    // Shows the saved coins and gems, then sweeps the row to its start.
    void OnEnable() override;

    // A rewarded video that adds `value` coins (or gems) to the save, saves and shows the new
    // amounts; with no video ready, the warning toast and nothing else. Nothing is paid for a
    // video closed before its end.
    void WatchVideoToGiveCoins(int value);
    void WatchVideoToGiveGems(int value);
    // The button click, when the sound controller exists.
    void PlayBtnClickSound();
    // Stops a sweep still running, jumps to the end of the row (position 1) and sweeps to its
    // start over kSweepSeconds (OutCubic).
    void ScrollToStart();
    // The same the other way: jumps to the start and sweeps to the end.
    void ScrollToEnd();

    // The sweep running now; an empty handle when none runs.
    Tween CurrentSweep() const { return sweep_; }

private:
    // Writes the saved coins and gems into the labels.
    void ShowCurrency();
    void SweepRow(float from, float to);
    // The video offer for `amount` more of one saved counter (coins or gems).
    void WatchVideoToGive(int GameData::*counter, int amount);

    Tween sweep_;
};

}  // namespace game

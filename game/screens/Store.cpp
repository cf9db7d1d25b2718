// The store panel: its labels from the save, the rewarded-video offers and the sweeps of its
// row of offers.
#include "game/screens/Store.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/level/LevelServices.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"

namespace game {

// Shows the saved coins and gems, pays out watched videos and animates the row of offers. Both
// video offers end in WatchVideoToGive and differ only in the GameData field they pass. The sweeps
// share one handle, `sweep_`, which SweepRow replaces on each call, so every opening of the panel
// restarts the sweep to the start.
void Store::OnEnable() {
    ShowCurrency();
    ScrollToStart();
}

void Store::ShowCurrency() {
    const GameData& data = GameDataManager::Instance().gameData;
    if (Text* coins = availableCoins.Get()) coins->text = std::to_string(data.coins);
    if (Text* gems = availableGems.Get()) gems->text = std::to_string(data.gems);
}

void Store::WatchVideoToGiveCoins(int value) {
    WatchVideoToGive(&GameData::coins, value);
}

void Store::WatchVideoToGiveGems(int value) {
    WatchVideoToGive(&GameData::gems, value);
}

void Store::WatchVideoToGive(int GameData::*counter, int amount) {
    Ref<Store> self = this;
    // The callback holds copies of its values, since it may run after this method has returned.
    level::OfferRewardedVideo([self, counter, amount] {
        // Paid even when the panel went away while the video played: the player watched it.
        GameDataManager& saved = GameDataManager::Instance();
        AddToCounter(saved.gameData.*counter, amount);
        saved.SaveProgress();
        // The refresh comes after the payment, so labels and listeners see the new amount. If the
        // panel is gone, only this part is skipped.
        if (Store* store = self.Get()) {
            store->ShowCurrency();
            store->onCurrencyChanged.Invoke();
        }
    });
}

void Store::PlayBtnClickSound() {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}

void Store::ScrollToStart() {
    SweepRow(1.0f, 0.0f);
}

void Store::ScrollToEnd() {
    SweepRow(0.0f, 1.0f);
}

void Store::SweepRow(float from, float to) {
    // The earlier sweep is stopped first; otherwise two tweens would write the same position.
    sweep_.Kill();
    ScrollRect* row = scrollRect.Get();
    if (row == nullptr) {
        Log::Error("Store: the row of offers (scrollRect) is not set");
        return;
    }
    // The row jumps to `from` before the tween begins. Without this, ScrollToStart on a row
    // standing at 0.3 would glide from 0.3 to 0, not from 1 to 0.
    row->horizontalNormalizedPosition = from;
    Ref<ScrollRect> rowRef = row;
    sweep_ = TweenManager::To<float>(
                 this,
                 [rowRef] {
                     ScrollRect* r = rowRef.Get();
                     return r != nullptr ? r->horizontalNormalizedPosition : 0.0f;
                 },
                 [rowRef](float position) {
                     if (ScrollRect* r = rowRef.Get()) r->horizontalNormalizedPosition = position;
                 },
                 to, kSweepSeconds)
                 .SetEase(Ease::OutCubic);
}

}  // namespace game

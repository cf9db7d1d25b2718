// The wardrobe's ways to pay for a locked item and to earn currency on the spot: buying with
// coins or gems at the price on the tag, unlocking by a rewarded video, and videos for coins
// or gems. Every unlock is saved at once; currency is taken only together with an unlock.
#include <charconv>

#include "engine/core/Log.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelServices.h"
#include "game/screens/DressHairSelection.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace game {
// Turns a tap on a buy or video button into an owned item or a larger balance. Buy checks that the
// item is locked, reads the price from the tag's text and takes it from the balance;
// UnlockShownItems then marks the item as owned, refreshes the screen and saves. The video paths
// hand over a callback and change nothing until it runs, which may be after the wardrobe is gone.
bool DressHairSelection::ReadPrice(const Ref<GameObject>& tag, const char* what, int& price) const {
    const GameObject* t = tag.Get();
    const Text* label = t != nullptr ? t->GetComponentInChildren<Text>(true) : nullptr;
    const std::string text = label != nullptr ? label->text : std::string();
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is not a digit, hence the test for the end: "250"
    // passes, while "2,500" stops after the 2 and is refused instead of selling for 2. An empty,
    // negative or overflowing price is refused too.
    const auto [stop, error] = std::from_chars(text.data(), end, price);
    if (error == std::errc() && stop == end && price >= 0) return true;
    Log::Error("Wardrobe: the " + std::string(what) + " price \"" + text +
               "\" is not a whole number; nothing is bought");
    return false;
}

void DressHairSelection::Buy(const Ref<GameObject>& tag, const char* what, int& currency,
                             const Ref<GameObject>& shortage) {
    int price = 0;
    if (!ShownItemLocked()) {
        // A buy button left over on an owned item must not take the player's money.
        Log::Warning("Wardrobe: the shown item is owned already; nothing is bought");
    } else if (ReadPrice(tag, what, price)) {
        if (currency < price) {
            Show(shortage, true);
        } else {
            // The price comes off before UnlockShownItems saves, so one save holds both payment
            // and item. With 500 coins and a price of 500 the purchase goes through and leaves 0.
            currency -= price;
            UnlockShownItems();
        }
    }
    PlayClick();
}

void DressHairSelection::BuyItem() {
    Buy(priceTag, "coin", GameDataManager::Instance().gameData.coins, NotEnoughCoins);
}

void DressHairSelection::BuyItemWithGem() {
    Buy(gemTag, "gem", GameDataManager::Instance().gameData.gems, NotEnoughGems);
}

bool DressHairSelection::ShownItemLocked() {
    for (Kind kind : {Kind::Dress, Kind::Hair, Kind::Glasses}) {
        KindFields f = Fields(kind);
        // Index 0 never counts as locked, so Buy does not charge for it.
        if (f.screen && f.screen->ActiveSelf()) return f.shown > 0 && !Owned(f.unlocked, f.shown);
    }
    return false;
}

void DressHairSelection::UnlockShownItems() {
    for (Kind kind : {Kind::Dress, Kind::Hair, Kind::Glasses}) {
        KindFields f = Fields(kind);
        if (f.screen && f.screen->ActiveSelf()) Unlock(kind, f.shown);
    }
    UpdateAvailableCoins();
    UpdatePreview();
    UpdateLockState();
    GameDataManager::Instance().SaveProgress();
    RedressSpawnedCharacter();
}

void DressHairSelection::Unlock(Kind kind, int index) {
    KindFields f = Fields(kind);
    if (f.unlocked == nullptr || index < 0) return;
    if (index >= static_cast<int>(f.unlocked->size())) {
        Log::Error("Wardrobe: the saved list of " + std::string(f.name) + " holds " +
                   std::to_string(f.unlocked->size()) + " entries; it grows to take " +
                   std::to_string(index));
        // A list of 5 entries asked for index 7 grows to 8; entries 5 and 6 come in as false and
        // stay locked.
        f.unlocked->resize(index + 1, false);
    }
    (*f.unlocked)[index] = true;
    f.confirmed = index;
}

void DressHairSelection::BuyItemByWatchingVideo() {
    // A Ref, not a bare pointer: the reward can arrive after the wardrobe is destroyed, and then
    // nothing is unlocked.
    Ref<DressHairSelection> self = this;
    level::OfferRewardedVideo([self] {
        if (DressHairSelection* wardrobe = self.Get()) wardrobe->OnVideoUnlockRewarded();
    });
}

void DressHairSelection::OnVideoUnlockRewarded() {
    for (Kind kind : {Kind::Dress, Kind::Hair, Kind::Glasses}) {
        KindFields f = Fields(kind);
        if (!f.screen || !f.screen->ActiveSelf()) continue;
        Unlock(kind, f.shown);
        // One video opens one item, so the loop stops at the first active screen; UnlockShownItems
        // goes on through the rest.
        break;
    }
    for (const Ref<Button>* b : {&playerPlayBtn, &hairPlayBtn, &glassesPlayBtn}) Show(*b, true);
    for (const Ref<Button>* b :
         {&playerBuyBtn, &playerBuyWithGemBtn, &playerBuyWithAdBtn, &hairBuyBtn, &hairBuyWithGemBtn,
          &glassesBuyBtn, &glassesBuyWithGemBtn})
        Show(*b, false);
    Show(priceTag, false);
    Show(NotEnoughCoins, false);
    Show(lockedIndicator, false);
    GameDataManager::Instance().SaveProgress();
    if (GameplayController::Instance.Get() != nullptr) {
        SelectPlayer(selectedPlayerIndex);
        SelectHair(selectedHairIndex);
        SelectGlasses(selectedGlassesIndex);
    }
}

void DressHairSelection::WatchVideoGetCoins(int coins) {
    WatchVideoFor(&GameData::coins, coins);
}

void DressHairSelection::WatchVideoGetGems(int coins) {
    WatchVideoFor(&GameData::gems, coins);
}

void DressHairSelection::WatchVideoFor(int GameData::*currency, int amount) {
    Ref<DressHairSelection> self = this;
    level::OfferRewardedVideo([self, currency, amount] {
        GameDataManager& data = GameDataManager::Instance();
        // The reward goes to the balance as it stands when the video completes. It is paid and
        // saved even if the wardrobe has closed; only the label refresh needs the screen.
        AddToCounter(data.gameData.*currency, amount);
        data.SaveProgress();
        if (DressHairSelection* wardrobe = self.Get()) wardrobe->UpdateAvailableCoins();
    });
    PlayClick();
}

}  // namespace game

// The wardrobe: the player dresses the character before a level, a dress, a hairstyle and a
// pair of glasses, each on its own screen with its tab, while a preview model wears whatever
// item is shown. Items the player does not own show a lock, a price and the ways to unlock
// them: coins, gems or a rewarded video. Only owned items become the confirmed choice, which
// the session record carries to the level (selectedPlayerIndex, selectedHairIndex,
// selectedGlassesIndex); every unlock is written into the save's unlocked lists and saved at
// once. The component lives in the scene "PlayerSelection", and the same component sits in the
// gameplay scene's in-level wardrobe, where it re-dresses the spawned character at once.
//
// Identifiers call the dress "player" (playerScreen, playerPrices, SelectPlayer). The buying
// operations are in DressHairSelectionUnlock.cpp.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"
#include "game/screens/MenuScreen.h"
#include "game/state/GameData.h"

namespace game {

// One item of a wardrobe list, authored in the scene. An item with neither flag is sold for
// coins; every locked item but item 0 also offers the rewarded video.
struct ItemBtnClass {
    // The item's button in the item list.
    Ref<Button> btn;
    // Sold for gems.
    bool canUnlockOnGems = false;
    // Offered for a rewarded video only (when not sold for gems).
    bool canUnlockOnAd = false;
};
using DressBtnClass = ItemBtnClass;
using HairBtnClass = ItemBtnClass;
using GlassesBtnClass = ItemBtnClass;

class DressHairSelection : public MenuScreen {
public:
    // The log lines of the dress's lock-state for a gem item and a video item.
    static constexpr const char* kGemsButtonsLog = "Gems Btns =============================";
    static constexpr const char* kAdsButtonsLog = "Ads Btns =============================";

    // Forward and Back scenes (scene-authored).
    std::string nextSceneName = "LevelSelection";
    std::string previousSceneName = "ModeSelection";

    // Item lists; the index is the item number.
    std::vector<DressBtnClass> dressBtns;
    std::vector<HairBtnClass> hairBtns;
    std::vector<GlassesBtnClass> glassesBtns;
    // The price of each item, in coins or gems by its flags.
    std::vector<int> playerPrices;
    std::vector<int> hairPrices;
    std::vector<int> glassesPrices;

    // Coins and gems on the dress (PS), hair (HS) and glasses (GS) screens.
    Ref<Text> availableCoinsTextInPS, availableGemsTextInPS;
    Ref<Text> availableCoinsTextInHS, availableGemsTextInHS;
    Ref<Text> availableCoinsTextInGS, availableGemsTextInGS;

    // Dress screen: buy with coins, buy with gems, unlock by video (serves all three screens),
    // go on.
    Ref<Button> playerBuyBtn, playerBuyWithGemBtn, playerBuyWithAdBtn, playerPlayBtn;
    // Hair screen: coins, gems, go on.
    Ref<Button> hairBuyBtn, hairBuyWithGemBtn, hairPlayBtn;
    // Glasses screen: coins, gems, go on.
    Ref<Button> glassesBuyBtn, glassesBuyWithGemBtn, glassesPlayBtn;

    // The coin and the gem price of the shown locked item, each in a text label below the
    // tag; buying reads the price back from it. The gem tag is shown but never hidden here.
    Ref<GameObject> priceTag;
    Ref<GameObject> gemTag;
    // The lock mark on the preview. The mark and both tags are shared by the three screens.
    Ref<GameObject> lockedIndicator;

    // The screen tabs; child 0 of each is its highlight.
    std::vector<Ref<GameObject>> selectionPanelBtns;
    // The three screens; exactly one is shown.
    Ref<GameObject> playerScreen, hairScreen, glassesScreen;
    // The shortage panels, up until the player closes them.
    Ref<GameObject> NotEnoughCoins, NotEnoughGems;

    // One dress pattern per dress, shown on the preview model.
    std::vector<std::shared_ptr<Texture>> textures;
    // Per-item objects on the preview model.
    std::vector<Ref<GameObject>> playersOptions, hairOptions, glassesOptions;
    // The item shown on each screen (owned or not).
    int selectedPlayerIndex = 0;
    int selectedHairIndex = 0;
    int selectedGlassesIndex = 0;
    // The save's own unlocked lists (unlockedPlayers, unlockedHairs, unlockedGlasses), taken
    // when the component starts; shared, not copied. The save manager keeps these vectors for
    // the life of the process.
    std::vector<bool>* playerUnlocked = nullptr;
    std::vector<bool>* hairUnlocked = nullptr;
    std::vector<bool>* glassesUnlocked = nullptr;
    // Item button faces: the shown item's and the others'.
    std::shared_ptr<Texture> normalBtnSprite, selectedBtnSprite;
    // The preview model's renderer whose material shows the dress pattern.
    Ref<MeshRenderer> playerRenderer;

    // Fake loading: 2.5 seconds, with the ad-loading notice once a level has been played.
    DressHairSelection() : MenuScreen(2.5f, true) {}

    // The fader cleared, the dress screen, the saved lists and the session's confirmed
    // choices shown (an index beyond the scene's items is logged and item 0 kept), the
    // counters, the menu music, and the previous loading screen's MREC removed.
    void Start() override;

    // Shows item `index` of that kind on the preview with its lock state and, for a locked
    // item, its offer; an owned item becomes the confirmed choice, is saved, and re-dresses the
    // spawned character when a level is being played. Then the button faces and a click.
    void SelectPlayer(int index);
    void SelectHair(int index);
    void SelectGlasses(int index);
    // Opens the dress, hair or glasses screen with the confirmed items shown again.
    void DressPlayBtnClick();
    void HairPlayBtnClick();
    void GlassesPlayBtnClick();
    // Hides the buy buttons and the price tag, shows the screen's go-on button and re-selects
    // the confirmed glasses, hair and dress. `playClick` is not used.
    void BackToPlayerSelection(bool playClick);
    void BackToHairSelection(bool playClick);
    void BackToGlassesSelection(bool playClick);
    // Highlights tab `index`: child 0 of tab i is shown exactly when i equals `index`.
    void SelectionPanelBtn(int index);
    // On to nextSceneName behind the fake loading screen.
    void NextScene();
    // Back to previousSceneName behind the wardrobe's loading screen, then a click.
    void BackBtnClick();
    // The saved coins into the three coin labels; the saved gems into the three gem labels
    // only when all three exist.
    void UpdateAvailableCoins();

    // ---- Unlocking (DressHairSelectionUnlock.cpp) ----
    // Buys the shown item of the shown screen for the coin price under priceTag; too few
    // coins show NotEnoughCoins and change nothing. A click in every case.
    void BuyItem();
    // The same for the gem price under gemTag, the saved gems and NotEnoughGems.
    void BuyItemWithGem();
    // A rewarded video that unlocks the shown item of the shown screen; with none ready, the
    // warning toast. No click.
    void BuyItemByWatchingVideo();
    // A rewarded video for `coins` coins (WatchVideoGetGems: gems), saved and shown on the
    // counters when the reward is earned; with none ready, the warning toast. Then a click.
    void WatchVideoGetCoins(int coins);
    void WatchVideoGetGems(int coins);

    // The locked offers, setting the buttons of all three screens at once: coins, gems, and
    // video only; each shows `price` on its tag, the video button and the lock mark.
    void ShowLockedItem(int price);
    void ShowLockedItemWithGem(int price);
    void ShowLockedItemWithAd(int price);

private:
    enum class Kind { Dress, Hair, Glasses };
    // One kind's fields, so the steps the three kinds share are written once.
    struct KindFields {
        const char* name;
        std::vector<ItemBtnClass>& buttons;
        std::vector<int>& prices;
        std::vector<bool>* unlocked;
        int& shown;
        int& confirmed;
        Ref<GameObject>& screen;
        Ref<Button>& buyBtn;
        Ref<Button>& buyWithGemBtn;
        Ref<Button>& playBtn;
    };
    KindFields Fields(Kind kind);
    static bool Owned(const std::vector<bool>* unlocked, int index);

    // Shows the item of `index` of that kind (SelectPlayer and its siblings).
    void Select(Kind kind, int index);
    // `index` when it names an item of that kind; otherwise logs the error, naming `source`,
    // and gives item 0.
    int SafeIndex(Kind kind, int index, const char* source);
    // Opens that screen (the *PlayBtnClick operations).
    void OpenScreen(Kind kind);
    // The reset step of the BackTo*Selection operations.
    void ResetForScreen(Kind kind);

    // The preview model wears the shown dress pattern, hairstyle and glasses.
    void UpdatePreview();
    // Buttons, price tag and lock mark for the shown items, dress, hair, then glasses.
    void UpdateLockState();
    // The shown item's button gets selectedBtnSprite, every other normalBtnSprite.
    void UpdateButtonFaces();

    // Unlocks the shown item of every shown screen after a purchase.
    void UnlockShownItems();
    // The unlock video's reward: the first shown screen's item.
    void OnVideoUnlockRewarded();
    // Sets item `index` of that kind owned in the save's list, growing a list a damaged save
    // left short, and confirms it in the session record.
    void Unlock(Kind kind, int index);
    // The spawned character takes the confirmed choices, when a level is being played.
    static void RedressSpawnedCharacter();
    // Buys the shown item for the price under `tag`, paid from `currency`, or shows
    // `shortage` when there is too little; then a click.
    void Buy(const Ref<GameObject>& tag, const char* what, int& currency,
             const Ref<GameObject>& shortage);
    // The first shown screen's item is a locked one other than item 0.
    bool ShownItemLocked();
    // The price in the label under `tag`; false (logged) when it holds no whole number of 0
    // or more.
    bool ReadPrice(const Ref<GameObject>& tag, const char* what, int& price) const;
    // The steps the locked offers share: the tag shown with `price` on its label; the video
    // button and the lock mark shown, the go-on buttons hidden.
    static void ShowPriceOn(const Ref<GameObject>& tag, int price);
    void ShowOfferEnd();
    // A rewarded video that adds `amount` to the saved `currency` when it is watched.
    void WatchVideoFor(int GameData::*currency, int amount);
    static void PlayClick();
    static void Show(const Ref<GameObject>& object, bool shown);
    static void Show(const Ref<Button>& button, bool shown);
    static void ShowAll(std::initializer_list<const Ref<Button>*> buttons, bool shown);
};

}  // namespace game

// The wardrobe's screens, selection, preview and lock state.
#include "game/screens/DressHairSelection.h"

#include "engine/core/Log.h"
#include "game/level/CharacterCustomizer.h"
#include "game/level/GameplayController.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

// Entry `index` of `options` shown, every other set entry hidden.
void ShowOnly(const std::vector<Ref<GameObject>>& options, int index) {
    // An index outside the list matches no position, so every entry is hidden.
    for (size_t j = 0; j < options.size(); ++j)
        if (GameObject* option = options[j].Get()) option->SetActive(static_cast<int>(j) == index);
}

}  // namespace

// ---- Entering the screen ----

void DressHairSelection::Start() {
    FadeOutFader();
    Show(playerScreen, true);
    Show(hairScreen, false);
    Show(glassesScreen, false);
    GameData& data = GameDataManager::Instance().gameData;
    // These pointers must be set before the loop below calls Fields, which copies them. While they
    // are null, Owned answers false and every item counts as locked.
    playerUnlocked = &data.unlockedPlayers;
    hairUnlocked = &data.unlockedHairs;
    glassesUnlocked = &data.unlockedGlasses;
    for (Kind kind : {Kind::Dress, Kind::Hair, Kind::Glasses}) {
        KindFields f = Fields(kind);
        // A choice the scene has no item for falls back to item 0 for the level as well.
        f.confirmed = SafeIndex(kind, f.confirmed, "the session's choice");
        f.shown = f.confirmed;
    }
    UpdatePreview();
    UpdateLockState();
    UpdateAvailableCoins();
    UpdateButtonFaces();
    // Comes after UpdateLockState, which shows the tag when an unowned item is on show; no price
    // has been written to it at this point.
    Show(priceTag, false);
    PlayMenuMusic();
    RemoveMenuMrec();
}

// ---- Kinds ----

DressHairSelection::KindFields DressHairSelection::Fields(Kind kind) {
    // The result holds references to this component's fields and to the session record, so
    // assigning f.shown or f.confirmed changes the real value at once. The unlocked list is a
    // pointer copied at the call.
    GameManager& session = GameManager::Instance();
    switch (kind) {
        case Kind::Dress:
            return {"dress",        dressBtns,           playerPrices,
                    playerUnlocked, selectedPlayerIndex, session.selectedPlayerIndex,
                    playerScreen,   playerBuyBtn,        playerBuyWithGemBtn,
                    playerPlayBtn};
        case Kind::Hair:
            return {"hairstyle",  hairBtns,          hairPrices,
                    hairUnlocked, selectedHairIndex, session.selectedHairIndex,
                    hairScreen,   hairBuyBtn,        hairBuyWithGemBtn,
                    hairPlayBtn};
        case Kind::Glasses:
        default:
            return {"glasses",       glassesBtns,          glassesPrices,
                    glassesUnlocked, selectedGlassesIndex, session.selectedGlassesIndex,
                    glassesScreen,   glassesBuyBtn,        glassesBuyWithGemBtn,
                    glassesPlayBtn};
    }
}

// Answers false for a null list and for an index past its end, so an item the save has no entry
// for counts as locked.
bool DressHairSelection::Owned(const std::vector<bool>* unlocked, int index) {
    return unlocked != nullptr && index >= 0 && index < static_cast<int>(unlocked->size()) &&
           (*unlocked)[index];
}

// With 5 items, 4 is accepted, while 5 or -1 is logged and becomes 0. An empty list also gives 0,
// so the result does not prove that item 0 exists; callers that index the list must still check.
int DressHairSelection::SafeIndex(Kind kind, int index, const char* source) {
    KindFields f = Fields(kind);
    const int count = static_cast<int>(f.buttons.size());
    if (index >= 0 && index < count) return index;
    Log::Error("Wardrobe: " + std::string(source) + " names " + f.name + " " +
               std::to_string(index) + ", but the wardrobe has " + std::to_string(count) + "; " +
               f.name + " 0 is kept");
    return 0;
}

// ---- Selecting ----

void DressHairSelection::SelectPlayer(int index) {
    Select(Kind::Dress, index);
}

void DressHairSelection::SelectHair(int index) {
    Select(Kind::Hair, index);
}

void DressHairSelection::SelectGlasses(int index) {
    Select(Kind::Glasses, index);
}

// Changes the shown item first and redraws, then splits: a locked item gets its offer, an owned
// one is confirmed. The session's choice is written only in the owned case, so a locked item can
// be previewed without being carried to the level.
void DressHairSelection::Select(Kind kind, int index) {
    KindFields f = Fields(kind);
    index = SafeIndex(kind, index, "the selection");
    f.shown = index;
    // Runs before the offer is put up, because it sets the shared tag and lock mark for all three
    // kinds in turn; the offer for this item must have the last word.
    UpdateLockState();
    UpdatePreview();
    const bool owned = Owned(f.unlocked, index);
    // Item 0 gets no offer even when the save does not list it as owned, and in that case it is
    // not confirmed either.
    if (index > 0 && !owned) {
        const ItemBtnClass& item = f.buttons[index];
        // Buttons and prices are separate lists and may differ in length: with 6 buttons and 4
        // prices, items 4 and 5 end up here.
        if (index >= static_cast<int>(f.prices.size())) {
            // Nothing to charge: the tags are emptied, so no purchase reads another item's
            // price from them.
            Log::Error("Wardrobe: " + std::string(f.name) + " " + std::to_string(index) +
                       " has no price; it is not offered");
            for (const Ref<GameObject>* tag : {&priceTag, &gemTag})
                if (GameObject* t = tag->Get())
                    if (Text* label = t->GetComponentInChildren<Text>(true)) label->text.clear();
        } else if (item.canUnlockOnGems) {
            // Gems win when an item carries both flags; UpdateLockState ranks them the same way.
            ShowLockedItemWithGem(f.prices[index]);
        } else if (item.canUnlockOnAd) {
            ShowLockedItemWithAd(f.prices[index]);
        } else {
            ShowLockedItem(f.prices[index]);
        }
    }
    if (owned) {
        // Must be written before RedressSpawnedCharacter, which makes the character read its
        // choices from the session record.
        f.confirmed = index;
        GameDataManager::Instance().SaveProgress();
        Show(priceTag, false);
        Show(playerBuyWithAdBtn, false);
        RedressSpawnedCharacter();
    }
    UpdateButtonFaces();
    PlayClick();
}

void DressHairSelection::ShowLockedItem(int price) {
    ShowPriceOn(priceTag, price);
    ShowAll({&playerBuyBtn, &hairBuyBtn, &glassesBuyBtn}, true);
    ShowAll({&playerBuyWithGemBtn, &hairBuyWithGemBtn, &glassesBuyWithGemBtn}, false);
    ShowOfferEnd();
}

// Leaves the coin buttons alone: UpdateLockState, which Select runs first, has already hidden the
// one belonging to a gem item's kind.
void DressHairSelection::ShowLockedItemWithGem(int price) {
    ShowPriceOn(gemTag, price);
    ShowAll({&playerBuyWithGemBtn, &hairBuyWithGemBtn, &glassesBuyWithGemBtn}, true);
    ShowOfferEnd();
}

// The price goes on gemTag here as well, and the coin tag is hidden. With the gem buttons hidden
// too, and this kind's coin button already hidden by UpdateLockState, the video button is the
// offer that remains.
void DressHairSelection::ShowLockedItemWithAd(int price) {
    ShowPriceOn(gemTag, price);
    Show(priceTag, false);
    ShowAll({&playerBuyWithGemBtn, &hairBuyWithGemBtn, &glassesBuyWithGemBtn}, false);
    ShowOfferEnd();
}

void DressHairSelection::ShowPriceOn(const Ref<GameObject>& tag, int price) {
    GameObject* t = tag.Get();
    if (t == nullptr) return;
    t->SetActive(true);
    if (Text* label = t->GetComponentInChildren<Text>(true)) label->text = std::to_string(price);
}

// Hides the go-on buttons of all three screens, not just the one in use. UpdateLockState brings
// each back once the item shown for its kind is owned.
void DressHairSelection::ShowOfferEnd() {
    Show(playerBuyWithAdBtn, true);
    ShowAll({&playerPlayBtn, &hairPlayBtn, &glassesPlayBtn}, false);
    Show(lockedIndicator, true);
}

// ---- Screens ----

void DressHairSelection::DressPlayBtnClick() {
    OpenScreen(Kind::Dress);
}

void DressHairSelection::HairPlayBtnClick() {
    OpenScreen(Kind::Hair);
}

void DressHairSelection::GlassesPlayBtnClick() {
    OpenScreen(Kind::Glasses);
}

void DressHairSelection::OpenScreen(Kind kind) {
    Show(playerScreen, kind == Kind::Dress);
    Show(hairScreen, kind == Kind::Hair);
    Show(glassesScreen, kind == Kind::Glasses);
    Show(playerBuyWithAdBtn, false);
    ResetForScreen(kind);
    // Reads the shown index only after ResetForScreen has put it back to the confirmed choice.
    // Read earlier, it could still name a locked item the player had merely previewed.
    Select(kind, Fields(kind).shown);
}

void DressHairSelection::BackToPlayerSelection(bool /*playClick*/) {
    ResetForScreen(Kind::Dress);
}

void DressHairSelection::BackToHairSelection(bool /*playClick*/) {
    ResetForScreen(Kind::Hair);
}

void DressHairSelection::BackToGlassesSelection(bool /*playClick*/) {
    ResetForScreen(Kind::Glasses);
}

void DressHairSelection::ResetForScreen(Kind kind) {
    ShowAll({&glassesBuyBtn, &glassesBuyWithGemBtn, &playerBuyBtn, &playerBuyWithAdBtn, &hairBuyBtn,
             &hairBuyWithGemBtn},
            false);
    Show(priceTag, false);
    if (kind == Kind::Dress) Show(playerPlayBtn, true);
    if (kind == Kind::Hair) Show(hairPlayBtn, true);
    if (kind == Kind::Glasses) {
        Show(hairPlayBtn, false);
        Show(glassesPlayBtn, true);
    }
    const GameManager& session = GameManager::Instance();
    // While the first two calls run, another kind may still show a locked preview. Only the last
    // call's UpdateLockState works on the confirmed choices of all three kinds.
    SelectGlasses(session.selectedGlassesIndex);
    SelectHair(session.selectedHairIndex);
    SelectPlayer(session.selectedPlayerIndex);
}

// An index outside the list turns every highlight off; a missing tab or one without a child is
// skipped.
void DressHairSelection::SelectionPanelBtn(int index) {
    for (size_t i = 0; i < selectionPanelBtns.size(); ++i) {
        GameObject* tab = selectionPanelBtns[i].Get();
        if (tab == nullptr) continue;
        if (Transform* highlight = tab->GetTransform().GetChild(0))
            highlight->GetGameObject().SetActive(static_cast<int>(i) == index);
    }
}

void DressHairSelection::NextScene() {
    StartCoroutine(ShowFakeLoading(nextSceneName));
}

void DressHairSelection::BackBtnClick() {
    StartCoroutine(LoadSceneBehindFakeBar(previousSceneName));
    PlayClick();
}

// ---- What the screen shows ----

void DressHairSelection::UpdateAvailableCoins() {
    const GameData& data = GameDataManager::Instance().gameData;
    for (const Ref<Text>* label :
         {&availableCoinsTextInPS, &availableCoinsTextInHS, &availableCoinsTextInGS})
        if (Text* t = label->Get()) t->text = std::to_string(data.coins);
    // Testing all three here is what lets the loop below dereference each label without a check of
    // its own.
    if (!availableGemsTextInPS || !availableGemsTextInHS || !availableGemsTextInGS) return;
    for (const Ref<Text>* label :
         {&availableGemsTextInPS, &availableGemsTextInHS, &availableGemsTextInGS})
        label->Get()->text = std::to_string(data.gems);
}

// A dress is a texture on the preview model, so the per-dress objects are all hidden. Hairstyles
// and glasses are objects of their own, and one of each is shown.
void DressHairSelection::UpdatePreview() {
    for (const Ref<GameObject>& option : playersOptions) Show(option, false);
    // The index must fit both lists: with 5 dress objects and 3 textures, choosing dress 3 leaves
    // the previous pattern on the model.
    if (selectedPlayerIndex >= 0 && selectedPlayerIndex < static_cast<int>(playersOptions.size()) &&
        selectedPlayerIndex < static_cast<int>(textures.size()))
        if (MeshRenderer* preview = playerRenderer.Get())
            preview->material.texture = textures[selectedPlayerIndex];
    ShowOnly(hairOptions, selectedHairIndex);
    ShowOnly(glassesOptions, selectedGlassesIndex);
}

// Each kind has its own play and buy buttons, but the lock mark and price tag are shared, so each
// pass overwrites them and the glasses pass sets their final state. Select then adjusts them when
// it presents a locked item's offer.
void DressHairSelection::UpdateLockState() {
    for (Kind kind : {Kind::Dress, Kind::Hair, Kind::Glasses}) {
        KindFields f = Fields(kind);
        const bool owned = Owned(f.unlocked, f.shown);
        // Guards the two reads below: with an empty button list the shown index is 0, yet there is
        // no entry 0.
        const bool known = f.shown >= 0 && f.shown < static_cast<int>(f.buttons.size());
        const bool gems = known && f.buttons[f.shown].canUnlockOnGems;
        const bool video = known && !gems && f.buttons[f.shown].canUnlockOnAd;
        Show(lockedIndicator, !owned);
        Show(priceTag, !owned);
        Show(f.playBtn, owned);
        // Shown as if the item were sold for coins, then taken back below for the other two sorts.
        // A locked coin item ends with this button, a locked gem item with the gem button, and a
        // locked video item with neither.
        Show(f.buyBtn, !owned);
        if (gems) {
            if (kind == Kind::Dress) Log::Info(kGemsButtonsLog);
            Show(f.buyWithGemBtn, !owned);
            Show(f.buyBtn, false);
        } else {
            if (video && kind == Kind::Dress) Log::Info(kAdsButtonsLog);
            Show(f.buyWithGemBtn, false);
            if (video) Show(f.buyBtn, false);
        }
        // One video button serves all screens, so only the dress pass sets it here; for a locked
        // hairstyle or pair of glasses, ShowOfferEnd turns it on.
        if (kind == Kind::Dress) Show(playerBuyWithAdBtn, !owned);
    }
}

void DressHairSelection::UpdateButtonFaces() {
    for (Kind kind : {Kind::Dress, Kind::Hair, Kind::Glasses}) {
        KindFields f = Fields(kind);
        for (size_t i = 0; i < f.buttons.size(); ++i) {
            Button* button = f.buttons[i].btn.Get();
            // The face is the Image on the button's own object; a button without one is skipped.
            Image* face =
                button != nullptr ? button->GetGameObject().GetComponent<Image>() : nullptr;
            if (face != nullptr)
                face->sprite = static_cast<int>(i) == f.shown ? selectedBtnSprite : normalBtnSprite;
        }
    }
}

// ---- Services ----

void DressHairSelection::RedressSpawnedCharacter() {
    // Without a gameplay controller or a spawned character there is nobody to dress, and the call
    // ends without effect.
    GameplayController* level = GameplayController::Instance.Get();
    GameObject* player = level != nullptr ? level->spawnedPlayer.Get() : nullptr;
    if (player == nullptr) return;
    // ApplyInStart takes the confirmed choices from the session record and applies them;
    // ApplyCustomize alone would apply the selections the character already holds.
    if (auto* customizer = player->GetComponentInChildren<CharacterCustomizer>(true))
        customizer->ApplyInStart();
}

void DressHairSelection::Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void DressHairSelection::Show(const Ref<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

// Takes pointers so that the braced lists do not copy the references. Each pointer is dereferenced
// unchecked and must not be null, though the Ref it points to may be empty.
void DressHairSelection::ShowAll(std::initializer_list<const Ref<Button>*> buttons, bool shown) {
    for (const Ref<Button>* b : buttons) Show(*b, shown);
}

void DressHairSelection::PlayClick() {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}

}  // namespace game

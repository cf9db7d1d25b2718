// The main menu's entry, its buttons, the rewarded coins and the quit dialog.
#include "game/screens/MainMenu.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/ads/ZentariAds.h"
#include "game/level/LevelServices.h"
#include "game/screens/BackKeyCloser.h"
#include "game/screens/StorePages.h"
#include "game/services/SoundController.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"

namespace game {

using ZentariStudio::PlacementName;
using ZentariStudio::ZentariAds;

// Connects the menu's controls to the loading routine, web pages, the rewarded video, the menu ad
// and the quit dialog. Start prepares the screen once and Update then watches the back key.
// Answers that come later, from a video or the dialog, reach the menu through a Ref, so they leave
// it alone once it is gone. The shared instance is set here and cleared in OnDestroy.
void MainMenu::Awake() {
    instance = this;
}

void MainMenu::OnDestroy() {
    // A newer menu may have taken over instance before this one is destroyed; an unconditional
    // reset would lose it.
    if (instance.Get() == this) instance.Reset();
}

void MainMenu::Start() {
    FadeInScreen();
    UpdateAvailableCoins();
    RemoveMenuMrec();
    PlayMenuMusic();
    ApplyMusicCap();
}

void MainMenu::Update() {
    // Once per press: a held key must not re-open the dialog and click on every frame. A panel
    // open over the menu (the store, the settings) takes the press itself and closes.
    if (Input::GetKeyDown(KeyCode::Escape) && !BackKeyCloser::AnyShown()) ShowExitDialog();
}

void MainMenu::PlayBtnClick() {
    StartCoroutine(ShowFakeLoading(nextSceneName));
    PlayBtnClickSound();
}

void MainMenu::RateUsBtnClick() {
    Application::OpenURL(AndroidDetailsPageUrl());
    PlayBtnClickSound();
}

void MainMenu::MoreAppsBtnClick() {
    Application::OpenURL(moreAppsUrl);
    PlayBtnClickSound();
}

void MainMenu::PrivacyBtnClick() {
    Application::OpenURL(privacyUrl);
    PlayBtnClickSound();
}

void MainMenu::WatchVideoGetCoins(int coins) {
    Ref<MainMenu> self = this;
    level::OfferRewardedVideo([self, coins] {
        GameDataManager& data = GameDataManager::Instance();
        // The coins belong to the save, not to the menu, so they are granted even when the menu
        // has gone: 120 coins and a reward of 50 make 170, saved before the label is touched.
        data.gameData.coins += coins;
        data.SaveProgress();
        if (MainMenu* menu = self.Get()) menu->UpdateAvailableCoins();
    });
}

void MainMenu::ShowMrec(bool show) {
    ZentariAds* ads = level::ExistingService<ZentariAds>();
    if (ads == nullptr) return;
    // The loading screens use this same placement, so ShowMrec(false) also removes an ad that one
    // of them put up.
    if (show)
        ads->ShowMREC(PlacementName::MainMenu);
    else
        ads->DestroyMREC(PlacementName::MainMenu);
}

void MainMenu::ShowExitDialog() {
    // Without a toaster no dialog opens and the game goes on; the click still sounds.
    if (Toaster* toaster = Toaster::Instance.Get()) {
        Ref<MainMenu> self = this;
        toaster->ShowDialog(kExitTitle, kExitQuestion, "NO", true, "YES", true, true, nullptr,
                            [self] {
                                if (MainMenu* menu = self.Get()) menu->ExitGame();
                            });
    }
    PlayBtnClickSound();
}

void MainMenu::ExitGame() {
    PlayExitClickSound();
    Application::Quit();
}

void MainMenu::UpdateAvailableCoins() {
    const GameData& data = GameDataManager::Instance().gameData;
    if (Text* coins = availableCoins.Get()) coins->text = std::to_string(data.coins);
    if (Text* gems = availableGems.Get()) gems->text = std::to_string(data.gems);
}

void MainMenu::PlayBtnClickSound() {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}

void MainMenu::PlayExitClickSound() {
    if (SoundController* sound = SoundController::instance.Get())
        sound->VFXShortSound(sound->exitClickSound);
}

}  // namespace game

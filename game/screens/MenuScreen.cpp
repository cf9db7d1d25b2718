// The menu screens' loading routines and screen-entry steps.
#include "game/screens/MenuScreen.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/ads/ZentariAds.h"
#include "game/level/LevelServices.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"

namespace game {

using ZentariStudio::PlacementName;
using ZentariStudio::ZentariAds;

// Carries a menu screen through its entry and its exit. The three loading routines put up the
// loading screen, wait, and then hand over to StartLoad; LoadScene ties the bar to the real
// progress, while the other two let a timed tween fill it. Services are looked up at each use, so
// a routine still reaches its load without them. The ad shown while loading is left for the next
// screen to take down with RemoveMenuMrec.
std::string WholePercent(float fill) {
    return std::to_string(static_cast<int>(fill * 100)) + "%";
}

MenuScreen::MenuScreen(float fakeLoadingDelay, bool fakeLoadingAdNotice)
    : fakeLoadingDelay_(fakeLoadingDelay), fakeLoadingAdNotice_(fakeLoadingAdNotice) {}

void MenuScreen::ShowLoadingScreen() {
    if (GameObject* screen = loadingScreen.Get()) screen->SetActive(true);
    if (ZentariAds* ads = level::ExistingService<ZentariAds>())
        ads->ShowMREC(PlacementName::MainMenu);
}

void MenuScreen::FillBarOverFakeTime() {
    Image* bar = loadingBarFg.Get();
    if (bar == nullptr) return;
    // The tween gets Refs, not pointers, because the load can replace the scene before the 5
    // seconds are over.
    Ref<Image> fill = bar;
    Ref<Text> label = loadingPercentageText;
    TweenManager::FillTo(bar, 1.0f, kFakeBarSeconds).SetEase(Ease::Linear).OnUpdate([fill, label] {
        if (fill && label) label->text = WholePercent(fill->fillAmount);
    });
}

std::shared_ptr<AsyncOperation> MenuScreen::StartLoad(const std::string& sceneName) {
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    if (load == nullptr) {
        Log::Error(GetGameObject().name + ": scene '" + sceneName +
                   "' cannot be loaded; the screen stays");
        if (GameObject* screen = loadingScreen.Get()) screen->SetActive(false);
    }
    return load;
}

// The scene name is taken by value because the routine outlives the call; a reference could dangle
// after the first wait.
Routine MenuScreen::ShowFakeLoading(std::string sceneName) {
    // The waits run on game time, so a time scale of 0 left by a pause would hold the routine at
    // its first wait.
    Time::SetTimeScale(1);
    // The tween starts from the bar's present fill, so the bar is emptied first. With a delay of
    // 2.5 seconds the load starts at about 50%, or at about 90% when the notice adds its 2
    // seconds.
    if (Image* bar = loadingBarFg.Get()) bar->fillAmount = 0;
    FillBarOverFakeTime();
    ShowLoadingScreen();
    co_await WaitForSeconds(fakeLoadingDelay_);
    if (fakeLoadingAdNotice_ && GameDataManager::Instance().gameData.gameplaySessionCount > 0) {
        if (AdLoadingNotifier* notice = level::ExistingService<AdLoadingNotifier>())
            notice->ShowAdLoadingPanelWithAd(kAdNoticeSeconds, true);
        // This wait does not depend on the notifier: the 2 seconds pass even when there is none.
        co_await WaitForSeconds(kAdNoticeSeconds);
    }
    StartLoad(sceneName);
}

Routine MenuScreen::LoadScene(std::string sceneName) {
    ShowLoadingScreen();
    co_await WaitForSeconds(kLoadSceneDelay);
    std::shared_ptr<AsyncOperation> load = StartLoad(sceneName);
    // StartLoad has hidden the loading screen by now, and there is no operation to follow.
    if (load == nullptr) co_return;
    while (!load->IsDone()) {
        const float progress = load->Progress();
        if (Image* bar = loadingBarFg.Get()) bar->fillAmount = progress;
        // The percentage is cut off, not rounded: a progress of 0.456 reads 45%.
        if (Text* label = loadingPercentageText.Get()) label->text = WholePercent(progress);
        co_await NextFrame();
    }
}

Routine MenuScreen::LoadSceneBehindFakeBar(std::string sceneName) {
    if (Image* bar = loadingBarFg.Get()) TweenManager::FillTo(bar, 0.0f, 0.01f);
    Time::SetTimeScale(1);
    if (GameObject* screen = loadingScreen.Get()) screen->SetActive(true);
    FillBarOverFakeTime();
    if (ZentariAds* ads = level::ExistingService<ZentariAds>())
        ads->ShowMREC(PlacementName::MainMenu);
    co_await WaitForSeconds(kLoadSceneDelay);
    StartLoad(sceneName);
}

void MenuScreen::FadeInScreen() {
    if (ScreenFader* fader = ScreenFader::Instance.Get()) fader->DoFade(1, 0, 1, nullptr, true);
}

void MenuScreen::FadeOutFader() {
    if (ScreenFader* fader = ScreenFader::Instance.Get()) fader->FadeOut(1, nullptr, true);
}

void MenuScreen::RemoveMenuMrec() {
    if (ZentariAds* ads = level::ExistingService<ZentariAds>())
        ads->DestroyMREC(PlacementName::MainMenu);
}

void MenuScreen::PlayMenuMusic() {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayBGMusic();
}

void MenuScreen::ApplyMusicCap() {
    if (SoundController* sound = SoundController::instance.Get())
        sound->CapMusicChannels(kMusicCap);
}

// The numbers come from gameData in memory, so a changed balance shows only after another call.
void MenuScreen::ShowSavedCurrency(const Ref<Text>& coins, const Ref<Text>& gems) {
    const GameData& data = GameDataManager::Instance().gameData;
    if (Text* label = coins.Get()) label->text = std::to_string(data.coins);
    if (Text* label = gems.Get()) label->text = std::to_string(data.gems);
}

}  // namespace game

// What the menu screens (main menu, mode selection, wardrobe, level selection) share: the
// loading screen they move on behind (`loadingScreen` with its bar `loadingBarFg` and label
// `loadingPercentageText`), its three loading routines, and the steps of entering a screen. A
// menu component derives from MenuScreen, passes its first fake-loading delay and whether the
// ad-loading notice may run before its loads, and starts the routines from its buttons:
//
//     class ModeSelection : public MenuScreen {
//     public:
//         ModeSelection() : MenuScreen(3.0f, false) {}
//         void Start() override {
//             PlayMenuMusic();
//             ApplyMusicCap();
//             RemoveMenuMrec();
//         }
//         void Next() { StartCoroutine(ShowFakeLoading("PlayerSelection")); }
//         void Back() { StartCoroutine(LoadScene(previousSceneName)); }
//     };
//
// Each step that needs the fader, the sound controller, the mediation controller or the
// ad-loading notice is skipped when that service is absent; none of them is created here.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class MenuScreen : public Component {
public:
    // The shared loading screen, hidden until a load starts (scene-authored).
    Ref<GameObject> loadingScreen;
    Ref<Image> loadingBarFg;
    Ref<Text> loadingPercentageText;

    // Seconds of the fake bar's fill; the load usually replaces the screen before it is full.
    static constexpr float kFakeBarSeconds = 5.0f;
    // The wait before the real loading's load starts.
    static constexpr float kLoadSceneDelay = 3.0f;
    // The ad-loading notice's time before the load, and the wait that covers it.
    static constexpr float kAdNoticeSeconds = 2.0f;
    // The loudest the loop, music and ambience channels play on a menu screen.
    static constexpr float kMusicCap = 0.3f;

    // The forward move: the time scale back to 1, the bar filling from 0 over 5 seconds with
    // its whole percentage, the loading screen and the menu MREC shown; then the screen's first
    // delay (game time), then, on screens with the ad-loading notice and once a level has been
    // played (saved gameplaySessionCount above 0), the notice with an interstitial and 2 more
    // seconds; then `sceneName` loads asynchronously, the bar not following the load.
    Routine ShowFakeLoading(std::string sceneName);
    // The back move: the loading screen and the menu MREC shown, 3 seconds (game time), then
    // `sceneName` loads asynchronously and the bar and label follow its progress each frame.
    Routine LoadScene(std::string sceneName);

    // Waits of ShowFakeLoading, for callers and tests.
    float FakeLoadingDelay() const { return fakeLoadingDelay_; }
    bool FakeLoadingAdNotice() const { return fakeLoadingAdNotice_; }

protected:
    // `fakeLoadingDelay`: the first wait of ShowFakeLoading; `fakeLoadingAdNotice`: whether the
    // ad-loading notice may come before its load.
    MenuScreen(float fakeLoadingDelay, bool fakeLoadingAdNotice);

    // The wardrobe's back move: the bar to 0 at once, the time scale back to 1, the loading
    // screen shown and the bar filling over 5 seconds, the menu MREC, 3 seconds (game time),
    // then the asynchronous load of `sceneName`, without following its progress.
    Routine LoadSceneBehindFakeBar(std::string sceneName);

    // Entering a menu screen. The fade from dark (DoFade(1, 0, 1)) or the fader's FadeOut(1),
    // the fader hidden at the end of either.
    static void FadeInScreen();
    static void FadeOutFader();
    // The menu MREC the previous screen's loading showed goes.
    static void RemoveMenuMrec();
    // The menu music from its start.
    static void PlayMenuMusic();
    // The loop, music and ambience channels at kMusicCap when the saved music volume is that
    // or more.
    static void ApplyMusicCap();
    // The saved coins and gems as decimal numbers into the two labels (each skipped when
    // empty): what every screen's UpdateAvailableCoins does.
    static void ShowSavedCurrency(const Ref<Text>& coins, const Ref<Text>& gems);

private:
    // Shows the loading screen and asks for the menu MREC.
    void ShowLoadingScreen();
    // Tweens the bar from where it stands to 1 over kFakeBarSeconds (linear, game time), the
    // label showing the whole percentage.
    void FillBarOverFakeTime();
    // Starts the asynchronous load; an unknown scene takes the loading screen away again, so
    // the player is not left on it.
    std::shared_ptr<AsyncOperation> StartLoad(const std::string& sceneName);

    float fakeLoadingDelay_;
    bool fakeLoadingAdNotice_;
};

// "<whole part of fill x 100>%", as the menu loading labels show it.
std::string WholePercent(float fill);

}  // namespace game

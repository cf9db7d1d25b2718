// The main menu ("MainMenu"): the player's coins and gems, the menu music, Play (on to mode
// selection behind the shared fake loading), a rewarded video for coins, the store page, more
// apps and the privacy policy, the menu MREC on request, and a quit confirmation on the back
// key. Every public operation is bound to a control of the scene.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "game/Common.h"
#include "game/screens/MenuScreen.h"

namespace game {

class MainMenu : public MenuScreen {
public:
    // The last main menu created.
    static inline Ref<MainMenu> instance;

    // The quit dialog's texts.
    static constexpr const char* kExitTitle = "EXIT";
    static constexpr const char* kExitQuestion = "Are you sure you want to quit?";

    // Scene-authored: the scene Play leads to and the two addresses.
    std::string nextSceneName = "ModeSelection";
    std::string moreAppsUrl;
    std::string privacyUrl;
    Ref<Text> availableCoins;
    Ref<Text> availableGems;

    // Fake loading: 2.5 seconds, with the ad-loading notice once a level has been played.
    MainMenu() : MenuScreen(2.5f, true) {}

    void Awake() override;
    // Fade from dark, the counters, the MREC of the previous loading screen removed, the menu
    // music, then the music cap.
    void Start() override;
    // The back key (Escape) opens the quit dialog once per press, unless a panel with a
    // back-key closer is open, which the press closes instead.
    void Update() override;
    void OnDestroy() override;

    // Starts the fake loading to `nextSceneName`, then clicks.
    void PlayBtnClick();
    // Opens this app's details page on the Android store (on every platform), then clicks.
    void RateUsBtnClick();
    void MoreAppsBtnClick();
    void PrivacyBtnClick();
    // A rewarded video for `coins` coins: granted, saved and shown only when the video
    // completes; with no video ready the player is told so by a warning toast.
    void WatchVideoGetCoins(int coins);
    // Shows (true) or removes (false) the menu MREC, when the mediation controller exists.
    void ShowMrec(bool show);
    // The quit confirmation: "NO" only closes it, "YES" quits. Then clicks.
    void ShowExitDialog();
    // The exit click, then quits the application.
    void ExitGame();
    // The saved coins and gems into the two labels.
    void UpdateAvailableCoins();
    void PlayBtnClickSound();
    void PlayExitClickSound();
};

}  // namespace game

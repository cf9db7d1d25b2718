// The one entry point through which screens ask for rewarded videos and the ad-loading notice
// asks for interstitials, driving the MAX SDK directly: it initialises MAX three seconds after
// it starts (once the mediation controller's start-up has decided whether ads are stopped), keeps
// one interstitial and one rewarded video loaded (retrying failed loads after 2, 4, 8 ... 64
// seconds), hands a request to ZentariAds (placement Gameplay) when MAX has nothing ready, shows an
// app-open ad when the application returns to the foreground, keeps an optional banner and MREC,
// and reports every paid impression and click to SolarEngine and every paid impression to
// Mintegral's revenue SDK. Interstitials may be paced by the ad settings (a least interval, none
// before the first completed level). One instance for the whole run (PersistentSingleton). The SDK
// key and ad-unit ids come from the ad settings and are never logged.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/routine/Routine.h"
#include "game/Common.h"
#include "game/state/PersistentSingleton.h"
#include "sdk/max/MaxSdk.h"

namespace game {

class MaxMediationManager : public PersistentSingleton<MaxMediationManager> {
public:
    // Scene-authored; the constructor fills them from AdSettings::Current().
    // Held for the build's configuration; this class does not pass it to the SDK.
    std::string MaxSdkKey;
    std::string BannerAdUnitId;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string AppOpenAdUnitId;
    std::string MRecAdUnitId;
    sdk::max::AdViewPosition bannerPos = sdk::max::AdViewPosition::BottomCenter;
    sdk::max::AdViewPosition mrecPosition = sdk::max::AdViewPosition::BottomLeft;
    std::string MTG_APP_ID;
    std::string MTG_APP_KEY;
    std::string MTG_USER_ID;
    // Interstitial pacing; 0 and false (the defaults) let every request show one.
    // Least real seconds from one interstitial shown to the next.
    float minSecondsBetweenInterstitials = 0;
    // No interstitial until the player has completed a level.
    bool noInterstitialBeforeFirstCompletedLevel = false;

    // Raised after every MAX reward, after the request's own callback.
    static inline CallbackList<> OnRewardedVideoCompleted;
    // The warning a screen toasts, for this long, when it offers a rewarded video and none is
    // loaded.
    static constexpr const char* NoVideoMessage =
        "No video is available right now. Try again later!";
    static constexpr float NoVideoToastSeconds = 1.5f;

    // Run-time state, readable by tests and consoles.
    std::function<void()> OnRewarded;
    bool isBannerShowing = false;
    bool isMRecShowing = false;
    bool bannerInitialized = false;
    bool mrecInitialized = false;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;
    bool canShowAppOpenAd = false;

    MaxMediationManager();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // True when MAX has the rewarded unit ready; the ZentariAds fall-back is not consulted.
    bool IsRewardedVideoLoaded() const;
    // Shows a rewarded video; onComplete runs once the user earned the reward, never otherwise.
    // With nothing ready at MAX the request goes to ZentariAds for placement Gameplay. Shows no
    // message itself: callers ask IsRewardedVideoLoaded() first and toast when it is false.
    void ShowRewardedVideo(std::function<void()> onComplete);
    // Shows an interstitial (falling back to ZentariAds) unless ads were stopped at start or
    // pacing holds it back.
    void ShowInterstitial();
    // Whether pacing lets an interstitial be shown now; when not, logs why. The ad-loading
    // notice asks before it covers the screen, so a held-back interstitial shows no notice.
    bool InterstitialPacingAllows() const;
    void ShowAppOpenAdIfReady();
    // The next return to the foreground shows no app-open ad (a full-screen ad is coming).
    void SkipNextAppOpenAdShowCall();

    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void ToggleBannerVisibility();
    void ShowMrecAd();
    void HideMrecAd();
    void DestroyMrecAd();
    void ToggleMRecVisibility();

    // The stop flag copied from ZentariAds at start-up.
    bool AdsStopped() const { return stopShowingAds_; }
    // Seconds before the next load after `failures` consecutive failures: 2^min(6, failures).
    static float RetryDelaySeconds(int32_t failures);

private:
    Routine StartUp();
    void OnSdkInitialized();

    void InitializeAppOpenAd();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void LoadAppOpenAd();
    void LoadInterstitial();
    void LoadRewardedAd();

    // Revenue: log line, SolarEngine impression, Mintegral revenue report.
    void ReportRevenue(const std::string& logLine, const sdk::max::AdInfo& info);
    static void ReportClick(const sdk::max::AdInfo& info);

    // A subscription that removes itself; the handler never runs once this object is gone.
    template <class List, class Handler>
    void Subscribe(List& list, std::vector<std::function<void()>>& group, Handler handler);
    static void Unsubscribe(std::vector<std::function<void()>>& group);

    bool stopShowingAds_ = false;
    // Real time of the last interstitial shown, by MAX or through the fall-back.
    std::optional<double> lastInterstitialRealTime_;
    std::vector<std::function<void()>> sdkSubscriptions_;
    std::vector<std::function<void()>> bannerSubscriptions_;
    std::vector<std::function<void()>> mrecSubscriptions_;
};

}  // namespace game

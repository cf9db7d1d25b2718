// MaxMediationManager: MAX start-up, the full-screen formats with their reloads and back-off,
// the ZentariAds fall-back, app-open arming, banner and MREC, and revenue and click reports.
#include "game/ads/MaxMediationManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/ads/AdSettings.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/SolarEngineAnalytics.h"
#include "game/state/GameDataManager.h"
#include "sdk/mintegral/Mintegral.h"

namespace game {

using sdk::max::AdInfo;
using sdk::max::ErrorInfo;
using sdk::max::MaxSdk;
using sdk::max::MaxSdkCallbacks;
using ZentariStudio::PlacementName;
using ZentariStudio::ZentariAds;

namespace {

// "30", "12.5": a settings value as a person wrote it.
std::string FormatSeconds(float seconds) {
    // Stream output drops trailing zeros, so 30 prints as "30", where std::to_string would give
    // "30.000000".
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

// Takes the SDK keys, ad-unit ids and pacing rules from the current AdSettings once, at
// construction. StartUp and the load and show calls read these members, not the settings.
MaxMediationManager::MaxMediationManager() {
    const ZentariStudio::AdSettings& settings = ZentariStudio::AdSettings::Current();
    MaxSdkKey = settings.maxSdkKey;
    BannerAdUnitId = settings.maxBannerAdUnitId;
    InterstitialAdUnitId = settings.maxInterstitialAdUnitId;
    RewardedAdUnitId = settings.maxRewardedAdUnitId;
    AppOpenAdUnitId = settings.maxAppOpenAdUnitId;
    MRecAdUnitId = settings.maxMrecAdUnitId;
    MTG_APP_ID = settings.mintegralAppId;
    MTG_APP_KEY = settings.mintegralAppKey;
    MTG_USER_ID = settings.mintegralUserId;
    minSecondsBetweenInterstitials = settings.minSecondsBetweenInterstitials;
    noInterstitialBeforeFirstCompletedLevel = settings.noInterstitialBeforeFirstCompletedLevel;
}

// Adds a handler to an SDK event list and stores its removal in the given group. The group decides
// how long the handler lives: sdkSubscriptions_ lasts until OnDestroy, while the banner and MREC
// groups are also emptied when their view is destroyed.
template <class List, class Handler>
void MaxMediationManager::Subscribe(List& list, std::vector<std::function<void()>>& group,
                                    Handler handler) {
    // The handler goes through a Ref instead of a raw this, so an event that arrives once the
    // manager is gone finds null and does nothing.
    Ref<MaxMediationManager> self = this;
    const int token = list.Add(
        [self, handler](const auto&... args) {
            if (MaxMediationManager* manager = self.Get()) handler(*manager, args...);
        },
        this);
    // The list is captured by reference, so it must outlive the group that holds this removal.
    group.push_back([&list, token] { list.Remove(token); });
}

// Runs the stored removals and empties the group. Clearing matters because DestroyBannerAd and
// OnDestroy may both reach the same group; the second pass then finds nothing to remove.
void MaxMediationManager::Unsubscribe(std::vector<std::function<void()>>& group) {
    for (auto& remove : group) remove();
    group.clear();
}

void MaxMediationManager::Start() {
    // Only the singleton's instance runs the start-up; a duplicate would subscribe and initialise
    // the SDKs a second time.
    if (!IsInstance()) return;
    StartCoroutine(StartUp());
}

void MaxMediationManager::OnDestroy() {
    Unsubscribe(sdkSubscriptions_);
    Unsubscribe(bannerSubscriptions_);
    Unsubscribe(mrecSubscriptions_);
}

Routine MaxMediationManager::StartUp() {
    co_await WaitForSeconds(3.0f);
    // The controller decides the switch in its start-up (network reachability, the server's
    // "hide_ads"); one that has not started yet, or is made here, would give a stale answer.
    co_await WaitUntil([] { return ZentariAds::Instance().StartUpSettled(); });
    // The switch is copied here, and the show methods below test this copy rather than asking
    // ZentariAds again. It has to be set before the SDK is initialised, because OnSdkInitialized
    // uses it to choose which formats to load.
    stopShowingAds_ = ZentariAds::Instance().stopShowingAds;
    // Subscribed ahead of InitializeSdk, so the initialised event cannot be raised before there is
    // a handler for it.
    Subscribe(
        MaxSdkCallbacks::OnSdkInitializedEvent, sdkSubscriptions_,
        [](MaxMediationManager& m, const sdk::max::SdkConfiguration&) { m.OnSdkInitialized(); });
    MaxSdk::InitializeSdk();
    sdk::mintegral::MBridgeSDKManager::InitSDK(MTG_APP_ID, MTG_APP_KEY);
}

// Sets up the full-screen formats once MAX is ready. The stop switch holds back app-open and
// interstitial ads but not rewarded ones, which stay available when ads are stopped. Banner and
// MREC are not touched here; they are set up on their first show.
void MaxMediationManager::OnSdkInitialized() {
    Log::Info("MAX SDK Initialized");
    if (!stopShowingAds_) {
        InitializeAppOpenAd();
        InitializeInterstitialAds();
    }
    InitializeRewardedAds();
    // Analytics is started from here only when it exists and is not set to start itself, which
    // avoids a second initialisation.
    if (SolarEngineAnalytics* analytics = SolarEngineAnalytics::Instance();
        analytics && !analytics->autoInitializeOnStart)
        analytics->InitializeSolarEngine();
}

// Doubles the wait with each failure in a row and caps it: 1 failure gives 2 seconds, 3 give 8, 6
// give 64, and a seventh or later still gives 64. The clamp comes before the power, so a long
// offline spell cannot make the delay grow without limit.
float MaxMediationManager::RetryDelaySeconds(int32_t failures) {
    return std::pow(2.0f, static_cast<float>(std::clamp(failures, 0, 6)));
}

// ---- App-open ----

void MaxMediationManager::InitializeAppOpenAd() {
    // Handlers go in before the first load. A dismissed ad triggers the next load; a failed load
    // has no timed retry as the interstitial has, so the next request then comes from the
    // not-ready branch of ShowAppOpenAdIfReady.
    auto& events = MaxSdkCallbacks::AppOpen;
    Subscribe(events.OnAdRevenuePaidEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo& info) {
                  m.ReportRevenue("AppOpen Ad revenue paid" + info.ToString(), info);
              });
    Subscribe(
        events.OnAdClickedEvent, sdkSubscriptions_,
        [](MaxMediationManager&, const std::string&, const AdInfo& info) { ReportClick(info); });
    Subscribe(events.OnAdHiddenEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo&) { m.LoadAppOpenAd(); });
    LoadAppOpenAd();
}

void MaxMediationManager::LoadAppOpenAd() {
    MaxSdk::LoadAppOpenAd(AppOpenAdUnitId);
}

void MaxMediationManager::ShowAppOpenAdIfReady() {
    if (stopShowingAds_) return;
    if (MaxSdk::IsAppOpenAdReady(AppOpenAdUnitId)) {
        MaxSdk::ShowAppOpenAd(AppOpenAdUnitId);
    } else {
        // With no MAX ad ready, ZentariAds is asked to show its own, and a MAX load is requested
        // for a later call.
        ZentariAds::Instance().ShowAppOpenAd();
        LoadAppOpenAd();
    }
    canShowAppOpenAd = false;
}

// Suppresses one app-open ad: the next return to the app finds the flag false, shows nothing and
// sets it again, so the return after that may show one.
void MaxMediationManager::SkipNextAppOpenAdShowCall() {
    canShowAppOpenAd = false;
}

void MaxMediationManager::OnApplicationPause(bool paused) {
    Log::Info(std::string("Application Pause Status = ") + (paused ? "True" : "False"));
    // Going to the background is only logged; the flag is read and set on the return.
    if (paused) return;
    // A return right after one of our own full-screen ads only re-arms the flag.
    if (canShowAppOpenAd) ShowAppOpenAdIfReady();
    canShowAppOpenAd = true;
}

// ---- Interstitial ----

void MaxMediationManager::InitializeInterstitialAds() {
    // Keeps one interstitial in supply: it is loaded here, again after it is dismissed or fails to
    // display, and after a growing delay when a load fails. ShowInterstitial relies on this cycle
    // and requests no load itself.
    auto& events = MaxSdkCallbacks::Interstitial;
    Subscribe(events.OnAdLoadedEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo&) {
                  Log::Info("Interstitial Ad loaded");
                  // A successful load ends the run of failures, so the next failure waits 2
                  // seconds again.
                  m.interstitialRetryAttempt = 0;
              });
    Subscribe(events.OnAdLoadFailedEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const ErrorInfo& error) {
                  // Counted before the delay is worked out, so the first failure waits 2 seconds
                  // and not 1.
                  ++m.interstitialRetryAttempt;
                  const float delay = RetryDelaySeconds(m.interstitialRetryAttempt);
                  Log::Info("Interstitial failed to load with error code: " +
                            sdk::max::ErrorCodeName(error.code));
                  m.Invoke([&m] { m.LoadInterstitial(); }, delay);
              });
    Subscribe(
        events.OnAdDisplayFailedEvent, sdkSubscriptions_,
        [](MaxMediationManager& m, const std::string&, const ErrorInfo& error, const AdInfo&) {
            Log::Info("Interstitial failed to display with error code: " +
                      sdk::max::ErrorCodeName(error.code));
            m.LoadInterstitial();
        });
    Subscribe(events.OnAdHiddenEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo&) {
                  Log::Info("Interstitial dismissed");
                  m.LoadInterstitial();
              });
    Subscribe(events.OnAdRevenuePaidEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo& info) {
                  m.ReportRevenue("Interstitial revenue paid" + info.ToString(), info);
              });
    Subscribe(
        events.OnAdClickedEvent, sdkSubscriptions_,
        [](MaxMediationManager&, const std::string&, const AdInfo& info) { ReportClick(info); });
    // The first load comes after the subscriptions, so its result reaches the handlers above.
    LoadInterstitial();
}

void MaxMediationManager::LoadInterstitial() {
    MaxSdk::LoadInterstitial(InterstitialAdUnitId);
}

// Tries MAX first and ZentariAds second, once the stop switch and the pacing rules agree. The
// switch is tested first, so a stopped game writes no pacing lines to the log.
void MaxMediationManager::ShowInterstitial() {
    if (stopShowingAds_ || !InterstitialPacingAllows()) return;
    if (!MaxSdk::IsInterstitialReady(InterstitialAdUnitId)) {
        Log::Info("Interstitial Ad not ready!");
        // When the fall-back shows nothing either, the method leaves before the flag and the time
        // are set, so a failed attempt does not use up the pacing interval.
        if (!ZentariAds::Instance().ShowInterstitial(PlacementName::Gameplay)) return;
    } else {
        Log::Info("Showing Interstital Ad...");
        MaxSdk::ShowInterstitial(InterstitialAdUnitId);
    }
    // Whichever path showed it, the return from it is no occasion for an app-open ad.
    canShowAppOpenAd = false;
    // Starts the interval that InterstitialPacingAllows measures; it covers ads from both paths.
    lastInterstitialRealTime_ = Time::RealTimeAsDouble();
}

bool MaxMediationManager::InterstitialPacingAllows() const {
    // The time is unset until a first interstitial was shown, so that one is never held back by
    // the interval, and a minimum of 0 or less turns the rule off. With a minimum of 30 and the
    // last ad at 100, a request at 125 is refused and one at 130 passes.
    if (lastInterstitialRealTime_ && minSecondsBetweenInterstitials > 0 &&
        Time::RealTimeAsDouble() - *lastInterstitialRealTime_ < minSecondsBetweenInterstitials) {
        Log::Info("Interstitial skipped: the last one was less than " +
                  FormatSeconds(minSecondsBetweenInterstitials) + " seconds ago");
        return false;
    }
    if (noInterstitialBeforeFirstCompletedLevel) {
        // Completing a level opens the one after it, so a mode with a second level open means
        // the player has completed one.
        const GameData& data = GameDataManager::Instance().gameData;
        // Both modes must be at 1 or below to refuse: career 1 with high school 2 passes.
        if (data.unlockedCareerModeLevels <= 1 && data.unlockedHighSchoolLevels <= 1) {
            Log::Info("Interstitial skipped: no level completed yet");
            return false;
        }
    }
    return true;
}

// ---- Rewarded ----

void MaxMediationManager::InitializeRewardedAds() {
    // Follows the interstitial's cycle of loading, reloading and delayed retries with its own
    // failure counter, so trouble with one format does not lengthen the other's waits.
    auto& events = MaxSdkCallbacks::Rewarded;
    Subscribe(events.OnAdLoadedEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo&) {
                  Log::Info("Rewarded ad loaded");
                  m.rewardedRetryAttempt = 0;
              });
    Subscribe(events.OnAdLoadFailedEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const ErrorInfo& error) {
                  ++m.rewardedRetryAttempt;
                  const float delay = RetryDelaySeconds(m.rewardedRetryAttempt);
                  Log::Info("Rewarded ad failed to load with error code: " +
                            sdk::max::ErrorCodeName(error.code));
                  m.Invoke([&m] { m.LoadRewardedAd(); }, delay);
              });
    Subscribe(
        events.OnAdDisplayFailedEvent, sdkSubscriptions_,
        [](MaxMediationManager& m, const std::string&, const ErrorInfo& error, const AdInfo&) {
            Log::Info("Rewarded ad failed to display with error code: " +
                      sdk::max::ErrorCodeName(error.code));
            m.LoadRewardedAd();
        });
    Subscribe(events.OnAdDisplayedEvent, sdkSubscriptions_,
              [](MaxMediationManager&, const std::string&, const AdInfo&) {
                  Log::Info("Rewarded ad displayed");
              });
    Subscribe(events.OnAdHiddenEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo&) {
                  Log::Info("Rewarded ad dismissed");
                  m.LoadRewardedAd();
              });
    Subscribe(
        events.OnAdReceivedRewardEvent, sdkSubscriptions_,
        [](MaxMediationManager& m, const std::string&, const sdk::max::Reward&, const AdInfo&) {
            // Copied: the callback may start a new request that replaces OnRewarded.
            if (auto onRewarded = m.OnRewarded) onRewarded();
            // The static event follows the request's own callback and fires even when that
            // callback is empty, so its listeners hear of each reward MAX reports.
            if (OnRewardedVideoCompleted.Count() > 0) OnRewardedVideoCompleted.Invoke();
            Log::Info("Rewarded ad received reward");
        });
    Subscribe(events.OnAdRevenuePaidEvent, sdkSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo& info) {
                  m.ReportRevenue("Rewarded ad revenue paid", info);
              });
    Subscribe(events.OnAdClickedEvent, sdkSubscriptions_,
              [](MaxMediationManager&, const std::string&, const AdInfo& info) {
                  Log::Info("Rewarded ad clicked");
                  ReportClick(info);
              });
    LoadRewardedAd();
}

void MaxMediationManager::LoadRewardedAd() {
    MaxSdk::LoadRewardedAd(RewardedAdUnitId);
}

bool MaxMediationManager::IsRewardedVideoLoaded() const {
    // Answers for MAX alone. When it is false, ShowRewardedVideo may still find a video through
    // ZentariAds.
    return MaxSdk::IsRewardedAdReady(RewardedAdUnitId);
}

void MaxMediationManager::ShowRewardedVideo(std::function<void()> onComplete) {
    // Copied and not moved, because the fall-back below still needs onComplete. Storing it on
    // every call also means that an empty callback replaces the one from an earlier request.
    OnRewarded = onComplete;
    if (!MaxSdk::IsRewardedAdReady(RewardedAdUnitId)) {
        Log::Info("Rewarded Ad not ready");
        // The callback goes along with the request, as a video shown by ZentariAds does not raise
        // the MAX reward event. If nothing is shown, the app-open flag keeps its value.
        if (!ZentariAds::Instance().ShowRewardedVideo(PlacementName::Gameplay,
                                                      std::move(onComplete)))
            return;
    } else {
        MaxSdk::ShowRewardedAd(RewardedAdUnitId);
    }
    canShowAppOpenAd = false;
}

// ---- Banner ----

void MaxMediationManager::InitializeBannerAds() {
    // These handlers have a group of their own, so DestroyBannerAd can remove them without
    // touching the full-screen formats. A failed load is only logged, with no retry from here.
    auto& events = MaxSdkCallbacks::Banner;
    Subscribe(events.OnAdLoadedEvent, bannerSubscriptions_,
              [](MaxMediationManager&, const std::string&, const AdInfo&) {
                  Log::Info("Banner ad loaded");
              });
    Subscribe(events.OnAdLoadFailedEvent, bannerSubscriptions_,
              [](MaxMediationManager&, const std::string&, const ErrorInfo& error) {
                  Log::Info("Banner ad failed to load with error code: " +
                            sdk::max::ErrorCodeName(error.code));
              });
    Subscribe(events.OnAdRevenuePaidEvent, bannerSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo& info) {
                  m.ReportRevenue("Banner ad revenue paid" + info.ToString(), info);
              });
    Subscribe(events.OnAdClickedEvent, bannerSubscriptions_,
              [](MaxMediationManager&, const std::string&, const AdInfo& info) {
                  Log::Info("Banner ad clicked");
                  ReportClick(info);
              });
}

void MaxMediationManager::ShowBannerAd() {
    if (stopShowingAds_) return;
    // Subscribing and creating happen once per view; without this guard every show would add
    // another set of handlers, and revenue would be reported several times.
    if (!bannerInitialized) {
        InitializeBannerAds();
        MaxSdk::CreateBanner(BannerAdUnitId, {bannerPos});
        MaxSdk::SetBannerBackgroundColor(BannerAdUnitId, Color(0, 0, 0, 1));
        bannerInitialized = true;
    }
    // The SDK keeps a created view hidden until it is shown, so the first show shows it too.
    MaxSdk::ShowBanner(BannerAdUnitId);
    isBannerShowing = true;
}

// Leaves bannerInitialized set, so the next ShowBannerAd shows the same view again instead of
// creating one.
void MaxMediationManager::HideBannerAd() {
    if (!isBannerShowing) return;
    MaxSdk::HideBanner(BannerAdUnitId);
    isBannerShowing = false;
}

void MaxMediationManager::DestroyBannerAd() {
    // A hidden banner still exists in the SDK and must go too.
    if (!isBannerShowing && !bannerInitialized) return;
    // Cleared so that a later ShowBannerAd subscribes and creates the view anew.
    bannerInitialized = false;
    Unsubscribe(bannerSubscriptions_);
    MaxSdk::DestroyBanner(BannerAdUnitId);
    isBannerShowing = false;
}

void MaxMediationManager::ToggleBannerVisibility() {
    if (isBannerShowing)
        MaxSdk::HideBanner(BannerAdUnitId);
    else
        MaxSdk::ShowBanner(BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}

// ---- MREC ----

void MaxMediationManager::InitializeMRecAds() {
    // Uses a separate group from the banner's, so either view can be destroyed while the other
    // goes on reporting.
    auto& events = MaxSdkCallbacks::MRec;
    Subscribe(events.OnAdLoadedEvent, mrecSubscriptions_,
              [](MaxMediationManager&, const std::string&, const AdInfo&) {
                  Log::Info("MRec ad loaded");
              });
    Subscribe(events.OnAdLoadFailedEvent, mrecSubscriptions_,
              [](MaxMediationManager&, const std::string&, const ErrorInfo& error) {
                  Log::Info("MRec ad failed to load with error code: " +
                            sdk::max::ErrorCodeName(error.code));
              });
    Subscribe(events.OnAdClickedEvent, mrecSubscriptions_,
              [](MaxMediationManager&, const std::string&, const AdInfo& info) {
                  Log::Info("MRec ad clicked");
                  ReportClick(info);
              });
    Subscribe(events.OnAdRevenuePaidEvent, mrecSubscriptions_,
              [](MaxMediationManager& m, const std::string&, const AdInfo& info) {
                  m.ReportRevenue("MRec ad revenue paid" + info.ToString(), info);
              });
}

void MaxMediationManager::ShowMrecAd() {
    if (stopShowingAds_) return;
    // Same rule as for the banner: handlers first, then the view, once until DestroyMrecAd clears
    // the flag.
    if (!mrecInitialized) {
        InitializeMRecAds();
        MaxSdk::CreateMRec(MRecAdUnitId, {mrecPosition});
        mrecInitialized = true;
    }
    MaxSdk::ShowMRec(MRecAdUnitId);
    isMRecShowing = true;
}

void MaxMediationManager::HideMrecAd() {
    MaxSdk::HideMRec(MRecAdUnitId);
    isMRecShowing = false;
}

void MaxMediationManager::DestroyMrecAd() {
    mrecInitialized = false;
    // Removing the handlers here keeps the next ShowMrecAd, which subscribes again, from doubling
    // the log lines and reports.
    Unsubscribe(mrecSubscriptions_);
    MaxSdk::DestroyMRec(MRecAdUnitId);
    isMRecShowing = false;
}

void MaxMediationManager::ToggleMRecVisibility() {
    if (isMRecShowing)
        MaxSdk::HideMRec(MRecAdUnitId);
    else
        MaxSdk::ShowMRec(MRecAdUnitId);
    isMRecShowing = !isMRecShowing;
}

// ---- Reports ----

void MaxMediationManager::ReportRevenue(const std::string& logLine, const AdInfo& info) {
    // Sends one paid impression to two places. The analytics part is skipped while there is no
    // analytics instance; the Mintegral report goes out either way.
    Log::Info(logLine);
    if (SolarEngineAnalytics* analytics = SolarEngineAnalytics::Instance())
        analytics->TrackAdImpression("max", info.networkName, info.adFormat, info.adUnitIdentifier,
                                     info.placement, info.revenue * 1000, "USD", true);
    sdk::mintegral::MBridgeRevenueParamsEntity params("SolarEngine", MTG_USER_ID);
    params.SetMaxAdInfo(info);
    sdk::mintegral::MBridgeRevenueManager::Track(params);
}

// Clicks go to analytics alone and are dropped while there is no instance. It needs nothing from
// the manager, so the click handlers call it without one.
void MaxMediationManager::ReportClick(const AdInfo& info) {
    if (SolarEngineAnalytics* analytics = SolarEngineAnalytics::Instance())
        analytics->TrackAdClick("max", info.networkName, info.adFormat, info.adUnitIdentifier);
}

}  // namespace game

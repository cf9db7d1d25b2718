// Stand-in for the AppLovin MAX mediation SDK: initialise (the initialised notification carries
// the SDK configuration), and per ad unit: load / is-ready / show for interstitial, rewarded and
// app-open ads; create (with a position) / show / hide / destroy for banners and MRECs, and the
// banner background colour. Notifications are the per-format callback lists of MaxSdkCallbacks,
// each carrying the ad-unit id and an ad-information record (network name, format, ad-unit id,
// placement, revenue in US dollars, precision, country); errors carry an ErrorCode with a
// printable name. Fills, latency and codes come from the shared ad simulation; every
// notification arrives on the main thread on a later frame, never inside the call.
// The SDK key and ad-unit ids appear in the log, and in AdInfo::ToString, only masked.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Events.h"
#include "engine/core/Math.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"

namespace sdk::max {

enum class ErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    AdDisplayFailed = -4205,
};
// "NoFill", "FullscreenAdNotReady" ...; "Unknown" for a code without a name.
std::string ErrorCodeName(ErrorCode code);

struct ErrorInfo {
    ErrorCode code = ErrorCode::Unspecified;
    std::string message;
    std::string ToString() const;
};

struct AdInfo {
    std::string adUnitIdentifier;
    // "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC".
    std::string adFormat;
    std::string networkName = "AppLovin";
    std::string networkPlacement;
    // The placement passed to the show call ("" for none).
    std::string placement;
    std::string creativeIdentifier;
    // US dollars for this impression.
    double revenue = 0;
    // "exact", "estimated", "publisher_defined" or "undefined".
    std::string revenuePrecision = "exact";
    std::string countryCode = "US";
    // The record as the SDK prints it, the ad-unit id masked.
    std::string ToString() const;
};

struct Reward {
    std::string label = "coins";
    int amount = 10;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode = "US";
};

enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

struct AdViewConfiguration {
    AdViewPosition position = AdViewPosition::BottomCenter;
};

// The notifications, per format. Each list runs its subscribers in subscription order.
struct MaxSdkCallbacks {
    using AdEvent = engine::CallbackList<const std::string&, const AdInfo&>;
    using ErrorEvent = engine::CallbackList<const std::string&, const ErrorInfo&>;
    using DisplayFailedEvent =
        engine::CallbackList<const std::string&, const ErrorInfo&, const AdInfo&>;

    // The constructors are defined with the stand-in, so the lists' names (their default
    // member initialisers) are complete where the static members below are made.
    struct FullScreenEvents {
        FullScreenEvents();
        AdEvent OnAdLoadedEvent{"OnAdLoadedEvent"};
        ErrorEvent OnAdLoadFailedEvent{"OnAdLoadFailedEvent"};
        AdEvent OnAdDisplayedEvent{"OnAdDisplayedEvent"};
        DisplayFailedEvent OnAdDisplayFailedEvent{"OnAdDisplayFailedEvent"};
        AdEvent OnAdHiddenEvent{"OnAdHiddenEvent"};
        AdEvent OnAdClickedEvent{"OnAdClickedEvent"};
        AdEvent OnAdRevenuePaidEvent{"OnAdRevenuePaidEvent"};
        void Clear();
    };
    struct RewardedEvents : FullScreenEvents {
        RewardedEvents();
        engine::CallbackList<const std::string&, const Reward&, const AdInfo&>
            OnAdReceivedRewardEvent{"OnAdReceivedRewardEvent"};
        void Clear();
    };
    struct AdViewEvents {
        AdViewEvents();
        AdEvent OnAdLoadedEvent{"OnAdLoadedEvent"};
        ErrorEvent OnAdLoadFailedEvent{"OnAdLoadFailedEvent"};
        AdEvent OnAdClickedEvent{"OnAdClickedEvent"};
        AdEvent OnAdRevenuePaidEvent{"OnAdRevenuePaidEvent"};
        void Clear();
    };

    static inline engine::CallbackList<const SdkConfiguration&> OnSdkInitializedEvent{
        "OnSdkInitializedEvent"};
    static inline FullScreenEvents Interstitial;
    static inline RewardedEvents Rewarded;
    static inline FullScreenEvents AppOpen;
    static inline AdViewEvents Banner;
    static inline AdViewEvents MRec;
};

class MaxSdk {
public:
    // Raises OnSdkInitializedEvent after the simulated latency; a second call does nothing.
    static void InitializeSdk();
    static bool IsInitialized();
    static SdkConfiguration GetSdkConfiguration();
    static void SetSdkKey(const std::string& sdkKey);

    // A load while one is loading or ready changes nothing.
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                 const std::string& customData = "");
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                               const std::string& customData = "");
    static void LoadAppOpenAd(const std::string& adUnitId);
    static bool IsAppOpenAdReady(const std::string& adUnitId);
    static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = "",
                              const std::string& customData = "");

    // Creates the view (replacing one of that id) and loads it; it stays hidden until shown.
    static void CreateBanner(const std::string& adUnitId, const AdViewConfiguration& configuration);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);
    static void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
    static void CreateMRec(const std::string& adUnitId, const AdViewConfiguration& configuration);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void DestroyMRec(const std::string& adUnitId);

    // Test hooks and what a person sees: the view's box (null before its fill), whether it is
    // on screen, its background colour, and a tap on it.
    static common::TestAdBox* AdViewBox(const std::string& adUnitId);
    static bool IsAdViewVisible(const std::string& adUnitId);
    static std::optional<engine::Color> BannerBackgroundColor(const std::string& adUnitId);
    static void ClickAdViewForTests(const std::string& adUnitId);

    static void Configure(std::optional<common::AdSimulation> settings);
    static common::AdSimulator& Simulator();
    // Forgets initialisation, ad units, views, pending notifications and every subscription.
    static void ResetForTests();
};

}  // namespace sdk::max

// Stand-in for the Google Mobile Ads (AdMob) SDK: initialise with a completion callback, the
// iOS pause and main-thread event options, banner views (create for an ad unit with a size and a
// position, load with a request that may carry extras, show, hide, destroy), and interstitial,
// rewarded and app-open ads (static Load for an ad unit with a completion callback that gets the
// ad or an error; CanShowAd, Show, Destroy; opened / closed / failed-to-show / paid / clicked
// notifications). Fills, latencies and error codes come from the shared ad simulation, and every
// result and notification arrives on the main thread on a later frame, never inside the call.
// Ad-unit ids appear in the log only masked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Events.h"
#include "sdk/common/AdSimulator.h"
#include "sdk/common/TestAdScreens.h"

namespace sdk::admob {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
    // Density-independent units; a width of FullWidth spans the screen.
    static constexpr int FullWidth = -1;
    int width = 320;
    int height = 50;
    bool adaptive = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    // The anchored adaptive banner for the current orientation: 50 high up to 400 units wide,
    // 90 beyond.
    static AdSize AnchoredAdaptiveBanner(int width) { return {width, width > 400 ? 90 : 50, true}; }
    bool operator==(const AdSize&) const = default;
};

// Load error codes (the SDK's own numbering) and show error codes.
enum ErrorCode : int {
    ERROR_CODE_INTERNAL_ERROR = 0,
    ERROR_CODE_INVALID_REQUEST = 1,
    ERROR_CODE_NETWORK_ERROR = 2,
    ERROR_CODE_NO_FILL = 3,
    ERROR_CODE_AD_REUSED = 10,
    ERROR_CODE_NOT_READY = 11,
    ERROR_CODE_ANOTHER_AD_SHOWING = 12,
};

struct AdError {
    int code = ERROR_CODE_INTERNAL_ERROR;
    std::string message;
    std::string domain = "com.google.android.gms.ads";
    int GetCode() const { return code; }
    const std::string& GetMessage() const { return message; }
    // "Code: 3, Message: No fill., Domain: com.google.android.gms.ads"
    std::string ToString() const;
};
using LoadAdError = AdError;

struct ResponseInfo {
    std::string responseId;
    std::string loadedAdSourceName = "AdMob Network";
    std::string mediationAdapterClassName = "com.google.ads.mediation.admob.AdMobAdapter";
    std::string ToString() const;
};

// A paid impression: the value in micros of the currency, and how exact it is.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    Precision precision = Precision::Estimated;
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    // Which ad earned it, for the game's revenue reporting.
    std::string adUnitId;
    std::string adFormat;
    std::string adSourceName = "AdMob Network";
    std::string countryCode = "US";
};

struct Reward {
    std::string type = "coins";
    double amount = 10;
};

struct AdRequest {
    std::map<std::string, std::string> extras;
    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
};

struct InitializationStatus {
    // Adapter class name to "Ready".
    std::map<std::string, std::string> adapterStatusMap;
};

class MobileAds {
public:
    // Completes on a later frame (after the simulated latency) with every adapter ready.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool IOSAppPauseOnBackground();
    // The stand-in always raises events on the main thread; the wish is recorded.
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static bool RaiseAdEventsOnMainThread();

    // Settings of this SDK's simulation in place of the global ones (nullopt: the global ones).
    static void Configure(std::optional<common::AdSimulation> settings);
    static common::AdSimulator& Simulator();
    // Forgets initialisation, options, pending results and open ads.
    static void ResetForTests();
};

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Loads an ad (the request is kept); a filled ad shows unless Hide was called.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Removes the box; later calls do nothing.
    void Destroy();

    engine::CallbackList<> OnBannerAdLoaded{"OnBannerAdLoaded"};
    engine::CallbackList<const LoadAdError&> OnBannerAdLoadFailed{"OnBannerAdLoadFailed"};
    engine::CallbackList<const AdValue&> OnAdPaid{"OnAdPaid"};
    engine::CallbackList<> OnAdClicked{"OnAdClicked"};

    const std::string& AdUnitId() const { return adUnitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const;
    bool IsDestroyed() const { return destroyed_; }
    const AdRequest& LastRequest() const { return lastRequest_; }
    std::optional<ResponseInfo> GetResponseInfo() const { return response_; }
    // The box on screen, or null before a fill and after Destroy.
    common::TestAdBox* Box() const;
    // A tap on the banner.
    void ClickForTests();

private:
    void Impression();
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    bool loaded_ = false;
    bool destroyed_ = false;
    uint64_t loadSerial_ = 0;
    double revenue_ = 0;
    AdRequest lastRequest_;
    std::optional<ResponseInfo> response_;
    engine::Ref<common::TestAdBox> box_;
    // Pending results hold this weakly: a destroyed view gets none.
    std::shared_ptr<BannerView*> self_;
};

// The shared part of interstitial, rewarded and app-open ads.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, not yet shown, not destroyed, and no other full-screen ad on screen.
    bool CanShowAd() const;
    void Destroy();
    const std::string& GetAdUnitID() const { return adUnitId_; }
    std::optional<ResponseInfo> GetResponseInfo() const { return response_; }
    bool IsDestroyed() const { return destroyed_; }

    engine::CallbackList<> OnAdFullScreenContentOpened{"OnAdFullScreenContentOpened"};
    engine::CallbackList<> OnAdFullScreenContentClosed{"OnAdFullScreenContentClosed"};
    engine::CallbackList<const AdError&> OnAdFullScreenContentFailed{"OnAdFullScreenContentFailed"};
    engine::CallbackList<const AdValue&> OnAdPaid{"OnAdPaid"};
    engine::CallbackList<> OnAdClicked{"OnAdClicked"};

protected:
    FullScreenAd(std::string adUnitId, std::string format, double revenue);
    void ShowScreen(common::FullScreenKind kind, std::function<void(Reward)> onReward);

    std::string adUnitId_;
    std::string format_;
    double revenue_ = 0;
    bool shown_ = false;
    bool destroyed_ = false;
    std::optional<ResponseInfo> response_;
};

class InterstitialAd final : public FullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
    void Show();
    InterstitialAd(std::string adUnitId, double revenue);
};

class RewardedAd final : public FullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
    // onReward runs when the video has played to its end, before the closed notification.
    void Show(std::function<void(Reward)> onReward);
    RewardedAd(std::string adUnitId, double revenue);
};

class AppOpenAd final : public FullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
    void Show();
    AppOpenAd(std::string adUnitId, double revenue);
};

}  // namespace sdk::admob

// The AdMob network adapter of the ad-mediation layer: drives the AdMob SDK for one banner per
// placement index, one interstitial, one rewarded video, one app-open ad (valid for four hours
// after it loaded) and one MREC shared by all placements. The controller creates it for the
// network named "Admob", hands it its ad-unit ids and test mode and calls Init() once. Loads
// that fail are logged and left for the next request; every SDK result arrives on the main
// thread, so the handlers touch the adapter's state without locking.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/Common.h"
#include "game/ads/AdNetworkBase.h"
#include "game/ads/AdTypes.h"
#include "sdk/admob/MobileAds.h"

namespace game::ZentariStudio {

class AdmobAdsController final : public AdNetworkBase {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Life of a loaded app-open ad.
    static constexpr std::chrono::hours APP_OPEN_TIMEOUT{4};

    // Google's public sample ad units, used in test mode.
    static constexpr std::string_view kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr std::string_view kTestInterstitialId =
        "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    static constexpr std::string_view kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr std::string_view kTestMrecId = "ca-app-pub-3940256099942544/6300978111";

    // Ad-unit ids and test mode, set by the controller before Init().
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedVideoId;
    std::string appOpenAdId;
    std::string mrecId;
    bool isTestMode = true;

    // Used for the next banner that is created.
    sdk::admob::AdSize bannerAdSize = sdk::admob::AdSize::Banner();
    sdk::admob::AdPosition bannerAdPosition = sdk::admob::AdPosition::Top;
    bool allowBannerCollabsible = false;
    // Used when the MREC view is created; an existing view keeps its position.
    sdk::admob::AdPosition mrecAdPosition = sdk::admob::AdPosition::Top;

    // The local clock the app-open expiry is measured on. Tests replace it to move time on
    // without waiting; it must stay callable for the adapter's life.
    std::function<TimePoint()> now = [] { return std::chrono::system_clock::now(); };

    // Registers this class with the mediation controller for the network "Admob", with the
    // assignment of the five AdMob ad-unit ids and the test mode. The adapter's source file
    // also does this at program start; calling it again (e.g. after a test cleared the
    // registrations, or from the boot code to be independent of static initialisation) is
    // harmless.
    static void Register();

    // The SDK's position for the mediation layer's one, by name; values outside 0..5 give top.
    static sdk::admob::AdPosition ToSdkPosition(AdPosition position);
    // LargeBanner gives the 300x250 medium rectangle, AdaptiveBanner the full-width anchored
    // adaptive banner, anything else the 320x50 standard banner.
    static sdk::admob::AdSize ToSdkSize(BannerAdSize size);

    AdmobAdsController();
    ~AdmobAdsController() override;
    AdmobAdsController(const AdmobAdsController&) = delete;
    AdmobAdsController& operator=(const AdmobAdsController&) = delete;

    std::string FullTypeName() const override { return "ZentariStudio.AdmobAdsController"; }

    // In test mode replaces the ids by the sample ones, then starts the SDK; when it is ready
    // an app-open ad and an interstitial are preloaded.
    void Init() override;

    void ShowBanner(int id) override;
    void ShowBanner(int id, BannerAdSize size, AdPosition position, bool isCollabsible) override;
    void HideBanner(int id) override;
    void DestroyBanner(int id) override;
    // Replaces any banner under `id` by a fresh one with the current size, position and
    // collapsible wish, and loads it (a filled banner shows at once).
    void LoadAndShowBanner(int id);

    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialLoaded() override;

    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void ShowRewardedVideo(std::function<void()> onVideoComplete) override;
    bool IsRewardedVideoLoaded() override;

    // Loads an app-open ad, replacing the held one's subscriptions.
    void LoadAppOpenAd();
    bool IsAppOpenAdLoaded() override;
    void ShowAppOpenAd() override;

    void ShowMREC(AdPosition position) override;
    void HideMREC() override;
    void DestroyMREC() override;
    // Replaces the MREC view by a fresh one at mrecAdPosition and loads it.
    void LoadAndShowMREC();

    // What the adapter holds (null or empty when nothing), for callers that inspect it.
    sdk::admob::BannerView* BannerAt(int id) const;
    size_t BannerCount() const { return bannerViews.size(); }
    sdk::admob::InterstitialAd* HeldInterstitial() const { return interstitial.get(); }
    sdk::admob::RewardedAd* HeldRewardedVideo() const { return rewardBasedVideo.get(); }
    sdk::admob::AppOpenAd* HeldAppOpenAd() const { return appOpenAd.get(); }
    sdk::admob::BannerView* MrecView() const { return mrecAdView.view.get(); }
    std::optional<TimePoint> AppOpenExpireTime() const { return appOpenExpireTime; }
    bool IsShowingAppOpenAd() const { return isShowingAppOpenAd; }

private:
    // A banner view with the tokens of its loaded and load-failed subscriptions.
    struct HeldView {
        std::unique_ptr<sdk::admob::BannerView> view;
        int loadedToken = 0;
        int failedToken = 0;
    };
    struct FullScreenTokens {
        int opened = 0;
        int closed = 0;
        int failed = 0;
    };

    static void Discard(HeldView& held);
    static void Unsubscribe(sdk::admob::FullScreenAd& ad, FullScreenTokens& tokens);

    void OnInterstitialLoaded(std::shared_ptr<sdk::admob::InterstitialAd> ad,
                              std::optional<sdk::admob::LoadAdError> error);
    void OnRewardedLoaded(std::shared_ptr<sdk::admob::RewardedAd> ad,
                          std::optional<sdk::admob::LoadAdError> error);
    void OnAppOpenLoaded(std::shared_ptr<sdk::admob::AppOpenAd> ad,
                         std::optional<sdk::admob::LoadAdError> error);
    void ShowLoadedRewarded();

    void HandleBannerLoaded();
    void HandleBannerFailedToLoad(const sdk::admob::LoadAdError& error);
    void HandleInterstitialFailedToLoad(const sdk::admob::AdError& error);
    void HandleInterstitialClosed();
    void HandleRewardBasedVideoClosed();
    void HandleRewardedVideoFailedToLoad(const sdk::admob::AdError& error);
    void HandleOnAdFullScreenContentClosed();
    void HandleOnAdFullScreenContentOpened();
    void HandleOnAdFullScreenContentFailed(const sdk::admob::AdError& error);
    void HandleMrecLoaded();
    void HandleMrecFailedToLoad(const sdk::admob::LoadAdError& error);

    // Calls `work` on the adapter if it still exists: SDK results may arrive after it is gone.
    template <class F>
    auto Guarded(F work) const;

    std::map<int32_t, HeldView> bannerViews;
    std::shared_ptr<sdk::admob::InterstitialAd> interstitial;
    FullScreenTokens interstitialTokens;
    std::shared_ptr<sdk::admob::RewardedAd> rewardBasedVideo;
    FullScreenTokens rewardedTokens;
    std::shared_ptr<sdk::admob::AppOpenAd> appOpenAd;
    FullScreenTokens appOpenTokens;
    std::optional<TimePoint> appOpenExpireTime;
    bool isShowingAppOpenAd = false;
    HeldView mrecAdView;
    std::shared_ptr<AdmobAdsController*> self_;
};

}  // namespace game::ZentariStudio

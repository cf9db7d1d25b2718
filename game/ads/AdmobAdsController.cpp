// The AdMob adapter: SDK calls per format and the handlers of the SDK's notifications, with the
// log lines the mediation layer's users and tests read.
#include "game/ads/AdmobAdsController.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "game/ads/ZentariAds.h"

namespace game::ZentariStudio {

namespace admob = sdk::admob;

namespace {

// Registered before main so that any controller finds the adapter; Register() repeats this
// for code that must not depend on this file's static initialisation being linked in.
const bool kRegistered = [] {
    AdmobAdsController::Register();
    return true;
}();

// The collapsible extra for a position: "top" or "bottom"; empty for any other position.
std::string CollapsibleSide(admob::AdPosition position) {
    switch (position) {
        case admob::AdPosition::Top:
        case admob::AdPosition::TopLeft:
        case admob::AdPosition::TopRight:
            return "top";
        case admob::AdPosition::Bottom:
        case admob::AdPosition::BottomLeft:
        case admob::AdPosition::BottomRight:
            return "bottom";
        // Reached only by a number outside the six positions; LoadAndShowBanner then leaves the
        // extra out of the request.
        default:
            return {};
    }
}

}  // namespace

// Wraps `work` for use as an SDK callback. The wrapper holds a weak pointer to the shared slot
// `self_`, not the adapter itself, so a notification that arrives after the adapter is gone does
// nothing. `work` receives the adapter first, then the event's own arguments.
template <class F>
auto AdmobAdsController::Guarded(F work) const {
    const std::weak_ptr<AdmobAdsController*> weak = self_;
    return [weak, work](auto&&... args) {
        const auto self = weak.lock();
        // Two cases end here: the slot no longer exists, or it still exists but the destructor has
        // already set it to null.
        if (self && *self) work(**self, std::forward<decltype(args)>(args)...);
    };
}

void AdmobAdsController::Register() {
    (void)kRegistered;
    // The function passed along copies the configured ids into the adapter. It has to run before
    // Init, which applies the test flag and starts loads with these ids.
    ZentariAds::RegisterAdapter<AdmobAdsController>(
        "Admob", [](AdmobAdsController& adapter, const AdIds& ids, bool useTestAds) {
            adapter.bannerId = ids.admobBannerId;
            adapter.interstitialId = ids.admobInterstitialId;
            adapter.rewardedVideoId = ids.admobRewardedVideoId;
            adapter.appOpenAdId = ids.admobAppOpenId;
            adapter.mrecId = ids.admobMrecId;
            adapter.isTestMode = useTestAds;
        });
}

// Maps by name instead of casting the number, so the two enumerations need not be numbered alike.
admob::AdPosition AdmobAdsController::ToSdkPosition(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return admob::AdPosition::Top;
        case AdPosition::TopLeft:
            return admob::AdPosition::TopLeft;
        case AdPosition::TopRight:
            return admob::AdPosition::TopRight;
        case AdPosition::Bottom:
            return admob::AdPosition::Bottom;
        case AdPosition::BottomLeft:
            return admob::AdPosition::BottomLeft;
        case AdPosition::BottomRight:
            return admob::AdPosition::BottomRight;
    }
    // Reached only when `position` holds a number outside the enumeration.
    return admob::AdPosition::Top;
}

admob::AdSize AdmobAdsController::ToSdkSize(BannerAdSize size) {
    switch (size) {
        // LargeBanner uses the same medium rectangle as the MREC view, but is still kept among the
        // banners by id.
        case BannerAdSize::LargeBanner:
            return admob::AdSize::MediumRectangle();
        case BannerAdSize::AdaptiveBanner:
            return admob::AdSize::AnchoredAdaptiveBanner(admob::AdSize::FullWidth);
        // Takes StandardBanner as well as any number outside the enumeration.
        default:
            return admob::AdSize::Banner();
    }
}

// The slot stores this object's address for the callbacks made by Guarded, so the adapter must
// stay at one address for its whole life.
AdmobAdsController::AdmobAdsController() : self_(std::make_shared<AdmobAdsController*>(this)) {}

// The slot is cleared first, so whatever the SDK raises while the views are being destroyed no
// longer reaches this object. Handlers still attached to full-screen ads fall silent the same way.
AdmobAdsController::~AdmobAdsController() {
    *self_ = nullptr;
    for (auto& [id, held] : bannerViews) Discard(held);
    Discard(mrecAdView);
}

// Handlers come off before Destroy, so tearing a view down does not reach them. An empty holder is
// left alone, which lets callers discard without checking.
void AdmobAdsController::Discard(HeldView& held) {
    if (!held.view) return;
    held.view->OnBannerAdLoaded.Remove(held.loadedToken);
    held.view->OnBannerAdLoadFailed.Remove(held.failedToken);
    held.view->Destroy();
    held.view.reset();
}

// The tokens belong to this one ad object. They are reset afterwards so that they are not used
// against the next ad.
void AdmobAdsController::Unsubscribe(admob::FullScreenAd& ad, FullScreenTokens& tokens) {
    ad.OnAdFullScreenContentOpened.Remove(tokens.opened);
    ad.OnAdFullScreenContentClosed.Remove(tokens.closed);
    ad.OnAdFullScreenContentFailed.Remove(tokens.failed);
    tokens = {};
}

// ---------------------------------------------------------------- start-up

void AdmobAdsController::Init() {
    Log::Info("AdmobAdsController Init() Called!");
    // The test ids replace whatever was configured. This must come before Initialize, whose
    // callback starts loading with them.
    if (isTestMode) {
        bannerId = kTestBannerId;
        interstitialId = kTestInterstitialId;
        rewardedVideoId = kTestRewardedId;
        appOpenAdId = kTestAppOpenId;
        mrecId = kTestMrecId;
    }
    admob::MobileAds::SetiOSAppPauseOnBackground(true);
    // The handlers in this class change members without a lock, so they depend on events arriving
    // on the main thread.
    admob::MobileAds::SetRaiseAdEventsOnMainThread(true);
    // Loading waits for the SDK's answer. Only the app-open ad and the interstitial are fetched
    // here; a rewarded video is first requested by LoadRewardedVideo or by a show call that finds
    // none.
    admob::MobileAds::Initialize(
        Guarded([](AdmobAdsController& self, const admob::InitializationStatus&) {
            Log::Info("ADMOB INITIALIZATION SUCCESS...");
            self.LoadAppOpenAd();
            self.LoadInterstitial();
        }));
}

// ---------------------------------------------------------------- banners

void AdmobAdsController::LoadAndShowBanner(int id) {
    // The old entry must be erased, not just discarded: emplace below does not overwrite an
    // existing key, so the new view would be lost.
    if (auto found = bannerViews.find(id); found != bannerViews.end()) {
        Discard(found->second);
        bannerViews.erase(found);
    }
    HeldView held;
    held.view = std::make_unique<admob::BannerView>(bannerId, bannerAdSize, bannerAdPosition);
    // Both handlers are attached before LoadAd, so a result that comes at once is not missed.
    held.loadedToken = held.view->OnBannerAdLoaded.Add(
        Guarded([](AdmobAdsController& self) { self.HandleBannerLoaded(); }));
    held.failedToken = held.view->OnBannerAdLoadFailed.Add(
        Guarded([](AdmobAdsController& self, const admob::LoadAdError& error) {
            self.HandleBannerFailedToLoad(error);
        }));
    admob::AdRequest request;
    // For example, BottomLeft with the wish set adds the extra "collapsible" = "bottom".
    if (allowBannerCollabsible) {
        const std::string side = CollapsibleSide(bannerAdPosition);
        if (!side.empty()) request.AddExtra("collapsible", side);
    }
    held.view->LoadAd(request);
    // Stored only after LoadAd has returned, so when that call throws there is no entry for `id`.
    bannerViews.emplace(id, std::move(held));
}

void AdmobAdsController::ShowBanner(int id, BannerAdSize size, AdPosition position,
                                    bool isCollabsible) {
    // Size, position and the collapsible wish are kept once for the whole adapter, not per id. A
    // later ShowBanner(id) that has to create a banner uses the values set last, even if they were
    // given for another id.
    bannerAdSize = ToSdkSize(size);
    bannerAdPosition = ToSdkPosition(position);
    allowBannerCollabsible = isCollabsible;
    LoadAndShowBanner(id);
}

void AdmobAdsController::ShowBanner(int id) {
    // A banner that exists is only made visible again; no new request is sent and the current size
    // and position are not applied to it.
    if (admob::BannerView* view = BannerAt(id))
        view->Show();
    else
        LoadAndShowBanner(id);
}

void AdmobAdsController::HideBanner(int id) {
    if (admob::BannerView* view = BannerAt(id)) view->Hide();
}

void AdmobAdsController::DestroyBanner(int id) {
    auto found = bannerViews.find(id);
    if (found == bannerViews.end()) return;
    Discard(found->second);
    // With the entry gone, the next ShowBanner for this id creates and loads a new view.
    bannerViews.erase(found);
}

// The pointer is borrowed from the map and is good until that banner is replaced or destroyed.
// Null means nothing is kept under `id`.
admob::BannerView* AdmobAdsController::BannerAt(int id) const {
    const auto found = bannerViews.find(id);
    return found == bannerViews.end() ? nullptr : found->second.view.get();
}

void AdmobAdsController::HandleBannerLoaded() {
    Log::Info("Banner Loaded event received.");
}

void AdmobAdsController::HandleBannerFailedToLoad(const admob::LoadAdError& error) {
    // The failed view stays in bannerViews; DestroyBanner or the four-argument ShowBanner removes
    // it.
    Log::Error("Banner Failed to load: " + error.ToString());
}

// ---------------------------------------------------------------- interstitial

void AdmobAdsController::LoadInterstitial() {
    // The held ad is dropped before the request goes out, so IsInterstitialLoaded is false until
    // the new one arrives. Unsubscribing first keeps Destroy from reaching the closed handler,
    // which would start another load.
    if (interstitial) {
        Unsubscribe(*interstitial, interstitialTokens);
        interstitial->Destroy();
        interstitial.reset();
    }
    // The outcome comes back through the callback with either an ad or an error;
    // OnInterstitialLoaded sorts out which.
    admob::InterstitialAd::Load(
        interstitialId, admob::AdRequest{},
        Guarded([](AdmobAdsController& self, std::shared_ptr<admob::InterstitialAd> ad,
                   std::optional<admob::LoadAdError> error) {
            self.OnInterstitialLoaded(std::move(ad), std::move(error));
        }));
}

void AdmobAdsController::OnInterstitialLoaded(std::shared_ptr<admob::InterstitialAd> ad,
                                              std::optional<admob::LoadAdError> error) {
    // After a failure nothing is held and no new attempt starts here; the next LoadInterstitial or
    // ShowInterstitial makes one.
    if (error) {
        Log::Error("Interstitial ad failed to load an ad with error : " + error->ToString());
        return;
    }
    if (!ad) {
        Log::Error("Unexpected error: Interstitial load event fired with null ad and null error.");
        return;
    }
    interstitial = std::move(ad);
    // Events belong to the single ad object, so the handlers are attached anew for each loaded ad
    // and their tokens kept for Unsubscribe.
    interstitialTokens.failed = interstitial->OnAdFullScreenContentFailed.Add(
        Guarded([](AdmobAdsController& self, const admob::AdError& e) {
            self.HandleInterstitialFailedToLoad(e);
        }));
    interstitialTokens.closed = interstitial->OnAdFullScreenContentClosed.Add(
        Guarded([](AdmobAdsController& self) { self.HandleInterstitialClosed(); }));
}

bool AdmobAdsController::IsInterstitialLoaded() {
    // Holding an ad is not enough: one already shown stays held until it closes, so the SDK is
    // asked whether it can still be shown.
    return interstitial && interstitial->CanShowAd();
}

// When no ad is ready, this call only starts a load; the ad is not shown by itself once it
// arrives, so the caller has to ask again.
void AdmobAdsController::ShowInterstitial() {
    if (IsInterstitialLoaded())
        interstitial->Show();
    else
        LoadInterstitial();
}

// Attached to the content-failed event, so it reports an ad that could not be presented. Load
// errors are logged in OnInterstitialLoaded.
void AdmobAdsController::HandleInterstitialFailedToLoad(const admob::AdError& error) {
    Log::Info("Interstitial Failed to load: " + error.ToString());
}

void AdmobAdsController::HandleInterstitialClosed() {
    Log::Info("Interstitial Closed event received.");
    // Fetches the next ad as soon as one closes; the call also unsubscribes and destroys the ad
    // just shown.
    LoadInterstitial();
}

// ---------------------------------------------------------------- rewarded video

void AdmobAdsController::LoadRewardedVideo() {
    // The held video is only unsubscribed: it stays held until a new one replaces it.
    if (rewardBasedVideo) Unsubscribe(*rewardBasedVideo, rewardedTokens);
    admob::RewardedAd::Load(
        rewardedVideoId, admob::AdRequest{},
        Guarded([](AdmobAdsController& self, std::shared_ptr<admob::RewardedAd> ad,
                   std::optional<admob::LoadAdError> error) {
            self.OnRewardedLoaded(std::move(ad), std::move(error));
        }));
}

void AdmobAdsController::OnRewardedLoaded(std::shared_ptr<admob::RewardedAd> ad,
                                          std::optional<admob::LoadAdError> error) {
    // A failed load leaves the earlier video in place, so IsRewardedVideoLoaded may still return
    // true for it.
    if (error) {
        Log::Error("Rewarded ad failed to load an ad with error : " + error->ToString());
        return;
    }
    if (!ad) {
        Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
        return;
    }
    // LoadRewardedVideo unsubscribed the video held at the time of the request, but with two loads
    // under way the first result may have put a subscribed one here since.
    if (rewardBasedVideo) Unsubscribe(*rewardBasedVideo, rewardedTokens);
    rewardBasedVideo = std::move(ad);
    // The closed handler starts the next load, so a video watched once is followed by a request
    // for another.
    rewardedTokens.closed = rewardBasedVideo->OnAdFullScreenContentClosed.Add(
        Guarded([](AdmobAdsController& self) { self.HandleRewardBasedVideoClosed(); }));
    rewardedTokens.failed = rewardBasedVideo->OnAdFullScreenContentFailed.Add(
        Guarded([](AdmobAdsController& self, const admob::AdError& e) {
            self.HandleRewardedVideoFailedToLoad(e);
        }));
}

bool AdmobAdsController::IsRewardedVideoLoaded() {
    return rewardBasedVideo && rewardBasedVideo->CanShowAd();
}

// Leaves OnRewarded as it is, so a callback stored by an earlier call runs again when this video
// grants its reward.
void AdmobAdsController::ShowRewardedVideo() {
    if (!IsRewardedVideoLoaded()) {
        LoadRewardedVideo();
        return;
    }
    ShowLoadedRewarded();
}

void AdmobAdsController::ShowRewardedVideo(std::function<void()> onVideoComplete) {
    if (!IsRewardedVideoLoaded()) {
        LoadRewardedVideo();
        return;
    }
    // Must be set before the video is shown, because the reward handler reads OnRewarded when the
    // reward arrives, not when Show is called.
    OnRewarded = std::move(onVideoComplete);
    ShowLoadedRewarded();
}

void AdmobAdsController::ShowLoadedRewarded() {
    // The SDK calls this only when the video played to its end, never on an early close.
    rewardBasedVideo->Show(Guarded([](AdmobAdsController& self, admob::Reward) {
        // Calling an empty std::function throws std::bad_function_call, so a video shown without a
        // callback ends here.
        if (!self.OnRewarded) return;
        // The callback is the game's; what it throws must not unwind into the SDK.
        try {
            self.OnRewarded();
        } catch (const std::exception& e) {
            Log::Error(std::string("Rewarded callback failed: ") + e.what());
        } catch (...) {
            Log::Error("Rewarded callback failed.");
        }
    }));
}

void AdmobAdsController::HandleRewardBasedVideoClosed() {
    // Runs whether or not a reward was granted; the reward itself is handled in
    // ShowLoadedRewarded.
    LoadRewardedVideo();
}

// Reports a video that could not be presented, since it is attached to the content-failed event.
// It starts no new load.
void AdmobAdsController::HandleRewardedVideoFailedToLoad(const admob::AdError& error) {
    Log::Info("Rewarded Ad Failed to load: " + error.ToString());
}

// ---------------------------------------------------------------- app-open ad

void AdmobAdsController::LoadAppOpenAd() {
    // The held ad loses its handlers but is not destroyed; OnAppOpenLoaded replaces it when the
    // new one arrives.
    if (appOpenAd) Unsubscribe(*appOpenAd, appOpenTokens);
    admob::AppOpenAd::Load(
        appOpenAdId, admob::AdRequest{},
        Guarded([](AdmobAdsController& self, std::shared_ptr<admob::AppOpenAd> ad,
                   std::optional<admob::LoadAdError> error) {
            self.OnAppOpenLoaded(std::move(ad), std::move(error));
        }));
}

void AdmobAdsController::OnAppOpenLoaded(std::shared_ptr<admob::AppOpenAd> ad,
                                         std::optional<admob::LoadAdError> error) {
    // On failure the previous ad and its expiry time are both left as they were.
    if (error) {
        Log::Error("App open ad failed to load an ad with error : " + error->ToString());
        return;
    }
    if (!ad) {
        Log::Error("Unexpected error: App open ad load event fired with null ad and null error.");
        return;
    }
    // The response has to be read before `ad` is moved into the member below, which leaves `ad`
    // null.
    const std::optional<admob::ResponseInfo> response = ad->GetResponseInfo();
    Log::Info("App open ad loaded with response : " + (response ? response->ToString() : ""));
    if (appOpenAd) Unsubscribe(*appOpenAd, appOpenTokens);
    appOpenAd = std::move(ad);
    // The lifetime counts from the arrival of the ad, not from the request, and is renewed with
    // every ad stored.
    appOpenExpireTime = now() + APP_OPEN_TIMEOUT;
    appOpenTokens.closed = appOpenAd->OnAdFullScreenContentClosed.Add(
        Guarded([](AdmobAdsController& self) { self.HandleOnAdFullScreenContentClosed(); }));
    appOpenTokens.opened = appOpenAd->OnAdFullScreenContentOpened.Add(
        Guarded([](AdmobAdsController& self) { self.HandleOnAdFullScreenContentOpened(); }));
    appOpenTokens.failed = appOpenAd->OnAdFullScreenContentFailed.Add(
        Guarded([](AdmobAdsController& self, const admob::AdError& e) {
            self.HandleOnAdFullScreenContentFailed(e);
        }));
}

// Does not look at the expiry time. ShowAppOpenAd checks that as well, so it may load a new ad
// even though this returned true.
bool AdmobAdsController::IsAppOpenAdLoaded() {
    return appOpenAd && appOpenAd->CanShowAd();
}

void AdmobAdsController::ShowAppOpenAd() {
    // The flag follows the SDK's opened and closed events and is not set by the Show call below.
    if (isShowingAppOpenAd) {
        Log::Info("App Open Ad already showing...");
        return;
    }
    // The comparison is strict: an ad is still shown just before its expiry time and counts as
    // expired at that exact moment.
    if (IsAppOpenAdLoaded() && appOpenExpireTime && now() < *appOpenExpireTime) {
        appOpenAd->Show();
        return;
    }
    Log::Info("App Open Ad is not available or expired! Attempting to load new ad.");
    LoadAppOpenAd();
}

void AdmobAdsController::HandleOnAdFullScreenContentOpened() {
    Log::Info("Displayed app open ad");
    isShowingAppOpenAd = true;
}

void AdmobAdsController::HandleOnAdFullScreenContentClosed() {
    Log::Info("App-Open ad closed.");
    // The handlers are removed while the ad still exists; after the reset there would be nothing
    // to remove them from.
    if (appOpenAd) Unsubscribe(*appOpenAd, appOpenTokens);
    appOpenAd.reset();
    isShowingAppOpenAd = false;
    // Comes last, with the old ad released and the flag cleared, so the state is already that of
    // no ad showing when the new request goes out.
    LoadAppOpenAd();
}

void AdmobAdsController::HandleOnAdFullScreenContentFailed(const admob::AdError& error) {
    Log::Info("Failed to present the ad (reason: " + error.GetMessage() + ")");
    if (appOpenAd) Unsubscribe(*appOpenAd, appOpenTokens);
    // An ad that failed to appear is not offered again. No load starts here; the next
    // ShowAppOpenAd finds nothing and requests one.
    appOpenAd.reset();
}

// ---------------------------------------------------------------- MREC

void AdmobAdsController::ShowMREC(AdPosition position) {
    // LoadAndShowMREC hands this value to the view's constructor, so it must be stored before that
    // call.
    mrecAdPosition = ToSdkPosition(position);
    if (mrecAdView.view)
        mrecAdView.view->Show();
    else
        LoadAndShowMREC();
}

void AdmobAdsController::LoadAndShowMREC() {
    // Does nothing when coming from ShowMREC, which calls only without a view; it keeps a held
    // view from being overwritten with its handlers still attached.
    Discard(mrecAdView);
    mrecAdView.view = std::make_unique<admob::BannerView>(mrecId, admob::AdSize::MediumRectangle(),
                                                          mrecAdPosition);
    mrecAdView.loadedToken = mrecAdView.view->OnBannerAdLoaded.Add(
        Guarded([](AdmobAdsController& self) { self.HandleMrecLoaded(); }));
    mrecAdView.failedToken = mrecAdView.view->OnBannerAdLoadFailed.Add(
        Guarded([](AdmobAdsController& self, const admob::LoadAdError& error) {
            self.HandleMrecFailedToLoad(error);
        }));
    mrecAdView.view->LoadAd(admob::AdRequest{});
    // Logged once the request has been sent; HandleMrecLoaded reports the arrival of the ad.
    Log::Info("Showing MREC ad...");
}

void AdmobAdsController::HideMREC() {
    if (!mrecAdView.view) return;
    // The view is kept, so a later ShowMREC shows it again without a new request.
    mrecAdView.view->Hide();
    Log::Info("Hiding Large Banner ad...");
}

void AdmobAdsController::DestroyMREC() {
    if (!mrecAdView.view) return;
    // Only the MREC view is affected, although the log text speaks of a large banner; banners of
    // that size live in bannerViews.
    Discard(mrecAdView);
    Log::Info("Destroying Large Banner ad...");
}

void AdmobAdsController::HandleMrecLoaded() {
    Log::Info("MREC Ad Loaded event received.");
}

void AdmobAdsController::HandleMrecFailedToLoad(const admob::LoadAdError& error) {
    // The view stays held after a failure; DestroyMREC is what lets the next ShowMREC create and
    // load a new one.
    Log::Error("MREC Ad Failed to load: " + error.ToString());
}

}  // namespace game::ZentariStudio

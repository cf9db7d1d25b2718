// The abstract base of every ad-network adapter. An adapter is a plain object owned by the
// mediation controller for the life of the application, at most one per concrete class; the
// controller tells adapters apart only by their concrete type. Banner operations take the
// placement index as `id`, and an adapter keeps one banner per id. Any operation may throw:
// the controller catches what Init, the load operations and the show operations throw; what a
// hide or destroy operation throws reaches the controller's caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/Common.h"
#include "game/ads/AdTypes.h"

namespace game::ZentariStudio {

class AdNetworkBase {
public:
    virtual ~AdNetworkBase() = default;

    // Retry policy, copied from Settings by the controller at start.
    bool recheckAfterLoadFailed = false;
    int32_t maxRecheckCount = 3;
    float recheckInterval = 1.0f;

    // The namespace-qualified class name the log lines print, e.g.
    // "ZentariStudio.AdmobAdsController".
    virtual std::string FullTypeName() const = 0;

    // Starts the SDK and begins preloading; called once, at start-up.
    virtual void Init() = 0;
    // Shows the banner kept under `id`; with none, creates and loads one with the adapter's
    // current size and position.
    virtual void ShowBanner(int id) = 0;
    // Sets size, position and the collapsible wish, then replaces any banner kept under `id`
    // with a fresh one and loads it. The controller always uses this form.
    virtual void ShowBanner(int id, BannerAdSize size, AdPosition position, bool isCollabsible) = 0;
    // Hides the banner under `id`, keeping it; nothing when there is none.
    virtual void HideBanner(int id) = 0;
    // Destroys and forgets the banner under `id`; nothing when there is none.
    virtual void DestroyBanner(int id) = 0;
    // Starts loading an interstitial, replacing a loaded one.
    virtual void LoadInterstitial() = 0;
    // Shows the loaded interstitial; with none, starts loading one and shows nothing.
    virtual void ShowInterstitial() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void LoadRewardedVideo() = 0;
    // Shows the loaded rewarded video and calls OnRewarded (if set) on reward; with none,
    // starts loading one.
    virtual void ShowRewardedVideo() = 0;
    // With a video loaded: stores `onVideoComplete` in OnRewarded, shows it and calls OnRewarded
    // on reward. With none: starts loading one, and neither stores nor calls the callback, so
    // the previous OnRewarded stays.
    virtual void ShowRewardedVideo(std::function<void()> onVideoComplete) = 0;
    virtual bool IsRewardedVideoLoaded() = 0;
    virtual bool IsAppOpenAdLoaded() = 0;
    // Shows the app-open ad if one is loaded and still fresh; otherwise starts loading one.
    virtual void ShowAppOpenAd() = 0;
    // Sets the MREC position, then shows it, creating and loading one when there is none.
    virtual void ShowMREC(AdPosition position) = 0;
    virtual void HideMREC() = 0;
    virtual void DestroyMREC() = 0;

    virtual void RecordImpression() { Log::Info("Recording ad impression for " + FullTypeName()); }

protected:
    AdNetworkBase() = default;
    AdNetworkBase(const AdNetworkBase&) = default;
    AdNetworkBase& operator=(const AdNetworkBase&) = default;

    // Completion callback of the rewarded video being shown; may be empty.
    std::function<void()> OnRewarded;
};

}  // namespace game::ZentariStudio

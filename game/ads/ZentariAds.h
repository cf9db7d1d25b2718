// The game's ad-mediation controller: one component for the whole run (a PersistentSingleton,
// built by the boot) that, when it starts, refreshes its configuration from the ad-configuration
// server (when the build names one), creates one adapter per network the configuration names,
// hands each its ids and retry policy and initialises them one after another, half a second of
// game time apart, then has each adapter that serves rewarded videos load one (adapters preload
// the other formats themselves). Screens then ask it for banners, MRECs, interstitials, rewarded
// videos and app-open ads by placement; it picks the network by priority or round robin, falls
// back to the placement's fail-over network and logs every outcome with colour-tagged lines. No
// operation throws: what an adapter throws is caught and logged.
//
// Adapters are registered by network name (the enumeration text, e.g. "Admob") before the
// controller starts; the AdMob adapter registers itself under "Admob" at application start-up,
// tests register fakes. A network with no registration yields no adapter, so a placement naming
// it gets the "Couldn't find" lines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Events.h"
#include "game/Common.h"
#include "game/ads/AdConfiguration.h"
#include "game/ads/AdNetworkBase.h"
#include "game/ads/AdTypes.h"
#include "game/state/PersistentSingleton.h"

namespace game::ZentariStudio {

// The scene-authored configuration (the AdConfiguration fields: app name, bundle identifier,
// mechanism, stop switch, placements, settings, ids) is the controller's own; the server's
// answer may replace parts of it at start.
class ZentariAds : public PersistentSingleton<ZentariAds>, public AdConfiguration {
public:
    // The version of the mediation package; not sent anywhere.
    static constexpr std::string_view CURRENT_VERSION = "1.5.1";

    // One counter per format shared by all placements; only round-robin requests move them.
    int roundRobinInterstitialAdIndex = 0;
    int roundRobinRewardedVideoAdIndex = 0;

    // Raised after an adapter's show call returned normally.
    static inline CallbackList<> OnInterstitialAdShown;
    static inline CallbackList<> OnRewardedAdShown;
    // Not raised here: a rewarded request without its own callback hands these listeners (as
    // registered at that moment) to the adapter as the completion callback.
    static inline CallbackList<> OnRewardedVideoComplete;

    // Registers the adapter class T for the network whose enumeration text is `networkName`
    // ("Admob"), replacing an earlier registration of that name. `assignIds` gives a created
    // adapter its ids and test mode. "None" can never be registered. Affects controllers that
    // start afterwards.
    template <class T>
    static void RegisterAdapter(
        std::string networkName,
        std::function<void(T&, const AdIds&, bool useTestAds)> assignIds = {});
    // Forgets every registration (tests).
    static void ClearAdapterRegistrations();

    // Start-up runs when the component first starts; a later scene's copy destroys itself on
    // waking (PersistentSingleton) and never starts up.
    void Start() override;
    // True once start-up has run and stopShowingAds holds its value for the run (network
    // reachability, the scene and the server have had their say); the adapters may still be
    // initialising.
    bool StartUpSettled() const { return startUpSettled_; }

    // Builds the pushed configuration document, logs it, pushes it and returns the server's
    // reply (empty on failure).
    std::string SyncApp();

    // Placement operations. The index form takes a placement index; an index outside
    // `placements` logs the placement-not-found line and does nothing (returns false). The name
    // form uses the first placement with that name and does nothing when there is none, except
    // the is-loaded queries, which log the placement-not-found line and return false.
    void ShowBanner(int placementIndex);
    void ShowBanner(PlacementName placementName);
    void HideBanner(int placementIndex);
    void HideBanner(PlacementName placementName);
    void DestroyBanner(int placementIndex);
    void DestroyBanner(PlacementName placementName);
    void ShowMREC(int placementIndex);
    void ShowMREC(PlacementName placementName);
    void HideMREC(int placementIndex);
    void HideMREC(PlacementName placementName);
    void DestroyMREC(int placementIndex);
    void DestroyMREC(PlacementName placementName);

    // Asks every adapter without a loaded ad of that format to load one.
    void LoadInterstitial();
    void LoadRewardedVideo();

    // Both return true when an adapter was asked to show an ad and did so without throwing.
    bool ShowInterstitial(int placementIndex);
    bool ShowInterstitial(PlacementName placementName);
    // `_onRewarded` is called by the adapter when the user earns the reward, never when nothing
    // could be shown.
    bool ShowRewardedVideo(int placementIndex, std::function<void()> _onRewarded = {});
    bool ShowRewardedVideo(PlacementName placementName, std::function<void()> _onRewarded = {});
    // Whether some network of the placement's sequence, or else its fail-over, could show one
    // now; ignores the mechanism, the counters and stopShowingAds.
    bool IsInterstitialLoaded(int placementIndex);
    bool IsInterstitialLoaded(PlacementName placementName);
    bool IsRewardedVideoLoaded(int placementIndex);
    bool IsRewardedVideoLoaded(PlacementName placementName);

    // Shows the app-open ad of `appOpenAd` when it is loaded; tries no other network.
    void ShowAppOpenAd();

    // Adapter look-ups: the adapter of that class or network, or null.
    AdNetworkBase* FindAdnetworkFromNetworksList(std::type_index networkType) const;
    template <class T>
    T* FindAdnetworkFromNetworksList() const {
        return static_cast<T*>(FindAdnetworkFromNetworksList(std::type_index(typeid(T))));
    }
    AdNetworkBase* FindAppOpenAdNetwork(AppOpenAdNetwork network) const;
    AdNetworkBase* FindMrecNetwork(MRECAdNetwork network) const;
    AdNetworkBase* FindBannerAdNetwork(BannerAdNetwork network) const;
    AdNetworkBase* FindInterstitialAdNetwork(InterstitialAdNetwork network) const;
    AdNetworkBase* FindRewardedAdNetwork(RewardedVideoAdNetwork network) const;

    // The adapters in order of first mention in the configuration.
    const std::vector<std::unique_ptr<AdNetworkBase>>& AdNetworks() const { return adNetworks; }

private:
    struct Registration {
        std::string networkName;
        std::type_index type = std::type_index(typeid(void));
        std::function<std::unique_ptr<AdNetworkBase>()> create;
        std::function<void(AdNetworkBase&, const AdIds&, bool)> assignIds;
    };
    static void AddRegistration(Registration registration);
    static const Registration* RegistrationFor(std::string_view networkName);
    static inline std::vector<Registration> registrations_;

    void StartUp();
    void CacheAllAdNetworks();
    template <class E>
    void CacheAdNetwork(E network);
    void InsertAdNetworkToAdNetworksList(std::unique_ptr<AdNetworkBase> adapter);
    void AssignIdsToEachNetwork();
    void ApplySettingsToEachNetwork();
    Routine InitializeAdNetworks();
    bool ServesRewardedVideos(const AdNetworkBase& adapter) const;

    AdNetworkBase* FindByNetworkName(std::string_view networkName) const;
    int FindPlacementIndex(PlacementName name) const;
    bool ValidIndex(int placementIndex) const;

    template <class E, class Show>
    bool ShowBySelection(int placementIndex, const std::vector<E>& sequence, E failOver,
                         int& counter, bool interstitial, Show show);
    template <class E>
    bool IsLoadedBySequence(const std::vector<E>& sequence, E failOver, bool interstitial) const;

    std::vector<std::unique_ptr<AdNetworkBase>> adNetworks;
    bool startUpSettled_ = false;
};

template <class T>
void ZentariAds::RegisterAdapter(std::string networkName,
                                 std::function<void(T&, const AdIds&, bool)> assignIds) {
    Registration registration;
    registration.networkName = std::move(networkName);
    registration.type = std::type_index(typeid(T));
    registration.create = [] { return std::unique_ptr<AdNetworkBase>(std::make_unique<T>()); };
    if (assignIds)
        registration.assignIds = [assign = std::move(assignIds)](AdNetworkBase& adapter,
                                                                 const AdIds& ids, bool test) {
            assign(static_cast<T&>(adapter), ids, test);
        };
    AddRegistration(std::move(registration));
}

}  // namespace game::ZentariStudio

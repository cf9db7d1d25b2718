// The mediation controller's start-up (configuration load, adapter creation, ids, retry policy,
// one-after-another initialisation) and its placement operations with their log lines.
#include "game/ads/ZentariAds.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/platform/Application.h"
#include "game/ads/ServerCommunicator.h"

namespace game::ZentariStudio {
namespace {

// Creates the ad-network adapters at start-up and serves ad requests through them. Start-up
// settles the configuration first, because its placements decide which adapters are created; the
// adapters then get their ids and retry settings before a routine initialises them one by one.
// After that a request goes from a placement to a network value, to its name, to the registration
// of that name, and to the adapter of the registered type in adNetworks. Interstitials and
// rewarded videos share one selection rule but keep separate round-robin counters. Adapter calls
// that query, load or show ads run under Guarded, so an exception becomes a log line.
std::type_index TypeOf(const AdNetworkBase& adapter) {
    // typeid on a reference to a polymorphic class gives the concrete adapter's type, not
    // AdNetworkBase. The look-ups and the duplicate check depend on this.
    return std::type_index(typeid(adapter));
}

constexpr std::string_view kSuccess = "<color=green><b>SUCCESS:</b></color> ";
constexpr std::string_view kWarning = "<color=yellow><b>WARNING:</b></color> ";
constexpr std::string_view kError = "<color=red><b>ERROR:</b></color> ";
constexpr std::string_view kPlacementNotFound =
    "<color=red><b>ERROR:</b></color> Scene/Placeholder not found! <color=blue>";

std::string Blue(std::string_view text) {
    return "<color=blue>" + std::string(text) + "</color>";
}

void LogSuccess(std::string_view action, const AdNetworkBase& adapter, int index) {
    Log::Info(std::string(kSuccess) + std::string(action) + " " + Blue(adapter.FullTypeName()) +
              " at scene index " + std::to_string(index));
}

void LogNotFound(std::string_view kind, std::string_view network, int index) {
    Log::Error(std::string(kError) + "Couldn't find " + std::string(kind) + " ad network " +
               Blue(network) + " at scene index " + std::to_string(index));
}

void LogNotLoaded(std::string_view kind, const AdNetworkBase& adapter, int index) {
    Log::Warning(std::string(kWarning) + "Couldn't load " + std::string(kind) + " ad network " +
                 Blue(adapter.FullTypeName()) + " at scene index " + std::to_string(index) +
                 ". Trying for another network");
}

// Call this only from inside a catch handler: the exception is not passed in, CurrentExceptionText
// takes it from the one being handled.
void LogException(std::string_view activity, const AdNetworkBase& adapter) {
    Log::Error(std::string(kError) + "Exception Occured during " + std::string(activity) +
               " ad network " + Blue(adapter.FullTypeName()) +
               ". Exeption: " + CurrentExceptionText());
}

// Runs `call`, logging what it throws under `activity`; returns false when it threw.
template <class Call>
bool Guarded(std::string_view activity, const AdNetworkBase& adapter, Call&& call) {
    try {
        call();
        // True means only that the call returned without throwing. The adapters' show operations
        // give no result here, so it does not prove that an ad appeared.
        return true;
    } catch (...) {
        LogException(activity, adapter);
        return false;
    }
}

// An is-loaded answer; a query that throws is logged and counts as nothing loaded.
bool Loaded(AdNetworkBase& adapter, bool interstitial) {
    // Set before the guarded call, so a query that throws before assigning leaves it false.
    bool loaded = false;
    Guarded(interstitial ? "checking interstitial" : "checking rewarded", adapter, [&] {
        loaded = interstitial ? adapter.IsInterstitialLoaded() : adapter.IsRewardedVideoLoaded();
    });
    return loaded;
}

// Asks the adapter for a rewarded video unless it has one; what it throws is logged.
void LoadRewardedOn(AdNetworkBase& adapter) {
    // The query and the load share one guard: when the query throws, the load is skipped for this
    // adapter, and the caller goes on to the next one.
    Guarded("loading rewarded", adapter, [&] {
        if (adapter.IsRewardedVideoLoaded()) return;
        Log::Info("Loading Rewarded Network: " + adapter.FullTypeName());
        adapter.LoadRewardedVideo();
    });
}

// The completion callback a rewarded request hands the adapter: the caller's own, or else the
// OnRewardedVideoComplete listeners registered now (empty when there are none).
std::function<void()> RewardCallback(std::function<void()> own) {
    // The caller's own callback replaces the OnRewardedVideoComplete listeners for this request;
    // they are not run in addition to it.
    if (own) return own;
    if (ZentariAds::OnRewardedVideoComplete.Count() == 0) return {};
    return [listeners = ZentariAds::OnRewardedVideoComplete] { listeners.Invoke(); };
}

}  // namespace

// ---------------------------------------------------------------- adapter registry

void ZentariAds::AddRegistration(Registration registration) {
    // Refusing this name keeps RegistrationFor("None") null, so a look-up by that name finds no
    // adapter.
    if (registration.networkName == "None") {
        Log::Error("ZentariAds: the network None cannot have an adapter");
        return;
    }
    // Registering a name again replaces the earlier entry, so a name has at most one registration.
    // Adapters already created from the old entry stay in adNetworks.
    std::erase_if(registrations_,
                  [&](const Registration& r) { return r.networkName == registration.networkName; });
    registrations_.push_back(std::move(registration));
}

// Empties the registry only. Adapters already created live on in adNetworks, but look-ups by name
// go through the registry and find none of them until their names are registered again.
void ZentariAds::ClearAdapterRegistrations() {
    registrations_.clear();
}

// The result points into the registry itself. Do not keep it across AddRegistration or
// ClearAdapterRegistrations, which can erase the entry.
const ZentariAds::Registration* ZentariAds::RegistrationFor(std::string_view networkName) {
    for (const Registration& r : registrations_)
        if (r.networkName == networkName) return &r;
    return nullptr;
}

// ---------------------------------------------------------------- start-up

void ZentariAds::Start() {
    // A later scene's copy is being destroyed: it must not touch the server or the adapters.
    if (!IsInstance()) return;
    StartUp();
    // Set on whichever path StartUp returns, including the early ones. It means the stop flag and
    // configuration are decided, not that the adapters are ready: their initialisation is spread
    // over time and may still be running.
    startUpSettled_ = true;
}

// The order matters: configuration, then adapters, then their ids and settings, then
// initialisation. Each step works on what the one before it left behind.
void ZentariAds::StartUp() {
    // Without a network the stop flag is set and no adapter is created, so later rewarded requests
    // find nothing to show either, although they do not look at the flag.
    if (Application::InternetReachability() == NetworkReachability::NotReachable) {
        stopShowingAds = true;
        return;
    }
    // A stop flag already set before the fetch ends start-up with no adapters. One that arrives
    // with the server's reply is set after this test, so adapters are still created in that case.
    if (stopShowingAds) return;

    // A build without a server (a development build) runs on the configuration it was built
    // with; that is not a failure worth an error on every launch.
    if (ServerCommunicator::LinkBase().empty()) {
        Log::Info(
            "No ad-configuration server address is configured; the built-in ad configuration "
            "is used");
    } else {
        // Loaded into a copy, so a reply that is not applied leaves the scene's values
        // untouched.
        AdConfiguration config = *this;
        // The cast assigns only the AdConfiguration part of this object and leaves the adapter
        // list alone. It has to happen before caching, which reads the placements. The fetch
        // blocks this thread for up to its four-second time-out.
        if (LoadIdsFromServer(config)) static_cast<AdConfiguration&>(*this) = config;
    }

    // The server may have stopped ads; the adapters are still created and initialised so that
    // rewarded videos keep working.
    CacheAllAdNetworks();
    // Ids and settings reach the adapters in the list at this moment; one added later would get
    // neither. Both calls come before the routine starts, so that Init finds them in place.
    AssignIdsToEachNetwork();
    ApplySettingsToEachNetwork();
    StartCoroutine(InitializeAdNetworks());
}

// Sends the configuration as it now stands in memory, including values taken from the server at
// start-up. Blocks until the push ends, and gives empty text when no server is configured or the
// push fails.
std::string ZentariAds::SyncApp() {
    const std::string document = GenerateAppDataJson(*this);
    Log::Info(document);
    return ServerCommunicator::SyncAppWithServer(document);
}

// A network without a registration is skipped silently here; the error line comes later, when a
// placement operation looks for it. create() runs for each mention of a network, and the insertion
// below discards the extra instances.
template <class E>
void ZentariAds::CacheAdNetwork(E network) {
    if (const Registration* registration = RegistrationFor(ToString(network)))
        InsertAdNetworkToAdNetworksList(registration->create());
}

// The order of this walk becomes the order of initialisation. With app-open network A, and a first
// placement using banner B and interstitials B and C, the list becomes A, B, C; the second B is
// dropped. Adapters with different concrete types each get their own entry.
void ZentariAds::CacheAllAdNetworks() {
    Log::Info("Trying to caching ad networks");
    CacheAdNetwork(appOpenAd);
    for (const Placement& p : placements) {
        CacheAdNetwork(p.bannerAd);
        for (InterstitialAdNetwork n : p.interstitialAdSequence) CacheAdNetwork(n);
        CacheAdNetwork(p.failOverInterstitialAd);
        for (RewardedVideoAdNetwork n : p.rewardedVideoAdSequence) CacheAdNetwork(n);
        CacheAdNetwork(p.failOverRewardedAd);
        CacheAdNetwork(p.mrecAd);
    }
}

// Takes ownership and keeps one adapter per concrete type. A duplicate is destroyed when this
// returns, so two network names registered for the same type share one instance.
void ZentariAds::InsertAdNetworkToAdNetworksList(std::unique_ptr<AdNetworkBase> adapter) {
    if (!adapter) return;
    const std::type_index type = TypeOf(*adapter);
    if (FindAdnetworkFromNetworksList(type)) return;
    adNetworks.push_back(std::move(adapter));
}

void ZentariAds::AssignIdsToEachNetwork() {
    for (const auto& adapter : adNetworks) {
        const std::type_index type = TypeOf(*adapter);
        for (const Registration& r : registrations_)
            if (r.type == type && r.assignIds) {
                // The first registration that matches the type and can assign ids wins; later ones
                // for the same type are not consulted. The registered type must equal the type
                // create() builds, or the adapter gets no ids here and look-ups by name miss it.
                r.assignIds(*adapter, adIds, useTestAds);
                break;
            }
    }
}

void ZentariAds::ApplySettingsToEachNetwork() {
    for (const auto& adapter : adNetworks) {
        // The adapters receive copies of the policy and do the retrying themselves. Changing
        // settings afterwards has no effect on them until this runs again.
        adapter->recheckAfterLoadFailed = settings.retryAfterFailingToLoadAd;
        adapter->maxRecheckCount = settings.maxRetryCount;
        adapter->recheckInterval = settings.retryInterval;
    }
}

// A wait follows each adapter, the last one included. With three adapters Init runs at about 0,
// 0.5 and 1 second, and the rewarded loads start at about 1.5 seconds.
Routine ZentariAds::InitializeAdNetworks() {
    Log::Info("Initialization Start... ");
    // By index: the list only grows at start-up, before this routine runs.
    for (size_t k = 0; k < adNetworks.size(); ++k) {
        AdNetworkBase& adapter = *adNetworks[k];
        Log::Info("Initializing Network: " + adapter.FullTypeName());
        // An Init that throws does not stop the adapters after it. The failed adapter stays in the
        // list and can still be selected, so its is-loaded answer decides whether it is used.
        try {
            adapter.Init();
        } catch (...) {
            Log::Error(std::string(kError) + "Exception Occured during initializing ad " +
                       Blue(adapter.FullTypeName()) + ". Exeption: " + CurrentExceptionText());
        }
        // SDKs starting in the same frame compete for the main thread; spacing them out keeps
        // start-up frames short.
        co_await WaitForSeconds(0.5f);
    }
    // Adapters preload interstitials and app-open ads on their own but load a rewarded video
    // only when asked, and show operations never ask: without this load a rewarded request
    // (the MAX manager's fall-back above all) could never be served.
    for (const auto& adapter : adNetworks)
        if (ServesRewardedVideos(*adapter)) LoadRewardedOn(*adapter);
}

// Compares adapter addresses, so an adapter first created for a banner counts too if a rewarded
// sequence or fail-over resolves to it. This limits the start-up load to adapters that a placement
// can actually ask for rewarded videos.
bool ZentariAds::ServesRewardedVideos(const AdNetworkBase& adapter) const {
    for (const Placement& p : placements) {
        if (FindRewardedAdNetwork(p.failOverRewardedAd) == &adapter) return true;
        for (RewardedVideoAdNetwork network : p.rewardedVideoAdSequence)
            if (FindRewardedAdNetwork(network) == &adapter) return true;
    }
    return false;
}

// ---------------------------------------------------------------- look-ups

AdNetworkBase* ZentariAds::FindAdnetworkFromNetworksList(std::type_index networkType) const {
    // The returned pointer does not own the adapter; adNetworks does.
    for (const auto& adapter : adNetworks)
        if (TypeOf(*adapter) == networkType) return adapter.get();
    return nullptr;
}

// Null has two causes: the name has no registration, or it has one but no adapter of that type was
// created at start-up. Callers treat both as not found.
AdNetworkBase* ZentariAds::FindByNetworkName(std::string_view networkName) const {
    const Registration* registration = RegistrationFor(networkName);
    return registration ? FindAdnetworkFromNetworksList(registration->type) : nullptr;
}

AdNetworkBase* ZentariAds::FindAppOpenAdNetwork(AppOpenAdNetwork network) const {
    return FindByNetworkName(ToString(network));
}
AdNetworkBase* ZentariAds::FindMrecNetwork(MRECAdNetwork network) const {
    return FindByNetworkName(ToString(network));
}
AdNetworkBase* ZentariAds::FindBannerAdNetwork(BannerAdNetwork network) const {
    return FindByNetworkName(ToString(network));
}
AdNetworkBase* ZentariAds::FindInterstitialAdNetwork(InterstitialAdNetwork network) const {
    return FindByNetworkName(ToString(network));
}
AdNetworkBase* ZentariAds::FindRewardedAdNetwork(RewardedVideoAdNetwork network) const {
    return FindByNetworkName(ToString(network));
}

// The first placement with the name wins when several share it. A missing name gives -1 without
// logging, which leaves it to the caller whether to report it.
int ZentariAds::FindPlacementIndex(PlacementName name) const {
    for (size_t k = 0; k < placements.size(); ++k)
        if (placements[k].name == name) return static_cast<int>(k);
    return -1;
}

// Logs when the index is out of range, so it is a check to make once per request and not a silent
// test.
bool ZentariAds::ValidIndex(int placementIndex) const {
    if (placementIndex >= 0 && static_cast<size_t>(placementIndex) < placements.size()) return true;
    Log::Error(kPlacementNotFound);
    return false;
}

// ---------------------------------------------------------------- banners and MRECs

void ZentariAds::ShowBanner(int placementIndex) {
    // The stop flag is tested first, so while ads are stopped even a bad index logs nothing.
    if (stopShowingAds || !ValidIndex(placementIndex)) return;
    const Placement& p = placements[placementIndex];
    AdNetworkBase* adapter = FindBannerAdNetwork(p.bannerAd);
    if (!adapter) return LogNotFound("banner", ToString(p.bannerAd), placementIndex);
    // Written before the adapter is called. If the call throws, this line is followed by an
    // exception line, so it records the attempt and not the outcome.
    LogSuccess("Showing banner ad", *adapter, placementIndex);
    Guarded("showing banner", *adapter, [&] {
        adapter->ShowBanner(placementIndex, p.bannerAdSize, p.bannerAdPosition,
                            p.allowBannerCollabsible);
    });
}

void ZentariAds::HideBanner(int placementIndex) {
    // The stop flag is not consulted when hiding or destroying, so an ad already on screen can
    // still be removed after ads are stopped.
    if (!ValidIndex(placementIndex)) return;
    const Placement& p = placements[placementIndex];
    AdNetworkBase* adapter = FindBannerAdNetwork(p.bannerAd);
    if (!adapter) return LogNotFound("banner", ToString(p.bannerAd), placementIndex);
    LogSuccess("Hiding banner ad", *adapter, placementIndex);
    Guarded("hiding banner", *adapter, [&] { adapter->HideBanner(placementIndex); });
}

void ZentariAds::DestroyBanner(int placementIndex) {
    if (!ValidIndex(placementIndex)) return;
    const Placement& p = placements[placementIndex];
    AdNetworkBase* adapter = FindBannerAdNetwork(p.bannerAd);
    if (!adapter) return LogNotFound("banner", ToString(p.bannerAd), placementIndex);
    LogSuccess("Destroying banner ad", *adapter, placementIndex);
    Guarded("destroying banner", *adapter, [&] { adapter->DestroyBanner(placementIndex); });
}

void ZentariAds::ShowMREC(int placementIndex) {
    if (stopShowingAds || !ValidIndex(placementIndex)) return;
    const Placement& p = placements[placementIndex];
    AdNetworkBase* adapter = FindMrecNetwork(p.mrecAd);
    if (!adapter) return LogNotFound("MREC", ToString(p.mrecAd), placementIndex);
    LogSuccess("Showing MREC ad", *adapter, placementIndex);
    // Unlike a banner, an MREC is shown without its placement index; the adapter learns only the
    // position.
    Guarded("showing MREC", *adapter, [&] { adapter->ShowMREC(p.mrecAdPosition); });
}

void ZentariAds::HideMREC(int placementIndex) {
    if (!ValidIndex(placementIndex)) return;
    const Placement& p = placements[placementIndex];
    AdNetworkBase* adapter = FindMrecNetwork(p.mrecAd);
    if (!adapter) return LogNotFound("MREC", ToString(p.mrecAd), placementIndex);
    LogSuccess("Hiding MREC ad", *adapter, placementIndex);
    // No placement is passed, so two placements that name the same MREC network act on the same
    // adapter with the same call.
    Guarded("hiding MREC", *adapter, [&] { adapter->HideMREC(); });
}

void ZentariAds::DestroyMREC(int placementIndex) {
    if (!ValidIndex(placementIndex)) return;
    const Placement& p = placements[placementIndex];
    AdNetworkBase* adapter = FindMrecNetwork(p.mrecAd);
    if (!adapter) return LogNotFound("MREC", ToString(p.mrecAd), placementIndex);
    LogSuccess("Destroying MREC ad", *adapter, placementIndex);
    Guarded("destroying MREC", *adapter, [&] { adapter->DestroyMREC(); });
}

// ---------------------------------------------------------------- loading

void ZentariAds::LoadInterstitial() {
    // Asks each created adapter, whether or not a placement lists it for interstitials. The guard
    // is inside the loop, so one that throws does not keep the rest from loading.
    for (const auto& adapter : adNetworks)
        Guarded("loading interstitial", *adapter, [&] {
            if (adapter->IsInterstitialLoaded()) return;
            Log::Info("Loading Interstitial Network: " + adapter->FullTypeName());
            adapter->LoadInterstitial();
        });
}

// Wider than the load at the end of initialisation, which is limited to adapters that serve a
// rewarded placement.
void ZentariAds::LoadRewardedVideo() {
    for (const auto& adapter : adNetworks) LoadRewardedOn(*adapter);
}

// ---------------------------------------------------------------- interstitial and rewarded

// The selection rule shared by interstitials and rewarded videos. `show(adapter, failOver)`
// logs the success line and shows; it returns false when the adapter threw. A show that threw
// still serves the request (the fail-over is not tried), but it is not reported as shown.
template <class E, class Show>
bool ZentariAds::ShowBySelection(int placementIndex, const std::vector<E>& sequence, E failOver,
                                 int& counter, bool interstitial, Show show) {
    const std::string_view kind = interstitial ? "interstitial" : "rewarded video";
    // Two separate answers: served decides whether the fail-over is tried, shown is what the
    // caller gets back.
    bool served = false;
    bool shown = false;
    // RoundRobin tries one network per request. If that one is missing or not loaded, the
    // fail-over is next, not the following network in the sequence. An empty sequence goes
    // straight to the fail-over.
    if (adShowMechanism == AdShowMechanism::RoundRobin && !sequence.empty()) {
        // The counter is shared by placements with sequences of different lengths: one left
        // past this sequence's end wraps around it, so every position keeps its turn and none
        // is read out of range. An empty sequence leaves the counter alone.
        const int size = static_cast<int>(sequence.size());
        // Adding size before the second remainder also brings a negative counter into range. With
        // size 3, a counter of 5 gives position 2, and -1 gives -1, then 2, then 2.
        const int position = ((counter % size) + size) % size;
        const E network = sequence[position];
        if (AdNetworkBase* adapter = FindByNetworkName(ToString(network))) {
            if (Loaded(*adapter, interstitial)) {
                shown = show(*adapter, false);
                served = true;
            } else {
                LogNotLoaded(kind, *adapter, placementIndex);
            }
        } else {
            LogNotFound(kind, ToString(network), placementIndex);
        }
        // The turn passes on even when this network was missing or not loaded, so a dead one
        // cannot hold the rotation. With size 3, position 0 leaves 1, and position 2 leaves 0.
        counter = position + 1 >= size ? 0 : position + 1;
    } else if (adShowMechanism == AdShowMechanism::Priority) {
        // Starts from the front on each request, and the first loaded network wins. If A has no
        // adapter, B is not loaded and C is loaded, this logs an error for A, a warning for B, and
        // shows C.
        for (const E network : sequence) {
            AdNetworkBase* adapter = FindByNetworkName(ToString(network));
            if (!adapter) {
                LogNotFound(kind, ToString(network), placementIndex);
                continue;
            }
            if (!Loaded(*adapter, interstitial)) {
                LogNotLoaded(kind, *adapter, placementIndex);
                continue;
            }
            shown = show(*adapter, false);
            served = true;
            break;
        }
    }
    if (served) return shown;

    // Reached only when the sequence served nothing. A fail-over that is missing or not loaded is
    // not logged; the request just returns false.
    AdNetworkBase* adapter = FindByNetworkName(ToString(failOver));
    return adapter && Loaded(*adapter, interstitial) && show(*adapter, true);
}

bool ZentariAds::ShowInterstitial(int placementIndex) {
    if (stopShowingAds || !ValidIndex(placementIndex)) return false;
    const Placement& p = placements[placementIndex];
    // The counter is passed by reference and belongs to interstitials as a whole, so a request for
    // one placement also moves the turn for the others.
    return ShowBySelection(placementIndex, p.interstitialAdSequence, p.failOverInterstitialAd,
                           roundRobinInterstitialAdIndex, true,
                           [placementIndex](AdNetworkBase& adapter, bool failOver) {
                               return Guarded("showing interstitial", adapter, [&] {
                                   LogSuccess(failOver ? "Showing failover interstitial ad"
                                                       : "Showing interstitial ad",
                                              adapter, placementIndex);
                                   adapter.ShowInterstitial();
                                   // Raised once the adapter's show call has returned; a show that
                                   // throws skips it. Listeners run inside the same guard, so an
                                   // exception from one is logged here and makes the result false.
                                   if (OnInterstitialAdShown.Count() > 0)
                                       OnInterstitialAdShown.Invoke();
                               });
                           });
}

bool ZentariAds::ShowRewardedVideo(int placementIndex, std::function<void()> _onRewarded) {
    // The stop flag is deliberately absent from this test: rewarded videos stay available when the
    // server has stopped other ads.
    if (!ValidIndex(placementIndex)) return false;
    const Placement& p = placements[placementIndex];
    return ShowBySelection(placementIndex, p.rewardedVideoAdSequence, p.failOverRewardedAd,
                           roundRobinRewardedVideoAdIndex, false,
                           [&](AdNetworkBase& adapter, bool failOver) {
                               // The reference captures hold because ShowBySelection runs this
                               // before it returns. What the adapter may keep for later is the
                               // function from RewardCallback, which has its own copy of the
                               // caller's callback.
                               return Guarded("showing rewarded", adapter, [&] {
                                   LogSuccess(failOver ? "Showing failover rewarded video ad"
                                                       : "Showing rewarded video ad",
                                              adapter, placementIndex);
                                   // When there is neither an own callback nor a listener, the
                                   // adapter is handed an empty function, and calling an empty
                                   // std::function throws.
                                   adapter.ShowRewardedVideo(RewardCallback(_onRewarded));
                                   if (OnRewardedAdShown.Count() > 0) OnRewardedAdShown.Invoke();
                               });
                           });
}

template <class E>
bool ZentariAds::IsLoadedBySequence(const std::vector<E>& sequence, E failOver,
                                    bool interstitial) const {
    // Looks through the whole sequence whichever mechanism is set. Under RoundRobin, true
    // therefore does not promise that the next show succeeds: with A loaded, B not loaded, the
    // turn at B and no fail-over, that request shows nothing and the one after it shows A.
    for (const E network : sequence)
        if (AdNetworkBase* adapter = FindByNetworkName(ToString(network)))
            if (Loaded(*adapter, interstitial)) return true;
    AdNetworkBase* adapter = FindByNetworkName(ToString(failOver));
    return adapter && Loaded(*adapter, interstitial);
}

bool ZentariAds::IsInterstitialLoaded(int placementIndex) {
    // The stop flag is not part of the answer, so this can be true while ShowInterstitial refuses
    // because ads are stopped.
    if (!ValidIndex(placementIndex)) return false;
    const Placement& p = placements[placementIndex];
    return IsLoadedBySequence(p.interstitialAdSequence, p.failOverInterstitialAd, true);
}

bool ZentariAds::IsRewardedVideoLoaded(int placementIndex) {
    if (!ValidIndex(placementIndex)) return false;
    const Placement& p = placements[placementIndex];
    return IsLoadedBySequence(p.rewardedVideoAdSequence, p.failOverRewardedAd, false);
}

// ---------------------------------------------------------------- app-open

void ZentariAds::ShowAppOpenAd() {
    // App-open ads belong to no placement: there is a single configured network, with no sequence
    // and no fail-over.
    if (stopShowingAds) return;
    AdNetworkBase* adapter = FindAppOpenAdNetwork(appOpenAd);
    if (!adapter) {
        Log::Error(std::string(kError) + "Couldn't find app-open ad network " +
                   Blue(ToString(appOpenAd)));
        return;
    }
    bool loaded = false;
    // Queried directly because Loaded covers only interstitials and rewarded videos. A query that
    // throws leaves the answer false, and the ad is not shown.
    Guarded("checking app-open", *adapter, [&] { loaded = adapter->IsAppOpenAdLoaded(); });
    if (!loaded) {
        Log::Warning(std::string(kWarning) + "Couldn't load app-open ad network " +
                     Blue(adapter->FullTypeName()) + ". Trying for another network");
        return;
    }
    Log::Info(std::string(kSuccess) + "Showing app-open ad " + Blue(adapter->FullTypeName()));
    Guarded("showing app-open", *adapter, [&] { adapter->ShowAppOpenAd(); });
}

// ---------------------------------------------------------------- name forms

#define ZENTARI_BY_NAME(Operation)                            \
    void ZentariAds::Operation(PlacementName placementName) { \
        const int index = FindPlacementIndex(placementName);  \
        if (index >= 0) Operation(index);                     \
    }
// Each line defines the overload taking a placement name, which forwards to the index form. An
// unknown name does nothing and logs nothing, so the not-found line appears only for a bad index
// passed directly.
ZENTARI_BY_NAME(ShowBanner)
ZENTARI_BY_NAME(HideBanner)
ZENTARI_BY_NAME(DestroyBanner)
ZENTARI_BY_NAME(ShowMREC)
ZENTARI_BY_NAME(HideMREC)
ZENTARI_BY_NAME(DestroyMREC)
#undef ZENTARI_BY_NAME

bool ZentariAds::ShowInterstitial(PlacementName placementName) {
    const int index = FindPlacementIndex(placementName);
    // An unknown name gives false without a log line, the same as when no ad could be shown.
    return index >= 0 && ShowInterstitial(index);
}

bool ZentariAds::ShowRewardedVideo(PlacementName placementName, std::function<void()> _onRewarded) {
    const int index = FindPlacementIndex(placementName);
    // With an unknown name the callback is dropped without being run, and false is the only sign
    // of it.
    return index >= 0 && ShowRewardedVideo(index, std::move(_onRewarded));
}

bool ZentariAds::IsInterstitialLoaded(PlacementName placementName) {
    const int index = FindPlacementIndex(placementName);
    // Unlike the show forms, the is-loaded queries report an unknown name. The name is checked
    // here because the index form would otherwise receive -1.
    if (index < 0) {
        Log::Error(kPlacementNotFound);
        return false;
    }
    return IsInterstitialLoaded(index);
}

bool ZentariAds::IsRewardedVideoLoaded(PlacementName placementName) {
    const int index = FindPlacementIndex(placementName);
    if (index < 0) {
        Log::Error(kPlacementNotFound);
        return false;
    }
    return IsRewardedVideoLoaded(index);
}

}  // namespace game::ZentariStudio

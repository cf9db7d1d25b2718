// MAX stand-in: ad-unit state per format, the ad views' boxes, and notifications delivered on a
// later frame through the shared main-thread delivery.
#include "sdk/max/MaxSdk.h"

#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sdk::max {
namespace {

using common::AdDelivery;
using common::Mask;

// Simulates an ad SDK: requests change state held in one process-wide SdkState, and the answers
// reach the game later as events. A full-screen ad goes through Load, which marks its unit ready
// after a simulated latency, and then Show, which uses that readiness up and ties the test
// screen's hooks to events. A banner or MREC goes through CreateView, whose delayed answer opens
// the box, and SetViewVisible, which may come before or after that answer. Serial numbers let a
// delayed answer recognise that its unit was replaced meanwhile. Nothing here takes a lock, so
// calls belong on the thread that delivers the notifications.
enum class Format { Interstitial, Rewarded, AppOpen };

// A unit moves from idle (both flags false) to loading, then to ready or back to idle on a failed
// load, and Show returns it to idle. The two flags are never true together.
struct FullUnit {
    bool loading = false;
    bool ready = false;
    uint64_t serial = 0;
    AdInfo info;
};

// The game's wish (visible) and the load's result (loaded) are kept apart, so a show request made
// while the ad is still loading is remembered and applied when the box opens.
struct ViewUnit {
    bool mrec = false;
    AdViewPosition position = AdViewPosition::BottomCenter;
    bool visible = false;
    bool loaded = false;
    uint64_t serial = 0;
    AdInfo info;
    // Kept here as well as on the box, because the colour may be set before there is a box; empty
    // means none was chosen.
    std::optional<engine::Color> background;
    // Null until a load is filled, so users test Get() first.
    engine::Ref<common::TestAdBox> box;
};

struct SdkState {
    bool initializing = false;
    bool initialized = false;
    // One counter serves full-screen loads and views alike. A counter inside each unit would
    // restart when a view is destroyed and created again, and a late answer for the old view would
    // then match the new one. It is incremented before use, so 0 means no request yet.
    uint64_t serial = 0;
    uint64_t creatives = 0;
    // The format is part of the key, so one ad unit id used for two formats has two independent
    // units.
    std::map<std::pair<Format, std::string>, FullUnit> fullUnits;
    // Keyed by id alone, so an id is either a banner or an MREC at any moment; creating the other
    // kind replaces the first.
    std::map<std::string, ViewUnit> views;
};

SdkState& State() {
    static SdkState state;
    return state;
}

common::AdSimulator& Sim() {
    static common::AdSimulator simulator("MAX", 0x3A7);
    return simulator;
}

// This text goes into AdInfo::adFormat and the log, whereas FormatLabel supplies the wording for
// the test screen.
const char* FormatText(Format f) {
    switch (f) {
        case Format::Interstitial:
            return "INTER";
        case Format::Rewarded:
            return "REWARDED";
        case Format::AppOpen:
            return "APPOPEN";
    }
    return "INTER";
}

const char* FormatLabel(Format f) {
    switch (f) {
        case Format::Interstitial:
            return "Interstitial";
        case Format::Rewarded:
            return "Rewarded";
        case Format::AppOpen:
            return "App open";
    }
    return "Interstitial";
}

// Returns the live event set, so Invoke reaches the game's subscribers. The reward event is not
// part of the FullScreenEvents type, which is why Show names MaxSdkCallbacks::Rewarded directly
// for it.
MaxSdkCallbacks::FullScreenEvents& EventsOf(Format f) {
    switch (f) {
        case Format::Interstitial:
            return MaxSdkCallbacks::Interstitial;
        case Format::Rewarded:
            return MaxSdkCallbacks::Rewarded;
        case Format::AppOpen:
            return MaxSdkCallbacks::AppOpen;
    }
    return MaxSdkCallbacks::Interstitial;
}

common::FullScreenKind KindOf(Format f) {
    switch (f) {
        case Format::Interstitial:
            return common::FullScreenKind::Interstitial;
        case Format::Rewarded:
            return common::FullScreenKind::Rewarded;
        case Format::AppOpen:
            return common::FullScreenKind::AppOpen;
    }
    return common::FullScreenKind::Interstitial;
}

// Codes other than 3 keep their number; one that ErrorCodeName has no case for ends up with the
// message "Ad failed: Unknown".
ErrorCode LoadErrorCode(int simulated) {
    // The shared simulation speaks of no fill as 3; MAX numbers it 204.
    return simulated == 3 ? ErrorCode::NoFill : static_cast<ErrorCode>(simulated);
}

ErrorInfo MakeError(ErrorCode code) {
    ErrorInfo e;
    e.code = code;
    switch (code) {
        case ErrorCode::NoFill:
            e.message = "No Fill";
            break;
        case ErrorCode::FullscreenAdNotReady:
            e.message = "Ad not ready";
            break;
        case ErrorCode::FullscreenAdAlreadyShowing:
            e.message = "Another ad is already showing";
            break;
        default:
            e.message = "Ad failed: " + ErrorCodeName(code);
            break;
    }
    return e;
}

// Builds a fresh description with a new creative number; "INTER" gives the network placement
// "test-INTER". The placement field is left alone here, and Show fills it in on its own copy.
AdInfo NewInfo(const std::string& adUnitId, const std::string& format, double revenue) {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = format;
    info.networkPlacement = "test-" + format;
    info.creativeIdentifier = "test-creative-" + std::to_string(++State().creatives);
    info.revenue = revenue;
    return info;
}

common::BoxAnchor AnchorOf(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft:
            return common::BoxAnchor::TopLeft;
        case AdViewPosition::TopCenter:
            return common::BoxAnchor::TopCenter;
        case AdViewPosition::TopRight:
            return common::BoxAnchor::TopRight;
        case AdViewPosition::Centered:
            return common::BoxAnchor::Center;
        case AdViewPosition::CenterLeft:
            return common::BoxAnchor::CenterLeft;
        case AdViewPosition::CenterRight:
            return common::BoxAnchor::CenterRight;
        case AdViewPosition::BottomLeft:
            return common::BoxAnchor::BottomLeft;
        case AdViewPosition::BottomCenter:
            return common::BoxAnchor::BottomCenter;
        case AdViewPosition::BottomRight:
            return common::BoxAnchor::BottomRight;
    }
    return common::BoxAnchor::BottomCenter;
}

// Full-screen formats.

void Load(Format f, const std::string& adUnitId) {
    // The first request for an id creates its unit. References into a std::map survive later
    // insertions, but not erasure or replacement of the map.
    FullUnit& unit = State().fullUnits[{f, adUnitId}];
    // A repeated request while a load is running or an ad is waiting is dropped without any event,
    // so callers must not wait for a second OnAdLoadedEvent.
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    const uint64_t serial = unit.serial = ++State().serial;
    // Drawn at request time rather than on delivery, so outcomes are assigned in the order of the
    // requests.
    const common::LoadOutcome outcome = Sim().NextLoad();
    engine::Log::Info(std::string("MAX: loading ") + FormatText(f) + " ad unit " + Mask(adUnitId));
    // Captures the key and serial instead of a reference to the unit, since a reset may discard
    // the unit before this runs.
    AdDelivery::AfterLatency(Sim().Settings(), [f, adUnitId, serial, outcome] {
        auto it = State().fullUnits.find({f, adUnitId});
        if (it == State().fullUnits.end() || it->second.serial != serial) return;
        FullUnit& u = it->second;
        // Cleared before the event goes out, so a failure handler can call Load for the same unit
        // without being turned away by the loading check.
        u.loading = false;
        if (!outcome.filled) {
            EventsOf(f).OnAdLoadFailedEvent.Invoke(adUnitId,
                                                   MakeError(LoadErrorCode(outcome.errorCode)));
            return;
        }
        // Set before OnAdLoadedEvent, so a handler can show the ad at once.
        u.ready = true;
        u.info = NewInfo(adUnitId, FormatText(f), outcome.revenue);
        // A copy, because a handler may change or discard the unit while the event is being
        // delivered.
        const AdInfo info = u.info;
        EventsOf(f).OnAdLoadedEvent.Invoke(adUnitId, info);
    });
}

// Looks up with find, so asking about an unknown id creates no unit and simply gives false.
bool IsReady(Format f, const std::string& adUnitId) {
    auto it = State().fullUnits.find({f, adUnitId});
    return it != State().fullUnits.end() && it->second.ready;
}

// Either queues one display failure or consumes the loaded ad and opens the screen. In both cases
// the events go through AdDelivery::Soon and do not run inside this call.
void Show(Format f, const std::string& adUnitId, const std::string& placement) {
    auto it = State().fullUnits.find({f, adUnitId});
    const bool ready = it != State().fullUnits.end() && it->second.ready;
    const bool another = common::TestAdScreen::Showing() != nullptr;
    if (!ready || another) {
        // An open screen takes precedence: showing a unit that is not loaded while another ad is
        // up reports FullscreenAdAlreadyShowing, not FullscreenAdNotReady.
        const ErrorCode code =
            another ? ErrorCode::FullscreenAdAlreadyShowing : ErrorCode::FullscreenAdNotReady;
        engine::Log::Warning(std::string("MAX: cannot show ") + FormatText(f) +
                             " ad: " + ErrorCodeName(code));
        // A loaded unit refused because of another ad stays ready and is described by its own
        // info; a unit without an ad gets new info with zero revenue.
        AdInfo info = ready ? it->second.info : NewInfo(adUnitId, FormatText(f), 0.0);
        info.placement = placement;
        AdDelivery::Soon([f, adUnitId, code, info] {
            EventsOf(f).OnAdDisplayFailedEvent.Invoke(adUnitId, MakeError(code), info);
        });
        return;
    }
    FullUnit& unit = it->second;
    // One load pays for one showing. Clearing this now also lets the game load the next ad while
    // this one is on screen.
    unit.ready = false;
    // The hooks below keep this copy, so a new load that overwrites unit.info cannot change what
    // they report, and the placement does not stick to the unit.
    AdInfo info = unit.info;
    info.placement = placement;

    common::TestAdScreen::Options options;
    options.kind = KindOf(f);
    options.network = "AppLovin MAX";
    options.formatName = FormatLabel(f);
    options.rewardSeconds = Sim().Settings().rewardedSeconds;
    options.canSkip = Sim().Settings().rewardedCanBeSkipped;
    common::TestAdScreen* screen = common::TestAdScreen::Open(options);
    // Notifications of a screen opened before a reset die with it.
    const uint64_t epoch = State().serial;
    auto deliver = [epoch](std::function<void()> notify) {
        AdDelivery::Soon([epoch, notify] {
            if (State().serial >= epoch) notify();
        });
    };
    deliver([f, adUnitId, info] { EventsOf(f).OnAdDisplayedEvent.Invoke(adUnitId, info); });
    // Revenue is reported once per display, queued after the displayed event, and does not depend
    // on a click.
    deliver([f, adUnitId, info] { EventsOf(f).OnAdRevenuePaidEvent.Invoke(adUnitId, info); });
    screen->onClicked = [deliver, f, adUnitId, info] {
        deliver([f, adUnitId, info] { EventsOf(f).OnAdClickedEvent.Invoke(adUnitId, info); });
    };
    if (f == Format::Rewarded)
        screen->onRewarded = [deliver, adUnitId, info] {
            deliver([adUnitId, info] {
                MaxSdkCallbacks::Rewarded.OnAdReceivedRewardEvent.Invoke(adUnitId, Reward{}, info);
            });
        };
    // The flag saying whether the reward was granted is dropped. OnAdHiddenEvent is the same
    // either way, so the game has to rely on OnAdReceivedRewardEvent for granting.
    screen->onClosed = [deliver, f, adUnitId, info](bool) {
        deliver([f, adUnitId, info] { EventsOf(f).OnAdHiddenEvent.Invoke(adUnitId, info); });
    };
}

// Ad views.

MaxSdkCallbacks::AdViewEvents& ViewEvents(bool mrec) {
    return mrec ? MaxSdkCallbacks::MRec : MaxSdkCallbacks::Banner;
}

// An id of the other kind counts as absent, so HideMRec with a banner's id leaves the banner
// alone. The pointer is good only until the entry is erased, which is why delayed callbacks look
// the view up again.
ViewUnit* FindView(const std::string& adUnitId, bool mrec) {
    auto it = State().views.find(adUnitId);
    if (it == State().views.end() || it->second.mrec != mrec) return nullptr;
    return &it->second;
}

// Reports revenue for one showing. It is reached when a view becomes both loaded and visible, from
// whichever side completes the pair: the load's answer or SetViewVisible.
void ViewImpression(const std::string& adUnitId, const ViewUnit& view) {
    const AdInfo info = view.info;
    const bool mrec = view.mrec;
    const uint64_t serial = view.serial;
    AdDelivery::Soon([adUnitId, info, mrec, serial] {
        ViewUnit* v = FindView(adUnitId, mrec);
        // Only the serial is compared, so hiding the view before delivery does not withdraw the
        // event, while destroying or recreating it does.
        if (v && v->serial == serial) ViewEvents(mrec).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    });
}

// Called both when the colour is set and when the box opens, as either can come first; it does
// nothing until both exist.
void ApplyBackground(ViewUnit& view) {
    common::TestAdBox* box = view.box.Get();
    if (!box || !view.background) return;
    box->Body()->GetComponent<engine::Image>()->color = *view.background;
    const engine::Color c = *view.background;
    // Half of the maximum sum of 3 separates dark from light, ignoring alpha. A background of
    // (0.2, 0.3, 0.4) sums to 0.9 and gets light text; white sums to 3 and gets dark text.
    const bool dark = c.r + c.g + c.b < 1.5f;
    box->Label()->color =
        dark ? engine::Color(0.95f, 0.95f, 0.95f, 1.0f) : engine::Color(0.1f, 0.1f, 0.1f, 1.0f);
}

void DestroyView(const std::string& adUnitId, bool mrec) {
    ViewUnit* view = FindView(adUnitId, mrec);
    if (!view) return;
    // Must precede the erase, which discards the reference to the box held by the view. Erasing
    // also makes a load still under way find no view and give up.
    if (common::TestAdBox* box = view->box.Get()) box->Close();
    State().views.erase(adUnitId);
}

void CreateView(const std::string& adUnitId, const AdViewConfiguration& configuration, bool mrec) {
    // Destroys with the stored kind, not the requested one, because FindView would not match a
    // banner that is being replaced by an MREC. The old visibility and background go with it, so
    // the new view starts hidden.
    if (auto it = State().views.find(adUnitId); it != State().views.end())
        DestroyView(adUnitId, it->second.mrec);
    ViewUnit& view = State().views[adUnitId];
    view.mrec = mrec;
    view.position = configuration.position;
    const uint64_t serial = view.serial = ++State().serial;
    const common::LoadOutcome outcome = Sim().NextLoad();
    engine::Log::Info(std::string("MAX: creating ") + (mrec ? "MREC" : "banner") + " ad unit " +
                      Mask(adUnitId));
    AdDelivery::AfterLatency(Sim().Settings(), [adUnitId, mrec, serial, outcome] {
        ViewUnit* v = FindView(adUnitId, mrec);
        // If a banner with serial 5 is recreated as serial 6 before its answer arrives, the answer
        // for 5 stops here; otherwise both answers would open a box.
        if (!v || v->serial != serial) return;
        // The view stays registered but not loaded, and nothing here retries; creating it again
        // starts another load.
        if (!outcome.filled) {
            ViewEvents(mrec).OnAdLoadFailedEvent.Invoke(
                adUnitId, MakeError(LoadErrorCode(outcome.errorCode)));
            return;
        }
        v->loaded = true;
        v->info = NewInfo(adUnitId, mrec ? "MREC" : "BANNER", outcome.revenue);
        const int width = mrec ? 300 : 320;
        const int height = mrec ? 250 : 50;
        common::TestAdBox* box =
            common::TestAdBox::Open(std::string(mrec ? "Test MREC " : "Test banner ") +
                                        std::to_string(width) + "x" + std::to_string(height),
                                    width, height, AnchorOf(v->position));
        // Captures only the id, so a tap looks the view up afresh and does not hold a pointer into
        // the map.
        box->onClicked = [adUnitId] { MaxSdk::ClickAdViewForTests(adUnitId); };
        // Applies a show or hide request that arrived while the ad was loading.
        box->SetVisible(v->visible);
        // Stored before ApplyBackground, which finds the box through the view.
        v->box = box;
        ApplyBackground(*v);
        const AdInfo info = v->info;
        ViewEvents(mrec).OnAdLoadedEvent.Invoke(adUnitId, info);
        if (v->visible) ViewImpression(adUnitId, *v);
    });
}

void SetViewVisible(const std::string& adUnitId, bool mrec, bool visible) {
    ViewUnit* view = FindView(adUnitId, mrec);
    if (!view) {
        engine::Log::Warning(std::string("MAX: no ") + (mrec ? "MREC" : "banner") +
                             " was created for ad unit " + Mask(adUnitId));
        return;
    }
    // Remembered so that repeated show calls do not earn twice. On a loaded view, show, show,
    // hide, show reports two impressions, one for each change from hidden to visible.
    const bool wasVisible = view->visible;
    view->visible = visible;
    if (common::TestAdBox* box = view->box.Get()) box->SetVisible(visible);
    // For a view still loading only the wish is recorded; the load's answer reports the impression
    // later.
    if (visible && !wasVisible && view->loaded) ViewImpression(adUnitId, *view);
}

}  // namespace

std::string ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::Unspecified:
            return "Unspecified";
        case ErrorCode::NoFill:
            return "NoFill";
        case ErrorCode::AdLoadFailed:
            return "AdLoadFailed";
        case ErrorCode::NetworkError:
            return "NetworkError";
        case ErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case ErrorCode::NoNetwork:
            return "NoNetwork";
        case ErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case ErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case ErrorCode::AdDisplayFailed:
            return "AdDisplayFailed";
    }
    return "Unknown";
}

// A no-fill error reads "[ErrorInfo code: 204 (NoFill), message: No Fill]".
std::string ErrorInfo::ToString() const {
    return "[ErrorInfo code: " + std::to_string(static_cast<int>(code)) + " (" +
           ErrorCodeName(code) + "), message: " + message + "]";
}

std::string AdInfo::ToString() const {
    char revenueText[32];
    // Six decimals keep small per-impression amounts readable, 0.0125 becoming "0.012500";
    // snprintf cuts off longer text instead of overrunning the buffer.
    std::snprintf(revenueText, sizeof revenueText, "%.6f", revenue);
    return "[AdInfo adUnitIdentifier: " + Mask(adUnitIdentifier) + ", adFormat: " + adFormat +
           ", networkName: " + networkName + ", networkPlacement: " + networkPlacement +
           ", creativeIdentifier: " + creativeIdentifier + ", placement: " + placement +
           ", revenue: " + revenueText + ", revenuePrecision: " + revenuePrecision +
           ", countryCode: " + countryCode + "]";
}

MaxSdkCallbacks::FullScreenEvents::FullScreenEvents() = default;
MaxSdkCallbacks::RewardedEvents::RewardedEvents() = default;
MaxSdkCallbacks::AdViewEvents::AdViewEvents() = default;

// Each event is cleared by name, so an event added to the struct needs a line here or its handlers
// survive ResetForTests.
void MaxSdkCallbacks::FullScreenEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdHiddenEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
}

void MaxSdkCallbacks::RewardedEvents::Clear() {
    // Without this call the inherited load, display and click handlers would stay subscribed.
    FullScreenEvents::Clear();
    OnAdReceivedRewardEvent.Clear();
}

void MaxSdkCallbacks::AdViewEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
}

void MaxSdk::InitializeSdk() {
    SdkState& s = State();
    // A repeated call, during or after initialisation, is ignored and raises no second event.
    if (s.initializing || s.initialized) return;
    s.initializing = true;
    engine::Log::Info("MAX: initialising");
    AdDelivery::AfterLatency(Sim().Settings(), [] {
        State().initializing = false;
        // Set before the event, because GetSdkConfiguration copies this flag into
        // isSuccessfullyInitialized.
        State().initialized = true;
        MaxSdkCallbacks::OnSdkInitializedEvent.Invoke(GetSdkConfiguration());
    });
}

// Load and CreateView do not consult this flag, so requests made before initialisation ends are
// still served.
bool MaxSdk::IsInitialized() {
    return State().initialized;
}

SdkConfiguration MaxSdk::GetSdkConfiguration() {
    SdkConfiguration configuration;
    configuration.isSuccessfullyInitialized = State().initialized;
    return configuration;
}

// The key is only logged, in masked form; it is not stored.
void MaxSdk::SetSdkKey(const std::string& sdkKey) {
    engine::Log::Info("MAX: SDK key set (" + Mask(sdkKey) + ")");
}

void MaxSdk::LoadInterstitial(const std::string& id) {
    Load(Format::Interstitial, id);
}
bool MaxSdk::IsInterstitialReady(const std::string& id) {
    return IsReady(Format::Interstitial, id);
}
// The third argument is accepted and ignored, as in the other two show methods.
void MaxSdk::ShowInterstitial(const std::string& id, const std::string& placement,
                              const std::string&) {
    Show(Format::Interstitial, id, placement);
}
void MaxSdk::LoadRewardedAd(const std::string& id) {
    Load(Format::Rewarded, id);
}
bool MaxSdk::IsRewardedAdReady(const std::string& id) {
    return IsReady(Format::Rewarded, id);
}
void MaxSdk::ShowRewardedAd(const std::string& id, const std::string& placement,
                            const std::string&) {
    Show(Format::Rewarded, id, placement);
}
void MaxSdk::LoadAppOpenAd(const std::string& id) {
    Load(Format::AppOpen, id);
}
bool MaxSdk::IsAppOpenAdReady(const std::string& id) {
    return IsReady(Format::AppOpen, id);
}
void MaxSdk::ShowAppOpenAd(const std::string& id, const std::string& placement,
                           const std::string&) {
    Show(Format::AppOpen, id, placement);
}

void MaxSdk::CreateBanner(const std::string& id, const AdViewConfiguration& c) {
    CreateView(id, c, false);
}
void MaxSdk::ShowBanner(const std::string& id) {
    SetViewVisible(id, false, true);
}
void MaxSdk::HideBanner(const std::string& id) {
    SetViewVisible(id, false, false);
}
void MaxSdk::DestroyBanner(const std::string& id) {
    DestroyView(id, false);
}
// Has an effect only after CreateBanner for the same id; an unknown id or an MREC is passed over
// silently.
void MaxSdk::SetBannerBackgroundColor(const std::string& id, engine::Color color) {
    ViewUnit* view = FindView(id, false);
    if (!view) return;
    view->background = color;
    ApplyBackground(*view);
}
void MaxSdk::CreateMRec(const std::string& id, const AdViewConfiguration& c) {
    CreateView(id, c, true);
}
void MaxSdk::ShowMRec(const std::string& id) {
    SetViewVisible(id, true, true);
}
void MaxSdk::HideMRec(const std::string& id) {
    SetViewVisible(id, true, false);
}
void MaxSdk::DestroyMRec(const std::string& id) {
    DestroyView(id, true);
}

// Null covers an unknown id as well as a view whose ad has not loaded; banners and MRECs are both
// found.
common::TestAdBox* MaxSdk::AdViewBox(const std::string& id) {
    auto it = State().views.find(id);
    return it == State().views.end() ? nullptr : it->second.box.Get();
}

// Needs an actual box, so a banner that was shown but is still loading counts as not visible.
bool MaxSdk::IsAdViewVisible(const std::string& id) {
    common::TestAdBox* box = AdViewBox(id);
    return box && box->IsVisible();
}

// Gives the colour requested, even before a box exists to carry it.
std::optional<engine::Color> MaxSdk::BannerBackgroundColor(const std::string& id) {
    ViewUnit* view = FindView(id, false);
    return view ? view->background : std::nullopt;
}

// Also the path of a real tap, since the box's onClicked calls it. A view that has not loaded
// ignores the click, and one destroyed or recreated before delivery gets no event.
void MaxSdk::ClickAdViewForTests(const std::string& id) {
    auto it = State().views.find(id);
    if (it == State().views.end() || !it->second.loaded) return;
    const bool mrec = it->second.mrec;
    const AdInfo info = it->second.info;
    const uint64_t serial = it->second.serial;
    AdDelivery::Soon([id, mrec, info, serial] {
        ViewUnit* v = FindView(id, mrec);
        if (v && v->serial == serial) ViewEvents(mrec).OnAdClickedEvent.Invoke(id, info);
    });
}

void MaxSdk::Configure(std::optional<common::AdSimulation> settings) {
    Sim().Configure(std::move(settings));
}
common::AdSimulator& MaxSdk::Simulator() {
    return Sim();
}

// Boxes are closed first because the references to them live in the state that is replaced next.
void MaxSdk::ResetForTests() {
    for (auto& [id, view] : State().views)
        if (common::TestAdBox* box = view.box.Get()) box->Close();
    State() = SdkState{};
    Sim().Configure(std::nullopt);
    AdDelivery::CancelAll();
    if (common::TestAdScreen* screen = common::TestAdScreen::Showing()) {
        // Removed before Close, so closing the leftover screen does not queue a fresh
        // OnAdHiddenEvent after the pending deliveries were cancelled.
        screen->onClosed = nullptr;
        screen->Close();
    }
    MaxSdkCallbacks::OnSdkInitializedEvent.Clear();
    MaxSdkCallbacks::Interstitial.Clear();
    MaxSdkCallbacks::Rewarded.Clear();
    MaxSdkCallbacks::AppOpen.Clear();
    MaxSdkCallbacks::Banner.Clear();
    MaxSdkCallbacks::MRec.Clear();
}

}  // namespace sdk::max

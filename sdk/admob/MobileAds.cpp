// AdMob stand-in: initialisation, banner views and full-screen ads driven by the shared ad
// simulation, with every result delivered on a later frame through the main-thread queue.
#include "sdk/admob/MobileAds.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace sdk::admob {
namespace {

using common::AdDelivery;
using common::Mask;

// Simulates the ad SDK on top of one shared simulator. A load draws its outcome at once and
// reports it after a latency through AdDelivery; a fill opens a box for a banner, or hands the
// caller an ad object whose Show opens a test screen. Notifications are queued rather than raised
// inside the call, so their callbacks hold views and ads weakly and check them on arrival.
// SDK-wide flags and the response counter live in this record, which ResetForTests puts back to
// its defaults.
struct SdkState {
    bool initialized = false;
    bool initializing = false;
    bool iosPause = false;
    bool mainThreadEvents = false;
    uint64_t responseCounter = 0;
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are initialised.
SdkState& State() {
    static SdkState state;
    return state;
}

// Banners and all full-screen formats draw from this one simulator, so a load of one format also
// moves on the sequence the others see.
common::AdSimulator& Sim() {
    static common::AdSimulator simulator("AdMob", 0xAD30B);
    return simulator;
}

std::string ErrorMessage(int code) {
    switch (code) {
        case ERROR_CODE_INTERNAL_ERROR:
            return "Internal error.";
        case ERROR_CODE_INVALID_REQUEST:
            return "Invalid request.";
        case ERROR_CODE_NETWORK_ERROR:
            return "Network error.";
        case ERROR_CODE_NO_FILL:
            return "No fill.";
        case ERROR_CODE_AD_REUSED:
            return "The ad has already been shown.";
        case ERROR_CODE_NOT_READY:
            return "The ad is not ready to be shown.";
        case ERROR_CODE_ANOTHER_AD_SHOWING:
            return "Another full-screen ad is showing.";
        default:
            // A code without a text of its own still gives a readable message: 7 becomes "Error
            // 7.".
            return "Error " + std::to_string(code) + ".";
    }
}

AdError MakeError(int code) {
    return AdError{code, ErrorMessage(code)};
}

ResponseInfo NewResponse() {
    ResponseInfo info;
    // Incremented before use, so the first id ends in 1. A banner takes a number at each accepted
    // fill, a full-screen ad when it is constructed.
    info.responseId = "test-response-" + std::to_string(++State().responseCounter);
    return info;
}

AdValue MakeValue(const std::string& adUnitId, const std::string& format, double revenue) {
    AdValue value;
    // Currency units become millionths: 0.0123 gives 12300. Rounding matters because the product
    // can land just below a whole number, and plain truncation would then lose one micro.
    value.valueMicros = static_cast<int64_t>(std::llround(revenue * 1e6));
    value.adUnitId = adUnitId;
    value.adFormat = format;
    return value;
}

common::BoxAnchor AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return common::BoxAnchor::TopCenter;
        case AdPosition::Bottom:
            return common::BoxAnchor::BottomCenter;
        case AdPosition::TopLeft:
            return common::BoxAnchor::TopLeft;
        case AdPosition::TopRight:
            return common::BoxAnchor::TopRight;
        case AdPosition::BottomLeft:
            return common::BoxAnchor::BottomLeft;
        case AdPosition::BottomRight:
            return common::BoxAnchor::BottomRight;
        case AdPosition::Center:
            return common::BoxAnchor::Center;
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the switch has no
    // default, so compilers can warn when a new position is not handled.
    return common::BoxAnchor::TopCenter;
}

// Draws the load's fate now and delivers it after the latency: the ad, or the error.
template <class Ad>
void LoadFullScreen(const std::string& adUnitId, const std::string& format,
                    std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)> done) {
    // Drawn in the caller's frame, so outcomes follow the order of the Load calls and not the
    // order in which results arrive.
    const common::LoadOutcome outcome = Sim().NextLoad();
    engine::Log::Info("AdMob: loading " + format + " ad for " + Mask(adUnitId));
    AdDelivery::AfterLatency(Sim().Settings(), [adUnitId, outcome, done] {
        // With no callback nobody could own the ad, so none is created and no response number is
        // used up.
        if (!done) return;
        if (!outcome.filled) {
            done(nullptr, MakeError(outcome.errorCode));
            return;
        }
        // The ad must be owned by a shared_ptr, since ShowScreen relies on weak_from_this. The
        // callback has to keep this pointer, or the ad is gone as soon as it returns.
        done(std::make_shared<Ad>(adUnitId, outcome.revenue), std::nullopt);
    });
}

}  // namespace

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::ToString() const {
    return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
           mediationAdapterClassName + "\", \"Loaded Ad Source\": \"" + loadedAdSourceName + "\" }";
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    SdkState& s = State();
    engine::Log::Info("AdMob: initialising");
    s.initializing = true;
    AdDelivery::AfterLatency(Sim().Settings(), [onComplete] {
        // Set before the callback runs, so code in onComplete already sees IsInitialized() return
        // true.
        State().initialized = true;
        State().initializing = false;
        InitializationStatus status;
        status.adapterStatusMap["com.google.android.gms.ads.MobileAds"] = "Ready";
        if (onComplete) onComplete(status);
    });
}

bool MobileAds::IsInitialized() {
    return State().initialized;
}
void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    State().iosPause = pause;
}
bool MobileAds::IOSAppPauseOnBackground() {
    return State().iosPause;
}
void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    State().mainThreadEvents = onMainThread;
}
bool MobileAds::RaiseAdEventsOnMainThread() {
    return State().mainThreadEvents;
}
void MobileAds::Configure(std::optional<common::AdSimulation> settings) {
    Sim().Configure(std::move(settings));
}
common::AdSimulator& MobileAds::Simulator() {
    return Sim();
}

void MobileAds::ResetForTests() {
    State() = SdkState{};
    Sim().Configure(std::nullopt);
    AdDelivery::CancelAll();
    if (common::TestAdScreen* screen = common::TestAdScreen::Showing()) {
        // The handler is removed before closing; otherwise Close could queue a closed notification
        // after CancelAll has emptied the queue, and it would reach the next test.
        screen->onClosed = nullptr;
        screen->Close();
    }
}

// Banner views.

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      self_(std::make_shared<BannerView*>(this)) {}

// The shared pointer slot is cleared first, so a delivery that has already locked it reads null
// and not the address of a dead view.
BannerView::~BannerView() {
    *self_ = nullptr;
    if (common::TestAdBox* box = box_.Get()) box->Close();
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    lastRequest_ = request;
    const common::LoadOutcome outcome = Sim().NextLoad();
    // Every load takes a new number. If a second load starts before the first has reported, the
    // first arrives with serial 1 while the view holds 2, and is dropped without any notification.
    const uint64_t serial = ++loadSerial_;
    engine::Log::Info("AdMob: loading banner " + std::to_string(size_.width) + "x" +
                      std::to_string(size_.height) + " for " + Mask(adUnitId_));
    // The view is not itself owned by a shared_ptr, so callbacks watch this small slot that points
    // to it.
    const std::weak_ptr<BannerView*> weak = self_;
    AdDelivery::AfterLatency(Sim().Settings(), [weak, serial, outcome] {
        const auto self = weak.lock();
        BannerView* view = self ? *self : nullptr;
        // A newer load or a destruction makes this result stale.
        if (!view || view->destroyed_ || view->loadSerial_ != serial) return;
        if (!outcome.filled) {
            // A failed refresh leaves loaded_, the revenue and the box as they were, so an earlier
            // ad stays on screen.
            view->OnBannerAdLoadFailed.Invoke(MakeError(outcome.errorCode));
            return;
        }
        view->loaded_ = true;
        view->revenue_ = outcome.revenue;
        view->response_ = NewResponse();
        // The box is opened at the first fill and reused by later ones, which only update the
        // revenue and the response.
        if (!view->box_.Get()) {
            const bool mrec = view->size_ == AdSize::MediumRectangle();
            // Full width is passed to the box as 0, while the label shows 360 in its place: a
            // full-width adaptive banner of height 50 reads "Test adaptive banner 360x50".
            const int width = view->size_.width == AdSize::FullWidth ? 0 : view->size_.width;
            const std::string shownWidth = std::to_string(width == 0 ? 360 : width);
            const std::string label = std::string(mrec                   ? "Test MREC "
                                                  : view->size_.adaptive ? "Test adaptive banner "
                                                                         : "Test banner ") +
                                      shownWidth + "x" + std::to_string(view->size_.height);
            common::TestAdBox* box = common::TestAdBox::Open(label, width, view->size_.height,
                                                             AnchorOf(view->position_));
            box->onClicked = [weak] {
                const auto s = weak.lock();
                if (s && *s) (*s)->ClickForTests();
            };
            view->box_ = box;
        }
        view->box_.Get()->SetVisible(!view->hidden_);
        view->OnBannerAdLoaded.Invoke();
        // An ad that fills while hidden earns nothing yet; Show raises its impression later.
        if (!view->hidden_) view->Impression();
    });
}

void BannerView::Impression() {
    const std::weak_ptr<BannerView*> weak = self_;
    // Computed now and captured, so a newer load that changes revenue_ before delivery does not
    // alter this payment.
    const AdValue value =
        MakeValue(adUnitId_, size_ == AdSize::MediumRectangle() ? "MREC" : "BANNER", revenue_);
    AdDelivery::Soon([weak, value] {
        const auto self = weak.lock();
        if (self && *self && !(*self)->destroyed_) (*self)->OnAdPaid.Invoke(value);
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    // Only the step from hidden to visible counts as an impression; calling Show on a visible
    // banner does not pay again. Before the first fill there is no box, and just the flag changes.
    const bool wasHidden = hidden_;
    hidden_ = false;
    if (common::TestAdBox* box = box_.Get()) {
        box->SetVisible(true);
        if (wasHidden && loaded_) Impression();
    }
}

void BannerView::Hide() {
    if (destroyed_) return;
    // Remembered even before a fill, so an ad that arrives later opens invisible.
    hidden_ = true;
    if (common::TestAdBox* box = box_.Get()) box->SetVisible(false);
}

void BannerView::Destroy() {
    if (destroyed_) return;
    // Results still on their way test this flag and drop themselves, so the view may be destroyed
    // in the middle of a load.
    destroyed_ = true;
    loaded_ = false;
    if (common::TestAdBox* box = box_.Get()) box->Close();
    box_ = nullptr;
}

bool BannerView::IsVisible() const {
    common::TestAdBox* box = box_.Get();
    return box && box->IsVisible();
}

common::TestAdBox* BannerView::Box() const {
    return box_.Get();
}

void BannerView::ClickForTests() {
    // A tap counts only once an ad has filled, and the notification is queued like the others.
    if (destroyed_ || !loaded_) return;
    const std::weak_ptr<BannerView*> weak = self_;
    AdDelivery::Soon([weak] {
        const auto self = weak.lock();
        if (self && *self && !(*self)->destroyed_) (*self)->OnAdClicked.Invoke();
    });
}

// Full-screen ads.

FullScreenAd::FullScreenAd(std::string adUnitId, std::string format, double revenue)
    : adUnitId_(std::move(adUnitId)),
      format_(std::move(format)),
      revenue_(revenue),
      response_(NewResponse()) {}

bool FullScreenAd::CanShowAd() const {
    // An ad can be shown once. The screen test is global, so an open screen blocks this ad
    // whichever ad opened it.
    return !shown_ && !destroyed_ && common::TestAdScreen::Showing() == nullptr;
}

void FullScreenAd::Destroy() {
    // Only marks the ad as used up; a screen that is already open stays until it is closed.
    destroyed_ = true;
}

// Either queues a failure or opens the screen and wires its events to queued notifications. The
// lambda deliver holds the ad weakly, so notifications are dropped once the game releases its last
// pointer. The reward does not pass through deliver, so it still arrives in that case.
void FullScreenAd::ShowScreen(common::FullScreenKind kind, std::function<void(Reward)> onReward) {
    const std::weak_ptr<FullScreenAd> weak = weak_from_this();
    auto deliver = [weak](std::function<void(FullScreenAd&)> notify) {
        AdDelivery::Soon([weak, notify] {
            if (const auto ad = weak.lock()) notify(*ad);
        });
    };
    if (!CanShowAd()) {
        // Being used or destroyed takes precedence: a second Show while this same ad is on screen
        // reports code 10, not 12.
        const int code =
            destroyed_ || shown_ ? ERROR_CODE_AD_REUSED : ERROR_CODE_ANOTHER_AD_SHOWING;
        engine::Log::Warning("AdMob: cannot show the " + format_ + " ad: " + ErrorMessage(code));
        deliver(
            [code](FullScreenAd& ad) { ad.OnAdFullScreenContentFailed.Invoke(MakeError(code)); });
        return;
    }
    // Set as soon as the show is accepted, so a repeated call cannot open a second screen.
    shown_ = true;
    common::TestAdScreen::Options options;
    options.kind = kind;
    options.network = "AdMob";
    options.formatName = format_;
    options.rewardSeconds = Sim().Settings().rewardedSeconds;
    options.canSkip = Sim().Settings().rewardedCanBeSkipped;
    common::TestAdScreen* screen = common::TestAdScreen::Open(options);
    const AdValue value = MakeValue(adUnitId_, format_, revenue_);
    // Opened is queued ahead of paid, so the game hears of the screen before its revenue.
    deliver([](FullScreenAd& ad) { ad.OnAdFullScreenContentOpened.Invoke(); });
    deliver([value](FullScreenAd& ad) { ad.OnAdPaid.Invoke(value); });
    screen->onClicked = [deliver] { deliver([](FullScreenAd& ad) { ad.OnAdClicked.Invoke(); }); };
    // Interstitial and app-open ads pass null, which leaves the screen's reward handler unset. A
    // default Reward is given, 10 coins.
    if (onReward)
        screen->onRewarded = [onReward] { AdDelivery::Soon([onReward] { onReward(Reward{}); }); };
    screen->onClosed = [deliver](bool) {
        deliver([](FullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Invoke(); });
    };
}

InterstitialAd::InterstitialAd(std::string adUnitId, double revenue)
    : FullScreenAd(std::move(adUnitId), "Interstitial", revenue) {}
// The request goes unnamed because the simulation does not look at it; extras do not change the
// outcome. The same holds for the other two formats.
void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback done) {
    LoadFullScreen<InterstitialAd>(adUnitId, "Interstitial", std::move(done));
}
void InterstitialAd::Show() {
    ShowScreen(common::FullScreenKind::Interstitial, nullptr);
}

RewardedAd::RewardedAd(std::string adUnitId, double revenue)
    : FullScreenAd(std::move(adUnitId), "Rewarded", revenue) {}
void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback done) {
    LoadFullScreen<RewardedAd>(adUnitId, "Rewarded", std::move(done));
}
void RewardedAd::Show(std::function<void(Reward)> onReward) {
    // A rewarded show without a reward callback still runs its countdown.
    ShowScreen(
        common::FullScreenKind::Rewarded, onReward ? std::move(onReward) : [](Reward) {});
}

AppOpenAd::AppOpenAd(std::string adUnitId, double revenue)
    : FullScreenAd(std::move(adUnitId), "AppOpen", revenue) {}
void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback done) {
    LoadFullScreen<AppOpenAd>(adUnitId, "AppOpen", std::move(done));
}
void AppOpenAd::Show() {
    ShowScreen(common::FullScreenKind::AppOpen, nullptr);
}

}  // namespace sdk::admob

// Ad SDK simulation: global and per-SDK settings, the PCG-based fill decider, and real-time
// delivery of results through the main-thread queue.
#include "sdk/common/AdSimulator.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace sdk::common {
namespace {

AdSimulation& GlobalSettings() {
    static AdSimulation settings;
    return settings;
}
uint64_t& GlobalVersion() {
    static uint64_t version = 1;
    return version;
}

struct Scheduled {
    double due = 0;
    // When not negative, the frame whose Update posts the work (instead of `due`).
    int64_t dueFrame = -1;
    std::function<void()> work;
};

struct DeliveryState {
    std::vector<Scheduled> scheduled;
    // Bumped by CancelAll and engine teardown; posted work of an older epoch is dropped.
    std::shared_ptr<uint64_t> epoch = std::make_shared<uint64_t>(1);
    engine::Ref<engine::GameObject> clockObject;
};

DeliveryState& Delivery() {
    static DeliveryState state;
    return state;
}

void Post(std::function<void()> work) {
    const std::weak_ptr<uint64_t> epochRef = Delivery().epoch;
    const uint64_t epoch = *Delivery().epoch;
    engine::MainThreadQueue::Post(
        [epochRef, epoch, work = std::move(work)] {
            const auto current = epochRef.lock();
            if (current && *current == epoch) work();
        },
        "SDK notification");
}

// Counts real time for the scheduled results; lives on a hidden object that survives scene
// loads and goes away with the engine, taking the unsent results with it.
class AdDeliveryClock final : public engine::Component {
public:
    void Update() override {
        auto& scheduled = Delivery().scheduled;
        if (scheduled.empty()) return;
        const double now = engine::Time::RealTimeAsDouble();
        const int64_t frame = engine::Time::FrameCount();
        std::vector<Scheduled> due;
        for (auto it = scheduled.begin(); it != scheduled.end();) {
            if (it->dueFrame >= 0 ? it->dueFrame <= frame : it->due <= now) {
                due.push_back(std::move(*it));
                it = scheduled.erase(it);
            } else {
                ++it;
            }
        }
        // Earliest first; frame-counted work and work of equal times keep their scheduling order.
        std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
            return a.dueFrame < 0 && b.dueFrame < 0 && a.due < b.due;
        });
        for (auto& item : due) Post(std::move(item.work));
    }
    void OnDestroy() override {
        Delivery().scheduled.clear();
        ++*Delivery().epoch;
    }
};

void EnsureClock() {
    if (Delivery().clockObject.Get()) return;
    // A clock that is gone went with an earlier engine: its unsent results die with it.
    Delivery().scheduled.clear();
    engine::GameObject* object = engine::GameObject::Create("AdSdkDeliveryClock");
    object->AddComponent<AdDeliveryClock>();
    engine::DontDestroyOnLoad(object);
    Delivery().clockObject = engine::Ref<engine::GameObject>(object);
}

}  // namespace

void AdSimulation::Configure(const AdSimulation& settings) {
    GlobalSettings() = settings;
    ++GlobalVersion();
}

const AdSimulation& AdSimulation::Global() {
    return GlobalSettings();
}

AdSimulator::AdSimulator(std::string name, uint64_t stream)
    : name_(std::move(name)), stream_(stream), rng_(GlobalSettings().seed, stream) {
    globalVersion_ = GlobalVersion();
}

void AdSimulator::Configure(std::optional<AdSimulation> settings) {
    own_ = std::move(settings);
    Restart();
}

const AdSimulation& AdSimulator::Settings() const {
    return own_ ? *own_ : GlobalSettings();
}

void AdSimulator::Restart() {
    rng_ = engine::Pcg32(Settings().seed, stream_);
    globalVersion_ = GlobalVersion();
}

void AdSimulator::SyncWithGlobal() {
    if (!own_ && globalVersion_ != GlobalVersion()) Restart();
}

double AdSimulator::NextUnit() {
    return rng_.NextUInt() / 4294967296.0;
}

LoadOutcome AdSimulator::NextLoad() {
    SyncWithGlobal();
    const AdSimulation& s = Settings();
    LoadOutcome outcome;
    // Two draws per load whatever the result, so a fill never shifts later revenues.
    const double fillDraw = NextUnit();
    const double revenueDraw = NextUnit();
    outcome.filled = fillDraw < static_cast<double>(std::clamp(s.fillRate, 0.0f, 1.0f));
    outcome.errorCode = outcome.filled ? 0 : s.failureCode;
    const double low = std::min(s.revenueMin, s.revenueMax);
    const double high = std::max(s.revenueMin, s.revenueMax);
    outcome.revenue = outcome.filled ? low + (high - low) * revenueDraw : 0.0;
    return outcome;
}

void AdDelivery::After(float seconds, std::function<void()> work) {
    if (!work) return;
    if (!engine::Engine::Current()) return;  // no frame will ever run it
    if (seconds <= 0.0f) {
        Post(std::move(work));
        return;
    }
    EnsureClock();
    Delivery().scheduled.push_back(
        {engine::Time::RealTimeAsDouble() + seconds, -1, std::move(work)});
}

void AdDelivery::AfterFrames(int frames, std::function<void()> work) {
    if (!work) return;
    if (!engine::Engine::Current()) return;
    if (frames <= 1) {
        Post(std::move(work));
        return;
    }
    EnsureClock();
    // Posted in the Update of the frame before the one whose drain runs it.
    Delivery().scheduled.push_back({0.0, engine::Time::FrameCount() + frames - 1, std::move(work)});
}

void AdDelivery::AfterLatency(const AdSimulation& settings, std::function<void()> work) {
    if (settings.latencyFrames > 0)
        AfterFrames(settings.latencyFrames, std::move(work));
    else
        After(settings.latencySeconds, std::move(work));
}

void AdDelivery::CancelAll() {
    Delivery().scheduled.clear();
    ++*Delivery().epoch;
}

size_t AdDelivery::Pending() {
    return Delivery().scheduled.size();
}

std::string Mask(std::string_view secret) {
    constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    // A short id would be half given away by four characters: show a quarter of it at most.
    const size_t shown = std::min<size_t>(4, secret.size() / 4);
    return std::string(secret.substr(0, shown)) + std::string(kEllipsis);
}

}  // namespace sdk::common

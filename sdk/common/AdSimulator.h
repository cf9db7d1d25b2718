// The shared machinery of the ad SDK stand-ins: the simulation settings (fill rate, latency,
// failure code, seed, rewarded countdown), a deterministic fill decider per SDK with its own
// PCG stream (so ads never move the game's random sequence), the delivery of SDK results on
// the main thread a frame or more after the call that caused them, and masking of secrets.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Random.h"

namespace sdk::common {

struct AdSimulation {
    // Chance 0..1 that a load is filled.
    float fillRate = 1.0f;
    // Real seconds from a load (or initialise) call to its result. 0: the next frame.
    float latencySeconds = 0.5f;
    // When above 0, results arrive this many frames after the call instead (latencySeconds is
    // then ignored): 1 is the next frame.
    int latencyFrames = 0;
    // The SDK's error code of an unfilled load (3 is "no fill"; the MAX stand-in reads 3 as its
    // own no-fill code 204).
    int failureCode = 3;
    uint32_t seed = 0xAD5EEDu;
    // Rewarded videos show their close button during the countdown (closing early grants
    // nothing); when false the button appears only once the countdown has run out.
    bool rewardedCanBeSkipped = true;
    // Real seconds a rewarded video runs before it grants its reward.
    float rewardedSeconds = 5.0f;
    // Revenue of one impression, US dollars, drawn uniformly from this range.
    double revenueMin = 0.001;
    double revenueMax = 0.01;

    // The settings every SDK uses unless it has its own (each SDK's Configure). Setting them
    // restarts every simulator's sequence.
    static void Configure(const AdSimulation& settings);
    static const AdSimulation& Global();
};

// One load's fate, drawn by AdSimulator::NextLoad.
struct LoadOutcome {
    bool filled = false;
    int errorCode = 0;
    double revenue = 0;
};

// The deterministic generator of one SDK. The same settings (seed) give the same sequence of
// fills and revenues; each SDK has its own stream, so the SDKs do not disturb each other.
class AdSimulator {
public:
    AdSimulator(std::string name, uint64_t stream);

    // Its own settings in place of the global ones; nullopt goes back to the global ones.
    // Either way the sequence restarts from the seed.
    void Configure(std::optional<AdSimulation> settings);
    const AdSimulation& Settings() const;
    LoadOutcome NextLoad();
    // Restarts the sequence from the current seed.
    void Restart();
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    uint64_t stream_;
    std::optional<AdSimulation> own_;
    engine::Pcg32 rng_;
    uint64_t globalVersion_ = 0;
    void SyncWithGlobal();
    double NextUnit();
};

// Delivers SDK results on the main thread, never inside the call that caused them: after
// `seconds` of real time (counted by a hidden object that survives scene loads) the work is
// posted to engine::MainThreadQueue and runs at its next drain. Work of an engine that has been
// torn down, or scheduled before Cancel(), is dropped.
class AdDelivery {
public:
    static void After(float seconds, std::function<void()> work);
    // After `frames` frames (1: the next frame's drain).
    static void AfterFrames(int frames, std::function<void()> work);
    // After the latency of these settings, in frames or in seconds.
    static void AfterLatency(const AdSimulation& settings, std::function<void()> work);
    // The next frame's main-thread drain.
    static void Soon(std::function<void()> work) { After(0.0f, std::move(work)); }
    // Drops everything scheduled so far (tests reset SDK state with it).
    static void CancelAll();
    static size_t Pending();
};

// "ca-a…" for secrets (keys, app ids, ad-unit ids): the first characters and an ellipsis, at
// most 4 characters and at most a quarter of the secret ("1…" for a 6-digit id, "…" below 4).
std::string Mask(std::string_view secret);

}  // namespace sdk::common

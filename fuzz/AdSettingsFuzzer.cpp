// The ad settings reader (AdSettings::Parse) on any text: it never throws or crashes, and
// every value it hands on is within the range the file's format gives it.
#include <cmath>

#include "FuzzSupport.h"
#include "game/ads/AdSettings.h"

using game::ZentariStudio::AdSettings;

namespace {

bool Seconds(float value) {
    return std::isfinite(value) && value >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AdSettings settings = AdSettings::Parse(fuzz::AsText(data, size), "fuzz input");
    const AdSettings::Simulation& simulation = settings.simulation;
    fuzz::Check(simulation.fillRate >= 0 && simulation.fillRate <= 1, "fillRate is within 0..1");
    fuzz::Check(Seconds(simulation.latencySeconds), "latencySeconds is a number of seconds");
    fuzz::Check(Seconds(simulation.rewardedSeconds), "rewardedSeconds is a number of seconds");
    fuzz::Check(Seconds(settings.minSecondsBetweenInterstitials),
                "minSecondsBetweenInterstitials is a number of seconds");
    return 0;
}

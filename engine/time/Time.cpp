/*
 * Advances both clocks by one clamped real delta, scaled for game time; a 0.5 s stall counts as
 * 1/3 s.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
    gameTime_ = 0;
    realTime_ = 0;
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    // The first `BeginFrame` raises this to 0.
    frameCount_ = -1;
}

void Time::BeginFrame(double realDelta) {
    realDelta = std::clamp(realDelta, 0.0, static_cast<double>(MaximumDeltaTime));
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * timeScale_);
    realTime_ += realDelta;
    gameTime_ += realDelta * timeScale_;
    ++frameCount_;
}

}  // namespace engine

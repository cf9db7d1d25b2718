// A fixture for tween tests: a fresh engine on the fixed 1/60 s clock, one float to tween, and
// a journal that callbacks append to, so a test can assert which callbacks ran and in what
// order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "support/EngineFixture.h"

namespace tweentest {

using Journal = std::vector<std::string>;

class TweenTest : public testsupport::EngineTest {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    // A tween of `value` from wherever it stands when the tween starts.
    engine::Tween Value(float end, float duration) {
        return engine::TweenManager::To(
            nullptr, [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // A callback that appends `entry` to the journal.
    engine::Tween::Callback Note(std::string entry) {
        return [this, entry] { journal.push_back(entry); };
    }
    // Runs frames until `seconds` of clock time have passed since the engine started.
    void RunTo(double seconds) {
        const double now = engine::Time::RealTimeAsDouble();
        if (seconds > now) Frames().RunSeconds(seconds - now);
    }

    float value = 0;
    Journal journal;
};

}  // namespace tweentest

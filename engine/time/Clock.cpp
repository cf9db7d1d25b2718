/*
 * Measures frame lengths on the steady clock, sleeping first when a frame ended early, so the
 * returned delta includes the sleep.
 */
#include "engine/time/Clock.h"

#include <thread>

#include "engine/time/Time.h"

namespace engine {

RealClock::RealClock() : last_(std::chrono::steady_clock::now()) {}

double RealClock::Advance() {
    using namespace std::chrono;
    int fps = Time::TargetFrameRate();
    // Nothing has been measured yet, so a nominal length is returned: 1/60 s when unpaced.
    if (first_) {
        first_ = false;
        last_ = steady_clock::now();
        return fps > 0 ? 1.0 / fps : 1.0 / 60.0;
    }
    if (fps > 0) {
        auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
        auto due = last_ + frame;
        if (steady_clock::now() < due) std::this_thread::sleep_until(due);
    }
    auto now = steady_clock::now();
    double delta = duration<double>(now - last_).count();
    last_ = now;
    return delta;
}

}  // namespace engine

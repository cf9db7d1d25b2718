// Hands work from other threads to the main thread. Any thread may Post; the engine drains the
// queue once per frame, right after input, so results of background work and SDK notifications
// run between frames like every other piece of game code, and like it each piece runs through
// SafeCall: one that throws is logged under its label and the rest still run.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // `label`, a text that lives as long as the program (a literal), names the work in the log
    // line of an exception.
    static void Post(std::function<void()> work, const char* label = "main-thread work");
    // Runs everything posted before the call, in posting order. Work posted while draining
    // waits for the next drain, so a task that re-posts itself cannot stall a frame.
    static void Drain();
    static void Clear();
    static size_t Pending();
};

}  // namespace engine

// Hands work from other threads to the main thread. Any thread may Post; the engine drains the
// queue once per frame, right after input, so results of background work and SDK notifications
// run between frames like every other piece of game code.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted before the call, in posting order. Work posted while draining
    // waits for the next drain, so a task that re-posts itself cannot stall a frame.
    static void Drain();
    static void Clear();
    static size_t Pending();
};

}  // namespace engine

// Hands work from other threads to the main thread. Any thread may Post; the engine drains the
// queue once per frame, right after input, so results of background work and SDK notifications
// run between frames like every other piece of game code, and like it each piece runs through
// SafeCall: one that throws is logged under its label and the rest still run.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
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

    // Recording a run: told the label of each piece of work as a drain runs it, in order (null
    // detaches). Work from other threads arrives at frames the wall clock decides; a recording
    // keeps which work ran in which frame, so that its replay can run it in the same one.
    static void SetDrainListener(std::function<void(const char* label)> listener);
    // Replaying a run: while set, each drain asks `plan` for the labels of the work it is to
    // run and runs, for each label in turn, the oldest pending work of that label, waiting up to
    // `wait` for it when it has not been posted yet (work from another thread that is late);
    // work it does not name stays for a later drain. Work that does not come within the wait
    // is logged and skipped, and no later work of the plan is waited for (the run has gone
    // another way). Null goes back to running everything posted.
    static void SetDrainPlan(std::function<const std::vector<std::string>&()> plan,
                             std::chrono::milliseconds wait = std::chrono::seconds(2));
};

}  // namespace engine

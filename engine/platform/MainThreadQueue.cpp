/*
 * Posted work collects in one mutex-guarded list. A drain moves its batch out under the lock and
 * runs it after unlocking, so running work can itself post, clear or count without deadlock.
 * Without a plan the batch is the whole list; with one, TakePlanned picks it label by label.
 */
#include "engine/platform/MainThreadQueue.h"

#include <condition_variable>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"

namespace engine {
namespace {

struct Work {
    std::function<void()> run;
    const char* label;
};

struct QueueState {
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<Work> items;
    // Main thread only.
    std::function<void(const char*)> listener;
    std::function<const std::vector<std::string>&()> plan;
    std::chrono::milliseconds planWait{0};
};

QueueState& State() {
    static QueueState state;
    return state;
}

// The planned work of one drain, taken out of the queue in the plan's order.
std::vector<Work> TakePlanned(QueueState& s, const std::vector<std::string>& labels) {
    std::vector<Work> batch;
    std::unique_lock lock(s.mutex);
    for (const std::string& label : labels) {
        // Searches from the front, so the oldest match wins: with A, B, A pending, a plan of A, A
        // takes both in posting order and leaves B.
        auto match = [&] {
            for (auto it = s.items.begin(); it != s.items.end(); ++it)
                if (label == it->label) return it;
            return s.items.end();
        };
        auto it = match();
        // Searches afresh on every wake-up, because a Post during the wait may reallocate the
        // vector and invalidate iterators.
        const auto found = [&] { return (it = match()) != s.items.end(); };
        // The wait releases the mutex, which lets Post add the missing work. With a zero wait it
        // checks once more and gives up.
        if (it == s.items.end() && !s.posted.wait_for(lock, s.planWait, found)) {
            // The run has gone another way than the plan's: waiting for the rest of it would
            // only stall every frame.
            if (s.planWait.count() > 0)
                Log::Warning("Main-thread work '" + label + "' was due in this frame and was " +
                             "not posted within " + std::to_string(s.planWait.count()) +
                             " ms; later work of the plan is not waited for");
            // Stays zero for later drains too, until SetDrainPlan sets it again; work already
            // posted is still taken.
            s.planWait = std::chrono::milliseconds(0);
            continue;
        }
        batch.push_back(std::move(*it));
        s.items.erase(it);
    }
    return batch;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work, const char* label) {
    QueueState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.items.push_back({std::move(work), label != nullptr ? label : "main-thread work"});
    }
    s.posted.notify_all();
}

void MainThreadQueue::Drain() {
    QueueState& s = State();
    std::vector<Work> batch;
    if (s.plan) {
        batch = TakePlanned(s, s.plan());
    } else {
        std::lock_guard lock(s.mutex);
        // Leaves the shared list empty, so whatever the batch posts lands in the next drain.
        batch.swap(s.items);
    }
    for (Work& work : batch) {
        // Also told of an empty function, which is then not run.
        if (s.listener) s.listener(work.label);
        if (work.run) SafeCall({nullptr, work.label}, work.run);
    }
}

void MainThreadQueue::SetDrainListener(std::function<void(const char* label)> listener) {
    State().listener = std::move(listener);
}

void MainThreadQueue::SetDrainPlan(std::function<const std::vector<std::string>&()> plan,
                                   std::chrono::milliseconds wait) {
    State().plan = std::move(plan);
    State().planWait = wait;
}

void MainThreadQueue::Clear() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    s.items.clear();
}

size_t MainThreadQueue::Pending() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    return s.items.size();
}

}  // namespace engine

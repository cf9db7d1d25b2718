#include "engine/platform/MainThreadQueue.h"

#include "engine/core/SafeCall.h"

namespace engine {
namespace {

struct Work {
    std::function<void()> run;
    const char* label;
};

struct QueueState {
    std::mutex mutex;
    std::vector<Work> items;
};

QueueState& State() {
    static QueueState state;
    return state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work, const char* label) {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    s.items.push_back({std::move(work), label != nullptr ? label : "main-thread work"});
}

void MainThreadQueue::Drain() {
    std::vector<Work> batch;
    {
        QueueState& s = State();
        std::lock_guard lock(s.mutex);
        batch.swap(s.items);
    }
    for (Work& work : batch)
        if (work.run) SafeCall({nullptr, work.label}, work.run);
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

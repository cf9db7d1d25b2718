#include "engine/platform/MainThreadQueue.h"

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};

QueueState& State() {
    static QueueState state;
    return state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    s.items.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        QueueState& s = State();
        std::lock_guard lock(s.mutex);
        batch.swap(s.items);
    }
    for (auto& work : batch)
        if (work) work();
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

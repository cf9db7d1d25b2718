// A record of the calls a background thread makes into a test's stand-in (a writer's writes, a
// syncer's flushes): the test waits for a number of calls, and can hold the calling thread
// inside its call until it releases it, so what the code under test does meanwhile is seen
// without timing anything.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace testsupport {

template <typename Call>
class HeldCalls {
public:
    // Records `call`; while held, keeps the calling thread here until Release().
    void Record(Call call) {
        std::unique_lock lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_all();
        changed_.wait(lock, [this] { return !holding_; });
    }
    std::vector<Call> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // False when `count` calls have not been made within a generous limit: the thread never got
    // to them. The limit only guards against hanging the test run; no speed is asserted.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return calls_.size() >= count; });
    }
    void Hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
    bool holding_ = false;
};

}  // namespace testsupport

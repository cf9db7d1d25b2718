// Dependency-check worker threads of the Firebase stand-in, kept until joined so none outlives
// the process's static teardown.
#include "sdk/firebase/FirebaseApp.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk::firebase {
namespace {

struct CheckState {
    std::mutex mutex;
    DependencyStatus result = DependencyStatus::Available;
    std::chrono::milliseconds delay{20};
    std::vector<std::thread> workers;
    // Set at process exit: a check still running then drops its answer, since whatever the
    // continuation hands it to may already be gone.
    std::atomic<bool> closing{false};

    ~CheckState() {
        closing = true;
        for (auto& worker : workers)
            if (worker.joinable()) worker.join();
    }
};

CheckState& State() {
    static CheckState state;
    return state;
}

}  // namespace

std::string ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void FirebaseApp::CheckAndFixDependenciesAsync(Continuation continuation) {
    CheckState& s = State();
    std::lock_guard lock(s.mutex);
    const DependencyStatus result = s.result;
    const auto delay = s.delay;
    s.workers.emplace_back([&s, continuation = std::move(continuation), result, delay] {
        std::this_thread::sleep_for(delay);
        if (continuation && !s.closing) continuation(result);
    });
}

void FirebaseApp::SetDependencyResult(DependencyStatus status) {
    CheckState& s = State();
    std::lock_guard lock(s.mutex);
    s.result = status;
}

void FirebaseApp::SetCheckDelay(std::chrono::milliseconds delay) {
    CheckState& s = State();
    std::lock_guard lock(s.mutex);
    s.delay = delay;
}

void FirebaseApp::JoinPendingChecks() {
    std::vector<std::thread> workers;
    {
        CheckState& s = State();
        std::lock_guard lock(s.mutex);
        workers.swap(s.workers);
    }
    // Joined outside the lock: a continuation may start another check.
    for (auto& worker : workers)
        if (worker.joinable()) worker.join();
}

void FirebaseApp::ResetForTests() {
    JoinPendingChecks();
    SetDependencyResult(DependencyStatus::Available);
    SetCheckDelay(std::chrono::milliseconds(20));
}

}  // namespace sdk::firebase

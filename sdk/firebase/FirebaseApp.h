// Stand-in for the Firebase app object and its dependency check. The check runs on a worker
// thread, like the real one, and hands its result to the caller's continuation on that worker
// thread; moving the result to the main thread is the caller's job. Tests choose the result and
// the delay before it arrives.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace sdk::firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's name as the game logs it ("Available", "UnavailableMissing", ...).
std::string ToString(DependencyStatus status);

class FirebaseApp {
public:
    using Continuation = std::function<void(DependencyStatus)>;

    // Starts the check on a worker thread; after the configured delay the continuation is called
    // on that thread with the configured result. Never blocks the caller.
    static void CheckAndFixDependenciesAsync(Continuation continuation);

    // Result of later checks; Available unless set.
    static void SetDependencyResult(DependencyStatus status);
    // Time a later check takes before reporting; 20 ms unless set.
    static void SetCheckDelay(std::chrono::milliseconds delay);
    // Waits for every check started so far to finish (tests, shutdown). Safe to call when none
    // is running. Checks still running at process exit are joined as well.
    static void JoinPendingChecks();
    // Restores the default result and delay.
    static void ResetForTests();
};

}  // namespace sdk::firebase

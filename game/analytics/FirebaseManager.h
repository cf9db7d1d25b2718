// The game's Firebase outlet. At boot the component asks Firebase to check its dependencies; the
// answer comes back on a worker thread and is handed to the main thread through the engine's
// MainThreadQueue, where it sets isReady and raises OnInitializedEvent once. Gameplay events
// sent with LogEvent before that (or after a failed check) are dropped, never queued. The
// component's object survives scene loads.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/Common.h"
#include "sdk/firebase/FirebaseApp.h"

namespace game {

// Subscribers of a no-argument event that any thread may add or remove: each change replaces the
// whole list, so raising it works on a snapshot and never sees a half-made change.
class SharedEvent {
public:
    using Handler = std::function<void()>;
    // Returns the token for Unsubscribe.
    int Subscribe(Handler handler);
    void Unsubscribe(int token);
    size_t Count() const;
    void Clear();
    void Raise() const;

private:
    using List = std::vector<std::pair<int, Handler>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
    int nextToken_ = 1;
};

class FirebaseManager : public Component {
public:
    // True once Firebase reported its dependencies available.
    static inline std::atomic<bool> isReady{false};
    // Raised once, on the main thread, when Firebase becomes ready.
    static inline SharedEvent OnInitializedEvent;

    // Forward the event to Firebase Analytics when ready; otherwise do nothing.
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue);

    void Awake() override;
    void Start() override;

    // Waits for running checks, then forgets readiness and subscribers.
    static void ResetForTests();

private:
    // Main thread: the dependency check's answer.
    static void OnDependenciesChecked(sdk::firebase::DependencyStatus status);
};

}  // namespace game

// FirebaseManager: boot-time dependency check and the gated event forwarding.
#include "game/analytics/FirebaseManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "sdk/firebase/FirebaseAnalytics.h"

namespace game {

int SharedEvent::Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    const int token = nextToken_++;
    next->emplace_back(token, std::move(handler));
    list_ = std::move(next);
    return token;
}

void SharedEvent::Unsubscribe(int token) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    std::erase_if(*next, [token](const auto& entry) { return entry.first == token; });
    list_ = std::move(next);
}

size_t SharedEvent::Count() const {
    std::lock_guard lock(mutex_);
    return list_->size();
}

void SharedEvent::Clear() {
    std::lock_guard lock(mutex_);
    list_ = std::make_shared<const List>();
}

void SharedEvent::Raise() const {
    std::shared_ptr<const List> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = list_;
    }
    for (const auto& [token, handler] : *snapshot)
        if (handler) handler();
}

void FirebaseManager::LogEvent(std::string_view name) {
    if (!isReady) return;
    sdk::firebase::FirebaseAnalytics::LogEvent(name);
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view parameterName,
                               std::string_view parameterValue) {
    if (!isReady) return;
    sdk::firebase::FirebaseAnalytics::LogEvent(name, parameterName, parameterValue);
}

void FirebaseManager::Awake() {
    DontDestroyOnLoad(&GetGameObject());
}

void FirebaseManager::Start() {
    // The answer arrives on the SDK's worker thread; game state is only touched on the main
    // thread, at the next frame's queue drain.
    sdk::firebase::FirebaseApp::CheckAndFixDependenciesAsync(
        [](sdk::firebase::DependencyStatus status) {
            MainThreadQueue::Post([status] { OnDependenciesChecked(status); });
        });
}

void FirebaseManager::OnDependenciesChecked(sdk::firebase::DependencyStatus status) {
    if (status != sdk::firebase::DependencyStatus::Available) {
        Log::Error("Firebase dependencies not available: " + sdk::firebase::ToString(status));
        return;
    }
    // A second manager (a scene that holds one, loaded again) checks again; readiness and its
    // event happen once per run.
    if (isReady.exchange(true)) return;
    if (OnInitializedEvent.Count() > 0) OnInitializedEvent.Raise();
    Log::Info("Firebase is initialized.");
}

void FirebaseManager::ResetForTests() {
    sdk::firebase::FirebaseApp::JoinPendingChecks();
    isReady = false;
    OnInitializedEvent.Clear();
}

}  // namespace game

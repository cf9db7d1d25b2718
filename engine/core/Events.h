// Two kinds of callback lists. `EventList` is what a scene wires up: persistent listeners set
// when the scene is built, and listeners code adds at run time; Invoke calls the persistent
// ones first, then the run-time ones, each in the order added. RemoveAllListeners clears the
// run-time listeners only, so code that re-wires a button never cuts the scene's own wiring.
// `CallbackList` is for static events that code subscribes to and unsubscribes from again:
// Add returns a token that Remove takes. Both invoke over a copy of their listeners, so a
// listener may add or remove listeners (the change applies from the next invocation).
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class EventList {
public:
    using Listener = std::function<void(Args...)>;

    // A listener wired by the scene's author.
    void AddPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }
    // A listener added by code at run time.
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return persistent_.size() + listeners_.size(); }
    void Invoke(Args... args) const {
        const std::vector<Listener> persistent = persistent_;
        const std::vector<Listener> runtime = listeners_;
        for (const auto& listener : persistent)
            if (listener) listener(args...);
        for (const auto& listener : runtime)
            if (listener) listener(args...);
    }

private:
    std::vector<Listener> persistent_;
    std::vector<Listener> listeners_;
};

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        int token = nextToken_++;
        callbacks_.emplace_back(token, std::move(callback));
        return token;
    }
    void Remove(int token) {
        std::erase_if(callbacks_, [token](const auto& entry) { return entry.first == token; });
    }
    void Clear() { callbacks_.clear(); }
    size_t Count() const { return callbacks_.size(); }
    void Invoke(Args... args) const {
        const auto snapshot = callbacks_;
        for (const auto& [token, callback] : snapshot)
            if (callback) callback(args...);
    }

private:
    std::vector<std::pair<int, Callback>> callbacks_;
    int nextToken_ = 1;
};

}  // namespace engine

// Two kinds of callback lists. `EventList` is what a scene wires up: persistent listeners set
// when the scene is built, and listeners code adds at run time; Invoke calls the persistent
// ones first, then the run-time ones, each in the order added. RemoveAllListeners clears the
// run-time listeners only, so code that re-wires a button never cuts the scene's own wiring.
// `CallbackList` is for static events that code subscribes to and unsubscribes from again:
// Add returns a token that Remove takes. Both invoke over a copy of their listeners, so a
// listener may add or remove listeners (the change applies from the next invocation). Each
// listener runs as game code (SafeCall): one that throws is logged and the others still run.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SafeCall.h"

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
        for (const auto* list : {&persistent, &runtime})
            for (const auto& listener : *list)
                if (listener)
                    SafeCall({nullptr, "event-list listener"}, [&] { listener(args...); });
    }

private:
    std::vector<Listener> persistent_;
    std::vector<Listener> listeners_;
};

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    // `name`, a text that lives as long as the program (a literal), names the list in the log
    // line of a callback that throws.
    explicit CallbackList(const char* name = "callback-list")
        : name_(name != nullptr ? name : "callback-list") {}

    // `owner`, when given, is the object whose code the callback is: its log line names it.
    int Add(Callback callback, Object* owner = nullptr) {
        int token = nextToken_++;
        callbacks_.push_back({token, std::move(callback), owner});
        return token;
    }
    void Remove(int token) {
        std::erase_if(callbacks_, [token](const Entry& entry) { return entry.token == token; });
    }
    void Clear() { callbacks_.clear(); }
    size_t Count() const { return callbacks_.size(); }
    void Invoke(Args... args) const {
        // Copied: a callback may destroy the list itself.
        const auto snapshot = callbacks_;
        const char* name = name_;
        for (const Entry& entry : snapshot)
            if (entry.callback)
                SafeCall({entry.owner.Get(), name, "listener"}, [&] { entry.callback(args...); });
    }

private:
    struct Entry {
        int token;
        Callback callback;
        Ref<Object> owner;
    };
    std::vector<Entry> callbacks_;
    int nextToken_ = 1;
    const char* name_;
};

}  // namespace engine

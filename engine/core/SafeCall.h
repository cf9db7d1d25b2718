// The boundary where the engine calls game code. Component entry points, routines, delayed
// calls, tween callbacks, event and callback lists, main-thread work (SDK notifications among
// it), trigger and contact callbacks, pointer callbacks, IK receivers, cutscene signals and
// scene builders all run through SafeCall. What such code throws is logged as one error line
// naming the object and the callback, and goes no further: the frame goes on and every other
// component still runs. The line names the call that threw, then the calls it ran inside:
//
//     Exception in Update of DoorOpener on 'Library Door': no hinge
//     Exception in OnAdReceivedRewardEvent listener of MaxMediationManager on 'Ads', during
//         SDK notification: reward refused
//
// Main thread only: the record of the calls running is per thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Object;

// One call of game code, as its log line names it.
struct CallSite {
    // Whose code runs: a component, a game object, or null for work that belongs to no object.
    const Object* object = nullptr;
    // What the engine calls: "Update", "OnTriggerEnter", "delayed call", "main-thread work".
    std::string_view callback;
    // Written after the callback when set: the routine's function, "listener" of a list.
    std::string_view detail;
};

class CallSiteScope;

namespace detail {
// The innermost call of game code running on this thread.
inline constinit thread_local const CallSiteScope* innermostCall = nullptr;
}  // namespace detail

// Marks `site` as the innermost call of game code while it exists, so a line logged inside it
// says what it ran in; `site` must outlive the scope. SafeCall opens one; a routine's
// resumption opens one too, since its exceptions are caught inside the routine itself. Cheap
// (two pointer moves): it stands around every entry point of every component, every frame.
class CallSiteScope {
public:
    explicit CallSiteScope(const CallSite& site) noexcept
        : site_(&site), outer_(detail::innermostCall) {
        detail::innermostCall = this;
    }
    ~CallSiteScope() { detail::innermostCall = outer_; }
    CallSiteScope(const CallSiteScope&) = delete;
    CallSiteScope& operator=(const CallSiteScope&) = delete;

private:
    friend void LogCallbackException(const CallSite& site) noexcept;
    const CallSite* site_;
    const CallSiteScope* outer_;
};

// Logs the exception being handled as thrown by the code at `site`, with the calls it ran
// inside. Only from a catch block or a coroutine's unhandled_exception.
void LogCallbackException(const CallSite& site) noexcept;

// The text of the exception being handled: what() of a std::exception, else "unknown
// exception". Only from a catch block.
std::string CurrentExceptionText();

// Runs `call` as the game code at `site`. Returns false when it threw; the exception is logged
// and stops there.
template <class Call>
bool SafeCall(const CallSite& site, Call&& call) noexcept {
    CallSiteScope scope(site);
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        LogCallbackException(site);
        return false;
    }
}

}  // namespace engine

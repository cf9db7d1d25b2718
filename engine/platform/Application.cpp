// Application state behind one mutex, the interface probe on getifaddrs, and the browser
// launch through posix_spawnp with a detached reaper thread so no zombie is left behind.
#include "engine/platform/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

// Answers questions about the running program from one shared, mutex-guarded state that is created
// on first use. Getters copy values out under the lock and setters replace them, so callers on
// different threads never hold a reference into the state. The quit request lives apart from it in
// an atomic flag. Slow work, such as probing network interfaces or starting a browser, happens
// after the lock is released. An address to open is checked first, then recorded, and then either
// logged in headless mode or handed to a child process.
extern char** environ;

namespace engine {
namespace {

struct AppState {
    std::mutex mutex;
    std::string bundleIdentifier = "com.zentaristudio.schoolday";
    std::string version = "1.0";
    std::optional<NetworkReachability> reachabilityOverride;
    std::optional<RuntimePlatform> platformOverride;
    std::string lastOpenedUrl;
    bool headless = false;
};

// A function-local static is built on the first call, and the language makes that construction
// thread-safe, so setters work even during the start-up of other static objects.
AppState& State() {
    static AppState state;
    return state;
}

// Kept outside the mutex so that a loop polling it each frame never waits for a thread holding the
// state.
std::atomic<bool> quitRequested{false};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsAcceptableUrl(std::string_view url) {
    // A leading dash would be read by the launched program as an option rather than an address.
    if (url.empty() || url.front() == '-') return false;
    for (char c : url) {
        // Bytes of 0x80 and above would be negative in a signed char and fall under the 0x20 test.
        // As unsigned values they pass, so UTF-8 text is accepted.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    size_t hostStart;
    if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return false;
    // An absolute address names a host right after the "//".
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' &&
           url[hostStart] != '#';
}

// The address as it may appear in a log line: control bytes shown as \xNN so a crafted
// address cannot forge extra lines.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // The longest result is four characters and the terminator, as in \x0A for a newline,
            // so eight bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// Walks the interface list until one qualifies. A failed query counts as not reachable, and the
// carrier value is never returned here.
NetworkReachability ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        // getifaddrs lists interfaces without an address too, with a null pointer here.
        if (entry->ifa_addr == nullptr) continue;
        int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = entry->ifa_flags;
        found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork
                 : NetworkReachability::NotReachable;
}

// Returns true once the child has started, which says nothing about whether a page was shown.
bool LaunchBrowser(const std::string& url) {
    // argv needs writable character pointers, so both strings are local copies that outlive the
    // spawn call.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int result = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error code itself, so the message is built from the result and not
    // from errno.
    if (result != 0) {
        Log::Warning(std::string("Cannot start xdg-open: ") + std::strerror(result));
        return false;
    }
    try {
        // The thread takes `pid` by value because it outlives this function. It repeats waitpid
        // when a signal interrupts it and ends once the child is collected.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::exception& e) {
        // The browser is already running at this point, so failing to create the thread is only a
        // warning and the launch still counts as a success.
        Log::Warning(std::string("Cannot watch the xdg-open process: ") + e.what());
    }
    return true;
}

}  // namespace

std::string Application::BundleIdentifier() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.bundleIdentifier;
}

void Application::SetBundleIdentifier(std::string_view identifier) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.bundleIdentifier = identifier;
}

std::string Application::Version() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.version;
}

void Application::SetVersion(std::string_view version) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.version = version;
}

void Application::Quit() {
    quitRequested.store(true);
}
bool Application::QuitRequested() {
    return quitRequested.load();
}
void Application::CancelQuit() {
    quitRequested.store(false);
}

NetworkReachability Application::InternetReachability() {
    {
        AppState& s = State();
        std::lock_guard lock(s.mutex);
        // An override returns before any system call is made. The inner block ends the lock so
        // that the probe below runs without it.
        if (s.reachabilityOverride) return *s.reachabilityOverride;
    }
    return ProbeInterfaces();
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.reachabilityOverride = reachability;
}

RuntimePlatform Application::Platform() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.platformOverride.value_or(RuntimePlatform::LinuxPlayer);
}

void Application::SetPlatformOverride(std::optional<RuntimePlatform> platform) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.platformOverride = platform;
}

bool Application::OpenURL(std::string_view url) {
    try {
        if (!IsAcceptableUrl(url)) {
            Log::Error("Refusing to open address: " + Printable(url));
            return false;
        }
        // Copied under the lock and used after it, so logging and spawning never hold the mutex.
        bool headless;
        {
            AppState& s = State();
            std::lock_guard lock(s.mutex);
            // Recorded before the launch, so an accepted address is remembered even when the
            // browser then fails to start. A refused address leaves the previous one in place.
            s.lastOpenedUrl = url;
            headless = s.headless;
        }
        if (headless) {
            Log::Info("Open URL: " + std::string(url));
            return true;
        }
        return LaunchBrowser(std::string(url));
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot open an address: ") + e.what());
        return false;
    }
}

std::string Application::LastOpenedURL() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastOpenedUrl;
}

void Application::SetHeadless(bool headless) {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    s.headless = headless;
}

bool Application::Headless() {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return s.headless;
}

}  // namespace engine

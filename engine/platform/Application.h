// Facts about the running application and requests to its host: identity and version, the
// quit request the main loop polls, whether a network is reachable, the platform the game
// believes it runs on, and opening a web address in the user's browser. Tests and
// command-line flags override the reachability, the platform and headless mode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    // "com.zentaristudio.schoolday" unless set.
    static std::string BundleIdentifier();
    static void SetBundleIdentifier(std::string_view identifier);
    // "1.0" unless set.
    static std::string Version();
    static void SetVersion(std::string_view version);

    // Asks the main loop to end; the loop reads QuitRequested once a frame.
    static void Quit();
    static bool QuitRequested();
    // Withdraws a quit request that has not been acted on yet.
    static void CancelQuit();

    // The override when one is set; otherwise ReachableViaLocalAreaNetwork when some network
    // interface other than loopback is up and running with an address, else NotReachable.
    // Cheap and never blocks: it looks at the interfaces, not at any server.
    static NetworkReachability InternetReachability();
    // nullopt returns to the real probe.
    static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

    // LinuxPlayer unless overridden.
    static RuntimePlatform Platform();
    static void SetPlatformOverride(std::optional<RuntimePlatform> platform);

    // Opens an absolute http:// or https:// address in the user's browser (xdg-open, started
    // without a shell and not waited for). Refuses, logs an error and returns false for any
    // other scheme, an address without a host, or one holding spaces or control characters.
    // Returns true once the address is handed over; when xdg-open cannot be started a warning
    // is logged and false returned. In headless mode the address is only logged and recorded.
    static bool OpenURL(std::string_view url);
    // The last address OpenURL accepted, empty before any.
    static std::string LastOpenedURL();
    static void SetHeadless(bool headless);
    static bool Headless();
};

}  // namespace engine

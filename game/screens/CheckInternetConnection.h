// Watches network reachability and offers a retry: when the platform reports no network, the
// no-network panel (under this component's own object, so it survives scene loads with it)
// shows with its Retry and Quit buttons. One persistent watcher exists per process; a copy a
// later scene brings destroys its object at once. Nothing else waits for the network.
#pragma once

#include "engine/core/GameObject.h"
#include "game/Common.h"

namespace game {

class CheckInternetConnection : public Component {
public:
    // The persistent watcher, or empty.
    static inline Ref<CheckInternetConnection> Instance;

    Ref<GameObject> networkNotAvailablePanel;
    // Keep one watcher across scene loads.
    bool isPersistant = true;
    // Check again every `updateCheckIntervalInSec` seconds (game time), the first repeat one
    // interval after the first check.
    bool checkOnUpdate = false;
    float updateCheckIntervalInSec = 1.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the panel when the network is not reachable; never hides it.
    void CheckForInternet();
    // Quits the application.
    void QuitGame();
    // Hides the panel. On the scenes "Splash" and "MainMenu" it also removes the mediation
    // controller and restarts the boot from build index 0, so the controller's start-up runs
    // again; anywhere else (this build's splash is "SplashScreen") play goes on without the
    // network, and a later check shows the panel again while it is still down.
    void Retry();
};

}  // namespace game

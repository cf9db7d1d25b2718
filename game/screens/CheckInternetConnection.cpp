// The reachability check, its repeat, and the panel's two buttons.
#include "game/screens/CheckInternetConnection.h"

#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/ads/ZentariAds.h"

namespace game {

// Keeps one watcher alive across scene loads and shows the no-network panel when a check finds no
// network. Awake settles which copy stays, Start makes the first check and repeats it if asked,
// and Retry hides the panel and, on two scenes, starts again from the first scene.
void CheckInternetConnection::Awake() {
    if (!isPersistant) return;
    if (Instance.IsGone()) {
        Instance = this;
        DontDestroyOnLoad(&GetGameObject());
    } else if (Instance.Get() != this) {
        Destroy(&GetGameObject());
    }
}

void CheckInternetConnection::Start() {
    CheckForInternet();
    if (checkOnUpdate)
        InvokeRepeating([this] { CheckForInternet(); }, updateCheckIntervalInSec,
                        updateCheckIntervalInSec);
}

void CheckInternetConnection::OnDestroy() {
    // A duplicate destroyed by Awake passes through here too; the comparison keeps it from
    // clearing the reference to the watcher that stays.
    if (Instance.Get() == this) Instance.Reset();
}

void CheckInternetConnection::CheckForInternet() {
    // Any answer other than NotReachable leaves the panel as it is.
    if (Application::InternetReachability() != NetworkReachability::NotReachable) return;
    if (GameObject* panel = networkNotAvailablePanel.Get()) panel->SetActive(true);
}

void CheckInternetConnection::QuitGame() {
    Application::Quit();
}

void CheckInternetConnection::Retry() {
    const std::string& scene = SceneManager::GetActiveScene().Name();
    // Hidden on both ways: a restarted boot would otherwise open behind the old panel.
    if (GameObject* panel = networkNotAvailablePanel.Get()) panel->SetActive(false);
    if (scene != "Splash" && scene != "MainMenu") return;
    for (ZentariStudio::ZentariAds* ads : FindObjectsOfType<ZentariStudio::ZentariAds>(true))
        Destroy(&ads->GetGameObject());
    SceneManager::LoadScene(0);
}

}  // namespace game

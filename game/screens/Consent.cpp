// The consent check at start and the dialog's three operations.
#include "game/screens/Consent.h"

#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

// Start launches one coroutine that waits, reads the stored answer, and then either moves to the
// next scene or opens the dialog. Giving consent and loading the scene are separate operations, so
// GiveConsent alone does not leave the scene.
void Consent::Start() {
    StartCoroutine(AskOnce());
}

Routine Consent::AskOnce() {
    co_await WaitForSeconds(kStartDelay);
    // A missing key and a stored value other than 1 both lead to the dialog.
    if (PlayerPrefs::HasKey(kConsentKey) && PlayerPrefs::GetInt(kConsentKey) == 1) {
        GiveConsent(true);
        LoadNextScene();
        co_return;
    }
    if (GameObject* dialog = consentDialog.Get()) dialog->SetActive(true);
}

void Consent::GiveConsent(bool consentValue) {
    if (!consentValue) return;
    PlayerPrefs::SetInt(kConsentKey, 1);
    PlayerPrefs::Save();
}

void Consent::LoadNextScene() {
    SceneManager::LoadScene(nextSceneName);
}

void Consent::OpenPrivacyLink() {
    Application::OpenURL(privacyLink);
}

}  // namespace game

// The first scene's consent question: a player who has consented (preference "CONSENT_GIVEN"
// is 1) passes on to the next scene a tenth of a second after the scene starts; anyone else
// sees the consent dialog, whose buttons give or decline consent, open the privacy policy and
// go on. Declining stores nothing, so the dialog comes again on the next launch.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/Common.h"

namespace game {

class Consent : public Component {
public:
    // The preference key; 1 once consent is given, never cleared.
    static constexpr const char* kConsentKey = "CONSENT_GIVEN";
    // The wait before the stored answer is read (game time).
    static constexpr float kStartDelay = 0.1f;

    // Scene-authored: the privacy policy's address, the scene that follows and the dialog.
    std::string privacyLink = "https://zentaristudio.example.com/privacy-policy";
    std::string nextSceneName = "SplashScreen";
    Ref<GameObject> consentDialog;

    void Start() override;

    // With true stores "CONSENT_GIVEN" = 1 and saves the preferences; false does nothing.
    void GiveConsent(bool consentValue);
    // Loads `nextSceneName`.
    void LoadNextScene();
    // Opens `privacyLink` in the browser (through the application's safe address opener).
    void OpenPrivacyLink();

private:
    Routine AskOnce();
};

}  // namespace game

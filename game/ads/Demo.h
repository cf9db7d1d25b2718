// The test console of the ZentariAds controller: scene buttons call these operations with the
// placement index typed into `sceneIndexInput`; the drop-down picks the show mechanism. Text that
// is not a placement index of the configuration (not a decimal number, negative, or beyond the
// placements) is refused with an error line and calls nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/Common.h"

namespace game::ZentariStudio {

class Demo : public Component {
public:
    // Scene-authored.
    Ref<InputField> sceneIndexInput;
    // Option index = AdShowMechanism value (0 Priority, 1 RoundRobin).
    Ref<Dropdown> adShowMechanismDropdown;

    // Subscribes to the drop-down: a chosen option becomes ZentariAds' mechanism (logged).
    void Start() override;

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowInterstitial();
    void LoadRewarded();
    // Asks for a rewarded video of the typed placement; the reward logs
    // "Rewarded Video Completed! Here is the Reward!".
    void ShowRewarded();
    void ShowAppOpen();
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    // Loads the scene named by the input text.
    void LoadScene();
    // Pushes the controller's configuration to the ad-configuration server (ZentariAds::SyncApp),
    // which logs the document and the server's reply; an error line when nothing answered.
    void SyncApp();

    // The typed placement index, or nullopt after logging why the text is not one.
    std::optional<int> TypedPlacementIndex() const;

private:
    std::string InputText() const;
};

}  // namespace game::ZentariStudio

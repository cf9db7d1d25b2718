// The persistent rate-us dialog: star selection with a real-time fill, submission to the store
// page or a thank-you note, the rating's analytics event, and the hand-over to the next scene.
#include "game/screens/RateUsManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/GameplayController.h"
#include "game/screens/StorePages.h"
#include "game/state/Helper.h"

namespace game {

// Carries a rating from the opened dialog to the next scene. `selectedRating` is the state the
// steps share: SelectRating stores it, ShowRateUsDialog replays it, and SubmitRating branches on
// it and reports it. SubmitRating and RemindMeLater both hide the dialog and end in
// ContinueToNextScene. Awake registers the single instance and destroys the object of a later
// copy.
void RateUsManager::Awake() {
    if (!Instance.IsGone() && Instance.Get() != this) {
        Destroy(&GetGameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&GetGameObject());
}

void RateUsManager::OnDestroy() {
    // A copy destroyed in Awake gets this call too; the comparison keeps it from clearing the
    // reference to the surviving manager.
    if (Instance.Get() == this) Instance.Reset();
}

void RateUsManager::ShowRateUsDialog() {
    if (GameObject* panel = dialog.Get()) panel->SetActive(true);
    // Going through SelectRating replays the star fill; before any choice that is the default of
    // five stars.
    SelectRating(selectedRating);
}

void RateUsManager::SelectRating(int starsSelected) {
    // A fill still running is not stopped: a quick second tap can leave a star of the earlier
    // fill lit until the dialog is shown again.
    StartCoroutine(FillStars(starsSelected));
    // The rating is stored without waiting for the fill to end, so submitting while stars are
    // still lighting up uses the new choice.
    selectedRating = starsSelected;
    Log::Info("Selected Rating is = " + std::to_string(starsSelected));
}

void RateUsManager::SubmitRating() {
    if (GameObject* panel = dialog.Get()) panel->SetActive(false);
    if (selectedRating > 3) {
        const std::string url = StorePageUrl();
        // An empty address opens nothing, but the event is still logged and play still goes on.
        if (!url.empty()) Application::OpenURL(url);
    } else {
        ShowInfoDialog(ThankYouMessage);
    }
    FirebaseManager::LogEvent(std::to_string(selectedRating) + "_star_review_submitted");
    ContinueToNextScene();
}

void RateUsManager::RemindMeLater() {
    if (GameObject* panel = dialog.Get()) panel->SetActive(false);
    ContinueToNextScene();
}

void RateUsManager::ShowInfoDialog(std::string info) {
    GameObject* panel = infoDialog.Get();
    if (panel == nullptr) {
        Log::Error("RateUsManager: no info dialog is set; the message is not shown.");
        return;
    }
    // The panel is shown before its label is looked up, so a missing label leaves the dialog
    // visible with its text unchanged.
    panel->SetActive(true);
    GameObject* description = Helper::FindChild(panel, "DescriptionText");
    Text* label = description != nullptr ? description->GetComponent<Text>() : nullptr;
    if (label == nullptr) {
        Log::Error("RateUsManager: the info dialog has no \"DescriptionText\" label.");
        return;
    }
    label->text = std::move(info);
}

std::string RateUsManager::StorePageUrl() const {
    return storeType == StoreType::iOS ? IosReviewPageUrl(appleId) : AndroidDetailsPageUrl();
}

Routine RateUsManager::FillStars(int starsSelected) {
    // Every star is cleared first; otherwise going from five stars to two would leave the last
    // three lit.
    for (const Ref<Button>& star : stars) {
        Button* button = star.Get();
        if (button == nullptr) continue;
        if (Transform* filled = button->GetTransform().GetChild(0))
            filled->GetGameObject().SetActive(false);
    }
    for (int i = 0; i < starsSelected && i < static_cast<int>(stars.size()); ++i) {
        if (Button* button = stars[i].Get()) {
            if (Transform* filled = button->GetTransform().GetChild(0))
                filled->GetGameObject().SetActive(true);
        }
        // Real time keeps the fill running while the game's time is stopped. The wait also follows
        // an unset star, so the rhythm holds: star i lights about i × 0.1 s after the first, the
        // fifth at 0.4 s.
        co_await WaitForSecondsRealtime(StarFillStepSeconds);
    }
}

void RateUsManager::ContinueToNextScene() {
    if (GameplayController* controller = GameplayController::Instance.Get())
        controller->LoadScene(controller->nextSceneName);
}

}  // namespace game

// The rate-us dialog shown between levels: the player picks one to five stars; four or five
// send them to the app's store page, fewer get a thank-you note. Every submission is reported
// to analytics, and whatever the choice, play goes on to the level controller's next scene.
// One manager exists for the whole run: the first one survives scene loads and later copies
// destroy their own object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "game/Common.h"

namespace game {

class RateUsManager : public Component {
public:
    enum class StoreType { Android = 0, iOS = 1 };

    // The text of the thank-you dialog after a rating of three stars or fewer.
    static constexpr const char* ThankYouMessage =
        "Thank You! We'll continue to improve our game and will surely get a better rating "
        "from you. Stay tuned for the updates!";
    // Real-time seconds between two stars filling in.
    static constexpr float StarFillStepSeconds = 0.1f;

    // The single persistent instance, or empty.
    static inline Ref<RateUsManager> Instance;

    StoreType storeType = StoreType::Android;
    // The app's numeric id on the iOS store.
    std::string appleId;
    Ref<GameObject> dialog;
    // Left to right; child 0 of each is its filled image.
    std::vector<Ref<Button>> stars;
    // Has a descendant named "DescriptionText" carrying a Text.
    Ref<GameObject> infoDialog;
    // The last rating chosen in this run; 1 to 5.
    int selectedRating = 5;

    void Awake() override;
    void OnDestroy() override;

    // Shows the dialog with the stars of the last rating filled in again.
    void ShowRateUsDialog();
    // Fills `starsSelected` stars (real time), remembers the rating and logs it.
    void SelectRating(int starsSelected);
    // Hides the dialog, opens the store page (4-5 stars) or thanks the player (1-3), reports
    // the rating and continues to the next scene.
    void SubmitRating();
    // Hides the dialog and continues to the next scene.
    void RemindMeLater();
    // Shows the thank-you dialog with `info` in its "DescriptionText" label.
    void ShowInfoDialog(std::string info);

    // The store page SubmitRating opens for this storeType (empty when it cannot be built).
    std::string StorePageUrl() const;

private:
    Routine FillStars(int starsSelected);
    // Asks the level controller, when there is one, to load its next scene.
    static void ContinueToNextScene();
};

}  // namespace game

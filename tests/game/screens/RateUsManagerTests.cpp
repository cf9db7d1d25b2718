// The rate-us dialog: high ratings open the store page of the configured store, low ratings get
// the thank-you dialog, every submission is reported and play goes on to the level controller's
// next scene; the stars fill on real time and come back filled when the dialog is shown again;
// one manager survives scene loads. Store addresses are checked through the browser hook of
// the headless application, analytics through the Firebase stand-in's record file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/GameplayController.h"
#include "game/screens/RateUsManager.h"
#include "game/screens/StorePages.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using sdk::firebase::FirebaseApp;

// Plays the player's part in the rate-us dialog: picks a star, submits or postpones, and checks
// where that leads. MakeManager builds the object tree that RateUsManager works on, and
// MakeController supplies the level whose next scene follows. A choice runs from a star's click
// through SelectRating to SubmitRating, which leaves its traces in the last opened address, the
// thank-you dialog and the analytics file. SetUp opens this placeholder address first, so finding
// it unchanged shows that no store page was opened.
constexpr const char* kNothingOpened = "https://example.test/nothing-opened-yet";

// The store hosts, the time scale, the headless flag and the managers' state are shared by the
// whole process, so whatever a test changes there has to be put back in TearDown.
class RateUsManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so tests running side by side don't
        // read each other's analytics file.
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-rateus-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        // The override comes before the managers are reset, so that they start from the empty
        // folder.
        DataFolder::SetOverride(folder_);
        GameDataManager::ResetForTests();
        GameManager::ResetForNewSession();
        wasHeadless_ = Application::Headless();
        // Headless mode is on before the first OpenURL below, so addresses are recorded and no
        // browser is started.
        Application::SetHeadless(true);
        FirebaseManager::ResetForTests();
        FirebaseApp::ResetForTests();
        FirebaseApp::SetCheckDelay(std::chrono::milliseconds(1));
        GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
        // The first frame lets the new component begin its dependency check, the join waits for
        // that check to end, and the second frame lets the result arrive.
        Run(1);
        FirebaseApp::JoinPendingChecks();
        Run(1);
        // A fatal failure here skips the test body, which could not find its events without a
        // ready Firebase; TearDown still runs.
        ASSERT_TRUE(FirebaseManager::isReady);
        Application::OpenURL(kNothingOpened);
    }
    void TearDown() override {
        FirebaseManager::ResetForTests();
        FirebaseApp::ResetForTests();
        testsupport::EngineTest::TearDown();
        // Instance is static and MakeController sets it by hand, so it would otherwise carry over
        // into the next test.
        GameplayController::Instance.Reset();
        StorePageHosts() = StoreHosts{};
        // The star test stops game time and leaves it at 0.
        Time::SetTimeScale(1);
        Application::SetHeadless(wasHeadless_);
        GameManager::ResetForNewSession();
        GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }

    // The manager with its rating dialog, five stars (each with its filled image as child 0)
    // and the thank-you dialog, whose label sits one level below it.
    static RateUsManager* MakeManager(const std::string& name = "RateUs") {
        ConstructionScope scope;
        GameObject* root = GameObject::Create(name);
        auto* manager = root->AddComponent<RateUsManager>();
        GameObject* dialog = GameObject::Create("Dialog", &root->GetTransform());
        dialog->SetActive(false);
        manager->dialog = dialog;
        // The star at index i gives rating i + 1, so stars[3] is a rating of 4.
        for (int i = 0; i < 5; ++i) {
            GameObject* star =
                GameObject::Create("Star" + std::to_string(i + 1), &dialog->GetTransform());
            // Has to stay the star's first child, because FilledStars looks it up by position.
            GameObject::Create("Filled", &star->GetTransform())->SetActive(false);
            auto* button = star->AddComponent<Button>();
            Ref<RateUsManager> self = manager;
            button->onClick.AddPersistentListener([self, i] { self->SelectRating(i + 1); });
            manager->stars.emplace_back(button);
        }
        GameObject* info = GameObject::Create("InfoDialog", &root->GetTransform());
        info->SetActive(false);
        // InfoText follows this same path, first child of the first child, so an extra level here
        // must be matched there.
        GameObject* body = GameObject::Create("Body", &info->GetTransform());
        GameObject::Create("DescriptionText", &body->GetTransform())->AddComponent<Text>();
        manager->infoDialog = info;
        return manager;
    }
    // A level controller that can run its scene-loading routine, loading `next`.
    GameplayController* MakeController(const std::string& next) {
        GameObject* loading = GameObject::Create("LoadingScreen");
        // Hidden at first, so finding it active later shows that the level's loading routine has
        // begun.
        loading->SetActive(false);
        auto* controller = GameObject::Create("Level")->AddComponent<GameplayController>();
        controller->loadingScreen = loading;
        controller->nextSceneName = next;
        // Set directly, which makes this the level that the dialog continues to; a test that never
        // calls MakeController runs without one.
        GameplayController::Instance = controller;
        return controller;
    }
    // Reads each image's own active flag, so the answer doesn't depend on whether the dialog
    // around it is shown.
    static std::vector<bool> FilledStars(const RateUsManager& manager) {
        std::vector<bool> filled;
        for (const Ref<Button>& star : manager.stars)
            filled.push_back(star->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
        return filled;
    }
    // The expected pattern for FilledStars: a count of 2 gives on, on, off, off, off. The count
    // must be between 0 and 5, the size of the vector.
    static std::vector<bool> FirstFilled(int count) {
        std::vector<bool> filled(5, false);
        for (int i = 0; i < count; ++i) filled[i] = true;
        return filled;
    }
    // The record file holds one JSON object per line, and the names come back in the order
    // written. Without a file the loop reads nothing and the list is empty, which is how a test
    // sees that nothing was reported.
    std::vector<std::string> RecordedEvents() const {
        std::vector<std::string> names;
        std::ifstream in(folder_ / sdk::firebase::FirebaseAnalytics::kFileName);
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }
    static std::string InfoText(const RateUsManager& manager) {
        return manager.infoDialog->GetTransform()
            .GetChild(0)
            ->GetChild(0)
            ->GetGameObject()
            .GetComponent<Text>()
            ->text;
    }

private:
    std::filesystem::path folder_;
    bool wasHeadless_ = false;
};

TEST_F(RateUsManagerTest, SubmittingRoutesByRatingReportsItAndContinues) {
    // Kept so that the last line can restore it; the identifier becomes part of the expected
    // Android address.
    const std::string bundle = Application::BundleIdentifier();
    Application::SetBundleIdentifier("com.example.schoolday");
    struct Case {
        RateUsManager::StoreType store;
        int rating;
        std::string opened;  // empty: the thank-you dialog instead
    };
    // Ratings 4 and 3 on Android mark the boundary: 4 still goes to the store, 3 gets the
    // thank-you dialog. The iOS cases show the same split with 5 and 1.
    const Case cases[] = {
        {RateUsManager::StoreType::Android, 4,
         "https://play.google.com/store/apps/details?id=com.example.schoolday"},
        {RateUsManager::StoreType::iOS, 5,
         "https://apps.apple.com/us/app/appName/id1234567890?mt=8&action=write-review"},
        {RateUsManager::StoreType::Android, 3, ""},
        {RateUsManager::StoreType::iOS, 1, ""},
    };
    // One manager serves all four cases, so anything a case leaves behind has to be undone at the
    // start of the next.
    RateUsManager* manager = MakeManager();
    manager->appleId = "1234567890";
    Run();
    std::vector<std::string> expectedEvents;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        GameplayController* controller = MakeController("Next");
        // An earlier case may have opened a store page, so the placeholder is put back; the
        // thank-you dialog is hidden again for the same reason.
        Application::OpenURL(kNothingOpened);
        manager->infoDialog->SetActive(false);
        manager->storeType = c.store;
        manager->ShowRateUsDialog();
        // Goes through the star's click listener rather than calling SelectRating, so the wiring
        // is covered as well.
        manager->stars[c.rating - 1]->onClick.Invoke();
        manager->SubmitRating();
        Run();

        EXPECT_FALSE(manager->dialog->ActiveSelf());
        if (c.opened.empty()) {
            EXPECT_EQ(Application::LastOpenedURL(), kNothingOpened);
            EXPECT_TRUE(manager->infoDialog->ActiveSelf());
            EXPECT_EQ(InfoText(*manager),
                      "Thank You! We'll continue to improve our game and will surely get a "
                      "better rating from you. Stay tuned for the updates!");
        } else {
            EXPECT_EQ(Application::LastOpenedURL(), c.opened);
            EXPECT_FALSE(manager->infoDialog->ActiveSelf());
        }
        // The file is never cleared between cases, so the list grows with them: after the second
        // it holds the 4-star and then the 5-star event.
        expectedEvents.push_back(std::to_string(c.rating) + "_star_review_submitted");
        Run(2);
        EXPECT_EQ(RecordedEvents(), expectedEvents);
        // The level controller's scene-loading routine has begun.
        EXPECT_TRUE(controller->loadingScreen->ActiveSelf());
        // Removes the level while its loading routine is still under way, since no scene "Next" is
        // registered in this test. The loading screen is a separate root object and needs its own
        // Destroy.
        Destroy(&controller->GetGameObject());
        Destroy(controller->loadingScreen.Get());
        Run();
    }
    Application::SetBundleIdentifier(bundle);
}

TEST_F(RateUsManagerTest, PlayContinuesToTheNextSceneAndTheDialogSurvivesIt) {
    bool loaded = false;
    // The name must match the one given to MakeController; the flag shows that the scene's builder
    // really ran.
    SceneManager::AddToBuildList("Next", [&loaded] {
        loaded = true;
        GameObject::Create("NextSceneRoot");
    });
    RateUsManager* manager = MakeManager();
    MakeController("Next");
    Run();
    manager->ShowRateUsDialog();
    manager->RemindMeLater();
    EXPECT_FALSE(manager->dialog->ActiveSelf());
    // Long enough for the loading routine to finish and the scene to change.
    Frames().RunSeconds(4);
    EXPECT_TRUE(loaded);
    EXPECT_NE(GameObject::Find("NextSceneRoot"), nullptr);
    EXPECT_EQ(RateUsManager::Instance.Get(), manager);
    // Reminding later reports nothing.
    EXPECT_TRUE(RecordedEvents().empty());
}

TEST_F(RateUsManagerTest, WithoutALevelControllerSubmittingStillReports) {
    RateUsManager* manager = MakeManager();
    Run();
    // The dialog is never shown here; choosing and submitting work without it.
    manager->SelectRating(2);
    manager->SubmitRating();
    manager->RemindMeLater();
    Run(2);
    // Exactly one event: postponing afterwards runs without a level too and adds nothing.
    EXPECT_EQ(RecordedEvents(), std::vector<std::string>{"2_star_review_submitted"});
}

TEST_F(RateUsManagerTest, StarsFillOneByOneOnRealTimeAndTheChoiceIsLogged) {
    RateUsManager* manager = MakeManager();
    Run();
    manager->ShowRateUsDialog();
    // Lets the fill begun by showing the dialog run out, so that only the fill for the new rating
    // is seen below.
    Frames().RunSeconds(1);
    // A paused game does not hold the fill back.
    Time::SetTimeScale(0);
    LogCapture log;
    manager->SelectRating(3);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Selected Rating is = 3"));
    EXPECT_EQ(manager->selectedRating, 3);
    // Holds with no frame run since the choice: the call itself clears the earlier stars and fills
    // the first.
    EXPECT_EQ(FilledStars(*manager), FirstFilled(1));
    // Four frames are too short for the second star. It arrives within the next 0.1 seconds and
    // the third within the 0.1 after that.
    Run(4);
    EXPECT_EQ(FilledStars(*manager), FirstFilled(1));
    Frames().RunSeconds(0.1);
    EXPECT_EQ(FilledStars(*manager), FirstFilled(2));
    Frames().RunSeconds(0.1);
    EXPECT_EQ(FilledStars(*manager), FirstFilled(3));
    // A further second shows that filling stops at the chosen rating.
    Frames().RunSeconds(1);
    EXPECT_EQ(FilledStars(*manager), FirstFilled(3));
}

TEST_F(RateUsManagerTest, ShowingAgainRefillsTheLastRating) {
    RateUsManager* manager = MakeManager();
    Run();
    // At first all five.
    manager->ShowRateUsDialog();
    Frames().RunSeconds(1);
    EXPECT_EQ(FilledStars(*manager), FirstFilled(5));

    // Index 1 is the second star, a rating of 2.
    manager->stars[1]->onClick.Invoke();
    Frames().RunSeconds(1);
    EXPECT_EQ(FilledStars(*manager), FirstFilled(2));
    manager->RemindMeLater();
    // All five images are switched on by hand, so ending with two proves that showing the dialog
    // clears the stars before refilling them.
    for (const Ref<Button>& star : manager->stars)
        star->GetTransform().GetChild(0)->GetGameObject().SetActive(true);

    manager->ShowRateUsDialog();
    EXPECT_TRUE(manager->dialog->ActiveSelf());
    EXPECT_EQ(manager->selectedRating, 2);
    Frames().RunSeconds(1);
    EXPECT_EQ(FilledStars(*manager), FirstFilled(2));
}

TEST_F(RateUsManagerTest, OneManagerLivesForTheWholeRun) {
    // Each scene builds its own manager, so loading the second puts a rival beside the one that
    // survived the first.
    SceneManager::AddToBuildList("Menu", [] { MakeManager("MenuRateUs"); });
    SceneManager::AddToBuildList("Other", [] { MakeManager("OtherRateUs"); });
    SceneManager::LoadScene("Menu");
    Run();
    RateUsManager* first = RateUsManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().name, "MenuRateUs");
    // Serves as a mark: a rating of 4 found after the load shows that the first manager kept its
    // state.
    first->SelectRating(4);

    SceneManager::LoadScene("Other");
    Run(2);
    EXPECT_EQ(RateUsManager::Instance.Get(), first);
    // The newcomer's whole object is gone, not just its component.
    EXPECT_EQ(GameObject::Find("OtherRateUs"), nullptr);
    EXPECT_EQ(first->selectedRating, 4);
}

TEST_F(RateUsManagerTest, StorePagesFollowTheConfiguredHosts) {
    // Only the host part of the address changes; the path and query stay. TearDown puts the
    // default hosts back.
    StorePageHosts().androidHost = "android.store.test";
    StorePageHosts().iosHost = "ios.store.test";
    EXPECT_EQ(AndroidDetailsPageUrl("com.example.app"),
              "https://android.store.test/store/apps/details?id=com.example.app");
    // Called without an argument, the page is that of the running application's own bundle
    // identifier.
    EXPECT_EQ(AndroidDetailsPageUrl(), "https://android.store.test/store/apps/details?id=" +
                                           Application::BundleIdentifier());
    EXPECT_EQ(IosReviewPageUrl("42"),
              "https://ios.store.test/us/app/appName/id42?mt=8&action=write-review");

    // Without an iOS app id a high rating opens nothing and says why.
    RateUsManager* manager = MakeManager();
    // MakeManager sets no appleId, so the 5 chosen below is high enough for the store but has no
    // page to open.
    manager->storeType = RateUsManager::StoreType::iOS;
    Run();
    LogCapture log;
    manager->SelectRating(5);
    manager->SubmitRating();
    EXPECT_EQ(Application::LastOpenedURL(), kNothingOpened);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace game

// The main menu: entering it (fade from dark, the counters, the previous MREC removed, the menu
// music with its cap); the back key opening the quit dialog once per press with one click, and
// the dialog's NO and YES; a panel open over the menu taking the key first; the store page,
// more apps and privacy links; the MREC on request;
// Play's fake loading; no rewarded video ready, which only warns.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/MaxMediationManager.h"
#include "game/screens/BackKeyCloser.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ScreenFixture.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"
#include "game/services/Toaster.h"

namespace game {
namespace {

// Runs a MainMenu on a canvas assembled in code and drives it by the back key or by calling its
// button methods. Its entry steps run on its first frame, so the services, the fake ads and the
// saved values are set up before Menu is called. The quit dialog and the toast belong to the
// shared Toaster and are read through Dialogs. Sounds are counted from the audio journal, which a
// test clears just before the step whose sounds it counts.
class MainMenuTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        SceneManager::AddToBuildList("MainMenu", [] {});
        SceneManager::AddToBuildList("ModeSelection", [] { GameObject::Create("Mode Root"); });
        SceneManager::LoadScene("MainMenu");
        Run(1);
    }
    // The quit request is held by Application and not by the fixture, so without this the test
    // that answers YES would leave it set for the tests after it.
    void TearDown() override {
        ScreenTest::TearDown();
        Application::CancelQuit();
    }
    // The menu with its counters and hidden loading screen; started when `start`.
    MainMenu& Menu(bool start = true) {
        Canvas* canvas = UiFactory::CreateCanvas("MainMenuCanvas");
        Transform* root = &canvas->GetTransform();
        GameObject* loading = &UiFactory::CreateRect(root, "Loading")->GetGameObject();
        Image* bar = UiFactory::CreateImage(&loading->GetTransform(), "Bar");
        bar->type = Image::Type::Filled;
        loading->SetActive(false);
        auto* menu = canvas->GetGameObject().AddComponent<MainMenu>();
        menu->availableCoins = UiFactory::CreateText(root, "Coins", "");
        menu->availableGems = UiFactory::CreateText(root, "Gems", "");
        menu->moreAppsUrl = "https://apps.example.com/studio";
        menu->privacyUrl = "https://privacy.example.com/";
        menu->loadingScreen = loading;
        menu->loadingBarFg = bar;
        // The component sits on an active canvas and gets its fields after it is added, so this
        // frame has to come last. With `start` false the caller runs it, after any further set-up.
        if (start) Run(1);
        return *menu;
    }
    // Counts the journal entries with this clip name since the last clear, whichever source played
    // them; the comparison adds 1 or 0.
    static int Played(const std::string& clip) {
        int n = 0;
        for (const AudioPlayRecord& r : AudioDevice::Current().Journal()) n += r.clip == clip;
        return n;
    }
    // Dereferences the shared instance, so BuildServices must have run.
    static Toaster& Dialogs() { return *Toaster::Instance.Get(); }
};

TEST_F(MainMenuTest, EnteringFadesInShowsTheSavedCoinsRemovesTheMrecAndCapsTheMusic) {
    BuildServices();
    StartFakeAds();
    Saved().coins = 345;
    Saved().gems = 12;
    Saved().musicVolume = 0.5f;
    // Cleared before the menu is built, because the music to be counted starts during entry.
    AudioDevice::Current().ClearJournal();
    MainMenu& menu = Menu();
    EXPECT_EQ(MainMenu::instance.Get(), &menu);
    EXPECT_EQ(menu.availableCoins->text, "345");
    EXPECT_EQ(menu.availableGems->text, "12");
    EXPECT_EQ(Calls("DestroyMREC"), 1);
    EXPECT_EQ(Played("music_menu"), 1);
    // The saved 0.5 is above the cap, so the music plays at 0.3.
    EXPECT_FLOAT_EQ(SoundController::instance->musicAudioSource->volume, 0.3f);
    ScreenFader* fader = ScreenFader::Instance.Get();
    EXPECT_GT(fader->_image->color.a, 0.9f);
    RunSeconds(1.1);
    EXPECT_FALSE(fader->_image->IsActiveAndEnabled());
}

TEST_F(MainMenuTest, TheBackKeyHeldForSeveralFramesOpensOneDialogWithOneClick) {
    BuildServices();
    Menu();
    AudioDevice::Current().ClearJournal();
    Input::FeedKey(KeyCode::Escape, true);
    // The key stays down throughout, so a menu that acted on the held state and not on the press
    // would click about thirty times.
    RunSeconds(0.5);  // held down for thirty frames
    Input::FeedKey(KeyCode::Escape, false);
    Run(1);
    EXPECT_EQ(Played("button_click"), 1);
    Toaster& toaster = Dialogs();
    ASSERT_TRUE(toaster.dialog->ActiveSelf());
    // Shown once, so its pop-in animation ran to its end instead of restarting every frame.
    EXPECT_FLOAT_EQ(toaster.dialog->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(toaster.dialogTitle->text, MainMenu::kExitTitle);
    EXPECT_EQ(toaster.dialogDescription->text, MainMenu::kExitQuestion);

    // A second press opens it again, with its own click.
    Input::FeedKey(KeyCode::Escape, true);
    Run(1);
    Input::FeedKey(KeyCode::Escape, false);
    Run(1);
    // The journal was not cleared between the presses, so this is the total of both.
    EXPECT_EQ(Played("button_click"), 2);
}

TEST_F(MainMenuTest, WhileAPanelIsOpenTheBackKeyClosesItAndLeavesTheQuitDialogClosed) {
    BuildServices();
    Menu();
    GameObject* panel = GameObject::Create("Panel");
    // The listener keeps a Ref and not the raw pointer, so it can tell when the panel has been
    // destroyed.
    Ref<GameObject> shown = panel;
    panel->AddComponent<BackKeyCloser>()->onBack.AddPersistentListener([shown] {
        if (GameObject* p = shown.Get()) p->SetActive(false);
    });
    // Gives the new closer a frame to start before the key arrives.
    Run(1);
    Input::FeedKey(KeyCode::Escape, true);
    Run(1);
    Input::FeedKey(KeyCode::Escape, false);
    Run(1);
    EXPECT_FALSE(panel->ActiveSelf());
    // One press must not do two things: the panel uses it up before the menu can open its dialog.
    EXPECT_FALSE(Dialogs().dialog->ActiveSelf());
    // The next press is the menu's.
    Input::FeedKey(KeyCode::Escape, true);
    Run(1);
    Input::FeedKey(KeyCode::Escape, false);
    Run(1);
    EXPECT_TRUE(Dialogs().dialog->ActiveSelf());
}

// The dialog's roles are the reverse of what the words suggest: the positive button says NO and
// stays in the game, the negative one says YES and quits.
TEST_F(MainMenuTest, NoOnlyClosesTheQuitDialogAndYesQuitsWithTheExitClick) {
    BuildServices();
    MainMenu& menu = Menu();
    menu.ShowExitDialog();
    // Leaves time for the pop-in animation before a button is used; the later waits do the same
    // for closing and reopening.
    RunSeconds(0.3);
    Toaster& toaster = Dialogs();
    EXPECT_EQ(toaster.positiveButton->GetGameObject().GetComponentInChildren<Text>()->text, "NO");
    EXPECT_EQ(toaster.negativeButton->GetGameObject().GetComponentInChildren<Text>()->text, "YES");
    toaster.positiveButton->onClick.Invoke();
    RunSeconds(0.3);
    EXPECT_FALSE(toaster.dialog->ActiveSelf());
    EXPECT_FALSE(Application::QuitRequested());

    menu.ShowExitDialog();
    RunSeconds(0.3);
    // Cleared once the dialog is open again, so the count holds just the sound of YES.
    AudioDevice::Current().ClearJournal();
    toaster.negativeButton->onClick.Invoke();
    // No frame is run after the click, so the request has to be made within it.
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Played("exit_click"), 1);
}

TEST_F(MainMenuTest, TheLinksOpenTheStorePageMoreAppsAndThePrivacyPolicyEachWithAClick) {
    BuildServices();
    MainMenu& menu = Menu();
    AudioDevice::Current().ClearJournal();
    menu.RateUsBtnClick();
    // LastOpenedURL holds just the latest address, so it is checked before the next link is
    // opened. The store address ends in the app's own bundle identifier and is not a field of the
    // menu.
    EXPECT_EQ(Application::LastOpenedURL(),
              "https://play.google.com/store/apps/details?id=" + Application::BundleIdentifier());
    menu.MoreAppsBtnClick();
    EXPECT_EQ(Application::LastOpenedURL(), "https://apps.example.com/studio");
    menu.PrivacyBtnClick();
    EXPECT_EQ(Application::LastOpenedURL(), "https://privacy.example.com/");
    // Three links with one click each, counted over the whole test.
    EXPECT_EQ(Played("button_click"), 3);
}

// Starts the fake ads without the other services, so the menu's entry steps must also cope with
// having no fader, sounds or dialogs.
TEST_F(MainMenuTest, TheMrecCanBeShownAndRemovedAgain) {
    StartFakeAds();
    MainMenu& menu = Menu();
    menu.ShowMrec(true);
    menu.ShowMrec(false);
    EXPECT_EQ(Calls("ShowMREC Top"), 1);
    EXPECT_EQ(Calls("DestroyMREC"), 2);  // on entry, then on request
}

TEST_F(MainMenuTest, PlayMovesOnBehindTheFakeLoadingAfterTwoAndAHalfSeconds) {
    BuildServices();
    MainMenu& menu = Menu();
    AudioDevice::Current().ClearJournal();
    menu.PlayBtnClick();
    EXPECT_TRUE(menu.loadingScreen->ActiveSelf());
    EXPECT_EQ(Played("button_click"), 1);
    // 2.4 and then 2.7 seconds enclose the delay of two and a half.
    RunSeconds(2.4);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    RunSeconds(0.3);
    EXPECT_EQ(ActiveScene(), "ModeSelection");
}

TEST_F(MainMenuTest, WithNoVideoReadyTheCoinsStayAndTheWarningToastShows) {
    BuildServices();
    Saved().coins = 100;
    MainMenu& menu = Menu();
    // The fake ads were not started, so no video can be ready. A reward paid by mistake would turn
    // the 100 coins into 200.
    menu.WatchVideoGetCoins(100);
    Toaster& toaster = Dialogs();
    EXPECT_TRUE(toaster.toastObj->ActiveSelf());
    EXPECT_EQ(toaster.toastText->text, MaxMediationManager::NoVideoMessage);
    EXPECT_EQ(Saved().coins, 100);
    // The label is checked as well as the save, since either could change without the other.
    EXPECT_EQ(menu.availableCoins->text, "100");
}

}  // namespace
}  // namespace game

// The menu screens' shared loading screen and entry steps: the fake loading (its bar, the first
// delay, the ad-loading notice only once a level has been played, the MREC), the real loading
// that follows the load's progress, the wardrobe's back move behind a fake bar, an unknown scene
// that leaves the player on the screen, and the music cap.
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/AdServices.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/ScreenFixture.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"

namespace game {
namespace {

// A menu screen with nothing of its own beyond the loading screen.
class TestMenu final : public MenuScreen {
public:
    // Passes on the delay before the load and whether the screen has the ad notice, so a test can
    // choose both. The using lines below make the base's steps public, so the tests can call them
    // one at a time.
    TestMenu(float delay, bool notice) : MenuScreen(delay, notice) {}
    using MenuScreen::ApplyMusicCap;
    using MenuScreen::FadeInScreen;
    using MenuScreen::LoadSceneBehindFakeBar;
    using MenuScreen::ShowSavedCurrency;
};

// Holds a pair of scenes, "Menu" to start in and "Next" to arrive at, and builds a TestMenu with a
// loading screen. TestMenu has no entry steps of its own, so a test calls the step it wants and
// then watches the bar, the active scene and the recorded ad calls.
class MenuScreenTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        SceneManager::AddToBuildList("Menu", [] {});
        SceneManager::AddToBuildList("Next", [] { GameObject::Create("Next Root"); });
        SceneManager::LoadScene("Menu");
        Run(1);
    }
    // The menu with its hidden loading screen (a bar, and a label unless `label` is false).
    TestMenu& Menu(float delay = 2.5f, bool notice = true, bool label = true) {
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        GameObject* screen =
            &UiFactory::CreateRect(&canvas->GetTransform(), "Loading")->GetGameObject();
        Image* bar = UiFactory::CreateImage(&screen->GetTransform(), "Bar");
        bar->type = Image::Type::Filled;
        bar->fillAmount = 0;
        auto* menu = canvas->GetGameObject().AddComponent<TestMenu>(delay, notice);
        menu->loadingScreen = screen;
        menu->loadingBarFg = bar;
        // Without the label the field stays empty, which is a valid set-up for a screen.
        if (label)
            menu->loadingPercentageText =
                UiFactory::CreateText(&screen->GetTransform(), "Label", "");
        screen->SetActive(false);
        Run(1);
        return *menu;
    }
    // An empty or destroyed reference counts as not shown, and so does an object whose parent is
    // hidden.
    static bool Shown(const Ref<GameObject>& object) {
        return object && object->ActiveInHierarchy();
    }
};

TEST_F(MenuScreenTest, FakeLoadingFillsTheBarShowsTheScreenAndTheMrecThenLoadsAfterTheDelay) {
    StartFakeAds();
    TestMenu& menu = Menu(3.0f, false);
    // A fill left over from an earlier use, so that the reset to 0 can be seen.
    menu.loadingBarFg->fillAmount = 0.7f;
    // As when coming from a paused game. At scale 0 a wait in game time would not end, so the
    // loading has to set the scale back to 1.
    Time::SetTimeScale(0);
    // The coroutine runs up to its first wait within this call, so the checks below need no frame
    // in between.
    menu.StartCoroutine(menu.ShowFakeLoading("Next"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(menu.loadingScreen));
    EXPECT_EQ(Calls("ShowMREC Top"), 1);
    EXPECT_EQ(menu.loadingBarFg->fillAmount, 0.0f);

    RunSeconds(1);
    // Linear over five seconds, the label showing the whole part of the percentage.
    EXPECT_NEAR(menu.loadingBarFg->fillAmount, 0.2f, 0.01f);
    EXPECT_EQ(menu.loadingPercentageText->text, WholePercent(menu.loadingBarFg->fillAmount));
    // Brings the total to 2.9 seconds and the next step to 3.2, on either side of the three-second
    // delay.
    RunSeconds(1.9);
    EXPECT_EQ(ActiveScene(), "Menu");
    RunSeconds(0.3);
    EXPECT_EQ(ActiveScene(), "Next");
}

// The notice needs both a screen that has it and at least one played level; the last case has four
// sessions but no notice on the screen.
TEST_F(MenuScreenTest, TheAdNoticeComesBeforeTheLoadOnlyOnceALevelHasBeenPlayed) {
    struct Case {
        const char* what;
        bool screenHasNotice;
        int sessions;
        bool notice;
    };
    const Case cases[] = {
        {"a first run", true, 0, false},
        {"after one played level", true, 1, true},
        {"a screen without the notice", false, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneManager::LoadScene("Menu");
        Run(1);
        Saved().gameplaySessionCount = c.sessions;
        // Built after the scene load, so that the case has a panel to look at.
        content::BuildAdLoadingNotice();
        Run(1);
        GameObject* panel = AdLoadingNotifier::Instance().adLoadingPanel.Get();
        ASSERT_NE(panel, nullptr);
        TestMenu& menu = Menu(2.5f, c.screenHasNotice);
        menu.StartCoroutine(menu.ShowFakeLoading("Next"));
        // Just past the 2.5 second delay: either the notice is up and the load still held back, or
        // the next scene is already there.
        RunSeconds(2.6);
        EXPECT_EQ(panel->ActiveSelf(), c.notice);
        EXPECT_EQ(ActiveScene(), c.notice ? "Menu" : "Next");
        if (!c.notice) continue;
        // At 4.4 seconds the notice still holds the load and at 4.7 it has let go, which fits 2.5
        // seconds of delay and about two of notice.
        RunSeconds(1.8);
        EXPECT_EQ(ActiveScene(), "Menu");
        RunSeconds(0.3);
        EXPECT_EQ(ActiveScene(), "Next");
    }
}

TEST_F(MenuScreenTest, RealLoadingWaitsThreeSecondsThenFollowsTheLoad) {
    // Spreads the load over four frames, so the bar has steps in between to show.
    SceneManager::SetAsyncLoadFrames(4);
    TestMenu& menu = Menu();
    menu.StartCoroutine(menu.LoadScene("Next"));
    EXPECT_TRUE(Shown(menu.loadingScreen));
    // Past the 2.5 seconds given to Menu and just short of three: the bar is still empty, so this
    // path has its own wait and does not use that delay.
    RunSeconds(2.95);
    EXPECT_EQ(menu.loadingBarFg->fillAmount, 0.0f);
    float last = 0;
    int rising = 0;
    // The limit ends the test with a failure, and not an endless loop, if the scene does not
    // change.
    for (int frame = 0; frame < 20; ++frame) {
        Run(1);
        // Leaves before the bar is read, because the menu and its bar go away with the old scene.
        if (ActiveScene() != "Menu") break;
        const float fill = menu.loadingBarFg->fillAmount;
        EXPECT_GE(fill, last);
        if (fill > last) {
            ++rising;
            EXPECT_EQ(menu.loadingPercentageText->text, WholePercent(fill));
        }
        last = fill;
    }
    // At least two rises, so the bar follows the load and does not jump once from empty to the
    // end.
    EXPECT_GE(rising, 2);
    EXPECT_EQ(ActiveScene(), "Next");
}

// The load must not depend on the label, which a screen may leave unset.
TEST_F(MenuScreenTest, RealLoadingWithoutALabelStillLoads) {
    TestMenu& menu = Menu(2.5f, true, false);
    menu.StartCoroutine(menu.LoadScene("Next"));
    RunSeconds(3.3);
    EXPECT_EQ(ActiveScene(), "Next");
}

TEST_F(MenuScreenTest, TheWardrobesBackMoveLoadsBehindTheFakeBarAfterThreeSeconds) {
    StartFakeAds();
    TestMenu& menu = Menu();
    // This path also has to set a stopped time scale back to 1, or its wait would not end.
    Time::SetTimeScale(0);
    menu.StartCoroutine(menu.LoadSceneBehindFakeBar("Next"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(menu.loadingScreen));
    EXPECT_EQ(Calls("ShowMREC Top"), 1);
    RunSeconds(2);
    // Two seconds of five give 0.4, the same pace as the fake loading.
    EXPECT_NEAR(menu.loadingBarFg->fillAmount, 0.4f, 0.02f);
    EXPECT_EQ(ActiveScene(), "Menu");
    RunSeconds(1.2);
    EXPECT_EQ(ActiveScene(), "Next");
}

TEST_F(MenuScreenTest, AnUnknownSceneTakesTheLoadingScreenAwayWithAnError) {
    TestMenu& menu = Menu(0.5f, false);
    engine::LogCapture log;
    // No scene of this name is in the build list. The loading screen has to go away again, or it
    // would cover a menu the player is still in.
    menu.StartCoroutine(menu.ShowFakeLoading("Nowhere"));
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(menu.loadingScreen));
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "scene 'Nowhere' cannot be loaded"));
}

TEST_F(MenuScreenTest, WithoutAnyServiceTheStepsAreSkipped) {
    TestMenu& menu = Menu(0.5f, true);
    // Together with the screen's notice this asks for an ad notice, but there is no notifier to
    // show one.
    Saved().gameplaySessionCount = 3;
    engine::LogCapture log;
    menu.FadeInScreen();
    menu.ApplyMusicCap();
    menu.StartCoroutine(menu.ShowFakeLoading("Next"));
    // Long enough for the 0.5 second delay plus the two seconds or so that a notice would add.
    RunSeconds(2.7);
    EXPECT_EQ(ActiveScene(), "Next");
    // Running without the services counts as normal, so nothing is logged as an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MenuScreenTest, EnteringFadesFromDarkAndHidesTheFader) {
    BuildServices();
    TestMenu& menu = Menu();
    ScreenFader* fader = ScreenFader::Instance.Get();
    ASSERT_NE(fader, nullptr);
    // Called by hand, since TestMenu does not fade in by itself.
    menu.FadeInScreen();
    Run(1);
    EXPECT_GT(fader->_image->color.a, 0.9f);
    RunSeconds(1.1);
    EXPECT_FALSE(fader->_image->IsActiveAndEnabled());
}

TEST_F(MenuScreenTest, TheMusicCapHoldsTheMusicAtThreeTenthsFromThreeTenthsUp) {
    struct Case {
        float saved;
        float music;
    };
    // One case above the cap, one exactly on it and one below. The one on it shows that the limit
    // itself counts as capped, which can be seen on the loop channel.
    for (const Case c : {Case{0.5f, 0.3f}, Case{0.3f, 0.3f}, Case{0.2f, 0.2f}}) {
        SCOPED_TRACE(c.saved);
        Saved().musicVolume = c.saved;
        Saved().soundVolume = 0.9f;
        SoundController* sound = SoundController::instance.Get();
        // The services are built on the first pass if there are none yet, and used again
        // afterwards.
        if (sound == nullptr) {
            BuildServices();
            sound = SoundController::instance.Get();
        }
        // Sets the channels from the save first, so that the cap of the case before does not carry
        // over.
        sound->UpdateVolume();
        Menu().ApplyMusicCap();
        EXPECT_FLOAT_EQ(sound->musicAudioSource->volume, c.music);
        EXPECT_FLOAT_EQ(sound->ambienceAudioSource->volume, c.music);
        // The loop channel follows the sound volume unless the cap applies.
        EXPECT_FLOAT_EQ(sound->loopAudioSource->volume, c.saved >= 0.3f ? 0.3f : 0.9f);
        // The cap changes the sources and not the player's setting, so the saved volume must stay
        // the same.
        EXPECT_FLOAT_EQ(Saved().musicVolume, c.saved);
    }
}

TEST_F(MenuScreenTest, TheCountersShowTheSavedCoinsAndGems) {
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    Ref<Text> coins = UiFactory::CreateText(&canvas->GetTransform(), "Coins", "0");
    Ref<Text> gems = UiFactory::CreateText(&canvas->GetTransform(), "Gems", "0");
    Saved().coins = 1250;
    Saved().gems = 7;
    TestMenu::ShowSavedCurrency(coins, gems);
    EXPECT_EQ(coins->text, "1250");
    EXPECT_EQ(gems->text, "7");
    // A screen without a gem label shows its coins all the same.
    Saved().coins = 40;
    // The missing gem label is passed as an empty reference, and the coins must still be written.
    TestMenu::ShowSavedCurrency(coins, Ref<Text>());
    EXPECT_EQ(coins->text, "40");
    // The old gem label was not passed this time, so it keeps its 7.
    EXPECT_EQ(gems->text, "7");
}

}  // namespace
}  // namespace game

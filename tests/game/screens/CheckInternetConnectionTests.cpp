// The connectivity watcher: the panel shows when the network is down and is never hidden by a
// check; the repeated check; one persistent watcher; Retry restarting the boot only from the
// scenes "Splash" and "MainMenu" (removing the mediation controller) and only hiding the panel
// anywhere else; Quit.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/screens/CheckInternetConnection.h"
#include "game/screens/ScreenFixture.h"

namespace game {
namespace {

class CheckInternetConnectionTest : public testsupport::ScreenTest {
protected:
    // Every test begins with the network down, so one that needs a quiet start must call
    // Network(true) before its watcher first runs. The scene list includes "SplashScreen" to catch
    // a Retry that matches "Splash" loosely.
    void SetUp() override {
        for (const char* scene : {"Consent", "Splash", "SplashScreen", "MainMenu", "Gameplay"})
            SceneManager::AddToBuildList(
                scene, [scene] { GameObject::Create(std::string(scene) + " Root"); });
        Network(false);
    }
    // A quit request is kept by Application and not by the fixture, so it is withdrawn here to
    // keep it from leaking into the next test.
    void TearDown() override {
        ScreenTest::TearDown();
        Application::CancelQuit();
    }
    static void Network(bool up) {
        Application::SetReachabilityOverride(up ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
    }
    void Enter(const char* scene) {
        SceneManager::LoadScene(scene);
        Run(1);
    }
    // A watcher with its hidden panel under its own object, started.
    CheckInternetConnection& Watcher(bool checkOnUpdate = false) {
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Watcher");
        GameObject* panel = GameObject::Create("NoNetworkPanel", &root->GetTransform());
        panel->SetActive(false);
        auto* watcher = root->AddComponent<CheckInternetConnection>();
        watcher->networkNotAvailablePanel = panel;
        watcher->checkOnUpdate = checkOnUpdate;
        return *watcher;
    }
    // Looks through Instance and not at a particular watcher, so it reports the surviving one's
    // panel, and false when there is none.
    static bool PanelShown() {
        CheckInternetConnection* w = CheckInternetConnection::Instance.Get();
        return w != nullptr && w->networkNotAvailablePanel->ActiveSelf();
    }
};

TEST_F(CheckInternetConnectionTest, ThePanelShowsWhenTheNetworkIsDownAndAChecksNeverHidesIt) {
    Enter("Gameplay");
    Network(true);
    CheckInternetConnection& watcher = Watcher();
    Run(1);
    EXPECT_FALSE(PanelShown());
    Network(false);
    watcher.CheckForInternet();
    EXPECT_TRUE(PanelShown());
    Network(true);
    watcher.CheckForInternet();
    EXPECT_TRUE(PanelShown());
}

TEST_F(CheckInternetConnectionTest, TheRepeatedCheckComesOneIntervalAfterTheFirst) {
    Enter("Gameplay");
    Network(true);
    CheckInternetConnection& watcher = Watcher(true);
    // The first check runs with the network up and finds nothing. The network then drops, and with
    // an interval of 1 s the panel must still be hidden at 0.9 s and shown by 1.1 s.
    watcher.updateCheckIntervalInSec = 1;
    Run(1);
    Network(false);
    RunSeconds(0.9);
    EXPECT_FALSE(PanelShown());
    RunSeconds(0.2);
    EXPECT_TRUE(PanelShown());
}

TEST_F(CheckInternetConnectionTest, OneWatcherSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    Enter("Consent");
    CheckInternetConnection& first = Watcher();
    Run(1);
    EXPECT_EQ(CheckInternetConnection::Instance.Get(), &first);
    Enter("MainMenu");
    // The later copy removes itself, so it is held in a Ref that can report this; a plain
    // reference would be left dangling.
    Ref<CheckInternetConnection> copy = &Watcher();
    Run(2);
    EXPECT_TRUE(copy.IsGone());
    EXPECT_EQ(CheckInternetConnection::Instance.Get(), &first);
    EXPECT_EQ(FindObjectsOfType<CheckInternetConnection>().size(), 1u);
    EXPECT_TRUE(PanelShown());
}

TEST_F(CheckInternetConnectionTest, RetryRestartsTheBootOnlyFromTheSplashAndTheMainMenu) {
    struct Case {
        const char* scene;
        bool restarts;
    };
    for (const Case c : {Case{"MainMenu", true}, Case{"Splash", true}, Case{"Gameplay", false},
                         Case{"SplashScreen", false}}) {
        SCOPED_TRACE(c.scene);
        Enter(c.scene);
        StartFakeAds();
        // Taken before Retry so that the removal of the controller can be seen afterwards through
        // IsGone.
        Ref<ZentariStudio::ZentariAds> ads = &ZentariStudio::ZentariAds::Instance();
        Network(false);
        // The watcher survives scene loads, so one made in an earlier round is used again; a
        // second would only remove itself.
        if (CheckInternetConnection::Instance.IsGone()) Watcher();
        Run(1);
        // A reused watcher does not repeat its start in the new scene, and checkOnUpdate is off,
        // so the check is asked for directly.
        CheckInternetConnection::Instance->CheckForInternet();
        ASSERT_TRUE(PanelShown());
        CheckInternetConnection::Instance->Retry();
        EXPECT_FALSE(PanelShown());
        Run(1);
        EXPECT_EQ(ActiveScene(), c.restarts ? "Consent" : c.scene);
        EXPECT_EQ(ads.IsGone(), c.restarts);
        // Where Retry only hides the panel the controller is still alive, and it is destroyed by
        // hand so that the next round begins without it.
        if (ads) Destroy(&ads->GetGameObject());
        Run(1);
        // The panel comes back at the next check while the network is still down.
        CheckInternetConnection::Instance->CheckForInternet();
        EXPECT_TRUE(PanelShown());
    }
}

TEST_F(CheckInternetConnectionTest, QuitQuitsTheGame) {
    Enter("Gameplay");
    Watcher().QuitGame();
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
}  // namespace game

// The front end as a player walks it, headless, from a fresh data folder, only by tapping what
// the screens show: consent, the splash and its first ads, the main menu with its counters,
// Play, the mode choice, the wardrobe, the level row, and the level; the level's
// "Main menu" button back to the real main menu. Also: a player without network meets the
// no-network panel on the splash and plays on after Retry; the main menu's free coins are paid
// only for a video watched to its end; in the wardrobe the bot buys the locked items it is asked
// to and passes over what is owned or too dear; on the level row the bot plays the furthest open
// level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "content/BuildList.h"
#include "content/levels/LevelTable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/ZentariAds.h"
#include "game/analytics/FirebaseManager.h"
#include "game/level/GameplayController.h"
#include "game/screens/CheckInternetConnection.h"
#include "game/screens/MainMenu.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "sdk/common/TestAdScreens.h"
#include "sdk/firebase/FirebaseApp.h"
#include "support/FirstLaunch.h"

using namespace engine;
using app::PlayBot;

namespace {

class FrontEndFlowTest : public testsupport::FirstLaunchTest {
protected:
    static std::string Scene() { return SceneManager::GetActiveScene().Name(); }
    // Runs frames until the active scene is `name` (at most `seconds`).
    bool ReachScene(const std::string& name, double seconds) {
        for (int i = 0; i < seconds * 60 && Scene() != name; ++i) Run(1);
        return Scene() == name;
    }
    // Taps the close button of the full-screen ad showing, as a player would.
    void CloseAd() {
        sdk::common::TestAdScreen* ad = sdk::common::TestAdScreen::Showing();
        ASSERT_NE(ad, nullptr);
        const Rect r =
            ad->CloseButton()->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        Input::FeedPointer(centre, true);
        Run(1);
        Input::FeedPointer(centre, false);
        Run(1);
        EXPECT_EQ(sdk::common::TestAdScreen::Showing(), nullptr);
    }
    static std::string TextOf(const char* name) {
        GameObject* go = GameObject::Find(name);
        Text* text = go != nullptr ? go->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->text : std::string("<none>");
    }
    // From the first scene to the main menu with the app-open ad closed.
    void ToTheMainMenu(PlayBot& bot) {
        SceneManager::LoadScene(0);
        Run(1);
        ASSERT_EQ(Scene(), "Consent");
        ASSERT_TRUE(bot.Tap("AcceptButton")) << bot.Failure();
        Run(1);
        ASSERT_EQ(Scene(), "SplashScreen");
        ASSERT_TRUE(ReachScene("MainMenu", 6));
        Run(3);
        CloseAd();
    }
};

TEST_F(FrontEndFlowTest, AFreshPlayerTapsFromTheConsentThroughTheMenusIntoALevelAndBack) {
    LogCapture log;
    PlayBot bot(Frames());
    SceneManager::LoadScene(0);
    Run(1);
    EXPECT_EQ(Scene(), "Consent");
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 0);
    ASSERT_TRUE(bot.Tap("AcceptButton")) << bot.Failure();
    Run(1);
    EXPECT_EQ(Scene(), "SplashScreen");
    // The mediation controller started on the splash, before any menu.
    ASSERT_EQ(FindObjectsOfType<game::ZentariStudio::ZentariAds>().size(), 1u);
    Run(2);
    EXPECT_TRUE(game::ZentariStudio::ZentariAds::Instance().StartUpSettled());
    Frames().RunSeconds(2.05);
    EXPECT_EQ(TextOf("loadingPercentageText"), "100%");
    ASSERT_TRUE(ReachScene("MainMenu", 3));
    // The app-open ad comes with the main menu; the player closes it.
    Run(3);
    CloseAd();
    EXPECT_EQ(TextOf("CoinsText"), "100");
    EXPECT_EQ(TextOf("GemsText"), "0");
    ASSERT_TRUE(bot.Tap("PlayButton")) << bot.Failure();
    ASSERT_TRUE(ReachScene("ModeSelection", 3));
    // High School waits for two Career levels: Career is the fresh player's mode.
    EXPECT_EQ(game::GameManager::Instance().currentGameMode, game::GameMode::CAREER);
    ASSERT_TRUE(bot.Tap("NextButton")) << bot.Failure();
    ASSERT_TRUE(ReachScene("PlayerSelection", 4));
    // The wardrobe's dress and hair screens go on to the next, the glasses screen plays.
    ASSERT_TRUE(bot.Tap("NextButton")) << bot.Failure();
    ASSERT_TRUE(bot.Tap("NextButton")) << bot.Failure();
    ASSERT_TRUE(bot.Tap("PlayButton")) << bot.Failure();
    ASSERT_TRUE(ReachScene("LevelSelection", 3));
    // The first level's card, once the row has faded in.
    ASSERT_TRUE(bot.Tap("Level1")) << bot.Failure();
    ASSERT_TRUE(ReachScene("Gameplay", 4));
    Run(2);
    ASSERT_NE(game::GameplayController::Instance.Get(), nullptr);
    EXPECT_EQ(game::GameManager::Instance().currentGameState, game::GameState::Playing);
    EXPECT_EQ(game::GameplayController::Instance->currentLvl, 0);
    // The level played to its end; the end screen's "Main menu" leads to the real main menu.
    ASSERT_TRUE(bot.PlayLevel()) << bot.Failure();
    ASSERT_TRUE(bot.Tap("MainMenu")) << bot.Failure();
    ASSERT_TRUE(ReachScene("MainMenu", 5));
    Run(2);
    EXPECT_NE(game::MainMenu::instance.Get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FrontEndFlowTest, WithoutNetworkTheSplashShowsThePanelAndRetryLetsThePlayerGoOn) {
    PlayerPrefs::SetInt("CONSENT_GIVEN", 1);
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    PlayBot bot(Frames());
    SceneManager::LoadScene(0);
    // A consented player passes the consent by itself.
    ASSERT_TRUE(ReachScene("SplashScreen", 1));
    Run(2);
    game::CheckInternetConnection* watcher = game::CheckInternetConnection::Instance.Get();
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(watcher->networkNotAvailablePanel->ActiveSelf());
    EXPECT_TRUE(game::ZentariStudio::ZentariAds::Instance().stopShowingAds);
    ASSERT_TRUE(bot.Tap("RetryButton")) << bot.Failure();
    EXPECT_FALSE(watcher->networkNotAvailablePanel->ActiveSelf());
    // Ads are off, so no app-open ad covers the menu.
    ASSERT_TRUE(ReachScene("MainMenu", 6));
    Run(2);
    EXPECT_EQ(sdk::common::TestAdScreen::Showing(), nullptr);
    ASSERT_TRUE(bot.Tap("PlayButton")) << bot.Failure();
    EXPECT_TRUE(ReachScene("ModeSelection", 3));
}

TEST_F(FrontEndFlowTest, FreeCoinsArePaidOnlyForAVideoWatchedToItsEnd) {
    PlayBot bot(Frames());
    ASSERT_NO_FATAL_FAILURE(ToTheMainMenu(bot));
    // The MAX manager starts three seconds after the splash built it and then loads.
    Frames().RunSeconds(2);

    ASSERT_TRUE(bot.Tap("FreeCoinsButton")) << bot.Failure();
    Run(2);
    sdk::common::TestAdScreen* video = sdk::common::TestAdScreen::Showing();
    ASSERT_NE(video, nullptr);
    ASSERT_EQ(video->GetOptions().kind, sdk::common::FullScreenKind::Rewarded);
    video->Close();  // closed before the reward
    Run(2);
    EXPECT_EQ(game::GameDataManager::Instance().gameData.coins, 100);
    EXPECT_EQ(TextOf("CoinsText"), "100");

    Frames().RunSeconds(1);  // the next video loads
    ASSERT_TRUE(bot.Tap("FreeCoinsButton")) << bot.Failure();
    Run(2);
    video = sdk::common::TestAdScreen::Showing();
    ASSERT_NE(video, nullptr);
    video->FinishCountdown();
    video->Close();
    Run(2);
    EXPECT_EQ(game::GameDataManager::Instance().gameData.coins, 200);
    EXPECT_EQ(TextOf("CoinsText"), "200");
    // Saved at once.
    game::GameDataManager::Instance().LoadProgress();
    EXPECT_EQ(game::GameDataManager::Instance().gameData.coins, 200);
}

TEST_F(FrontEndFlowTest, InTheWardrobeTheBotBuysWhatIsLockedAndPassesOverWhatItCannotOrNeedNot) {
    struct Case {
        const char* what;
        int coins;
        bool glassesOwned;
        std::vector<std::string> bought;
    };
    const Case cases[] = {
        {"a fresh save", 100, false, {"HairItem1", "GlassesItem3"}},
        // Too few coins: the shortage panel is closed again; owned glasses are not paid for.
        {"short of coins, the glasses owned", 50, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::GameData& data = game::GameDataManager::Instance().gameData;
        data.coins = c.coins;
        data.unlockedHairs.assign(data.unlockedHairs.size(), false);
        data.unlockedHairs[0] = true;
        data.unlockedGlasses.assign(data.unlockedGlasses.size(), false);
        data.unlockedGlasses[0] = true;
        data.unlockedGlasses[3] = c.glassesOwned;
        SceneManager::LoadScene("PlayerSelection");
        // Past the MAX manager's start-up, so a video is ready.
        Frames().RunSeconds(3.5);
        PlayBot bot(Frames());
        EXPECT_EQ(bot.ShopInWardrobe(), c.bought);
        EXPECT_EQ(data.coins, c.coins - (c.bought.empty() ? 0 : 100));
        EXPECT_TRUE(data.unlockedHairs[1] == !c.bought.empty());
        EXPECT_TRUE(data.unlockedGlasses[3]);
        EXPECT_EQ(GameObject::Find("NotEnoughCoins"), nullptr);
    }
}

TEST_F(FrontEndFlowTest, OnTheLevelRowTheBotPlaysTheFurthestOpenLevelOfTheMode) {
    struct Case {
        game::GameMode mode;
        int open;
        int index;
    };
    const int careerLevels = static_cast<int>(content::LevelTable::Defaults().career.size());
    const Case cases[] = {
        {game::GameMode::CAREER, 2, 1},
        {game::GameMode::HIGHSCHOOL, 1, 0},
        // More open than the mode has (every level done): its last level.
        {game::GameMode::CAREER, 99, careerLevels - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        LogCapture log;
        game::GameData& data = game::GameDataManager::Instance().gameData;
        data.unlockedCareerModeLevels = c.open;
        data.unlockedHighSchoolLevels = c.open;
        // Each case a new launch, so the level played before is not taken for this one.
        game::GameManager::ResetForNewSession();
        game::GameManager::Instance().currentGameMode = c.mode;
        SceneManager::LoadScene("LevelSelection");
        Run(2);
        PlayBot bot(Frames());
        ASSERT_TRUE(bot.WalkFrontEnd()) << bot.Failure();
        EXPECT_EQ(Scene(), "Gameplay");
        EXPECT_EQ(game::GameManager::Instance().selectedLevelIndex, c.index);
        EXPECT_EQ(game::GameplayController::Instance->currentLvl, c.index);
        EXPECT_EQ(game::GameManager::Instance().currentGameMode, c.mode);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

}  // namespace

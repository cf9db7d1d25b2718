// The store and the settings where a player meets them in the front end, on the scenes as the
// game builds them: the main menu's Shop button and gear, and the wardrobe's shop button beside
// Back. A tap on the opener opens its panel, which covers every other control of the screen; a
// video paid in the store shows on the screen's own counters at once, before the store is
// closed; the back key closes the panel and does not open the main menu's quit dialog, which
// the next press does open; the loading screen covers the openers too. The openers stand in the top
// bar or the menu's column, clear of the banners and of each other, in portrait, landscape and on a
// tall phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlayBot.h"
#include "content/prefabs/MenuKit.h"
#include "content/prefabs/StorePanel.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/DressHairSelection.h"
#include "game/screens/MainMenu.h"
#include "game/services/Toaster.h"
#include "support/FirstLaunch.h"
#include "support/StandInAds.h"

namespace {

using namespace engine;
using app::PlayBot;

class FrontEndPanelsTest : public testsupport::FirstLaunchTest {
protected:
    void TearDown() override {
        FirstLaunchTest::TearDown();
        Application::CancelQuit();
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }

    // The scene opened on its own, past its fade and the MAX manager's start-up, so a rewarded
    // video is ready.
    void Open(const char* scene) {
        SceneManager::LoadScene(scene);
        Frames().RunSeconds(3.6);
        ASSERT_EQ(SceneManager::GetActiveScene().Name(), scene);
    }
    void PressBack() {
        Input::FeedKey(KeyCode::Escape, true);
        Run(1);
        Input::FeedKey(KeyCode::Escape, false);
        Run(1);
    }
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go != nullptr && go->ActiveInHierarchy();
    }
    static bool QuitDialogShown() {
        game::Toaster* toaster = game::Toaster::Instance.Get();
        return toaster != nullptr && toaster->dialog && toaster->dialog->ActiveSelf();
    }
    // The screen's own coin counter (not the store's).
    static std::string ScreenCoins() {
        if (game::MainMenu* menu = game::MainMenu::instance.Get())
            return menu->availableCoins->text;
        auto* wardrobe = FindObjectOfType<game::DressHairSelection>();
        return wardrobe != nullptr ? wardrobe->availableCoinsTextInPS->text : "<no screen>";
    }
    static bool IsUnder(const GameObject& object, const GameObject& root) {
        for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
            if (&t->GetGameObject() == &root) return true;
        return false;
    }
    // No button of the screen outside `panel` can be tapped while it is open.
    static void ExpectCoversTheScreen(const char* panelName) {
        GameObject* panel = GameObject::Find(panelName);
        ASSERT_NE(panel, nullptr) << panelName;
        for (Button* b : FindObjectsOfType<Button>()) {
            if (IsUnder(b->GetGameObject(), *panel)) continue;
            EXPECT_EQ(PlayBot::VisibleButton(b->GetGameObject().name), nullptr)
                << b->GetGameObject().name << " can be tapped over " << panelName;
        }
    }
};

TEST_F(FrontEndPanelsTest, TheStoreOpensFromTheMainMenuAndTheWardrobeAndPaysOntoTheirCounters) {
    for (const char* scene : {"MainMenu", "PlayerSelection"}) {
        SCOPED_TRACE(scene);
        game::GameDataManager::Instance().gameData.coins = 100;
        ASSERT_NO_FATAL_FAILURE(Open(scene));
        PlayBot bot(Frames());
        EXPECT_EQ(ScreenCoins(), "100");
        ASSERT_TRUE(bot.Tap("StoreButton")) << bot.Failure();
        ASSERT_TRUE(Shown("StorePanel"));
        ExpectCoversTheScreen("StorePanel");

        ASSERT_TRUE(bot.Tap("WatchVideoCoins")) << bot.Failure();
        Run(2);
        testsupport::standinads::WatchShowingVideo(Frames());
        const std::string paid = std::to_string(100 + content::kStoreVideoCoins);
        EXPECT_EQ(game::GameDataManager::Instance().gameData.coins,
                  100 + content::kStoreVideoCoins);
        // On the screen's counters while the store is still open, not only once it closes.
        EXPECT_TRUE(Shown("StorePanel"));
        EXPECT_EQ(ScreenCoins(), paid);

        PressBack();
        EXPECT_FALSE(Shown("StorePanel"));
        EXPECT_FALSE(QuitDialogShown());
        EXPECT_EQ(ScreenCoins(), paid);
    }
}

TEST_F(FrontEndPanelsTest,
       TheMainMenusGearOpensTheSettingsAndTheBackKeyClosesAPanelBeforeQuitting) {
    ASSERT_NO_FATAL_FAILURE(Open("MainMenu"));
    PlayBot bot(Frames());
    ASSERT_TRUE(bot.Tap("SettingsButton")) << bot.Failure();
    ASSERT_TRUE(Shown("SettingsPanel"));
    ExpectCoversTheScreen("SettingsPanel");
    PressBack();
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_FALSE(QuitDialogShown());

    // With no panel open the key asks whether to quit.
    PressBack();
    EXPECT_TRUE(QuitDialogShown());
    EXPECT_EQ(game::Toaster::Instance->dialogTitle->text, game::MainMenu::kExitTitle);
}

TEST_F(FrontEndPanelsTest, TheLoadingScreenCoversTheOpenersAndEveryOtherControl) {
    for (const char* scene : {"MainMenu", "PlayerSelection"}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        Frames().RunSeconds(1.2);
        game::MenuScreen* screen = game::MainMenu::instance.Get();
        if (screen == nullptr) screen = FindObjectOfType<game::DressHairSelection>();
        ASSERT_NE(screen, nullptr);
        screen->loadingScreen->SetActive(true);
        Run(1);
        ExpectCoversTheScreen("LoadingScreen");
    }
}

TEST_F(FrontEndPanelsTest, TheOpenersStandClearOfTheBannersAndOfEveryOtherControl) {
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}, Vector2{1080, 2400}}) {
        for (const char* scene : {"MainMenu", "PlayerSelection"}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)));
            Screen::SetSize(int(size.x), int(size.y));
            SceneManager::LoadScene(scene);
            Frames().RunSeconds(1.2);
            GameObject* shop = GameObject::Find("StoreButton");
            ASSERT_NE(shop, nullptr);
            const Canvas* canvas = shop->GetComponentInParent<Canvas>();
            ASSERT_NE(canvas, nullptr);
            const float band = content::menukit::AdBand(*canvas) *
                               canvas->ScaleFactor(Screen::Width(), Screen::Height());
            std::vector<const char*> openers = {"StoreButton"};
            if (std::string(scene) == "MainMenu") openers.push_back("SettingsButton");
            std::vector<std::pair<std::string, Rect>> others;
            for (Button* b : FindObjectsOfType<Button>())
                others.emplace_back(b->GetGameObject().name,
                                    b->GetGameObject().GetComponent<RectTransform>()->ScreenRect());
            for (const char* part : {"CoinsCounter", "GemsCounter", "Title"})
                if (GameObject* go = GameObject::Find(part))
                    others.emplace_back(part, go->GetComponent<RectTransform>()->ScreenRect());
            for (const char* opener : openers) {
                SCOPED_TRACE(opener);
                GameObject* go = GameObject::Find(opener);
                ASSERT_NE(go, nullptr);
                const Rect r = go->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_GE(r.x, 0);
                EXPECT_LE(r.x + r.width, Screen::Width());
                EXPECT_GE(r.y, band - 0.5f);
                EXPECT_LE(r.y + r.height, Screen::Height() - band + 0.5f);
                for (const auto& [name, o] : others) {
                    if (name == opener) continue;
                    EXPECT_FALSE(r.x < o.x + o.width - 0.5f && o.x < r.x + r.width - 0.5f &&
                                 r.y < o.y + o.height - 0.5f && o.y < r.y + r.height - 0.5f)
                        << "over " << name;
                }
            }
        }
    }
}

}  // namespace

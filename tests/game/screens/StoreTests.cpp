// The coin and gem store: opening shows the saved amounts and sweeps the row from its end to its
// start within a second; a sweep called while another runs takes over from its own jump
// position; a video watched to its end pays, saves and shows its coins or gems (also when the
// panel went away meanwhile); no video, or one closed early, pays nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/Store.h"
#include "game/services/SoundController.h"
#include "game/services/Toaster.h"
#include "sdk/common/TestAdScreens.h"
#include "support/StandInAds.h"

namespace game {
namespace {

class StoreTest : public testsupport::ScreenTest {
protected:
    void SetUp() override { BuildServices(); }
    void TearDown() override {
        ScreenTest::TearDown();
        testsupport::standinads::Restore();
    }

    // The hidden panel: its two labels and a row twice as wide as its view.
    Store& Panel() {
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        Image* panel = UiFactory::CreateImage(&canvas->GetTransform(), "StorePanel");
        auto* store = panel->GetGameObject().AddComponent<Store>();
        store->availableCoins = UiFactory::CreateText(&panel->GetTransform(), "Coins", "");
        store->availableGems = UiFactory::CreateText(&panel->GetTransform(), "Gems", "");
        store->scrollRect = UiFactory::CreateScrollView(&panel->GetTransform(), "Offers");
        panel->GetGameObject().SetActive(false);
        store->onCurrencyChanged.AddPersistentListener([this] { ++currencyChanges; });
        Run(1);
        return *store;
    }
    static float Position(const Store& store) {
        return store.scrollRect->horizontalNormalizedPosition;
    }
    static void Open(Store& store) { store.GetGameObject().SetActive(true); }

    int currencyChanges = 0;
};

TEST_F(StoreTest, OpeningShowsTheSavedAmountsAndSweepsTheRowFromItsEndToItsStartInOneSecond) {
    Store& store = Panel();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        Saved().coins = 340 + opening;
        Saved().gems = 6 + opening;
        store.scrollRect->horizontalNormalizedPosition = 0.4f;
        Open(store);
        EXPECT_EQ(store.availableCoins->text, std::to_string(340 + opening));
        EXPECT_EQ(store.availableGems->text, std::to_string(6 + opening));
        EXPECT_EQ(Position(store), 1.0f) << "it jumps to the end of the row at once";
        RunSeconds(0.5);
        // OutCubic: seven eighths of the way after half the time.
        EXPECT_NEAR(Position(store), 0.125f, 0.02f);
        RunSeconds(0.5);
        EXPECT_EQ(Position(store), 0.0f);
        EXPECT_FALSE(store.CurrentSweep().IsActive());
        store.GetGameObject().SetActive(false);
    }
}

TEST_F(StoreTest, ASweepCalledWhileAnotherRunsTakesOverFromItsOwnJumpPosition) {
    struct Case {
        const char* what;
        void (Store::*first)();
        void (Store::*second)();
        float jump, end;
    };
    const Case cases[] = {
        {"to the end over a sweep to the start", &Store::ScrollToStart, &Store::ScrollToEnd, 0, 1},
        {"to the start over a sweep to the end", &Store::ScrollToEnd, &Store::ScrollToStart, 1, 0},
    };
    Store& store = Panel();
    Open(store);
    RunSeconds(1.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (store.*c.first)();
        RunSeconds(0.4);
        const Tween running = store.CurrentSweep();
        ASSERT_TRUE(running.IsActive());
        (store.*c.second)();
        EXPECT_FALSE(running.IsActive()) << "the running sweep is stopped";
        EXPECT_EQ(Position(store), c.jump);
        // Past the moment the first sweep would have ended: only the new one moves the row.
        RunSeconds(0.7);
        EXPECT_NEAR(Position(store), c.jump + (c.end - c.jump) * 0.973f, 0.02f);
        RunSeconds(0.3);
        EXPECT_EQ(Position(store), c.end);
    }
}

TEST_F(StoreTest, AVideoWatchedToTheEndPaysSavesAndShowsItsCoinsOrGems) {
    struct Case {
        const char* what;
        void (Store::*offer)(int);
        int amount;
        int coins, gems;  // after
    };
    const Case cases[] = {
        {"coins", &Store::WatchVideoToGiveCoins, 150, 250, 3},
        {"gems", &Store::WatchVideoToGiveGems, 4, 250, 7},
    };
    testsupport::standinads::StartMaxWithRewardedVideo(Frames());
    Store& store = Panel();
    Saved().coins = 100;
    Saved().gems = 3;
    Open(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int changes = currencyChanges;
        (store.*c.offer)(c.amount);
        Run(2);
        testsupport::standinads::WatchShowingVideo(Frames());
        EXPECT_EQ(Saved().coins, c.coins);
        EXPECT_EQ(Saved().gems, c.gems);
        EXPECT_EQ(store.availableCoins->text, std::to_string(c.coins));
        EXPECT_EQ(store.availableGems->text, std::to_string(c.gems));
        EXPECT_EQ(currencyChanges, changes + 1);
        const GameData file = FromFile();
        EXPECT_EQ(file.coins, c.coins);
        EXPECT_EQ(file.gems, c.gems);
        RunSeconds(1);  // the next video loads
    }
}

TEST_F(StoreTest, APaymentThatArrivesAfterThePanelIsGoneIsStillSaved) {
    testsupport::standinads::StartMaxWithRewardedVideo(Frames());
    Store& store = Panel();
    Open(store);
    store.WatchVideoToGiveCoins(50);
    Run(2);
    Destroy(&store.GetGameObject());
    Run(1);
    testsupport::standinads::WatchShowingVideo(Frames());
    EXPECT_EQ(Saved().coins, 150);
    EXPECT_EQ(FromFile().coins, 150);
}

TEST_F(StoreTest, NoVideoReadyOrAVideoClosedEarlyPaysNothing) {
    // Offline, so the mediation controller the MAX manager may start asks no server.
    testsupport::standinads::Prepare(testsupport::standinads::Quick());
    Toaster* toaster = Toaster::Instance.Get();
    ASSERT_NE(toaster, nullptr);
    Store& store = Panel();
    Open(store);

    // No MAX manager, then one whose first video has not loaded yet: the warning toast.
    for (bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "MAX has no video" : "no MAX manager");
        if (withManager) {
            GameObject::Create("Max")->AddComponent<MaxMediationManager>();
            Run(1);
        }
        store.WatchVideoToGiveCoins(100);
        store.WatchVideoToGiveGems(5);
        EXPECT_TRUE(toaster->toastObj->ActiveSelf());
        EXPECT_EQ(toaster->toastText->text, "No video is available right now. Try again later!");
        EXPECT_EQ(toaster->toastIcon->sprite, toaster->warningIcon);
        RunSeconds(1.4);
        EXPECT_TRUE(toaster->toastObj->ActiveSelf());
        RunSeconds(0.5);
        EXPECT_FALSE(toaster->toastObj->ActiveSelf()) << "shown for 1.5 seconds";
        EXPECT_EQ(sdk::common::TestAdScreen::Showing(), nullptr);
    }
    for (MaxMediationManager* max : FindObjectsOfType<MaxMediationManager>())
        Destroy(&max->GetGameObject());
    Run(1);

    testsupport::standinads::StartMaxWithRewardedVideo(Frames());
    store.WatchVideoToGiveGems(5);
    Run(2);
    sdk::common::TestAdScreen* video = sdk::common::TestAdScreen::Showing();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->IsCountingDown());
    video->Close();
    RunSeconds(1);
    EXPECT_EQ(Saved().coins, 100);
    EXPECT_EQ(Saved().gems, 0);
    EXPECT_EQ(store.availableGems->text, "0");
    EXPECT_EQ(currencyChanges, 0);
}

TEST_F(StoreTest, ClicksThroughTheSoundControllerAndLogsARowThatIsNotSet) {
    Store& store = Panel();
    AudioDevice::Current().ClearJournal();
    store.PlayBtnClickSound();
    ASSERT_EQ(AudioDevice::Current().Journal().size(), 1u);
    EXPECT_EQ(AudioDevice::Current().Journal()[0].clip, "button_click");

    LogCapture log;
    store.scrollRect = {};
    Open(store);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Store: the row of offers (scrollRect) is not set"));
    EXPECT_EQ(store.availableCoins->text, "100");
}

}  // namespace
}  // namespace game

// The level's economy on a running level: the super-speed controls, the footstep exchange
// buttons and pulse, rewarded offers with and without a video, the energy refill, pause and
// resume against the level timer, panels, the store page, the character switches for class
// activities, the sound shortcuts and toasts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdLoadingNotifier.h"
#include "game/screens/StorePages.h"
#include "game/world/Item.h"
#include "tests/game/level/EconomyFixture.h"

namespace {

using namespace engine;
using game::GameMode;
using testsupport::EconomyTest;

// The toasts are compared with this text character by character, so a change of the message in the
// game has to be repeated here.
constexpr const char* kNoVideo = "No video is available right now. Try again later!";

// The refill button takes the place of the super-speed button when the saved energy is nearly
// gone: 0.03 still allows super speed, 0.02 does not. The bar shows the energy divided by 100 and
// held between 0 and 1, so 0.03 gives 0.0003, -3 gives 0 and 250 gives 1.
TEST_F(EconomyTest, SuperSpeedControlsFollowTheSavedEnergy) {
    auto* c = Started();
    const struct {
        float saved;
        bool refillShown;
        float barFill;
    } cases[] = {
        {100, false, 1.0f}, {0.03f, false, 0.0003f}, {0.02f, true, 0.0002f},
        {0, true, 0},       {-3, true, 0},           {250, false, 1.0f},
    };
    // The record is written directly, with no call to the controller. One frame must be enough for
    // the controls to pick up the new value.
    for (const auto& k : cases) {
        Saved().fastSpeedEnergy = k.saved;
        Run();
        EXPECT_EQ(Shown(c->fillSpeedEnergyBtn), k.refillShown) << k.saved;
        EXPECT_EQ(Shown(c->superSpeedBtn), !k.refillShown) << k.saved;
        EXPECT_NEAR(c->speedEnergyBar->fillAmount, k.barFill, 1e-6f) << k.saved;
    }
}

// The exchange opens at exactly 50 footsteps. The bar shows the steps divided by 50 and stops at
// full, so 49 gives 0.98 and 120 gives 1. The final 49 comes after a ready state, to check that
// the buttons lock and the pulse stops again.
TEST_F(EconomyTest, ExchangeButtonsAndPulseOpenAtFiftyFootsteps) {
    auto* c = Started();
    auto* pulse = c->convertBtn->GetComponent<TweenAnimation>();
    const struct {
        int steps;
        bool ready;
        float fill;
    } cases[] = {
        {0, false, 0}, {49, false, 0.98f}, {50, true, 1}, {120, true, 1}, {49, false, 0.98f}};
    for (const auto& k : cases) {
        Saved().footStepsCount = k.steps;
        Run();
        EXPECT_EQ(c->stepsCountText->text, std::to_string(k.steps));
        EXPECT_EQ(c->convertCountStep->interactable, k.ready) << k.steps;
        EXPECT_EQ(c->convertBtn->interactable, k.ready) << k.steps;
        // The fixture creates the pulse with autoPlay off, so it plays only if the controller
        // starts it.
        EXPECT_EQ(pulse->IsPlaying(), k.ready) << k.steps;
        EXPECT_NEAR(c->stepsCountFillBar->fillAmount, k.fill, 1e-6f) << k.steps;
    }
}

TEST_F(EconomyTest, ExchangeVideoTurnsFiftyFootstepsIntoAHundredCoins) {
    auto* c = Started();
    VideosAvailable();
    // One video takes 50 steps. From 120 there are 70 left, enough for another exchange; from 60
    // there are 10 left, and the button locks.
    const struct {
        int steps;
        bool stillReady;
    } cases[] = {{120, true}, {60, false}};
    for (const auto& k : cases) {
        Saved().footStepsCount = k.steps;
        // Read anew in each round, because the second round starts with the coins the first one
        // paid.
        const int coins = Saved().coins;
        c->OpenConvertStepPanel();
        EXPECT_TRUE(Shown(c->convertionPanel));
        c->ConvertStepsToCoinsBtn();
        Run(2);
        EXPECT_EQ(Saved().footStepsCount, k.steps) << "nothing before the reward";
        // Frame by frame to the reward: the counters show the coins in the frame they are paid.
        sdk::common::TestAdScreen* screen = sdk::common::TestAdScreen::Showing();
        ASSERT_NE(screen, nullptr);
        screen->FinishCountdown();
        // Stops in the frame in which the coins change, so the labels are checked in that same
        // frame. The limit of ten frames ends the loop if no reward comes, and the assertion after
        // it then fails.
        for (int frame = 0; frame < 10 && Saved().coins == coins; ++frame) Run();
        ASSERT_EQ(Saved().coins, coins + 100);
        for (const Ref<Text>& label : c->coinsTxt)
            EXPECT_EQ(label->text, std::to_string(coins + 100)) << k.steps;
        WatchVideo();
        // FromFile drops the loaded record and reads the file again, so an exchange that was made
        // but not saved would show the old numbers here.
        const game::GameData saved = FromFile();
        EXPECT_EQ(saved.footStepsCount, k.steps - 50);
        EXPECT_EQ(saved.coins, coins + 100);
        EXPECT_FALSE(Shown(c->convertionPanel));
        EXPECT_EQ(c->convertCountStep->interactable, k.stillReady) << k.steps;
    }
}

// The footsteps are counted again when the reward arrives. They drop from 60 to 40 while the video
// is open, and taking 50 without that second look would leave -10. The panel stays open because no
// exchange took place.
TEST_F(EconomyTest, ExchangeRewardAfterTheFootstepsWereSpentChangesNothing) {
    auto* c = Started();
    VideosAvailable();
    Saved().footStepsCount = 60;
    const int coins = Saved().coins;
    c->OpenConvertStepPanel();
    c->ConvertStepsToCoinsBtn();
    Run(2);
    Saved().footStepsCount = 40;
    WatchVideo();
    EXPECT_EQ(Saved().footStepsCount, 40);
    EXPECT_EQ(Saved().coins, coins);
    EXPECT_TRUE(Shown(c->convertionPanel));
}

TEST_F(EconomyTest, WithoutAVideoEveryOfferWarnsAndGrantsNothing) {
    auto* c = Started();
    // The last column tells whether the operation plays the button click itself. All four offers
    // must end in the same warning.
    const struct {
        const char* offer;
        std::function<void()> call;
        bool clicks;
    } cases[] = {
        {"WatchVideoGetCoins", [c] { c->WatchVideoGetCoins(50); }, true},
        {"WatchAdToFillEnergy", [c] { c->WatchAdToFillEnergy(); }, true},
        {"FillSpeedEnergyWithAd", [c] { c->FillSpeedEnergyWithAd(); }, false},
        {"ConvertStepsToCoinsBtn", [c] { c->ConvertStepsToCoinsBtn(); }, false},
    };
    for (const auto& k : cases) {
        // Each offer gets something it could grant: 80 steps are enough for an exchange, and both
        // energies are below full. An unpaid grant would therefore change a number checked below.
        Saved().footStepsCount = 80;
        Saved().fastSpeedEnergy = 0;
        c->energy = 30;
        const int coins = Saved().coins;
        // The message is the same for every offer, so the text left by the round before would
        // satisfy the check if it were not cleared.
        toaster->toastText->text.clear();
        AudioDevice::Current().ClearJournal();
        k.call();
        Run(2);
        EXPECT_TRUE(Shown(toaster->toastObj)) << k.offer;
        EXPECT_EQ(toaster->toastText->text, kNoVideo) << k.offer;
        EXPECT_EQ(toaster->toastIcon->sprite, toaster->warningIcon) << k.offer;
        EXPECT_EQ(Clicks(), k.clicks ? 1 : 0) << k.offer;
        EXPECT_EQ(Saved().coins, coins) << k.offer;
        EXPECT_EQ(Saved().footStepsCount, 80) << k.offer;
        EXPECT_EQ(Saved().fastSpeedEnergy, 0) << k.offer;
        EXPECT_NEAR(c->energy, 30, 1e-4f) << k.offer;
        RunSeconds(1.6f);
        EXPECT_FALSE(Shown(toaster->toastObj)) << "the warning stays 1.5 s: " << k.offer;
    }
}

TEST_F(EconomyTest, CoinVideoPaysSavesShowsAndDisablesThePressedButton) {
    auto* c = Started();
    VideosAvailable();
    auto* offer =
        GameObject::Create("FreeCoins", &c->canvas->GetTransform())->AddComponent<Button>();
    // WatchVideoGetCoins receives only the amount. The button to disable is the one selected in
    // the event system, so the selection has to be made before the call.
    EventSystem::SetSelected(&offer->GetGameObject());
    const int coins = Saved().coins;
    AudioDevice::Current().ClearJournal();
    c->WatchVideoGetCoins(50);
    EXPECT_EQ(Clicks(), 1);
    Run(2);
    EXPECT_TRUE(offer->interactable) << "nothing before the reward";
    WatchVideo();
    EXPECT_EQ(FromFile().coins, coins + 50);
    EXPECT_FALSE(offer->interactable);
    for (const Ref<Text>& label : c->coinsTxt) EXPECT_EQ(label->text, std::to_string(coins + 50));
}

// Two separate stores are refilled: the energy of the running level, held by the controller, and
// the super-speed energy of the saved record. Each has its own video, and neither changes before
// its reward.
TEST_F(EconomyTest, EnergyVideosRefillTheLevelAndTheSavedEnergy) {
    auto* c = Started();
    VideosAvailable();
    c->energy = 0.5f;
    // Set by hand, as if the panel had already been shown. The refill must clear the flag.
    c->shownEnergyFillPanel = true;
    c->WatchAdToFillEnergy();
    Run(2);
    EXPECT_FLOAT_EQ(c->energy, 0.5f);
    WatchVideo();
    EXPECT_FLOAT_EQ(c->energy, 100);
    EXPECT_FALSE(c->shownEnergyFillPanel);

    Saved().fastSpeedEnergy = 0;
    c->FillSpeedEnergyWithAd();
    Run(2);
    WatchVideo();
    EXPECT_FLOAT_EQ(FromFile().fastSpeedEnergy, 100);
    // The buttons follow the saved energy frame by frame, so they need one more frame after the
    // refill.
    Run();
    EXPECT_TRUE(Shown(c->superSpeedBtn));
}

TEST_F(EconomyTest, RefillFillsTheBarOverHalfASecond) {
    auto* c = Started();
    c->energy = 20;
    RunSeconds(1);
    EXPECT_NEAR(c->energyBar->fillAmount, 0.2f, 1e-3f) << "the bar follows the energy";
    // The energy itself jumps to 100 in the call and only the bar takes time. It moves from 0.2 to
    // 1.0 in 0.5 s, so after 0.25 s it stands at 0.2 + 0.8 / 2 = 0.6.
    c->FillEnergy();
    EXPECT_FLOAT_EQ(c->energy, 100);
    RunSeconds(0.25f);
    EXPECT_NEAR(c->energyBar->fillAmount, 0.6f, 0.03f) << "halfway, Linear";
    RunSeconds(0.25f);
    EXPECT_NEAR(c->energyBar->fillAmount, 1.0f, 1e-4f);
}

TEST_F(EconomyTest, PauseStopsGameTimeAndTheLevelTimerUntilResume) {
    careerLevels[0].isTimeBased = true;
    careerLevels[0].timeInMinutes = 1;
    auto* c = Started();
    RunSeconds(1);
    AudioDevice::Current().ClearJournal();
    c->PauseGame();
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(Shown(c->pauseScreen));
    EXPECT_EQ(Clicks(), 1);
    const float paused = c->timer;
    const std::string label = c->levelTimer->text;
    // These two seconds pass while the time scale is 0. The timer must be exactly equal
    // afterwards, because even one counted frame would change it.
    RunSeconds(2);
    EXPECT_EQ(c->timer, paused);
    EXPECT_EQ(c->levelTimer->text, label);

    c->ResumeGame();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(Shown(c->pauseScreen));
    EXPECT_EQ(Clicks(), 2);
    // One second after the resume the timer is one second lower, so the two paused seconds are not
    // made up for.
    RunSeconds(1);
    EXPECT_NEAR(c->timer, paused - 1, 0.05f);
}

TEST_F(EconomyTest, PauseShowsTheAdNoticeOnRealTime) {
    auto* c = Started();
    VideosAvailable();
    auto* notifier = GameObject::Create("Notifier")->AddComponent<game::AdLoadingNotifier>();
    GameObject* panel = GameObject::Create("AdLoadingPanel");
    panel->SetActive(false);
    notifier->adLoadingPanel = panel;
    c->PauseGame();
    EXPECT_TRUE(panel->ActiveSelf());
    RunSeconds(1.6f);
    EXPECT_FALSE(panel->ActiveSelf()) << "game time stands still; the notice runs on real time";
    EXPECT_EQ(Time::TimeScale(), 0);
    // The time scale is shared by the whole program. Resuming puts it back to 1, so that time does
    // not stay frozen after this test.
    c->ResumeGame();
}

TEST_F(EconomyTest, PanelsAndTheInLevelWardrobeShowAndHide) {
    auto* c = Started();
    c->ShowChangeDressPanel();
    EXPECT_TRUE(Shown(c->changeDressPanel));
    AudioDevice::Current().ClearJournal();
    c->MysteryGiftPanel();
    EXPECT_TRUE(Shown(c->mysteryGiftPanel));
    c->OpenConvertStepPanel();
    c->CloseConvertStepPanel();
    EXPECT_FALSE(Shown(c->convertionPanel));
    c->ShowEnergyFillPanel();
    EXPECT_TRUE(Shown(c->energyFillPanel));

    // The wardrobe replaces the level's view: the player camera and the gameplay canvas go off and
    // the selection theme comes on. Closing it must reverse all three.
    c->OpenSelection();
    EXPECT_FALSE(c->playerCamera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown(c->gameplayCanvas));
    EXPECT_TRUE(c->selectionTheme->ActiveSelf());
    c->CloseSelection();
    EXPECT_TRUE(c->playerCamera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(c->selectionTheme->ActiveSelf());
    EXPECT_TRUE(Shown(c->gameplayCanvas));
    // Counts from the journal cleared after the first panel. Six calls follow it and only three
    // clicks are expected, so not every one of them plays the sound.
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(EconomyTest, RateUsOpensTheStoreDetailsPageOfTheBundle) {
    Application::SetHeadless(true);
    auto* c = Started();
    const std::string bundle = Application::BundleIdentifier();
    // StorePageHosts hands out the shared setting itself, so the copy is kept and written back at
    // the end. Otherwise the host of the last round would remain in use.
    game::StoreHosts saved = game::StorePageHosts();
    for (const char* host : {"play.google.com", "store.test.example"}) {
        game::StorePageHosts().androidHost = host;
        AudioDevice::Current().ClearJournal();
        c->RateUs();
        EXPECT_EQ(Application::LastOpenedURL(),
                  std::string("https://") + host + "/store/apps/details?id=" + bundle);
        EXPECT_EQ(Clicks(), 1);
    }
    game::StorePageHosts() = saved;
    Application::SetHeadless(false);
}

TEST_F(EconomyTest, PlaceItemPutsDownThePropInHerHands) {
    auto* c = Started();
    Transform& hand = c->spawnedPlayer->GetTransform().GetChild(0)->GetGameObject().GetTransform();
    auto* book = GameObject::Create("Book", &hand)->AddComponent<game::Item>();
    book->isPicked = true;
    AudioDevice::Current().ClearJournal();
    c->PlaceItem();
    EXPECT_FALSE(book->isPicked);
    EXPECT_EQ(Clicks(), 1);

    // Once she is destroyed, the controller's reference to her is empty. PlaceItem must cope with
    // that and not look for a prop in her hands.
    c->spawnedPlayer->SetActive(false);
    Destroy(c->spawnedPlayer.Get());
    Run();
    c->PlaceItem();  // no character: only the click
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(EconomyTest, ClassActivitiesSwitchTheCharacterOff) {
    // Both operations put her in the cutscene state and hide her first two children. They differ
    // in the rest: OffPlayer also hides the camera, and OffMonvement hides the movement panel
    // instead.
    const struct {
        const char* operation;
        void (game::GameplayController::*call)();
        bool cameraShown;
        bool movementShown;
    } cases[] = {
        {"OffPlayer", &game::GameplayController::OffPlayer, false, true},
        {"OffMonvement", &game::GameplayController::OffMonvement, true, false},
    };
    for (const auto& k : cases) {
        // A new level starts in each round, because what the previous operation switched off would
        // still be off.
        auto* c = Started();
        (c->*k.call)();
        Transform& root = c->spawnedPlayer->GetTransform();
        EXPECT_TRUE(Mover()->IsInCutscene) << k.operation;
        EXPECT_FALSE(root.GetChild(0)->GetGameObject().ActiveSelf()) << k.operation;
        EXPECT_FALSE(root.GetChild(1)->GetGameObject().ActiveSelf()) << k.operation;
        EXPECT_EQ(c->playerCamera->GetGameObject().ActiveSelf(), k.cameraShown) << k.operation;
        EXPECT_EQ(Shown(c->movementPanel), k.movementShown) << k.operation;
    }
}

TEST_F(EconomyTest, SoundShortcutsPlayTheirEffectsAndToastsInform) {
    auto* c = Started();
    const struct {
        void (game::GameplayController::*call)();
        const char* clip;
    } cases[] = {
        {&game::GameplayController::PlayBtnClickSound, "button_click"},
        {&game::GameplayController::PLayEnterBlueZoneSound, "blue_circle_enter"},
        {&game::GameplayController::PLayAddingChemicalSound, "adding_chemical"},
        {&game::GameplayController::PLayDropSound, "book_drop"},
        {&game::GameplayController::PLayPickSound, "book_grab"},
        {&game::GameplayController::PLayRightAnsSound, "quiz_right"},
        {&game::GameplayController::PLayWrongAnsSound, "quiz_wrong"},
    };
    for (const auto& k : cases) {
        AudioDevice::Current().ClearJournal();
        (c->*k.call)();
        // Exactly one entry is required, so a shortcut that also played the button click would
        // fail.
        ASSERT_EQ(AudioDevice::Current().Journal().size(), 1u) << k.clip;
        EXPECT_EQ(AudioDevice::Current().Journal()[0].clip, k.clip);
    }

    c->ShowToaster("Find the library");
    Run();
    EXPECT_EQ(toaster->toastText->text, "Find the library");
    // An information toast carries the info icon, while the offers without a video use the warning
    // icon.
    EXPECT_EQ(toaster->toastIcon->sprite, toaster->infoIcon);
    RunSeconds(1.6f);
    EXPECT_FALSE(Shown(toaster->toastObj));

    c->PlayAnimation("Talking");
    EXPECT_EQ(c->playerAnim->CurrentStateName(), "Talking");
}

TEST_F(EconomyTest, WithoutServicesTheShortcutsDoNothing) {
    // Both switches have to be set before the level is started, because they decide what is built
    // with it.
    withSound = false;
    withToaster = false;
    auto* c = Started();
    AudioDevice::Current().ClearJournal();
    c->PlayBtnClickSound();
    c->PLayDropSound();
    c->ShowToaster("nobody hears this");
    // With the services present this call clicks and warns. Here it must pass without either one
    // and leave the journal empty.
    c->WatchVideoGetCoins(50);
    Run();
    EXPECT_TRUE(AudioDevice::Current().Journal().empty());
}

}  // namespace

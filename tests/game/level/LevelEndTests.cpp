// The level end: completion with and without finish cutscenes (poses, the seat of the second
// level, rewards paid once, progression), failure and what it leaves alone, and the end-screen
// operations (Next with its rate-us turn, next mode, skip, replay, menus) through the loading
// routine.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelFixture.h"
#include "game/screens/RateUsManager.h"
#include "game/state/GameManager.h"

namespace {

using engine::Ref;
using game::GameMode;
using game::GameState;
using testsupport::LevelDescription;

class LevelEndTest : public testsupport::LevelTest {
protected:
    // Gives every level the default description, including its reward of 10 coins. A test then
    // changes only the levels it is about, by zero-based index.
    static std::vector<LevelDescription> Levels(int count) {
        return std::vector<LevelDescription>(count, LevelDescription{});
    }
    std::string PlayingState() const { return controller->playerAnim->CurrentStateName(); }
    // Needs a spawned character who carries a ThirdPersonController, since neither is checked
    // before use.
    bool InCutsceneState() const {
        return controller->spawnedPlayer->GetComponent<engine::ThirdPersonController>()
            ->IsInCutscene;
    }
};

// Follows one completion from start to end. Index 2 is the third level, so the event is named
// career_level_3. The delay ends at 0.1 s, the screen is dark at 0.6 s, the two-second cutscene
// stops at 2.6 s, and then the end screen comes with the rewards.
TEST_F(LevelEndTest, CareerLevelThreeSingsInItsCutsceneThenPaysAndOpensLevelFour) {
    careerLevels = Levels(5);
    careerLevels[2].finishCutscene = true;
    careerLevels[2].finishCutsceneSeconds = 2.0f;
    careerLevels[2].coinsReward = 50;
    careerLevels[2].gemsReward = 2;
    // This is a count of open levels, not an index: 3 means that levels one to three are open, and
    // finishing the third raises it to 4.
    Saved().unlockedCareerModeLevels = 3;
    Saved().coins = 100;
    Saved().gems = 0;
    GameplayController* c = StartLevel(GameMode::CAREER, 2);
    const testsupport::LevelParts& level = careerParts[2];
    // Switched on by hand, so that the check for hidden items below has something to see.
    level.items->SetActive(true);

    c->LevelComplete(0.1f);
    // The game state, the cutscene flag, the idle pose and the analytics event are set within the
    // call itself, before the 0.1 s delay has run.
    EXPECT_EQ(Session().currentGameState, GameState::Won);
    EXPECT_TRUE(InCutsceneState());
    EXPECT_EQ(PlayingState(), "idle 1");
    EXPECT_EQ(CountEvent("career_level_3_completed"), 1);

    RunSeconds(0.15f);
    // At 0.15 s the delay is over and the fade has begun. Items, canvas and camera are already
    // gone, while the cutscene still waits for darkness.
    EXPECT_FALSE(Shown(level.items));
    EXPECT_FALSE(Shown(c->canvas));
    EXPECT_FALSE(c->playerCamera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown(&level.finishCutscene->GetGameObject())) << "shown once the screen is dark";

    RunSeconds(0.5f);
    // At 0.65 s the screen has been dark once. Behind it she was moved to the cutscene's place,
    // given the microphone and set to singing.
    EXPECT_TRUE(Shown(&level.finishCutscene->GetGameObject()));
    EXPECT_TRUE(level.finishCutscene->IsPlaying());
    EXPECT_LT(Distance(PlayerPosition(), FinishCutscenePositionOf(2)), 0.05f);
    auto* customizer = c->spawnedPlayer->GetComponent<game::CharacterCustomizer>();
    EXPECT_TRUE(Shown(customizer->mic));
    EXPECT_EQ(PlayingState(), "Singing");
    EXPECT_FALSE(Shown(c->levelCompleteScreen));
    EXPECT_EQ(Saved().coins, 100) << "nothing is paid before the screen";

    // The cutscene plays from 0.6 s to 2.6 s; the screen follows the frame it stops.
    RunSeconds(1.9f);
    // This is 2.55 s after the call, shortly before the cutscene stops.
    EXPECT_FALSE(Shown(c->levelCompleteScreen));
    // Goes on one frame at a time, because the counter's first value can be read only in the frame
    // in which the screen appears.
    for (int frame = 0; frame < 10 && !Shown(c->levelCompleteScreen); ++frame) Run();
    EXPECT_EQ(ui.counterText->text, "1") << "the counter starts at 1";
    EXPECT_FALSE(level.finishCutscene->IsPlaying());
    EXPECT_FALSE(Shown(&level.finishCutscene->GetGameObject()));
    EXPECT_TRUE(Shown(c->levelCompleteScreen));
    EXPECT_TRUE(Shown(c->canvas));
    EXPECT_EQ(Saved().unlockedCareerModeLevels, 4);
    // The full reward is in the record at once, 100 + 50, while the counter on the screen still
    // climbs from 1 to 50 during the next second.
    EXPECT_EQ(Saved().coins, 150);
    EXPECT_EQ(Saved().gems, 2);
    EXPECT_EQ(c->coinsTxt[0]->text, "150");
    EXPECT_EQ(c->gemsTxt[0]->text, "2");
    EXPECT_EQ(c->gemsTextOnlevelComplete->text, "2");
    EXPECT_TRUE(Shown(ui.nextButton));
    EXPECT_FALSE(Shown(c->nextModBtn));
    RunSeconds(1.0f);
    EXPECT_EQ(ui.counterText->text, "50");
    // Nothing may stay subscribed to the cutscene's stopped event once the routine is through.
    EXPECT_EQ(level.finishCutscene->stopped.Count(), 0u);

    // Drops the record in memory, so the next Saved() has to load it from the file.
    game::GameDataManager::ResetForTests();
    EXPECT_EQ(Saved().coins, 150) << "the reward was saved";
    EXPECT_EQ(Saved().unlockedCareerModeLevels, 4);
}

TEST_F(LevelEndTest, CareerPosesByLevelIndex) {
    struct Case {
        int index;
        const char* state;
    };
    // Levels 3, 4 and 5 have poses of their own, while 0 and 6 share one. Index 2 sings and index
    // 1 ends seated, which other tests cover. The microphone stays hidden for all the indexes
    // here.
    for (const Case& k : {Case{0, "Talkingg 0"}, Case{3, "Explaining 0"}, Case{4, "Sitting"},
                          Case{5, "SadTalking"}, Case{6, "Talkingg 0"}}) {
        SCOPED_TRACE(k.index);
        careerLevels = Levels(7);
        careerLevels[k.index].finishCutscene = true;
        GameplayController* c = StartLevel(GameMode::CAREER, k.index);
        c->LevelComplete(0);
        // Without a delay the screen is dark at 0.5 s, so 0.55 s is just after the pose was set.
        RunSeconds(0.55f);
        EXPECT_EQ(PlayingState(), k.state);
        EXPECT_FALSE(Shown(c->spawnedPlayer->GetComponent<game::CharacterCustomizer>()->mic));
        // Each round starts a level of its own, so the scene list is emptied before the next
        // StartLevel.
        engine::SceneManager::ClearBuildList();
    }
}

// Index 2 is the singing level in career mode. Here she keeps her Idle state and has no
// microphone, so the pose depends on the mode as well as on the index.
TEST_F(LevelEndTest, HighSchoolCutscenesPlayWithoutACareerPose) {
    highSchoolLevels = Levels(4);
    highSchoolLevels[2].finishCutscene = true;
    GameplayController* c = StartLevel(GameMode::HIGHSCHOOL, 2);
    c->LevelComplete(0);
    RunSeconds(0.55f);
    EXPECT_TRUE(highSchoolParts[2].finishCutscene->IsPlaying());
    EXPECT_EQ(PlayingState(), "Idle");
    EXPECT_FALSE(Shown(c->spawnedPlayer->GetComponent<game::CharacterCustomizer>()->mic));
}

TEST_F(LevelEndTest, TheFinishFollowsTheDressSheWearsAndLeavesNoCutsceneOverTheScreen) {
    struct Case {
        const char* name;
        int level;  // 1 is the second level, whose finish ends with the seat routine
        bool asksForDress;
        int chosenInWardrobe;
        bool dressTakenByVideo;
        bool alternative;
    };
    // The alternative finish plays only when the level asked for a dress and she is wearing
    // another one. The last two rows repeat this on the second level, whose seat routine follows
    // the cutscene.
    const Case cases[] = {
        {"not the asked dress", 0, true, 0, false, true},
        {"the asked dress from the wardrobe", 0, true, 4, false, false},
        {"the asked dress by video", 0, true, 0, true, false},
        {"no dress asked", 0, false, 0, false, false},
        {"not the asked dress, then seated", 1, true, 0, false, true},
        {"the asked dress by video, then seated", 1, true, 0, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        careerLevels = Levels(3);
        careerLevels[k.level].finishCutscene = true;
        careerLevels[k.level].alternativeFinishCutscene = true;
        careerLevels[k.level].showDressChangePanel = k.asksForDress;
        // The same dress is set in every row, even where none is asked for, so there only
        // showDressChangePanel decides which finish plays.
        careerLevels[k.level].dressToEquip = 4;
        Session().selectedPlayerIndex = k.chosenInWardrobe;
        GameplayController* c = StartLevel(GameMode::CAREER, k.level);
        EXPECT_EQ(Shown(c->changeDressPanel), k.asksForDress);
        if (k.dressTakenByVideo) {
            // A reference and not a plain pointer, because it turns empty when the old character
            // is destroyed, which is what the check below relies on.
            Ref<engine::GameObject> before = c->spawnedPlayer;
            c->changeDressPanel->GetComponent<game::ChangeDressPack>()->OnVideoComplete();
            Run();
            EXPECT_FALSE(before) << "the dress's own character took her place";
            EXPECT_EQ(c->WornDress(), 4);
            // The dress from the video does not go into the session: she wears 4 while the session
            // still says 0. The finish must therefore go by WornDress, or this row would play the
            // alternative.
            EXPECT_EQ(Session().selectedPlayerIndex, k.chosenInWardrobe);
            EXPECT_FALSE(Shown(c->changeDressPanel)) << "the panel closes once its offer is taken";
        }
        const testsupport::LevelParts& level = careerParts[k.level];
        c->LevelComplete(0);
        RunSeconds(0.55f);
        EXPECT_EQ(level.alternativeFinishCutscene->IsPlaying(), k.alternative);
        EXPECT_EQ(level.finishCutscene->IsPlaying(), !k.alternative);
        // The end screen comes later when the seat routine runs, so the loop waits for it instead
        // of for a fixed time. The limit keeps a missing screen from hanging the test.
        for (int frame = 0; frame < 60 * 10 && !Shown(c->levelCompleteScreen); ++frame) Run();
        ASSERT_TRUE(Shown(c->levelCompleteScreen));
        // Hidden with its object, a cutscene's camera no longer draws over the screen.
        EXPECT_FALSE(Shown(&level.finishCutscene->GetGameObject()));
        EXPECT_FALSE(Shown(&level.alternativeFinishCutscene->GetGameObject()));
        engine::SceneManager::ClearBuildList();
    }
}

TEST_F(LevelEndTest, CompletingALevelOpensEveryLevelUpToTheOneAfterIt) {
    struct Case {
        const char* name;
        GameMode mode;
        int open;
        int index;
        int openAfter;
    };
    // Finishing index i opens i + 2 levels, and the count never goes down. Index 2 with one open
    // level gives 4; index 1 with four open levels would give 3, so it stays at 4.
    const Case cases[] = {
        {"the furthest open level", GameMode::CAREER, 2, 1, 3},
        {"a level skipped to", GameMode::CAREER, 1, 1, 3},
        {"two levels past the open ones", GameMode::HIGHSCHOOL, 1, 2, 4},
        {"a replay", GameMode::HIGHSCHOOL, 4, 1, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        careerLevels = Levels(5);
        highSchoolLevels = Levels(5);
        // Both modes start with the same count, so a change made to the wrong mode would show.
        Saved().unlockedCareerModeLevels = k.open;
        Saved().unlockedHighSchoolLevels = k.open;
        GameplayController* c = StartLevel(k.mode, k.index);
        c->LevelComplete(0);
        Run();
        ASSERT_TRUE(Shown(c->levelCompleteScreen));
        const int career = k.mode == GameMode::CAREER ? k.openAfter : k.open;
        const int highSchool = k.mode == GameMode::HIGHSCHOOL ? k.openAfter : k.open;
        game::GameDataManager::ResetForTests();
        EXPECT_EQ(Saved().unlockedCareerModeLevels, career) << "as saved";
        EXPECT_EQ(Saved().unlockedHighSchoolLevels, highSchool) << "as saved";
        engine::SceneManager::ClearBuildList();
    }
}

TEST_F(LevelEndTest, ReplayingLevelOneWithFiveOpenOpensNothing) {
    careerLevels = Levels(6);
    careerLevels[0].coinsReward = 20;
    Saved().unlockedCareerModeLevels = 5;
    GameplayController* c = StartLevel(GameMode::CAREER, 0);
    c->LevelComplete(0.1f);
    // The delay counts even without a cutscene, so the screen is not there yet right after the
    // call.
    EXPECT_FALSE(Shown(c->levelCompleteScreen));
    RunSeconds(0.15f);
    EXPECT_TRUE(Shown(c->levelCompleteScreen)) << "no cutscene: the screen comes at once";
    // The first level would open only two, and the saved count of 5 must not be lowered to that.
    // The reward is still paid on a replay: 100 + 20 = 120.
    EXPECT_EQ(Saved().unlockedCareerModeLevels, 5);
    EXPECT_EQ(Saved().coins, 120);
}

TEST_F(LevelEndTest, CompletingTwiceRunsOneRoutineLogsOnceAndPaysOnce) {
    careerLevels = Levels(3);
    careerLevels[0].coinsReward = 30;
    careerLevels[0].gemsReward = 3;
    GameplayController* c = StartLevel();
    c->LevelComplete(0.1f);
    // The second call arrives while the first is still waiting, the third when the end screen is
    // already up. Both must be ignored, or the 30 coins would be paid more than once.
    c->LevelComplete(0.1f);
    RunSeconds(1);
    c->LevelComplete(0.1f);
    RunSeconds(1);
    EXPECT_EQ(CountEvent("career_level_1_completed"), 1);
    EXPECT_EQ(Saved().coins, 130);
    EXPECT_EQ(Saved().gems, 3);
    EXPECT_EQ(Saved().unlockedCareerModeLevels, 2);
}

TEST_F(LevelEndTest, FailingAfterCompletingChangesNothing) {
    careerLevels = Levels(3);
    GameplayController* c = StartLevel();
    c->LevelComplete(0.1f);
    // The failure has no delay and comes while the completion is still waiting. A failure that got
    // through would freeze time, so the time scale is checked too.
    c->LevelFailed(0, 0);
    RunSeconds(1);
    EXPECT_EQ(Session().currentGameState, GameState::Won);
    EXPECT_FALSE(Shown(c->levelFailedScreen));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(CountEvent("career_level_1_failed"), 0);
    EXPECT_TRUE(Shown(c->levelCompleteScreen));
}

TEST_F(LevelEndTest, ALevelEndsOnceAndEveryLaterEndIsIgnoredAsInformation) {
    struct Case {
        const char* name;
        bool firstWins;
        bool thenWins;
        const char* logged;
    };
    // All four orders of two ends. The first end decides the state, the event, the screen and the
    // coins; the second leaves only a log line that names the level and how it ended.
    const Case cases[] = {
        {"failed, then completed", false, true,
         "GameplayController: LevelComplete ignored: career_level_1 has already failed"},
        {"failed twice", false, false,
         "GameplayController: LevelFailed ignored: career_level_1 has already failed"},
        {"completed, then failed", true, false,
         "GameplayController: LevelFailed ignored: career_level_1 has already been won"},
        {"completed twice", true, true,
         "GameplayController: LevelComplete ignored: career_level_1 has already been won"},
    };
    auto end = [](GameplayController* c, bool wins) {
        if (wins)
            c->LevelComplete(0);
        else
            c->LevelFailed(0, 0);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        careerLevels = Levels(3);
        // Events are counted in this file, so without removing it the events of earlier rounds
        // would be counted again.
        std::filesystem::remove(folder_ / sdk::firebase::FirebaseAnalytics::kFileName);
        // Each won round adds the default 10 coins, so the starting amount is read anew.
        const int coins = Saved().coins;
        GameplayController* c = StartLevel();
        end(c, k.firstWins);
        Run();
        // Capturing starts after the first end, so the lines it logged are not counted.
        engine::LogCapture log;
        end(c, k.thenWins);
        RunSeconds(1);
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, k.logged));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(Session().currentGameState, k.firstWins ? GameState::Won : GameState::Failed);
        EXPECT_EQ(CountEvent("career_level_1_completed"), k.firstWins ? 1 : 0);
        EXPECT_EQ(CountEvent("career_level_1_failed"), k.firstWins ? 0 : 1);
        EXPECT_EQ(Shown(c->levelCompleteScreen), k.firstWins);
        EXPECT_EQ(Shown(c->levelFailedScreen), !k.firstWins);
        EXPECT_EQ(Saved().coins, coins + (k.firstWins ? 10 : 0));
        engine::SceneManager::ClearBuildList();
    }
}

TEST_F(LevelEndTest, FailureShowsTheReasonAfterItsDelayFreezesTimeAndPaysNothing) {
    careerLevels = Levels(3);
    Saved().unlockedCareerModeLevels = 1;
    GameplayController* c = StartLevel();
    c->LevelFailed(0.5f, 1);
    // State, event and sound come with the call. The reason's text, the screen and the frozen time
    // wait for the 0.5 s delay.
    EXPECT_EQ(Session().currentGameState, GameState::Failed);
    EXPECT_EQ(CountEvent("career_level_1_failed"), 1);
    EXPECT_TRUE(c->levelFailSfx->IsPlaying());
    RunSeconds(0.4f);
    EXPECT_FALSE(Shown(c->levelFailedScreen));
    RunSeconds(0.15f);
    EXPECT_TRUE(Shown(c->levelFailedScreen));
    EXPECT_EQ(ui.failReason->text, "Wrong answer!");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    c->LevelFailed(0, 0);
    c->LevelComplete(0);
    Run(10);
    EXPECT_EQ(CountEvent("career_level_1_failed"), 1) << "a second failure is ignored";
    EXPECT_FALSE(Shown(c->levelCompleteScreen)) << "a failed level is not completed";
    EXPECT_EQ(Saved().coins, 100);
    EXPECT_EQ(Saved().unlockedCareerModeLevels, 1);
}

TEST_F(LevelEndTest, AnUnknownFailReasonIsLoggedAndLeavesTheLabelEmpty) {
    GameplayController* c = StartLevel();
    std::vector<std::string> errors;
    // Collects only errors. The sink refers to the local vector, so it is removed before the test
    // ends.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    c->LevelFailed(0, 7);
    engine::Log::RemoveSink(sink);
    // The screen must come up even though the reason is unknown, or the player would be left
    // without a way on.
    EXPECT_TRUE(Shown(c->levelFailedScreen));
    EXPECT_EQ(ui.failReason->text, "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("reason 7"), std::string::npos);
}

TEST_F(LevelEndTest, TheSecondLevelSeatsTheCharacterAfterItsCutscene) {
    careerLevels = Levels(3);
    careerLevels[1].finishCutscene = true;
    careerLevels[1].finishCutsceneSeconds = 1.0f;
    GameplayController* c = StartLevel(GameMode::CAREER, 1);
    c->LevelComplete(0);
    // The cutscene starts when the screen is dark (0.5 s) and stops 1 s later; the seat fade
    // is dark 0.5 s after that.
    RunSeconds(1.55f);
    // At 1.55 s the cutscene has stopped but its object is still shown, and she has not been
    // moved: the seat is taken behind the second fade.
    EXPECT_FALSE(careerParts[1].finishCutscene->IsPlaying());
    EXPECT_TRUE(Shown(&careerParts[1].finishCutscene->GetGameObject()));
    EXPECT_GT(Distance(PlayerPosition(), SitPosition()), 1.0f);
    RunSeconds(0.5f);
    // At 2.05 s the second fade has reached full darkness, and she is on the seat.
    EXPECT_LT(Distance(PlayerPosition(), SitPosition()), 0.05f);
    EXPECT_EQ(PlayingState(), "Sit");
    EXPECT_TRUE(InCutsceneState());
    RunSeconds(2.35f);
    // The fade began at 1.5 s, so the end screen is due at 4.5 s. The checks stand at 4.4 s and
    // 4.55 s, on either side of it.
    EXPECT_FALSE(Shown(c->levelCompleteScreen)) << "3 s after the fade began";
    RunSeconds(0.15f);
    EXPECT_TRUE(Shown(c->levelCompleteScreen));
    EXPECT_FALSE(Shown(&careerParts[1].finishCutscene->GetGameObject()));
}

TEST_F(LevelEndTest, TheLastLevelOfAModeHidesNextAndOffersTheNextMode) {
    careerLevels = Levels(3);
    GameplayController* c = StartLevel(GameMode::CAREER, 2);
    c->LevelComplete(0);
    Run();
    EXPECT_TRUE(Shown(c->levelCompleteScreen));
    // Index 2 is the last of three levels. In the five-level test above the same index shows Next
    // and hides the next-mode button.
    EXPECT_FALSE(Shown(ui.nextButton));
    EXPECT_TRUE(Shown(c->nextModBtn));
}

// The shared counter goes up with each Next. Presses one to three load the next level; the fourth
// sets the counter back to 0 and opens the dialog, and the level it chose is loaded only after the
// dialog is answered.
TEST_F(LevelEndTest, EveryFourthNextOpensTheRateUsDialogInsteadOfLoading) {
    careerLevels = Levels(10);
    engine::Ref<game::RateUsManager> rateUs;
    {
        engine::ConstructionScope scope;
        engine::GameObject* root = engine::GameObject::Create("RateUs");
        auto* manager = root->AddComponent<game::RateUsManager>();
        engine::GameObject* dialog = engine::GameObject::Create("Dialog", &root->GetTransform());
        dialog->SetActive(false);
        manager->dialog = dialog;
        rateUs = manager;
    }
    StartLevel(GameMode::CAREER, 0);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        // Goes through the fixture's controller, because every load replaces the scene and a
        // pointer kept from the first StartLevel would be dead.
        controller->Next();
        EXPECT_EQ(GameplayController::rateUsCount, press);
        EXPECT_EQ(Session().selectedLevelIndex, press);
        EXPECT_TRUE(Shown(controller->loadingScreen));
        // Loading waits three seconds before the scene changes, so 3.2 s is enough to reach the
        // new level.
        RunSeconds(3.2f);
        ASSERT_TRUE(controller) << "the next level's scene was built";
        EXPECT_EQ(controller->currentLvl, press);
        EXPECT_TRUE(Shown(careerParts[press].root));
    }
    EXPECT_FALSE(Shown(rateUs->dialog));
    Ref<GameplayController> before = controller;
    controller->Next();
    EXPECT_EQ(GameplayController::rateUsCount, 0);
    // The session already points at level index 4 although nothing is loading yet. RemindMeLater
    // then starts exactly that load.
    EXPECT_EQ(Session().selectedLevelIndex, 4);
    EXPECT_TRUE(Shown(rateUs->dialog));
    EXPECT_FALSE(Shown(controller->loadingScreen));
    RunSeconds(4);
    EXPECT_TRUE(before) << "no scene was loaded";

    rateUs->RemindMeLater();
    RunSeconds(3.2f);
    EXPECT_FALSE(before);
    EXPECT_EQ(controller->currentLvl, 4);
}

TEST_F(LevelEndTest, NextOnTheLastLevelGoesToTheLevelListAndKeepsTheIndexes) {
    careerLevels = Levels(3);
    GameplayController* c = StartLevel(GameMode::CAREER, 2);
    // Starts at 2, so that a Next wrongly counted for the dialog would show as 3.
    GameplayController::rateUsCount = 2;
    c->Next();
    EXPECT_EQ(c->currentLvl, 2);
    EXPECT_EQ(Session().selectedLevelIndex, 2);
    EXPECT_EQ(GameplayController::rateUsCount, 2);
    RunSeconds(3.2f);
    EXPECT_EQ(ActiveSceneName(), "LevelSelection");
}

TEST_F(LevelEndTest, NextModGoesToTheFurthestOpenHighSchoolLevelWithinTheList) {
    struct Case {
        int unlocked;
        int index;
    };
    // The index is the unlocked count minus one, kept inside the list of five: 3 gives 2, 9 gives
    // 8 and is held at 4, and 0 gives -1 and is raised to 0.
    for (const Case& k : {Case{3, 2}, Case{9, 4}, Case{0, 0}}) {
        SCOPED_TRACE(k.unlocked);
        careerLevels = Levels(2);
        highSchoolLevels = Levels(5);
        Saved().unlockedHighSchoolLevels = k.unlocked;
        GameplayController* c = StartLevel(GameMode::CAREER, 1);
        c->NextMod();
        EXPECT_EQ(Session().selectedLevelIndex, k.index);
        EXPECT_EQ(Session().currentGameMode, GameMode::HIGHSCHOOL);
        RunSeconds(3.2f);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->currentLvl, k.index);
        EXPECT_TRUE(Shown(highSchoolParts[k.index].root));
        engine::SceneManager::ClearBuildList();
    }
}

TEST_F(LevelEndTest, SkipWithoutAVideoOnlyWarns) {
    careerLevels = Levels(3);
    GameplayController* c = StartLevel();
    c->SkipLevel();
    ASSERT_TRUE(toaster);
    EXPECT_TRUE(Shown(toaster->toastObj));
    EXPECT_EQ(toaster->toastText->text, "No video is available right now. Try again later!");
    EXPECT_EQ(c->currentLvl, 0);
    EXPECT_EQ(Session().selectedLevelIndex, 0);
    EXPECT_FALSE(Shown(c->loadingScreen));
    // Longer than the three seconds a load waits, so a load started by mistake would have replaced
    // the controller by now.
    RunSeconds(4);
    EXPECT_EQ(controller.Get(), c) << "nothing was loaded";
}

TEST_F(LevelEndTest, EndScreenButtonsLoadTheirScenes) {
    struct Case {
        void (GameplayController::*operation)();
        const char* scene;
    };
    // Two of the operations load Gameplay again, where the scene name looks the same before and
    // after. The emptied reference to the old controller proves that the scene was really rebuilt.
    for (const Case& k : {Case{&GameplayController::GotoMainMenu, "MainMenu"},
                          Case{&GameplayController::BackToModSelection, "ModeSelection"},
                          Case{&GameplayController::ReplayLevel, "Gameplay"},
                          Case{&GameplayController::LoadGamePlayScean, "Gameplay"}}) {
        SCOPED_TRACE(k.scene);
        GameplayController* c = StartLevel();
        Ref<GameplayController> before = c;
        (c->*k.operation)();
        RunSeconds(3.2f);
        EXPECT_EQ(ActiveSceneName(), k.scene);
        EXPECT_FALSE(before);
        engine::SceneManager::ClearBuildList();
    }
}

TEST_F(LevelEndTest, LoadSceneWaitsThreeSecondsThenShowsTheProgress) {
    GameplayController* c = StartLevel();
    // The failure freezes time first, so the test also shows that LoadScene sets the time scale
    // back to 1.
    c->LevelFailed(0, 0);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    // References and not pointers, because both controls go away with the old scene. The loop
    // below ends when the bar's reference turns empty.
    Ref<engine::Image> bar = c->loadingBarFg;
    Ref<engine::Text> percent = c->loadingPercentageText;
    c->LoadScene("MainMenu");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(c->loadingScreen));
    RunSeconds(2.95f);
    EXPECT_EQ(ActiveSceneName(), "Gameplay");
    EXPECT_EQ(bar->fillAmount, 0.0f);
    std::vector<float> fills;
    for (int frame = 0; frame < 30 && bar; ++frame) {
        Run();
        if (!bar) break;
        // An empty label means that no progress has been written yet, so this frame says nothing
        // about the bar.
        if (percent->text.empty()) continue;
        fills.push_back(bar->fillAmount);
        // The percentage is cut off and not rounded: a fill of 0.459 reads 45%.
        EXPECT_EQ(percent->text, std::to_string(static_cast<int>(bar->fillAmount * 100)) + "%");
    }
    EXPECT_EQ(ActiveSceneName(), "MainMenu");
    ASSERT_GE(fills.size(), 2u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), 0.0f);
    // The old scene goes away before its bar is ever seen full, so the last fill read lies below
    // 1.
    EXPECT_LT(fills.back(), 1.0f);
}

}  // namespace

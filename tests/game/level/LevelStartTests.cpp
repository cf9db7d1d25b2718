// The level start: level choice and the destruction of the other levels, spawning, the start
// cutscene and its hand-over inside a screen fade, the typed objective, the timer, the music
// cap, the started event, and the fall-backs for an index past the list and an empty list.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/level/GameplayController.h"
#include "game/level/LevelFixture.h"
#include "game/state/GameManager.h"

namespace {

using engine::Vector3;
using game::FormatLevelTime;
using game::GameMode;
using game::GameState;
using testsupport::LevelDescription;

class LevelStartTest : public testsupport::LevelTest {};

// Fractions of a second are cut, not rounded: 29.98 gives "00:29" and 599.9 gives "09:59". Minutes
// run only to 59 because whole hours are dropped, so 3600 reads "00:00" and 3661, which is 1 h 1
// min 1 s, reads "01:01". A negative time is shown as zero.
TEST(FormatLevelTimeTest, MinutesAndSecondsWithLeadingZeros) {
    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case& c : {Case{90.5f, "01:30"}, Case{29.98f, "00:29"}, Case{0.4f, "00:00"},
                          Case{9.0f, "00:09"}, Case{10.0f, "00:10"}, Case{599.9f, "09:59"},
                          Case{600.0f, "10:00"}, Case{3599.0f, "59:59"}, Case{3600.0f, "00:00"},
                          Case{3661.0f, "01:01"}, Case{0.0f, "00:00"}, Case{-5.0f, "00:00"}})
        EXPECT_EQ(FormatLevelTime(c.seconds), c.shown) << c.seconds << " s";
}

TEST_F(LevelStartTest, CareerLevelOneWithoutCutsceneStartsAtItsSpawnPoint) {
    // Several levels in the played mode and one in another mode let the test tell apart the two
    // halves of the rule: the unplayed levels of the chosen list go, while other lists stay whole.
    careerLevels = {LevelDescription{}, LevelDescription{}, LevelDescription{}};
    highSchoolLevels = {LevelDescription{}};
    Saved().coins = 321;
    Saved().gems = 7;
    GameplayController* c = StartLevel(GameMode::CAREER, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GameplayController::Instance.Get(), c);
    EXPECT_EQ(Session().currentGameState, GameState::Playing);
    EXPECT_EQ(Saved().gameplaySessionCount, 1);
    EXPECT_EQ(c->currentLvl, 0);
    // The list keeps its three entries although two of the roots are destroyed, so indices into it
    // stay valid while the objects behind them may be gone.
    EXPECT_EQ(c->levels.size(), 3u);
    EXPECT_EQ(c->currentLevelRef.levelObject, careerParts[0].root);

    EXPECT_TRUE(Shown(careerParts[0].root));
    EXPECT_FALSE(careerParts[1].root) << "other levels' roots are destroyed";
    EXPECT_FALSE(careerParts[2].root);
    EXPECT_TRUE(highSchoolParts[0].root) << "the other mode's list is left alone";
    EXPECT_TRUE(Shown(c->env));
    EXPECT_TRUE(Shown(c->levelObject)) << "shown in career mode";

    ASSERT_TRUE(c->spawnedPlayer);
    EXPECT_TRUE(Shown(c->spawnedPlayer));
    EXPECT_LT(Distance(PlayerPosition(), SpawnOf(0)), 0.05f);
    EXPECT_TRUE(Shown(c->canvas));
    EXPECT_TRUE(c->playerCamera->GetGameObject().ActiveSelf());
    ASSERT_TRUE(c->playerAnim);
    EXPECT_FALSE(c->spawnedPlayer->GetComponent<engine::ThirdPersonController>()->IsInCutscene);

    EXPECT_FALSE(Shown(ui.timerBox)) << "a level without a timer hides the timer box";
    EXPECT_EQ(c->coinsTxt[0]->text, "321");
    EXPECT_EQ(c->coinsTxt[1]->text, "321");
    EXPECT_EQ(c->gemsTxt[0]->text, "7");
    EXPECT_EQ(Events(), std::vector<std::string>{"career_level_1_started"});

    // Two minutes go by to prove that a level without isTimeBased has no hidden countdown running
    // behind the hidden timer box.
    RunSeconds(120);
    EXPECT_EQ(Session().currentGameState, GameState::Playing) << "time never fails it";
}

TEST_F(LevelStartTest, HighSchoolModeHidesTheCareerObjectAndNamesItsEvent) {
    // Event names count from one while indices count from zero, so index 2 must be reported as
    // level 3. Starting at the last entry also shows that earlier levels are destroyed, not just
    // later ones.
    highSchoolLevels = {LevelDescription{}, LevelDescription{}, LevelDescription{}};
    GameplayController* c = StartLevel(GameMode::HIGHSCHOOL, 2);
    EXPECT_EQ(c->currentLvl, 2);
    EXPECT_FALSE(Shown(c->levelObject));
    EXPECT_TRUE(Shown(highSchoolParts[2].root));
    EXPECT_FALSE(highSchoolParts[0].root);
    EXPECT_TRUE(careerParts[0].root);
    EXPECT_EQ(Events(), std::vector<std::string>{"highschool_level_3_started"});
}

TEST_F(LevelStartTest, ALevelAskingForADressOpensTheDressPanelOnThatDress) {
    careerLevels = {LevelDescription{}, LevelDescription{}};
    // Only the second level asks for a dress, and it is the one started, so the request has to be
    // read from the chosen entry and not from the head of the list.
    careerLevels[1].showDressChangePanel = true;
    careerLevels[1].dressToEquip = 4;
    GameplayController* c = StartLevel(GameMode::CAREER, 1);
    EXPECT_TRUE(Shown(c->changeDressPanel));
    EXPECT_EQ(c->changeDressPanel->GetComponent<game::ChangeDressPack>()->itemIndex, 4);
}

TEST_F(LevelStartTest, ALevelNotAskingForADressLeavesTheDressPanelHidden) {
    GameplayController* c = StartLevel();
    EXPECT_FALSE(Shown(c->changeDressPanel));
}

TEST_F(LevelStartTest, TheObjectiveIsTypedIntoBothLabelsWithTheTypingSound) {
    careerLevels[0].levelObjText = "<color=yellow>Find</color> the book";
    GameplayController* c = StartLevel();
    EXPECT_TRUE(Shown(c->ObjectiveScreen));
    EXPECT_TRUE(c->typingSfx->IsPlaying());
    // The two labels type at different speeds. At 1 s the first is partly filled, at 2.1 s the
    // second holds the full text while the first still does not, and at 3.1 s the first is
    // complete too. The extra 0.1 s keeps the checks clear of the exact finishing frame.
    RunSeconds(1);
    EXPECT_FALSE(c->ObjectiveText->text.empty());
    EXPECT_NE(c->ObjectiveText->text, careerLevels[0].levelObjText) << "still typing at 1 s";
    RunSeconds(1.1f);
    EXPECT_EQ(c->ObjectiveText_2->text, careerLevels[0].levelObjText) << "done after 2 s";
    EXPECT_NE(c->ObjectiveText->text, careerLevels[0].levelObjText);
    RunSeconds(1.0f);
    EXPECT_EQ(c->ObjectiveText->text, careerLevels[0].levelObjText) << "done after 3 s";
    EXPECT_FALSE(c->typingSfx->IsPlaying()) << "the typing sound stops at 3 s";

    // The time scale is zeroed by hand so that the next check proves HideObjective sets it back to
    // 1; it would pass regardless if the scale were already 1.
    engine::Time::SetTimeScale(0);
    c->HideObjective();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(c->ObjectiveScreen));
    EXPECT_EQ(c->ObjectiveText->text, "");
}

TEST_F(LevelStartTest, HidingTheObjectiveWhileTypingLeavesTheLabelEmpty) {
    GameplayController* c = StartLevel();
    RunSeconds(0.5f);
    c->HideObjective();
    EXPECT_FALSE(c->typingSfx->IsPlaying());
    // Three more seconds take the clock past the moment when typing would have finished. A typing
    // routine that outlived HideObjective would have written into the cleared label by then.
    RunSeconds(3);
    EXPECT_EQ(c->ObjectiveText->text, "");
}

TEST_F(LevelStartTest, StartCutsceneWithAPositionHandsOverInsideTheFade) {
    careerLevels[0].startCutscene = true;
    careerLevels[0].startCutsceneSeconds = 2.0f;
    careerLevels[0].startCutscenePosition = true;
    GameplayController* c = StartLevel();
    const testsupport::LevelParts& level = careerParts[0];
    EXPECT_TRUE(Shown(&level.startCutscene->GetGameObject()));
    EXPECT_TRUE(level.startCutscene->IsPlaying());
    EXPECT_FALSE(Shown(c->spawnedPlayer)) << "hidden until 0.1 s";
    EXPECT_FALSE(Shown(c->canvas));
    EXPECT_FALSE(c->playerCamera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown(c->ObjectiveScreen));

    // The waits add up to 0.15, 2.05, 2.45 and 2.6 s. They fall just after the character appears,
    // just after the cutscene stops at 2 s, just before the screen is dark at 2.5 s and just after
    // it. The jump from the cutscene position to the spawn point must show up only in the last
    // step.
    RunSeconds(0.15f);
    EXPECT_TRUE(Shown(c->spawnedPlayer));
    EXPECT_LT(Distance(PlayerPosition(), StartCutscenePositionOf(0)), 0.05f);
    EXPECT_FALSE(Shown(level.items));

    // The cutscene stops at 2 s; the fade is dark 0.5 s later.
    RunSeconds(1.9f);
    ASSERT_FALSE(level.startCutscene->IsPlaying());
    EXPECT_FALSE(Shown(&level.startCutscene->GetGameObject()));
    EXPECT_LT(Distance(PlayerPosition(), StartCutscenePositionOf(0)), 0.05f);
    EXPECT_FALSE(Shown(level.items));
    RunSeconds(0.4f);
    EXPECT_FALSE(Shown(level.items)) << "not before the screen is dark";
    RunSeconds(0.15f);
    EXPECT_TRUE(Shown(level.items));
    EXPECT_LT(Distance(PlayerPosition(), SpawnOf(0)), 0.05f);
    EXPECT_TRUE(Shown(c->spawnedPlayer));
    EXPECT_TRUE(Shown(c->canvas));
    EXPECT_TRUE(c->playerCamera->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown(c->ObjectiveScreen));
    EXPECT_EQ(level.startCutscene->stopped.Count(), 0u) << "the handler removed itself";
}

TEST_F(LevelStartTest, StartCutsceneWithoutAPositionKeepsTheCharacterHidden) {
    careerLevels[0].startCutscene = true;
    careerLevels[0].startCutsceneSeconds = 1.0f;
    GameplayController* c = StartLevel();
    // 0.9 s is well past the 0.1 s at which a cutscene with a position reveals the character, so
    // being hidden here comes from the missing position. The next wait ends at 1.6 s, after the 1
    // s cutscene and the 0.5 s until the fade is dark.
    RunSeconds(0.9f);
    EXPECT_FALSE(Shown(c->spawnedPlayer));
    RunSeconds(0.7f);
    EXPECT_TRUE(Shown(c->spawnedPlayer));
    EXPECT_TRUE(Shown(careerParts[0].items));
    EXPECT_LT(Distance(PlayerPosition(), SpawnOf(0)), 0.05f);
}

TEST_F(LevelStartTest, WithoutAFaderTheHandOverHappensWhenTheCutsceneStops) {
    withFader = false;
    careerLevels[0].startCutscene = true;
    careerLevels[0].startCutsceneSeconds = 1.0f;
    GameplayController* c = StartLevel();
    // With a fader the hand-over would come at about 1.5 s. Seeing it at 1.05 s shows that nothing
    // waits for a fade that cannot run.
    RunSeconds(1.05f);
    EXPECT_TRUE(Shown(c->spawnedPlayer));
    EXPECT_TRUE(Shown(careerParts[0].items));
}

TEST_F(LevelStartTest, HalfAMinuteTimerCountsDownAndFailsWithReasonZero) {
    careerLevels[0].isTimeBased = true;
    // Half a minute is 30 s. The label already reads "00:29" after the start because a little time
    // has passed and the fraction is cut; 20 s later just under 10 s remain, hence "00:09".
    careerLevels[0].timeInMinutes = 0.5f;
    GameplayController* c = StartLevel();
    EXPECT_TRUE(Shown(ui.timerBox));
    EXPECT_TRUE(c->startTimer);
    EXPECT_EQ(c->levelTimer->text, "00:29");
    RunSeconds(20);
    EXPECT_EQ(c->levelTimer->text, "00:09");
    EXPECT_EQ(Session().currentGameState, GameState::Playing);
    RunSeconds(9.95f);
    EXPECT_EQ(Session().currentGameState, GameState::Playing) << "a frame short of 30 s";
    RunSeconds(0.05f);
    EXPECT_EQ(Session().currentGameState, GameState::Failed);
    EXPECT_EQ(c->levelTimer->text, "00:00");
    EXPECT_TRUE(Shown(c->levelFailedScreen)) << "no delay at zero";
    EXPECT_EQ(ui.failReason->text, "Time is up!");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(CountEvent("career_level_1_failed"), 1);
}

TEST_F(LevelStartTest, TheTimerStandsStillWhileTheLevelIsNotPlaying) {
    careerLevels[0].isTimeBased = true;
    careerLevels[0].timeInMinutes = 1;
    GameplayController* c = StartLevel();
    // Only the game state changes here, not the time scale, so time keeps flowing and the timer
    // has to check the state itself. The exact comparison of floats is intended: not even one
    // frame may be subtracted.
    Session().currentGameState = GameState::Paused;
    const float left = c->timer;
    RunSeconds(5);
    EXPECT_EQ(c->timer, left);
}

// A saved music volume and the volume the music and ambience sources must have once the level has
// started.
struct MusicCase {
    float saved;
    float expected;
};

class LevelMusicCapTest : public testsupport::LevelTest,
                          public ::testing::WithParamInterface<MusicCase> {};

TEST_P(LevelMusicCapTest, MusicIsCappedOnlyWhenTheSavedVolumeReachesTheCap) {
    const MusicCase k = GetParam();
    Saved().musicVolume = k.saved;
    StartLevel();
    auto* sound = game::SoundController::instance.Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->musicAudioSource->volume, k.expected);
    EXPECT_FLOAT_EQ(sound->ambienceAudioSource->volume, k.expected);
    // The loop source follows the sound volume, yet the saved music volume decides whether it is
    // capped. At 0.5 or 0.3 it is set to 0.3, while at 0.2 it plays at the saved sound volume.
    EXPECT_FLOAT_EQ(sound->loopAudioSource->volume, k.saved >= 0.3f ? 0.3f : Saved().soundVolume);
    EXPECT_TRUE(sound->musicAudioSource->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(SavedVolumes, LevelMusicCapTest,
                         ::testing::Values(MusicCase{0.5f, 0.3f}, MusicCase{0.3f, 0.3f},
                                           MusicCase{0.2f, 0.2f}));

TEST_F(LevelStartTest, AnIndexPastTheListPlaysTheLastLevel) {
    careerLevels = {LevelDescription{}, LevelDescription{}};
    std::vector<std::string> warnings;
    // The sink keeps only warnings whose line begins with the controller's name, so that the check
    // on the first one is not upset by other parts of the engine. It refers to a local vector and
    // must be removed before that vector goes out of scope.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning && line.find("GameplayController") == 0)
            warnings.emplace_back(line);
    });
    GameplayController* c = StartLevel(GameMode::CAREER, 5);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(c->currentLvl, 1);
    // The corrected index is written back to the session as well, so code that reads the selection
    // later agrees with the level being played. Index 5 in a list of two becomes 1, reported as
    // level 2.
    EXPECT_EQ(Session().selectedLevelIndex, 1);
    EXPECT_TRUE(Shown(careerParts[1].root));
    EXPECT_FALSE(careerParts[0].root);
    EXPECT_EQ(c->currentLevelRef.levelObject, careerParts[1].root);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("outside"), std::string::npos) << warnings[0];
    EXPECT_EQ(Events(), std::vector<std::string>{"career_level_2_started"});
}

TEST_F(LevelStartTest, AModeWithoutLevelsLogsAnErrorAndGoesBackToTheLevelList) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    GameplayController* c = StartLevel(GameMode::ENEMY, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->spawnedPlayer);
    EXPECT_TRUE(Shown(c->loadingScreen));
    // The wait covers the loading screen and the scene change. The sink stays on until it is over,
    // so an error logged at any point up to then is caught.
    RunSeconds(3.2f);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(ActiveSceneName(), "LevelSelection");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("no levels"), std::string::npos);
    EXPECT_TRUE(Events().empty());
}

TEST_F(LevelStartTest, TheNewestControllerWins) {
    GameplayController* first = StartLevel();
    // The first controller is going to be destroyed, so it is watched through a Ref, which turns
    // false, whereas the raw pointer would dangle. The instance switches as soon as the second
    // component is added, but the old one is only checked after a run.
    engine::Ref<GameplayController> firstRef = first;
    auto* second = engine::GameObject::Create("Second")->AddComponent<GameplayController>();
    EXPECT_EQ(GameplayController::Instance.Get(), second);
    Run();
    EXPECT_FALSE(firstRef);
}

}  // namespace

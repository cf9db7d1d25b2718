// The mode-selection screen: locks from the saved progress (the count of open levels of the
// requirement's mode must exceed its value), the requirement text, an authored open mode left
// alone, the mode toggles as one choice through ToggleClickHelper, a session mode that is locked
// or unknown replaced by an open one, mode numbers without levels refused, and the moves on to
// the wardrobe and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/ModeSelection.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/ToggleClickHelper.h"
#include "game/services/SoundController.h"

namespace game {
namespace {

// Drives a ModeSelection component, assembled in code with one toggle per mode, through saved
// progress, the session's mode and simulated touches. Build wires the screen while its holder is
// inactive and Open enables it, so a test must write Saved() and the session mode before opening.
// A tap then travels through the toggle and its ToggleClickHelper to SelectMode, which changes
// GameManager's current mode. Results are read back from the entries in screen->gameModes, the
// captured log, the audio journal and the active scene. The helpers that read entries work on the
// screen built last.
class ModeSelectionTest : public testsupport::ScreenTest {
protected:
    // The ScreenTest constructor has already reset the save, session and input. The scenes get
    // empty builders because the tests look only at which scene is active, and the frame after
    // LoadScene lets the load take effect before a test builds into it.
    void SetUp() override {
        SceneManager::AddToBuildList("Modes", [] {});
        SceneManager::AddToBuildList("PlayerSelection", [] {});
        SceneManager::AddToBuildList("MainMenu", [] {});
        SceneManager::LoadScene("Modes");
        Run(1);
    }

    // Listing the mode alone gives an open entry; the last two fields matter only with isLocked
    // set.
    struct Entry {
        GameMode mode;
        bool isLocked = false;
        GameMode unlockAfterLevelsOf = GameMode::CAREER;
        int value = 0;
    };
    // The screen with a toggle per entry (each with its lock overlay and requirement label, and
    // a ToggleClickHelper that selects its mode), counters and a hidden loading screen. It is
    // enabled (and the locks checked) when `open`; Open() does it later.
    ModeSelection& Build(const std::vector<Entry>& entries, bool open = true) {
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        Transform* root = &canvas->GetTransform();
        GameObject* holder = GameObject::Create("Screen", root);
        // The holder stays inactive until Open, so the component is not enabled while its texts,
        // modes and loading screen are still unset.
        holder->SetActive(false);
        screen = holder->AddComponent<ModeSelection>();
        screen->previousSceneName = "MainMenu";
        screen->availableCoins = UiFactory::CreateText(root, "Coins", "");
        screen->availableGems = UiFactory::CreateText(root, "Gems", "");
        // The listeners capture this Ref and not the fixture's screen member, which the next Build
        // overwrites, so each toggle stays tied to the screen it was built for.
        Ref<ModeSelection> self = screen;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            Toggle* toggle = UiFactory::CreateToggle(root, "Mode" + std::to_string(i), "Mode");
            // Rows are 200 apart and 120 high, so they cannot overlap: row 0 is placed at y 300
            // and row 1 at y 100. A tap on one centre therefore reaches one toggle only.
            UiFactory::RectOf(*toggle).Place({0.5f, 0.5f}, {0, 300.0f - 200.0f * i}, {300, 120});
            GameObject* lock =
                &UiFactory::CreateRect(&toggle->GetTransform(), "Lock")->GetGameObject();
            Text* text = UiFactory::CreateText(&lock->GetTransform(), "Requirement", "authored");
            // SelectMode takes the mode's number, not the row index; the two differ as soon as
            // rows are listed in another order than the enum.
            const int number = static_cast<int>(e.mode);
            toggle->GetGameObject()
                .AddComponent<ToggleClickHelper>()
                ->onToggleSelected.AddPersistentListener([self, number] {
                    if (self) self->SelectMode(number);
                });
            screen->gameModes.push_back({.name = "Mode" + std::to_string(i),
                                         .mode = e.mode,
                                         .isLocked = e.isLocked,
                                         .modeUnlockMechanism = {e.unlockAfterLevelsOf, e.value},
                                         .modeBtn = toggle,
                                         .lockObj = lock,
                                         .descriptionText = text});
        }
        GameObject* loading = &UiFactory::CreateRect(root, "Loading")->GetGameObject();
        screen->loadingScreen = loading;
        screen->loadingBarFg = UiFactory::CreateImage(&loading->GetTransform(), "Bar");
        // Hidden from the start, so a test that finds it active knows that the screen switched it
        // on.
        loading->SetActive(false);
        if (open) Open();
        return *screen;
    }
    // Turning the holder on is what triggers the lock check. On an active holder this changes
    // nothing, so a second check needs SetActive(false) first.
    void Open() {
        screen->GetGameObject().SetActive(true);
        Run(1);
    }
    // Career open, High School locked until `value` Career levels are completed.
    ModeSelection& CareerThenHighSchool(int value, bool open = true) {
        return Build({{GameMode::CAREER}, {GameMode::HIGHSCHOOL, true, GameMode::CAREER, value}},
                     open);
    }
    // The reference points into the current screen's vector, so don't keep it across another Build
    // or a scene load. An index past the last row throws.
    const ModeSelection::GameModeMeta& EntryAt(size_t i) const { return screen->gameModes.at(i); }
    // Touches are fed in screen coordinates, so the centre comes from ScreenRect and not from the
    // canvas position given to Place.
    Vector2 CentreOf(size_t i) const {
        const Rect r = UiFactory::RectOf(*EntryAt(i).modeBtn.Get()).ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press and release each get a frame of their own, so the UI sees the finger go down before it
    // sees it lift.
    void Tap(Vector2 p) {
        Input::FeedTouch(0, p, true);
        Run(1);
        Input::FeedTouch(0, p, false);
        Run(1);
    }
    std::vector<bool> TogglesOn() const {
        std::vector<bool> on;
        for (const auto& e : screen->gameModes) on.push_back(e.modeBtn->isOn);
        return on;
    }

    // Null until Build runs and replaced by each Build. The component belongs to its holder
    // object, not to the fixture.
    ModeSelection* screen = nullptr;
};

TEST_F(ModeSelectionTest, AModeOpensOnceItsRequiredLevelsAreCompleted) {
    // The two counts are open levels, one more than the completed ones. A null text means that the
    // entry should open, and its label is then not checked.
    struct Case {
        const char* name;
        GameMode after;
        int value;
        int careerOpen;
        int highSchoolOpen;
        bool locked;
        const char* text;
    };
    // The comparison is strict: 5 > 5 fails and stays locked, 6 > 5 opens. In the fourth case 9
    // open Career levels don't help, because High School's own 2 > 2 is what counts. ENEMY has no
    // level count, so even 100 open levels elsewhere leave it locked, and its empty name leaves
    // the blank before "Mode".
    const Case cases[] = {
        {"5 required, 5 open (4 completed)", GameMode::CAREER, 5, 5, 1, true,
         "Requires to play 5 Levels of <color=yellow>Career Mode</color>"},
        {"5 required, 6 open (5 completed)", GameMode::CAREER, 5, 6, 1, false, nullptr},
        {"on High School progress, met", GameMode::HIGHSCHOOL, 2, 1, 3, false, nullptr},
        {"on High School progress, not met", GameMode::HIGHSCHOOL, 2, 9, 2, true,
         "Requires to play 2 Levels of <color=yellow>Highschool Mode</color>"},
        {"on a mode without levels", GameMode::ENEMY, 3, 100, 100, true,
         "Requires to play 3 Levels of <color=yellow> Mode</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the scene again gives each case a fresh place to build its screen in.
        SceneManager::LoadScene("Modes");
        Run(1);
        // Progress has to be in place before Build, which opens the screen and so checks the locks
        // at once.
        Saved().unlockedCareerModeLevels = c.careerOpen;
        Saved().unlockedHighSchoolLevels = c.highSchoolOpen;
        Build({{GameMode::CAREER}, {GameMode::HIGHSCHOOL, true, c.after, c.value}});
        const auto& entry = EntryAt(1);
        EXPECT_EQ(entry.isLocked, c.locked);
        EXPECT_EQ(entry.modeBtn->interactable, !c.locked);
        EXPECT_EQ(entry.lockObj->ActiveSelf(), c.locked);
        if (c.text != nullptr) EXPECT_EQ(entry.descriptionText->text, c.text);
        // The save is only read.
        EXPECT_EQ(Saved().unlockedCareerModeLevels, c.careerOpen);
    }
}

TEST_F(ModeSelectionTest, AModeAuthoredOpenIsLeftAsItIs) {
    // The 50 High School levels are a requirement that an entry authored open must not be held to.
    Build({{GameMode::CAREER, false, GameMode::HIGHSCHOOL, 50}, {GameMode::HIGHSCHOOL}});
    const auto& entry = EntryAt(0);
    EXPECT_FALSE(entry.isLocked);
    EXPECT_TRUE(entry.modeBtn->interactable);
    // Build never hides the overlay itself, so the screen must have done it even for an entry that
    // needed no check.
    EXPECT_FALSE(entry.lockObj->ActiveSelf());
    EXPECT_EQ(entry.descriptionText->text, "authored");
}

TEST_F(ModeSelectionTest, LocksAreCheckedAgainEachTimeTheScreenIsEnabled) {
    // 2 > 2 fails, so High School starts locked; the 3 written below passes. The new count has no
    // effect until the holder has been switched off and on again.
    Saved().unlockedCareerModeLevels = 2;
    CareerThenHighSchool(2);
    EXPECT_TRUE(EntryAt(1).isLocked);
    Saved().unlockedCareerModeLevels = 3;
    screen->GetGameObject().SetActive(false);
    Open();
    EXPECT_FALSE(EntryAt(1).isLocked);
    EXPECT_TRUE(EntryAt(1).modeBtn->interactable);
    EXPECT_FALSE(EntryAt(1).lockObj->ActiveSelf());
}

TEST_F(ModeSelectionTest, TheModeTogglesAreOneChoiceThatTapsChange) {
    // The sound controller must exist before the taps, since the click is counted on its audio
    // channel.
    BuildServices();
    Saved().unlockedCareerModeLevels = 5;
    CareerThenHighSchool(2);
    // A fresh session plays High School, which is open here.
    EXPECT_EQ(TogglesOn(), (std::vector<bool>{false, true}));

    // Clearing here drops whatever was heard while the screen opened, so the counts below cover
    // the taps alone.
    AudioDevice::Current().ClearJournal();
    Tap(CentreOf(0));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
    EXPECT_EQ(TogglesOn(), (std::vector<bool>{true, false}));
    // One tap changes two toggles, Career on and High School off, yet only one click is heard.
    EXPECT_EQ(Plays(SoundController::instance->modClickSound, "PlayerAudioSource"), 1);

    // Tapping the chosen mode keeps it chosen.
    Tap(CentreOf(0));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
    EXPECT_EQ(TogglesOn(), (std::vector<bool>{true, false}));

    Tap(CentreOf(1));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::HIGHSCHOOL);
    EXPECT_EQ(TogglesOn(), (std::vector<bool>{false, true}));
    // Three taps but two clicks: the repeated tap on Career added none.
    EXPECT_EQ(Plays(SoundController::instance->modClickSound, "PlayerAudioSource"), 2);
}

TEST_F(ModeSelectionTest, ALockedModeCannotBeChosen) {
    // A fresh save doesn't have more than 2 open Career levels, so High School is locked and
    // opening has already moved the session to Career. The tap must leave that as it is.
    CareerThenHighSchool(2);
    Tap(CentreOf(1));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
    EXPECT_EQ(TogglesOn(), (std::vector<bool>{true, false}));
}

// A locked mode is an ordinary situation and is replaced silently; a mode without an entry on the
// screen is replaced too, but logs one error.
TEST_F(ModeSelectionTest, EnteringWithALockedOrUnknownModeChoosesTheFirstOpenOne) {
    struct Case {
        const char* name;
        GameMode session;
        bool error;
    };
    const Case cases[] = {
        {"High School, locked (a fresh session)", GameMode::HIGHSCHOOL, false},
        {"a mode the screen does not show", GameMode::ENEMY, true},
        {"a number beyond the modes", static_cast<GameMode>(7), true},
        {"Career, open", GameMode::CAREER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::LoadScene("Modes");
        Run(1);
        // Set after the scene load and before the screen is built, because the session's mode is
        // judged on opening.
        GameManager::Instance().currentGameMode = c.session;
        // Capturing starts before the build, as the error is logged while the screen opens. A new
        // capture per case keeps the counts apart.
        LogCapture log;
        CareerThenHighSchool(2);
        EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
        EXPECT_EQ(TogglesOn(), (std::vector<bool>{true, false}));
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
        if (c.error) EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Career is chosen instead"));
    }
}

TEST_F(ModeSelectionTest, OnlyModeNumbersWithLevelsCanBeSelected) {
    BuildServices();
    Saved().unlockedCareerModeLevels = 5;
    CareerThenHighSchool(2);
    // Starts from a known mode, so a refused number can be told from one that switched to
    // something else.
    screen->SelectMode(0);
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
    AudioDevice::Current().ClearJournal();
    // Covers a number just past the two modes with levels, a negative one and one far beyond.
    for (int number : {2, -1, 9}) {
        SCOPED_TRACE(number);
        LogCapture log;
        screen->SelectMode(number);
        EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "has no levels; the mode stays Career"));
    }
    // No channel is named, so a click on any of them would be counted; a refused number must be
    // silent.
    EXPECT_EQ(Plays(SoundController::instance->modClickSound), 0);
    screen->SelectMode(1);
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::HIGHSCHOOL);
    // SelectMode was called directly, without a tap, and the toggles still follow the mode.
    EXPECT_EQ(TogglesOn(), (std::vector<bool>{false, true}));
}

TEST_F(ModeSelectionTest, NextGoesToTheWardrobeThreeSecondsOnWithoutTheAdNotice) {
    BuildServices();
    // A level was played: the main menu would add the ad notice here, this screen does not.
    Saved().gameplaySessionCount = 3;
    CareerThenHighSchool(2);
    AudioDevice::Current().ClearJournal();
    screen->NextBtnClick();
    EXPECT_TRUE(screen->loadingScreen->ActiveSelf());
    EXPECT_EQ(Plays(SoundController::instance->modClickSound, "PlayerAudioSource"), 1);
    // At 60 frames a second this runs 174 frames and the next call 12, which puts the three-second
    // change between 2.9 and 3.1 seconds.
    RunSeconds(2.9);
    EXPECT_EQ(ActiveScene(), "Modes");
    RunSeconds(0.2);
    EXPECT_EQ(ActiveScene(), "PlayerSelection");
}

TEST_F(ModeSelectionTest, BackGoesToThePreviousSceneBehindTheLoadingScreen) {
    BuildServices();
    CareerThenHighSchool(2);
    AudioDevice::Current().ClearJournal();
    // The target is previousSceneName, which Build sets to "MainMenu". Unlike the move forward,
    // this one plays the general button click.
    screen->BackBtnClick();
    EXPECT_TRUE(screen->loadingScreen->ActiveSelf());
    EXPECT_EQ(Plays(SoundController::instance->buttonClickSound), 1);
    RunSeconds(2.9);
    EXPECT_EQ(ActiveScene(), "Modes");
    RunSeconds(0.3);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(ModeSelectionTest, EnteringShowsTheCountersPlaysCappedMusicAndRemovesTheMrec) {
    BuildServices();
    StartFakeAds();
    Saved().coins = 340;
    Saved().gems = 12;
    // The saved volume has to lie above kMusicCap, or the check below could not show the cap at
    // work.
    Saved().musicVolume = 0.8f;
    // Built but not opened, so the DestroyMREC calls made so far can be counted first and the one
    // made on opening stands out.
    CareerThenHighSchool(2, false);
    const int removed = Calls("DestroyMREC");
    Open();
    Run(1);
    EXPECT_EQ(screen->availableCoins->text, "340");
    EXPECT_EQ(screen->availableGems->text, "12");
    SoundController* sound = SoundController::instance.Get();
    EXPECT_TRUE(sound->musicAudioSource->IsPlaying());
    EXPECT_EQ(sound->musicAudioSource->clip, sound->music);
    EXPECT_FLOAT_EQ(sound->musicAudioSource->volume, ModeSelection::kMusicCap);
    EXPECT_EQ(Calls("DestroyMREC"), removed + 1);
}

// Needs no fixture, as the function is static and works from its argument alone. Numbers outside
// the enum get the same empty name as ENEMY.
TEST(ModeSelectionNames, EachModeHasItsNameAndAnyOtherNone) {
    EXPECT_EQ(ModeSelection::GetGameModeString(GameMode::CAREER), "Career");
    EXPECT_EQ(ModeSelection::GetGameModeString(GameMode::HIGHSCHOOL), "Highschool");
    EXPECT_EQ(ModeSelection::GetGameModeString(GameMode::ENEMY), "");
    EXPECT_EQ(ModeSelection::GetGameModeString(static_cast<GameMode>(-3)), "");
}

}  // namespace
}  // namespace game

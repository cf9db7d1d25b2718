// The level-selection screen: the session mode's row, locks, faces and captions from the saved
// progress (a fresh save, more progress than buttons, no locks, and the counts below 1 a damaged
// save may hold, which keep the first level playable), the snap to the current level by its index
// over the row's children, an open level started by a tap and a locked one not, and the moves back
// and into the screen.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/LevelSelection.h"
#include "game/screens/ScreenFixture.h"
#include "game/services/ScreenFader.h"
#include "game/services/SoundController.h"

namespace game {
namespace {

// Runs a real LevelSelection on a canvas assembled in code and checks what its start-up leaves on
// the buttons, the rows and the log. The screen reads the session mode and the saved counts as it
// starts, so a test sets them before Build and then looks at `screen`, which Build fills in. The
// helpers reach a button's parts by child index or by search, so they depend on the order in which
// Row creates them. Table-driven tests load "Levels" again and rebuild for each case. Delays are
// checked from both sides: still in the old scene shortly before, in the new one shortly after.
class LevelSelectionTest : public testsupport::ScreenTest {
protected:
    // The snap gives index / 15 on a row of fifteen, and 0.5 would need index 7.5, so a row still
    // at 0.5 has not been scrolled to a level.
    static constexpr float kAuthoredPosition = 0.5f;

    // The scenes have empty builders, so the tests put all the objects in themselves. "Gameplay"
    // and "PlayerSelection" are registered because the tap and back tests end in them.
    void SetUp() override {
        SceneManager::AddToBuildList("Levels", [] {});
        SceneManager::AddToBuildList("Gameplay", [] {});
        SceneManager::AddToBuildList("PlayerSelection", [] {});
        SceneManager::LoadScene("Levels");
        Run(1);
    }

    // The screen with a row of `count` buttons per mode (the high-school row authored hidden
    // unless `highSchoolShown`), each button with its face (child 0, the caption under it) and
    // lock (child 1); rows start at position 0.5. It starts on the next frame, which this runs.
    LevelSelection& Build(int count = 15, bool useLocks = true, bool highSchoolShown = false) {
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        Transform* root = &canvas->GetTransform();
        GameObject* holder = GameObject::Create("Screen", root);
        // Kept inactive while the fields are filled in, so the component does not start with half
        // of them empty. Activating the holder further down is what lets it start.
        holder->SetActive(false);
        screen = holder->AddComponent<LevelSelection>();
        screen->nextSceneName = "Gameplay";
        screen->previousSceneName = "PlayerSelection";
        screen->useLocks = useLocks;
        screen->normal = normal;
        screen->selected = selected;
        screen->locked = locked;
        // Row appends to the screen's own vector through the reference and returns the row's
        // object, so one call sets both fields of a mode.
        screen->careerModeScroller = Row(root, "Career", count, screen->levelButtons_CareerMode);
        screen->highSchoolModeScroller =
            Row(root, "HighSchool", count, screen->levelButtons_HighSchoolMode);
        // The career row stays shown as created, so in a high-school session it is the screen that
        // has to hide it.
        screen->highSchoolModeScroller->SetActive(highSchoolShown);
        screen->availableCoinsText = UiFactory::CreateText(root, "Coins", "");
        screen->availableGemsText = UiFactory::CreateText(root, "Gems", "");
        // The counters are created after the rows and so are drawn over them; as raycast targets
        // they could take a touch meant for a button.
        screen->availableCoinsText->raycastTarget = screen->availableGemsText->raycastTarget =
            false;
        GameObject* loading = &UiFactory::CreateRect(root, "Loading")->GetGameObject();
        screen->loadingScreen = loading;
        screen->loadingBarFg = UiFactory::CreateImage(&loading->GetTransform(), "Bar");
        // Hidden at first, so a loading screen found active later was shown by the screen under
        // test.
        loading->SetActive(false);
        holder->SetActive(true);
        Run(1);
        return *screen;
    }
    // Builds one scrolling row and adds its buttons to `buttons` in level order, so that vector
    // index, child index under the content and level number - 1 agree. The snap depends on this,
    // as it works from the child index.
    GameObject* Row(Transform* root, const std::string& name, int count,
                    std::vector<Ref<Button>>& buttons) {
        ScrollRect* scroll = UiFactory::CreateScrollView(root, name + "Row");
        UiFactory::RectOf(*scroll).Place({0.5f, 0.5f}, {0, 0}, {600, 300});
        scroll->horizontalNormalizedPosition = kAuthoredPosition;
        RectTransform* content = scroll->content.Get();
        // The content grows by 200 per button: fifteen make it 3000 wide against a 600 wide view,
        // so there is something to scroll.
        content->sizeDelta = {200.0f * count, 0};
        for (int i = 0; i < count; ++i) {
            RectTransform* rect =
                UiFactory::CreateRect(&content->GetTransform(), name + std::to_string(i + 1));
            // Buttons are 180 wide and start 200 apart, which leaves 20 between neighbours and
            // keeps a tap at one's centre off the next.
            rect->Place({0, 0.5f}, {200.0f * i + 10, 0}, {180, 250});
            Image* face = UiFactory::CreateImage(&rect->GetTransform(), "Face");
            UiFactory::RectOf(*face).FillParent();
            UiFactory::CreateText(&face->GetTransform(), "Caption", "");
            // Created after the face, which makes it child 1, the one LockShown reads. It starts
            // hidden, so a visible lock was shown by the screen.
            UiFactory::CreateImage(&rect->GetTransform(), "Lock")->GetGameObject().SetActive(false);
            auto* button = rect->GetGameObject().AddComponent<Button>();
            button->targetGraphic = face;
            // Appends without clearing first; the test with the bare button relies on this to keep
            // its own button at index 0.
            buttons.push_back(button);
        }
        return &scroll->GetGameObject();
    }

    // Takes child 0, so a child added to the button before its face would break this helper and,
    // in the same way, LockShown.
    static Image* Face(const Ref<Button>& b) {
        return b->GetTransform().GetChild(0)->GetGameObject().GetComponent<Image>();
    }
    static bool LockShown(const Ref<Button>& b) {
        return b->GetTransform().GetChild(1)->GetGameObject().ActiveSelf();
    }
    // Finds the caption by searching below the button, because it hangs under the face and not
    // directly under the button.
    static std::string Caption(const Ref<Button>& b) {
        return b->GetComponentInChildren<Text>(true)->text;
    }
    static ScrollRect* Scroll(const Ref<GameObject>& row) {
        return row->GetComponent<ScrollRect>();
    }
    // Sends a press and a release through the input system, a frame apart and at the same point,
    // so it counts as a tap and not a drag. Unlike onClick.Invoke, it is subject to whatever
    // covers the button and to `interactable`. The button has to be in the visible part of the
    // row.
    void Tap(const Ref<Button>& b) {
        const Rect r = UiFactory::RectOf(*b.Get()).ScreenRect();
        const Vector2 p{r.x + r.width / 2, r.y + r.height / 2};
        Input::FeedTouch(0, p, true);
        Run(1);
        Input::FeedTouch(0, p, false);
        Run(1);
    }

    // Three separate textures of equal size: the tests tell the faces apart by which object a
    // sprite points to, not by its pixels.
    const std::shared_ptr<Texture> normal = Texture::Create(1, 1);
    const std::shared_ptr<Texture> selected = Texture::Create(1, 1);
    const std::shared_ptr<Texture> locked = Texture::Create(1, 1);
    // Null until a test builds the screen. The object belongs to the scene, so the pointer must
    // not be used after a scene change until the next build sets it again.
    LevelSelection* screen = nullptr;
};

// Leaves the saved count untouched, so it rests on the save's default of one open level. That
// level has index 0, and 0 / 15 moves the row from 0.5 to 0.
TEST_F(LevelSelectionTest, AFreshSaveOpensTheFirstLevelMarksItAndScrollsToIt) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Build();
    const auto& buttons = screen->levelButtons;
    ASSERT_EQ(buttons.size(), 15u);
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_FALSE(LockShown(buttons[0]));
    EXPECT_EQ(Face(buttons[0])->sprite, selected);
    EXPECT_EQ(Caption(buttons[0]), "LEVEL 1");
    EXPECT_EQ(Scroll(screen->careerModeScroller)->horizontalNormalizedPosition, 0.0f);
    for (size_t i = 1; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(buttons[i]->interactable);
        EXPECT_TRUE(LockShown(buttons[i]));
        EXPECT_EQ(Face(buttons[i])->sprite, locked);
        EXPECT_EQ(Caption(buttons[i]), "LEVEL " + std::to_string(i + 1));
        // With no listener attached, a locked button does nothing even when its click event is
        // raised directly.
        EXPECT_EQ(buttons[i]->onClick.ListenerCount(), 0u);
    }
}

// The current level is the saved count - 1, as long as a button with that index exists. A count of
// 20 gives index 19 on a row of fifteen, so all buttons are open, none is marked and the row stays
// at 0.5.
TEST_F(LevelSelectionTest, TheOpenLevelsAndTheCurrentOneFollowTheSavedCount) {
    struct Case {
        const char* name;
        bool useLocks;
        int unlocked;
        int open;     // buttons 0 .. open - 1 are open
        int current;  // -1: none marked, no scrolling
        bool damaged;
    };
    // The two extreme integers guard the arithmetic on the count. INT_MIN - 1 would overflow, so
    // the count has to be raised to 1 before an index is taken from it.
    const Case cases[] = {
        {"four open", true, 4, 4, 3, false},
        {"all fifteen open", true, 15, 15, 14, false},
        {"more open than there are buttons", true, 20, 15, -1, false},
        {"no locks: all open, the current still from the count", false, 4, 15, 3, false},
        {"the largest integer", true, INT_MAX, 15, -1, false},
        // A damaged save keeps the first level playable, as a fresh save has it.
        {"none open", true, 0, 1, 0, true},
        {"no locks and none open", false, 0, 15, 0, true},
        {"a negative count", true, -5, 1, 0, true},
        {"the lowest integer", true, INT_MIN, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::LoadScene("Levels");
        Run(1);
        GameManager::Instance().currentGameMode = GameMode::CAREER;
        Saved().unlockedCareerModeLevels = c.unlocked;
        // Opened before Build to catch errors logged during start-up, and anew for each case so
        // that an earlier damaged save does not count here.
        LogCapture log;
        Build(15, c.useLocks);
        // A count below 1 becomes 1, but one above the number of buttons is kept: 20 stays 20.
        EXPECT_EQ(screen->unlockedLevels, c.damaged ? 1 : c.unlocked);
        EXPECT_EQ(log.HasFragment(LogLevel::Error,
                                  "open levels of this mode; level 1 is open, as on a fresh save"),
                  c.damaged);
        // The save is left as it is.
        EXPECT_EQ(Saved().unlockedCareerModeLevels, c.unlocked);
        const auto& buttons = screen->levelButtons;
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(i);
            const Ref<Button>& b = buttons[static_cast<size_t>(i)];
            const bool open = i < c.open;
            EXPECT_EQ(b->interactable, open);
            EXPECT_EQ(LockShown(b), !open);
            // The current mark wins over open, and open over locked. With four open, buttons 0 to
            // 2 are normal, 3 is selected and the rest are locked; without locks, 4 to 14 are
            // normal too.
            EXPECT_EQ(Face(b)->sprite, i == c.current ? selected : open ? normal : locked);
            EXPECT_EQ(Caption(b), "LEVEL " + std::to_string(i + 1));
            // Exactly one listener on an open level, since a second would start the level twice on
            // one tap.
            EXPECT_EQ(b->onClick.ListenerCount(), open ? 1u : 0u);
        }
        // The divisor is the number of buttons, not the last index: index 3 gives 0.2 and the
        // last, 14, gives about 0.933 and not 1.
        EXPECT_FLOAT_EQ(Scroll(screen->careerModeScroller)->horizontalNormalizedPosition,
                        c.current < 0 ? kAuthoredPosition : c.current / 15.0f);
    }
}

TEST_F(LevelSelectionTest, TheSnapPutsTheRowAtTheButtonsIndexOverItsChildrenAtOnce) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Build();
    ScrollRect* row = Scroll(screen->careerModeScroller);
    // A row still coasting from a throw stops where it is put.
    row->velocity = {900, 0};
    screen->SnapToCurrentLevel(&UiFactory::RectOf(*screen->levelButtons[9].Get()));
    // Button 9 of 15 gives 9 / 15 = 0.6.
    EXPECT_FLOAT_EQ(row->horizontalNormalizedPosition, 0.6f);
    // Ten more frames would carry the row on if the velocity had survived the snap.
    Run(10);
    EXPECT_FLOAT_EQ(row->horizontalNormalizedPosition, 0.6f);

    LogCapture log;
    // Without a target the row keeps its place and the error is logged.
    screen->SnapToCurrentLevel(nullptr);
    EXPECT_FLOAT_EQ(row->horizontalNormalizedPosition, 0.6f);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "no level row"));
}

// The two saved counts differ, 2 and 3, so a screen that read the wrong mode's count would show it
// in the marked button and in the scroll position.
TEST_F(LevelSelectionTest, TheSessionsModeChoosesTheRowItsButtonsAndItsCount) {
    Saved().unlockedCareerModeLevels = 2;
    Saved().unlockedHighSchoolLevels = 3;
    struct Case {
        const char* name;
        GameMode session;
        bool highSchoolAuthoredShown;
        bool careerShown;
        bool highSchoolShown;
        int unlocked;
        bool error;
    };
    // A career session leaves the high-school row as it was authored, so both can be shown, while
    // a high-school session hides the career row. The last two modes have no row of their own and
    // fall back to the career one with an error.
    const Case cases[] = {
        {"high school", GameMode::HIGHSCHOOL, false, false, true, 3, false},
        {"career", GameMode::CAREER, false, true, false, 2, false},
        {"career, the other row authored shown", GameMode::CAREER, true, true, true, 2, false},
        {"a mode without levels", GameMode::ENEMY, false, true, false, 2, true},
        {"a number beyond the modes", static_cast<GameMode>(12), false, true, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::LoadScene("Levels");
        Run(1);
        GameManager::Instance().currentGameMode = c.session;
        LogCapture log;
        Build(15, true, c.highSchoolAuthoredShown);
        EXPECT_EQ(screen->careerModeScroller->ActiveSelf(), c.careerShown);
        EXPECT_EQ(screen->highSchoolModeScroller->ActiveSelf(), c.highSchoolShown);
        EXPECT_EQ(screen->unlockedLevels, c.unlocked);
        const auto& chosen = c.session == GameMode::HIGHSCHOOL ? screen->levelButtons_HighSchoolMode
                                                               : screen->levelButtons_CareerMode;
        EXPECT_EQ(screen->levelButtons, chosen);
        // The current level is the last open one: count 2 marks button 1 and count 3 marks button
        // 2.
        EXPECT_EQ(Face(chosen[static_cast<size_t>(c.unlocked - 1)])->sprite, selected);
        // The row shown is the one scrolled to the current level.
        const Ref<GameObject>& row = c.session == GameMode::HIGHSCHOOL
                                         ? screen->highSchoolModeScroller
                                         : screen->careerModeScroller;
        EXPECT_FLOAT_EQ(Scroll(row)->horizontalNormalizedPosition, (c.unlocked - 1) / 15.0f);
        // An exact count, so the ordinary modes must log no error and the fallback must log just
        // one.
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.HasFragment(LogLevel::Error, "has no levels; the career levels"));
            // The fallback is written back to the session, so code that reads the mode afterwards
            // sees career as well.
            EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
        }
    }
}

TEST_F(LevelSelectionTest, TappingAnOpenLevelPlaysItAndALockedOneDoesNothing) {
    // Comes before Build, because the screen looks for the fader and the sounds as it starts.
    BuildServices();
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    GameManager::Instance().selectedLevelIndex = 0;
    Saved().unlockedCareerModeLevels = 3;
    // Played before: this screen still has no ad notice before its load.
    Saved().gameplaySessionCount = 2;
    Build();
    RunSeconds(1.1);  // the fade from dark holds every touch until it has ended
    AudioDevice::Current().ClearJournal();
    // With three levels open, index 3 is the first locked one. It gets a real touch, while index 4
    // has its click event raised directly, past the `interactable` check.
    Tap(screen->levelButtons[3]);
    screen->levelButtons[4]->onClick.Invoke();
    EXPECT_EQ(GameManager::Instance().selectedLevelIndex, 0);
    EXPECT_FALSE(screen->loadingScreen->ActiveSelf());

    // Index 2 is the last open level, and differs from the 0 set above, so the change can be seen.
    Tap(screen->levelButtons[2]);
    EXPECT_EQ(GameManager::Instance().selectedLevelIndex, 2);
    EXPECT_TRUE(screen->loadingScreen->ActiveSelf());
    EXPECT_EQ(Plays(SoundController::instance->selectionClickSound, "PlayerAudioSource"), 1);
    // 2.9 and then 3.1 seconds after the tap enclose the three-second delay before the load.
    RunSeconds(2.9);
    EXPECT_EQ(ActiveScene(), "Levels");
    RunSeconds(0.2);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    // The choice is kept in GameManager and not on the screen, so it outlives the scene change.
    EXPECT_EQ(GameManager::Instance().selectedLevelIndex, 2);
}

TEST_F(LevelSelectionTest, BackGoesToThePreviousSceneBehindTheLoadingScreen) {
    BuildServices();
    Build();
    AudioDevice::Current().ClearJournal();
    // Called directly and not by touch, so there is no need to wait for the fade to end first.
    screen->BackBtnClick();
    EXPECT_TRUE(screen->loadingScreen->ActiveSelf());
    EXPECT_EQ(Plays(SoundController::instance->buttonClickSound), 1);
    RunSeconds(2.9);
    EXPECT_EQ(ActiveScene(), "Levels");
    RunSeconds(0.3);
    EXPECT_EQ(ActiveScene(), "PlayerSelection");
}

TEST_F(LevelSelectionTest, EnteringFadesInShowsTheCountersPlaysCappedMusicAndRemovesTheMrec) {
    BuildServices();
    StartFakeAds();
    Saved().coins = 75;
    Saved().gems = 3;
    Saved().musicVolume = 0.5f;
    // Taken before Build and compared as a difference, so removals made while the services start
    // do not matter.
    const int removed = Calls("DestroyMREC");
    Build();
    ScreenFader* fader = ScreenFader::Instance.Get();
    ASSERT_NE(fader, nullptr);
    // Not compared with 1, because Build has already run a frame and the fade may have begun to
    // lighten.
    EXPECT_GT(fader->_image->color.a, 0.9f);
    EXPECT_EQ(screen->availableCoinsText->text, "75");
    EXPECT_EQ(screen->availableGemsText->text, "3");
    SoundController* sound = SoundController::instance.Get();
    EXPECT_TRUE(sound->musicAudioSource->IsPlaying());
    EXPECT_FLOAT_EQ(sound->musicAudioSource->volume, LevelSelection::kMusicCap);
    EXPECT_EQ(Calls("DestroyMREC"), removed + 1);
    // Once the fade is over its image must be switched off, or it would go on holding touches.
    RunSeconds(1.1);
    EXPECT_FALSE(fader->_image->IsActiveAndEnabled());
}

// Builds the screen by hand, since Build gives all its buttons a face and a lock. The rows,
// counters and loading screen are left unset, so the set-up of the buttons has to manage without
// them.
TEST_F(LevelSelectionTest, AButtonWithoutItsFaceOrLockIsNamedAndTheOthersAreSetUp) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Saved().unlockedCareerModeLevels = 2;
    Canvas* canvas = UiFactory::CreateCanvas("Bare");
    // A bare button among the row's: no face, no lock, no caption.
    Button* bare = UiFactory::CreateRect(&canvas->GetTransform(), "Bare")
                       ->GetGameObject()
                       .AddComponent<Button>();
    LogCapture log;
    GameObject* holder = GameObject::Create("Screen", &canvas->GetTransform());
    holder->SetActive(false);
    screen = holder->AddComponent<LevelSelection>();
    // The bare button takes index 0 and Row adds three complete ones at 1 to 3. With two levels
    // open, the current one is index 1, the first that has a face to mark, and index 2 is the
    // first locked.
    screen->levelButtons_CareerMode = {bare};
    Row(&canvas->GetTransform(), "Career", 3, screen->levelButtons_CareerMode);
    screen->selected = selected;
    holder->SetActive(true);
    Run(1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "level button 'Bare' lacks its face"));
    // The missing parts cost the button its look only: as level 1 it is still open.
    EXPECT_TRUE(bare->interactable);
    EXPECT_EQ(Face(screen->levelButtons[1])->sprite, selected);
    EXPECT_FALSE(screen->levelButtons[2]->interactable);
}

}  // namespace
}  // namespace game

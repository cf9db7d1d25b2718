// The mode and level selection scenes as built for the game, played headless through the taps a
// person makes: the shipped mode locks on a fresh save and after two career levels, a level row
// with one card per level of the level table (a level added to the table adds its card), the
// current card wholly in view wherever the row is scrolled to, a tapped card played and a
// dragged row scrolled, and every control on screen in portrait, landscape, on a tall phone and
// on a tablet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/LevelTable.h"
#include "content/levels/ModeTable.h"
#include "content/prefabs/MenuKit.h"
#include "content/scenes/LevelSelectionScene.h"
#include "content/scenes/ModeSelectionScene.h"
#include "engine/core/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/LevelSelection.h"
#include "game/screens/ModeSelection.h"
#include "game/screens/ScreenFixture.h"

namespace content {
namespace {

using namespace engine;
using game::GameManager;
using game::GameMode;

class SelectionScenesTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        // The lambda captures the fixture, not a copy of the table, so a change to levels made
        // before a load shows up in the scene built by it.
        SceneManager::AddToBuildList("ModeSelection", [this] {
            BuildModeSelectionScene(ModeTable::Load(ModeTable::DefaultPath()), levels);
        });
        SceneManager::AddToBuildList("LevelSelection",
                                     [this] { BuildLevelSelectionScene(levels); });
        // The scenes have nothing in them; they only need to exist so that ActiveScene can report
        // the arrival.
        for (const char* stub : {"MainMenu", "PlayerSelection", "Gameplay"})
            SceneManager::AddToBuildList(stub, [] {});
    }
    void TearDown() override {
        // The screen size is shared by all tests in the process, so the default is put back for
        // the next one.
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        ScreenTest::TearDown();
    }
    // Loads the scene and returns its screen component once it has started.
    template <class Screen>
    Screen* Load(const char* scene) {
        // The template parameter Screen hides the engine's Screen class inside this function and
        // Open, so the screen size cannot be read through that name here.
        SceneManager::LoadScene(scene);
        Run(2);
        return FindObjectOfType<Screen>();
    }
    // The same, once its fade from dark has ended, so taps reach it.
    template <class Screen>
    Screen* Open(const char* scene) {
        Screen* screen = Load<Screen>(scene);
        RunSeconds(1.1);
        return screen;
    }

    static Rect ScreenRectOf(const Component& c) {
        return c.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    }
    // A missing name records a failure and yields a default rectangle, so the test goes on to its
    // other checks instead of following a null pointer.
    static Rect ScreenRectOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go != nullptr ? go->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    }
    static Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // Down and up each get a frame of their own, so the UI sees both states, and both are at the
    // same point, so the touch does not turn into a drag.
    void Tap(Vector2 p) {
        Input::FeedTouch(0, p, true);
        Run(1);
        Input::FeedTouch(0, p, false);
        Run(1);
    }
    static bool Inside(const Rect& inner, const Rect& outer) {
        // Half a pixel of slack absorbs rounding from canvas scaling: against an outer edge at 0,
        // an inner edge at -0.4 counts as inside and one at -0.6 does not.
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        // The comparisons are strict, so parts that merely touch do not overlap: one spanning 0 to
        // 100 and one starting at 100 are apart.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }
    static Rect ScreenArea() {
        return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    }
    // The screen without the ad bands at its top and bottom.
    static Rect FreeOfAds(const Canvas& canvas) {
        // AdBand is in canvas units and the scale factor turns it into pixels. A band of 50 units
        // at scale 2 takes 100 pixels, which leaves 1080 of a 1280 pixel height, starting at 100.
        const float band =
            menukit::AdBand(canvas) * canvas.ScaleFactor(Screen::Width(), Screen::Height());
        return {0, band, static_cast<float>(Screen::Width()), Screen::Height() - 2 * band};
    }
    // The level table with `career` career levels (the built ones, then copies of the last).
    static LevelTable WithCareerLevels(int career) {
        LevelTable table = LevelTable::Defaults();
        // A count below the built number cuts the list short, and a larger one repeats the last
        // level. The built list must not be empty, since back() is read either way.
        table.career.resize(static_cast<size_t>(career), table.career.back());
        return table;
    }

    // Each test gets a fresh fixture and so the default table; changes must come before the scene
    // is loaded.
    LevelTable levels = LevelTable::Defaults();
};

// ---- Mode selection ------------------------------------------------------------------------

TEST_F(SelectionScenesTest, OnAFreshSaveCareerIsChosenAndHighSchoolWaitsForTwoCareerLevels) {
    auto* screen = Open<game::ModeSelection>("ModeSelection");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->gameModes.size(), 2u);
    const auto& career = screen->gameModes[0];
    const auto& highSchool = screen->gameModes[1];
    // A fresh session is on High School, which is locked here, so the screen itself has to move
    // the session to career.
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
    EXPECT_TRUE(career.modeBtn->isOn);
    EXPECT_FALSE(career.lockObj->ActiveSelf());
    EXPECT_TRUE(highSchool.isLocked);
    EXPECT_TRUE(highSchool.lockObj->ActiveInHierarchy());
    EXPECT_EQ(highSchool.descriptionText->text,
              "Requires to play 2 Levels of <color=yellow>Career Mode</color>");
    EXPECT_EQ(screen->availableCoins->text, "100");

    // A tap on the locked card must leave the session's mode as it was.
    Tap(Centre(ScreenRectOf(*highSchool.modeBtn.Get())));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);

    Tap(Centre(ScreenRectOf("NextButton")));
    EXPECT_TRUE(screen->loadingScreen->ActiveInHierarchy());
    // The loading screen shows at once, but the next scene only arrives after a wait, which this
    // outlasts.
    RunSeconds(3.1);
    EXPECT_EQ(ActiveScene(), "PlayerSelection");
    // The chosen mode lives in the manager, not in the scene, so it has to survive the change.
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
}

TEST_F(SelectionScenesTest, AfterTwoCareerLevelsHighSchoolCanBeChosenAndBackLeadsToTheMenu) {
    // The count includes the level that is next to play: level 1 is open from the start and each
    // played level opens another, so 3 means two were played.
    Saved().unlockedCareerModeLevels = 3;
    // Starting from career makes the tap below a real change of mode, as a new session would
    // already be on High School.
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    auto* screen = Open<game::ModeSelection>("ModeSelection");
    ASSERT_NE(screen, nullptr);
    const auto& highSchool = screen->gameModes[1];
    EXPECT_FALSE(highSchool.isLocked);
    EXPECT_FALSE(highSchool.lockObj->ActiveSelf());
    Tap(Centre(ScreenRectOf(*highSchool.modeBtn.Get())));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::HIGHSCHOOL);
    EXPECT_TRUE(highSchool.modeBtn->isOn);
    EXPECT_FALSE(screen->gameModes[0].modeBtn->isOn);

    Tap(Centre(ScreenRectOf("BackButton")));
    RunSeconds(3.2);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(SelectionScenesTest, EachModeCardNamesItsNumberOfLevels) {
    // Four career levels are set before the load, so the text has to come from the table in use
    // and not from a fixed number.
    levels = WithCareerLevels(4);
    Open<game::ModeSelection>("ModeSelection");
    std::vector<std::string> counts;
    // The scene has many texts; those on objects named LevelCount are the cards' counts. The
    // comparison below also fixes their order, career first.
    for (Text* text : FindObjectsOfType<Text>())
        if (text->GetGameObject().name == "LevelCount") counts.push_back(text->text);
    EXPECT_EQ(counts, (std::vector<std::string>{
                          "4 levels", std::to_string(levels.highSchool.size()) + " levels"}));
}

// ---- Level selection -----------------------------------------------------------------------

TEST_F(SelectionScenesTest, AFreshSavesRowOpensLevelOneOfTheSessionsModeAndLocksTheRest) {
    auto* screen = Open<game::LevelSelection>("LevelSelection");
    ASSERT_NE(screen, nullptr);
    // A fresh session plays High School.
    EXPECT_FALSE(screen->careerModeScroller->ActiveSelf());
    EXPECT_TRUE(screen->highSchoolModeScroller->ActiveSelf());
    const auto& buttons = screen->levelButtons;
    // Stopping on a wrong size keeps the index into levels.highSchool below within its range.
    ASSERT_EQ(buttons.size(), levels.highSchool.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        Transform& card = buttons[i]->GetTransform();
        EXPECT_EQ(buttons[i]->interactable, i == 0);
        // The cards' children are found by position: child 0 carries the image that shows the
        // state, and child 1 is active only while the card is locked. Reordering them in the
        // builder breaks these checks.
        EXPECT_EQ(card.GetChild(1)->GetGameObject().ActiveSelf(), i != 0);
        EXPECT_EQ(card.GetChild(0)->GetGameObject().GetComponent<Image>()->sprite,
                  i == 0 ? screen->selected : screen->locked);
        EXPECT_EQ(card.Find("Face/Caption")->GetGameObject().GetComponent<Text>()->text,
                  "LEVEL " + std::to_string(i + 1));
        EXPECT_EQ(card.Find("Face/LevelTitle")->GetGameObject().GetComponent<Text>()->text,
                  levels.highSchool[i].title);
    }
    // With level 1 current the row rests at its left end.
    EXPECT_EQ(screen->highSchoolModeScroller->GetComponentInChildren<ScrollRect>()
                  ->horizontalNormalizedPosition,
              0.0f);
}

TEST_F(SelectionScenesTest, ALevelAddedToTheLevelTableGetsItsCard) {
    // The built count is noted before the new level is added, so the expected numbers follow the
    // table when it grows.
    const size_t shipped = levels.career.size();
    LevelText added = levels.career.back();
    added.title = "Science fair";
    levels.career.push_back(added);
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    // Opening one level more than were built makes the added level the current one, so its card
    // must be both playable and marked as selected.
    Saved().unlockedCareerModeLevels = static_cast<int>(shipped) + 1;
    auto* screen = Open<game::LevelSelection>("LevelSelection");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->levelButtons_CareerMode.size(), shipped + 1);
    // The other mode's row must not gain a card from a career level.
    EXPECT_EQ(screen->levelButtons_HighSchoolMode.size(), levels.highSchool.size());
    const Transform& last = screen->levelButtons.back()->GetTransform();
    EXPECT_EQ(last.Find("Face/Caption")->GetGameObject().GetComponent<Text>()->text,
              "LEVEL " + std::to_string(shipped + 1));
    EXPECT_EQ(last.Find("Face/LevelTitle")->GetGameObject().GetComponent<Text>()->text,
              "Science fair");
    EXPECT_TRUE(screen->levelButtons.back()->interactable);
    EXPECT_EQ(last.GetChild(0)->GetGameObject().GetComponent<Image>()->sprite, screen->selected);
}

TEST_F(SelectionScenesTest, TheCurrentCardIsWhollyInViewWhereverTheRowIsScrolledTo) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    // Every level of every row length is made current once in each orientation: 3 + 10 + 15 + 25 =
    // 53 loads per size, 106 in all.
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}}) {
        // The size is set before the scene loads, so the row is laid out and scrolled for it.
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        for (int count : {3, 10, 15, 25}) {
            levels = WithCareerLevels(count);
            for (int current = 0; current < count; ++current) {
                SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + " wide, level " +
                             std::to_string(current + 1) + " of " + std::to_string(count));
                // The last open level is the current one: with current at 4, five levels are open
                // and levelButtons[4], the card of level 5, has to be in view.
                Saved().unlockedCareerModeLevels = current + 1;
                // Load is used rather than Open because nothing is tapped, which spares the wait
                // for the fade on each of these loads.
                auto* screen = Load<game::LevelSelection>("LevelSelection");
                ASSERT_NE(screen, nullptr);
                const Rect view =
                    ScreenRectOf(*screen->careerModeScroller->GetComponentInChildren<ScrollRect>());
                const Rect card =
                    ScreenRectOf(*screen->levelButtons[static_cast<size_t>(current)].Get());
                EXPECT_TRUE(Inside(card, view));
                // The view itself has to be on screen too, otherwise a card inside it could still
                // be out of sight.
                EXPECT_TRUE(Inside(view, ScreenArea()));
            }
        }
    }
}

TEST_F(SelectionScenesTest, ATappedCardPlaysItsLevelAndADraggedRowScrollsWithoutPlaying) {
    levels = WithCareerLevels(3);
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Saved().unlockedCareerModeLevels = 2;
    auto* screen = Open<game::LevelSelection>("LevelSelection");
    ASSERT_NE(screen, nullptr);
    ScrollRect* row = screen->careerModeScroller->GetComponentInChildren<ScrollRect>();
    const float snapped = row->horizontalNormalizedPosition;
    // The second of three cards rests at 1/3, its index over the number of cards, not at 1/2 as it
    // would if the last card stood for 1.
    EXPECT_FLOAT_EQ(snapped, 1.0f / 3.0f);

    // A drag that starts on a card scrolls the row and plays nothing.
    const Vector2 start = Centre(ScreenRectOf(*screen->levelButtons[1].Get()));
    // The drag starts on level 2, which is open, so only the movement can keep this touch from
    // playing it.
    Input::FeedTouch(0, start, true);
    Run(1);
    for (int step = 1; step <= 6; ++step) {
        // Six steps of 15 pixels, a frame apart, move the finger 90 pixels left. The release below
        // is at that same spot, so lifting adds no movement.
        Input::FeedTouch(0, {start.x - 15.0f * step, start.y}, true);
        Run(1);
    }
    Input::FeedTouch(0, {start.x - 90, start.y}, false);
    Run(1);
    // Dragging to the left brings later cards into view, which raises the normalized position.
    EXPECT_GT(row->horizontalNormalizedPosition, snapped);
    EXPECT_FALSE(screen->loadingScreen->ActiveSelf());
    RunSeconds(3);  // coasted and sprung back to rest

    // The card's place is read again, since the row has moved since start was taken. The same card
    // that ignored the drag now has to play.
    Tap(Centre(ScreenRectOf(*screen->levelButtons[1].Get())));
    // The index counts from zero, so level 2 is 1.
    EXPECT_EQ(GameManager::Instance().selectedLevelIndex, 1);
    EXPECT_TRUE(screen->loadingScreen->ActiveInHierarchy());
    RunSeconds(3.1);
    EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(SelectionScenesTest, BackFromTheLevelRowLeadsToTheWardrobe) {
    Open<game::LevelSelection>("LevelSelection");
    Tap(Centre(ScreenRectOf("BackButton")));
    RunSeconds(3.2);
    EXPECT_EQ(ActiveScene(), "PlayerSelection");
}

// ---- Looks ---------------------------------------------------------------------------------

TEST_F(SelectionScenesTest, EveryControlIsOnScreenClearOfTheAdsAndOfEachOther) {
    // The sizes cover a plain phone in both orientations, a tall phone, and a tablet in both
    // orientations.
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}, Vector2{1080, 2400},
                         Vector2{1536, 2048}, Vector2{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));

        Load<game::ModeSelection>("ModeSelection");
        GameObject* canvas = GameObject::Find("ModeSelectionCanvas");
        ASSERT_NE(canvas, nullptr);
        const Canvas* modes = canvas->GetComponent<Canvas>();
        // The free area is kept as plain numbers, so it can still be used after the next load has
        // replaced this canvas; the level row is held to the same bands.
        const Rect free = FreeOfAds(*modes);
        const Rect title = ScreenRectOf("Title");
        const Rect career = ScreenRectOf("CareerMode");
        const Rect highSchool = ScreenRectOf("HighSchoolMode");
        const Rect next = ScreenRectOf("NextButton");
        std::vector<Rect> parts = {ScreenRectOf("BackButton"),
                                   ScreenRectOf("CoinsCounter"),
                                   ScreenRectOf("GemsCounter"),
                                   title,
                                   career,
                                   highSchool,
                                   next};
        // Starting j at i + 1 compares each pair once and no part with itself: seven parts make 21
        // pairs.
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(Inside(parts[i], free)) << i;
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(parts[i], parts[j])) << i << " and " << j;
        }
        // The requirement text is checked against its own box, since it belongs inside another
        // part and would fail the overlap test.
        EXPECT_TRUE(Inside(ScreenRectOf("Requirement"), ScreenRectOf("RequirementBox")));

        auto* screen = Load<game::LevelSelection>("LevelSelection");
        ASSERT_NE(screen, nullptr);
        // This measures the whole scroller, not single cards, because cards further along the row
        // may well lie outside the screen.
        const Rect row =
            ScreenRectOf(*screen->highSchoolModeScroller->GetComponent<RectTransform>());
        EXPECT_TRUE(Inside(row, free));
        EXPECT_FALSE(Overlap(row, ScreenRectOf("Title")));
        EXPECT_FALSE(Overlap(row, ScreenRectOf("Hint")));
        EXPECT_TRUE(Inside(ScreenRectOf("Hint"), free));
    }
}

}  // namespace
}  // namespace content

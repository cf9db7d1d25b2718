// The cross-promotion tile: the shown entry's name and icon, the button opening the entry shown
// at the moment of the tap, the periodic redisplay (fixed or random entry), the single display
// without shuffling, and an empty list reported instead of shown.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/screens/CrossPrromotionAdHandler.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

// Drives the cross-promotion tile through frames run by the engine fixture. Tile builds one from
// the shared entries but does not start it, so a test can still set its index, interval or list
// before the first Run. After that, RunSeconds moves the redisplay on, and Shown turns the visible
// name and icon back into an entry number. The tile gets its own copy of the list, so emptying the
// tile's list leaves the fixture's entries intact for comparison.
class CrossPromotionTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        wasHeadless_ = Application::Headless();
        Application::SetHeadless(true);
        // A fixed seed makes the random draws the same on each run, which the shuffle test needs
        // to meet all the entries in a set number of intervals.
        Random::InitState(0x5EED);
        for (int i = 0; i < 3; ++i)
            ads.push_back(CrossPromotionAd{"App" + std::to_string(i), Texture::Create(1, 1),
                                           "https://apps.example.test/app" + std::to_string(i)});
    }
    void TearDown() override {
        // The base is torn down while the application is still headless; the flag found in SetUp
        // is put back last.
        testsupport::EngineTest::TearDown();
        Application::SetHeadless(wasHeadless_);
    }

    // A tile with all three optional widgets, not yet started.
    CrossPrromotionAdHandler* Tile(bool randomShow, bool shuffleAds) {
        GameObject* root = GameObject::Create("CrossPromotion");
        auto* tile = root->AddComponent<CrossPrromotionAdHandler>();
        tile->ads = ads;
        tile->randomShow = randomShow;
        tile->shuffleAds = shuffleAds;
        tile->appNameText = GameObject::Create("Name", &root->GetTransform())->AddComponent<Text>();
        tile->iconHolder = GameObject::Create("Icon", &root->GetTransform())->AddComponent<Image>();
        tile->urlOpenerBtn =
            GameObject::Create("Open", &root->GetTransform())->AddComponent<Button>();
        return tile;
    }
    // The entry whose name and icon the tile shows, or -1 when they do not match one entry.
    int Shown(const CrossPrromotionAdHandler& tile) const {
        // Name and icon must belong to the same entry, so a tile that mixes the name of one with
        // the icon of another gives -1.
        for (size_t i = 0; i < ads.size(); ++i)
            if (tile.appNameText->text == ads[i].appName && tile.iconHolder->sprite == ads[i].icon)
                return static_cast<int>(i);
        return -1;
    }

    std::vector<CrossPromotionAd> ads;

private:
    bool wasHeadless_ = false;
};

TEST_F(CrossPromotionTest, FixedEntryIsRedrawnEveryIntervalAndTheButtonOpensIt) {
    CrossPrromotionAdHandler* tile = Tile(false, true);
    tile->adIndexToShow = 2;
    Run();
    EXPECT_EQ(Shown(*tile), 2);
    tile->urlOpenerBtn->onClick.Invoke();
    EXPECT_EQ(Application::LastOpenedURL(), "https://apps.example.test/app2");

    // Each redisplay rewires the button, so it always holds exactly one action.
    for (int interval = 0; interval < 3; ++interval) {
        // With the text emptied, Shown can give 2 again only if the redisplay really wrote the
        // name anew.
        tile->appNameText->text.clear();
        Frames().RunSeconds(3.0);
        EXPECT_EQ(Shown(*tile), 2);
        EXPECT_EQ(tile->urlOpenerBtn->onClick.ListenerCount(), 1u);
    }
    // The button reads the entry when tapped, not when it was wired.
    tile->adIndexToShow = 0;
    // No frame runs after the index changes, so the tile still shows entry 2 while the tap already
    // opens entry 0.
    tile->urlOpenerBtn->onClick.Invoke();
    EXPECT_EQ(Application::LastOpenedURL(), "https://apps.example.test/app0");
}

TEST_F(CrossPromotionTest, RandomShuffleVisitsEntriesAndTheButtonFollowsTheShownOne) {
    CrossPrromotionAdHandler* tile = Tile(true, true);
    tile->shuffleIntervalInSec = 1;
    Run();
    std::set<int> seen;
    // A random draw may repeat an entry, so thirty displays are sampled for three entries.
    for (int interval = 0; interval < 30; ++interval) {
        const int shown = Shown(*tile);
        ASSERT_GE(shown, 0);
        EXPECT_EQ(shown, tile->adIndexToShow);
        seen.insert(shown);
        tile->urlOpenerBtn->onClick.Invoke();
        EXPECT_EQ(Application::LastOpenedURL(), ads[shown].url);
        Frames().RunSeconds(1.0);
    }
    EXPECT_EQ(seen.size(), ads.size());
}

TEST_F(CrossPromotionTest, WithoutShufflingTheTileShowsOnce) {
    CrossPrromotionAdHandler* tile = Tile(false, false);
    tile->adIndexToShow = 1;
    Run();
    EXPECT_EQ(Shown(*tile), 1);
    // A marker text that any further display would overwrite.
    tile->appNameText->text = "untouched";
    Frames().RunSeconds(10);
    EXPECT_EQ(tile->appNameText->text, "untouched");
}

TEST_F(CrossPromotionTest, MissingWidgetsAreSkipped) {
    GameObject* root = GameObject::Create("Bare");
    auto* tile = root->AddComponent<CrossPrromotionAdHandler>();
    tile->ads = ads;
    tile->randomShow = false;
    // The entries are valid and the widgets are left null, so an error logged here could come only
    // from a missing widget.
    LogCapture log;
    Run();
    Frames().RunSeconds(4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(tile->adIndexToShow, 0);
}

TEST_F(CrossPromotionTest, BadListOrIndexIsReportedNotShown) {
    struct Case {
        const char* name;
        bool empty;
        int index;
        int shownAfter;  // -1: nothing shown
    };
    // Index 7 in a list of three is reported and entry 0 is shown in its place; an empty list has
    // nothing to fall back on.
    const Case cases[] = {{"empty list", true, 0, -1}, {"index past the end", false, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrossPrromotionAdHandler* tile = Tile(false, true);
        if (c.empty) tile->ads.clear();
        tile->adIndexToShow = c.index;
        LogCapture log;
        Run();
        Frames().RunSeconds(4);
        // A lower bound, because the error may be logged again at a redisplay within the four
        // seconds.
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(Shown(*tile), c.shownAfter);
        if (c.empty) {
            EXPECT_EQ(tile->urlOpenerBtn->onClick.ListenerCount(), 0u);
            // Called directly because the button has no listener; with an empty list it must
            // return without reading an entry.
            tile->OpenShownAd();
        }
        // Removed so that this tile cannot log into the next case's capture.
        Destroy(&tile->GetGameObject());
        Run();
    }
}

}  // namespace
}  // namespace game

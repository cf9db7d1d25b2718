// The gallery scene, played headless through the same input a person uses.
#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/services/ScreenFader.h"
#include "game/services/Toaster.h"
#include "game/state/GameDataManager.h"
#include "support/EngineFixture.h"

using namespace engine;

// Plays the gallery scene by feeding pointer input and stepping frames, then reads the toaster and
// fader service objects to see what each button did. SetUp points the data folder at a directory
// of this process before the scene loads, and TearDown lets the base fixture finish first, then
// clears the process-wide state. Waits are counted in frames, so a Run count has to outlast the
// animation it waits for.
class GallerySceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("gallery-" + std::to_string(::getpid()));
        DataFolder::SetOverride(folder_);
        game::GameDataManager::ResetForTests();
        UiSystem::Install();
        content::RegisterBuildList();
        SceneManager::LoadScene("Gallery");
        Run(2);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Overlay2D::SetProvider(nullptr);
        game::GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }
    // Presses and releases a finger on the centre of the named button, over two frames.
    void Tap(const char* buttonName) {
        GameObject* go = GameObject::Find(buttonName);
        ASSERT_NE(go, nullptr) << buttonName;
        Rect r = go->GetComponent<RectTransform>()->ScreenRect();
        // The tap lands on the middle of the button as laid out now: a rect at x 100 and 40 wide
        // is pressed at x 120.
        Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        Input::FeedPointer(centre, true);
        Run();
        // The press and the release each need a frame of their own, or the interface would see no
        // change between them.
        Input::FeedPointer(centre, false);
        Run();
    }
    std::filesystem::path folder_;
};

TEST_F(GallerySceneTest, ButtonsShowAToastADialogAndAFade) {
    game::Toaster* toaster = game::Toaster::Instance.Get();
    ASSERT_NE(toaster, nullptr);
    Run(200);  // the welcome toast has gone
    EXPECT_FALSE(toaster->toastObj->ActiveSelf());

    Tap("Toast Button");
    EXPECT_TRUE(toaster->toastObj->ActiveSelf());
    EXPECT_EQ(toaster->toastText->text, "Well done! The book is on its shelf.");

    Tap("Dialog Button");
    EXPECT_TRUE(toaster->dialog->ActiveSelf());
    Run(20);
    Tap("Positive");
    Run(20);
    EXPECT_FALSE(toaster->dialog->ActiveSelf());

    game::ScreenFader* fader = game::ScreenFader::Instance.Get();
    ASSERT_NE(fader, nullptr);
    Tap("Fade Button");
    EXPECT_TRUE(fader->_image->Enabled());
    Run(70);
    EXPECT_FALSE(fader->_image->Enabled());
}

TEST_F(GallerySceneTest, ReloadingKeepsOneOfEachService) {
    game::Toaster* toaster = game::Toaster::Instance.Get();
    SceneManager::LoadScene("Gallery");
    Run(2);
    // The same object must come through the reload. The old pointer is only compared here, never
    // followed.
    EXPECT_EQ(game::Toaster::Instance.Get(), toaster);
    EXPECT_EQ(FindObjectsOfType<game::Toaster>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<game::ScreenFader>(true).size(), 1u);
}

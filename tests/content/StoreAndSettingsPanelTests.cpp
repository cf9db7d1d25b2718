// The store and settings panels as a menu screen builds them, played through the touches and
// keys a person uses: the shop and gear buttons open them with one click; the store's offers pay
// their authored amounts and its row is wider than its view, so the opening sweep shows; a drag
// on a slider reaches the sound device's channel in the frame of the touch; the presets, the
// vibration switch, Save, the close button and the back key keep the choices; both boxes fit
// the screen in portrait and landscape.
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/MenuKit.h"
#include "content/prefabs/Primitives.h"
#include "content/prefabs/SettingsPanel.h"
#include "content/prefabs/StorePanel.h"
#include "engine/core/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/Store.h"
#include "support/StandInAds.h"

using namespace engine;
using game::GameData;

namespace {

class StoreAndSettingsPanelTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        QualitySettings::SetQualityLevel(2);
        BuildServices();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        testsupport::standinads::Restore();
        QualitySettings::SetQualityLevel(2);
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }

    // A menu screen with both panels and their buttons, as a menu adds them.
    void BuildMenu() {
        Canvas* canvas = content::menukit::MenuCanvas("Menu");
        Transform* root = &canvas->GetTransform();
        // A shop button whose store is not there.
        content::StoreButton(root, nullptr, {0, 1}, {24, -230})->GetGameObject().name =
            "StoreButtonWithoutStore";
        store = content::BuildStorePanel(root);
        settings = content::BuildSettingsPanel(root);
        content::StoreButton(root, store, {0, 0}, {24, 140});
        content::SettingsButton(root, settings, {1, 0}, {-24, 140});
        Run(1);
        AudioDevice::Current().ClearJournal();
    }
    static Rect RectOf(GameObject& go) { return go.GetComponent<RectTransform>()->ScreenRect(); }
    static Vector2 Centre(GameObject& go) {
        const Rect r = RectOf(go);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The object of that name on `under` (the whole scene when null).
    static GameObject& Named(const char* name, GameObject* under = nullptr) {
        GameObject* go = under != nullptr ? content::FindDeep(under->GetTransform(), name)
                                          : GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    // A finger down and up on the middle of the named object, over two frames.
    void Tap(const char* name, GameObject* under = nullptr) {
        const Vector2 at = Centre(Named(name, under));
        Input::FeedPointer(at, true);
        Run();
        Input::FeedPointer(at, false);
        Run();
    }
    void PressBack() {
        Input::FeedKey(KeyCode::Escape, true);
        Run();
        Input::FeedKey(KeyCode::Escape, false);
        Run();
    }
    static float MusicDeviceVolume() {
        for (const AudioVoiceInfo& v : AudioDevice::Current().Voices())
            if (v.source == "MusicAudioSource") return v.volume;
        ADD_FAILURE() << "no music sounds";
        return -1;
    }
    GameObject* store = nullptr;
    GameObject* settings = nullptr;
};

TEST_F(StoreAndSettingsPanelTest, TheShopButtonOpensTheStoreWhichItsCloseButtonAndTheBackKeyClose) {
    Saved().coins = 420;
    Saved().gems = 9;
    BuildMenu();
    EXPECT_FALSE(store->ActiveSelf());
    Tap("StoreButtonWithoutStore");
    EXPECT_FALSE(store->ActiveSelf());
    EXPECT_EQ(Clicks(), 0);

    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the close button");
        AudioDevice::Current().ClearJournal();
        Tap("StoreButton");
        ASSERT_TRUE(store->ActiveSelf());
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(Named("CoinsText", store).GetComponent<Text>()->text, "420");
        EXPECT_EQ(Named("GemsText", store).GetComponent<Text>()->text, "9");
        if (byKey)
            PressBack();
        else
            Tap("CloseButton", store);
        EXPECT_FALSE(store->ActiveSelf());
        EXPECT_EQ(Clicks(), 2);
    }
}

TEST_F(StoreAndSettingsPanelTest, TheOffersPayTheirAmountsAndTheRowIsWiderThanItsView) {
    testsupport::standinads::StartMaxWithRewardedVideo(Frames());
    BuildMenu();
    store->SetActive(true);
    RunSeconds(1.1);  // the opening sweep is over
    auto* row = store->GetComponent<game::Store>()->scrollRect.Get();
    ASSERT_NE(row, nullptr);
    EXPECT_GT(RectOf(row->content->GetGameObject()).width,
              RectOf(*row->ViewportObject()).width + 50);

    Tap("WatchVideoCoins", store);
    Run(2);
    testsupport::standinads::WatchShowingVideo(Frames());
    EXPECT_EQ(Saved().coins, 100 + content::kStoreVideoCoins);
    EXPECT_EQ(Named("CoinsText", store).GetComponent<Text>()->text,
              std::to_string(100 + content::kStoreVideoCoins));
    RunSeconds(1);

    row->horizontalNormalizedPosition = 1;  // dragged to the end of the row
    Run(1);
    Tap("WatchVideoGems", store);
    Run(2);
    testsupport::standinads::WatchShowingVideo(Frames());
    EXPECT_EQ(Saved().gems, content::kStoreVideoGems);
    EXPECT_EQ(FromFile().gems, content::kStoreVideoGems);
}

TEST_F(StoreAndSettingsPanelTest, TheGearOpensTheSettingsWithOneClickEachTime) {
    BuildMenu();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        AudioDevice::Current().ClearJournal();
        Tap("SettingsButton");
        ASSERT_TRUE(settings->ActiveSelf());
        EXPECT_EQ(Clicks(), 1);
        Tap("SaveButton", settings);
        EXPECT_FALSE(settings->ActiveSelf());
        EXPECT_EQ(Clicks(), 2);
    }
}

TEST_F(StoreAndSettingsPanelTest, ATouchOnTheMusicSliderIsHeardInTheSameFrame) {
    BuildMenu();
    Tap("SettingsButton");
    const Rect slider = RectOf(Named("MusicSlider", settings));
    const float before = MusicDeviceVolume();
    Input::FeedPointer({slider.x + slider.width * 0.2f, slider.y + slider.height / 2}, true);
    Run(1);
    EXPECT_NEAR(Saved().musicVolume, 0.2f, 0.02f);
    EXPECT_NEAR(MusicDeviceVolume(), 0.2f, 0.02f);
    EXPECT_NE(MusicDeviceVolume(), before);
    Input::FeedPointer({slider.x + slider.width * 0.2f, slider.y + slider.height / 2}, false);
    Run(1);
}

TEST_F(StoreAndSettingsPanelTest, PresetsTheVibrationSwitchAndTheBackKeyKeepTheChoices) {
    BuildMenu();
    Tap("SettingsButton");
    EXPECT_TRUE(Named("SelectedMark", &Named("QualityMedium", settings)).ActiveSelf());
    Tap("QualityLow", settings);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(Named("SelectedMark", &Named("QualityLow", settings)).ActiveSelf());
    EXPECT_FALSE(Named("SelectedMark", &Named("QualityMedium", settings)).ActiveSelf());
    Tap("QualityHigh", settings);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);

    const int before = Saved().viberation;
    Tap("VibrationSwitch", settings);
    EXPECT_EQ(Saved().viberation, 1 - before);
    EXPECT_EQ(Named("VibrationState", settings).GetComponent<Text>()->text,
              before == 0 ? "On" : "Off");
    EXPECT_EQ(FromFile().viberation, before);

    PressBack();
    EXPECT_FALSE(settings->ActiveSelf());
    const GameData file = FromFile();
    EXPECT_EQ(file.viberation, 1 - before);
    EXPECT_EQ(file.resolution, 2);
}

TEST_F(StoreAndSettingsPanelTest, BothBoxesFitTheScreenInPortraitAndLandscape) {
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        BuildMenu();
        // The settings also fit the gameplay canvas, which is 720 units high in landscape.
        Canvas* play = UiFactory::CreateCanvas("Play", 0, {720, 1280}, 0.5f);
        GameObject* inPlay = content::BuildSettingsPanel(&play->GetTransform());
        for (GameObject* panel : {store, settings, inPlay}) {
            SCOPED_TRACE(panel->name);
            panel->SetActive(true);
            Run(1);
            for (const char* part : {"Box", "CloseButton"}) {
                const Rect r = RectOf(Named(part, panel));
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.x + r.width, size.x);
                EXPECT_LE(r.y + r.height, size.y);
            }
            panel->SetActive(false);
        }
        for (GameObject* root : {&Named("Menu"), &play->GetGameObject()}) Destroy(root);
        Run(1);
    }
}

}  // namespace

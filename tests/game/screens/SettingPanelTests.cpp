// The settings panel: the sliders save their volumes and the channels play at them; the music
// slider saves at most 0.3 while closing stores the slider as it stands; each preset selects its
// quality level and marks its button, a value that is no preset is saved and marked nowhere and
// leaves the level; the first opening re-applies the saved preset with one click; vibration waits
// for the next save; and every choice holds after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiFactory.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/SettingPanel.h"
#include "game/services/SoundController.h"

namespace game {
namespace {

// The quality level is set through static calls, so each test begins and ends at level 2 rather
// than passing its own level on to the next one. Tests get the panel from Panel(), still hidden,
// or from Opened(), already started.
class SettingPanelTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        QualitySettings::SetQualityLevel(2);
        BuildServices();
        // Drops what was recorded while the services were being built, so that a test counts just
        // the sounds it causes itself.
        AudioDevice::Current().ClearJournal();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        QualitySettings::SetQualityLevel(2);
    }

    // The hidden panel as a scene binds it: the sliders' changes call SoundSlider and
    // MusicSlider; three preset buttons, each with its mark as child 0.
    SettingPanel& Panel() {
        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        Image* face = UiFactory::CreateImage(&canvas->GetTransform(), "SettingsPanel");
        auto* panel = face->GetGameObject().AddComponent<SettingPanel>();
        Transform* box = &face->GetTransform();
        panel->soundSlider = UiFactory::CreateSlider(box, "SoundSlider");
        panel->musicSlider = UiFactory::CreateSlider(box, "MusicSlider");
        // The listeners capture a Ref and test it before calling, so a slider change does nothing
        // once the Ref is empty.
        Ref<SettingPanel> ref = panel;
        panel->soundSlider->onValueChanged.AddPersistentListener([ref](float) {
            if (ref) ref->SoundSlider();
        });
        panel->musicSlider->onValueChanged.AddPersistentListener([ref](float) {
            if (ref) ref->MusicSlider();
        });
        for (int i = 0; i < 3; ++i) {
            Button* button = UiFactory::CreateButton(box, "Preset" + std::to_string(i), "");
            Image* mark = UiFactory::CreateImage(&button->GetTransform(), "Mark");
            // The mark must come first whatever children the button already has, because Marks()
            // reads child 0.
            mark->GetTransform().SetAsFirstSibling();
            panel->qualityButtons.push_back(button);
        }
        // Hidden before a frame runs, so the panel has not started when this returns; the
        // first-opening test relies on that.
        face->GetGameObject().SetActive(false);
        Run(1);
        return *panel;
    }
    static void Open(SettingPanel& panel) { panel.GetGameObject().SetActive(true); }
    // Opened, started, and its start-up click forgotten.
    SettingPanel& Opened() {
        // Starting re-applies the saved preset, so after this call the quality level comes from
        // the save and no longer from SetUp(). Tests that need a known level set it again.
        SettingPanel& panel = Panel();
        Open(panel);
        Run(1);
        AudioDevice::Current().ClearJournal();
        return panel;
    }

    // Gives one entry per button in the order of qualityButtons. Each button is dereferenced
    // unchecked, so this must not be called while one of them is empty.
    static std::vector<bool> Marks(const SettingPanel& panel) {
        std::vector<bool> shown;
        for (const Ref<Button>& b : panel.qualityButtons)
            shown.push_back(b->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
        return shown;
    }
    // The volume the sound device plays the channel's sounds at now.
    static float DeviceVolume(const std::string& channel) {
        // The first voice with a matching source wins. Without one the test is marked as failed
        // but goes on, and -1, which is no valid volume, makes the caller's comparison fail too.
        for (const AudioVoiceInfo& v : AudioDevice::Current().Voices())
            if (v.source == channel) return v.volume;
        ADD_FAILURE() << "nothing sounds on " << channel;
        return -1;
    }
};

TEST_F(SettingPanelTest, TheSlidersSaveTheirVolumesAndTheChannelsPlayAtThemInTheNextFrame) {
    SettingPanel& panel = Opened();
    SoundController* sound = SoundController::instance.Get();
    ASSERT_NE(sound, nullptr);
    // DeviceVolume() finds a channel just while it has a voice, so the loop and ambience channels
    // are set playing first. The music channel needs no such help, as the later tests show.
    sound->loopAudioSource->clip = sound->ambience;
    sound->loopAudioSource->Play();
    sound->PlayAmbienceEffect();

    panel.soundSlider->SetValue(0.25f);
    panel.musicSlider->SetValue(0.2f);
    EXPECT_FLOAT_EQ(Saved().soundVolume, 0.25f);
    EXPECT_FLOAT_EQ(Saved().musicVolume, 0.2f);
    EXPECT_FLOAT_EQ(FromFile().soundVolume, 0.25f);
    EXPECT_FLOAT_EQ(FromFile().musicVolume, 0.2f);
    Run(1);
    // The two sliders split the channels: the loop sound and the clicks follow the sound slider at
    // 0.25, while music and ambience follow the music slider at 0.2.
    EXPECT_FLOAT_EQ(DeviceVolume("LoopAudioSource"), 0.25f);
    EXPECT_FLOAT_EQ(DeviceVolume("MusicAudioSource"), 0.2f);
    EXPECT_FLOAT_EQ(DeviceVolume("AmbienceAudioSource"), 0.2f);
    sound->PlayButtonClickSound();
    EXPECT_FLOAT_EQ(AudioDevice::Current().Journal().back().volume, 0.25f);
    // The one click is the PlayButtonClickSound() call above; a click from either slider would
    // raise the count to 2 or more.
    EXPECT_EQ(Clicks(), 1) << "moving a slider does not click";
}

TEST_F(SettingPanelTest, TheMusicSliderSavesAtMostPointThreeAndClosingStoresTheSlider) {
    SettingPanel& panel = Opened();
    // The cap applies to the saved value and not to the slider, which stays at 0.8. That is why
    // SaveSetting(), which reads the slider, stores 0.8 further down.
    panel.musicSlider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(Saved().musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(FromFile().musicVolume, 0.3f);
    Run(1);
    EXPECT_FLOAT_EQ(DeviceVolume("MusicAudioSource"), 0.3f);

    panel.SaveSetting();
    EXPECT_FLOAT_EQ(Saved().musicVolume, 0.8f);
    EXPECT_FLOAT_EQ(FromFile().musicVolume, 0.8f);
    EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
    EXPECT_EQ(Clicks(), 1);
    Run(1);
    EXPECT_FLOAT_EQ(DeviceVolume("MusicAudioSource"), 0.8f);

    // Opening it again shows the stored 0.8 and caps nothing by itself.
    Open(panel);
    Run(1);
    EXPECT_FLOAT_EQ(panel.musicSlider->value, 0.8f);
    EXPECT_FLOAT_EQ(Saved().musicVolume, 0.8f);
}

TEST_F(SettingPanelTest, EachPresetSetsItsQualityLevelAndMarksItsButtonOnly) {
    struct Case {
        int preset;
        int level;  // from level 1
        std::vector<bool> marks;
        bool error;
    };
    const Case cases[] = {
        {0, 0, {true, false, false}, false},  {1, 2, {false, true, false}, false},
        {2, 3, {false, false, true}, false},  {3, 1, {false, false, false}, true},
        {-1, 1, {false, false, false}, true},
    };
    // One panel serves all cases, so a mark left over from the case before would show up: preset 3
    // runs right after preset 2 and must find that mark cleared.
    SettingPanel& panel = Opened();
    for (const Case& c : cases) {
        SCOPED_TRACE("preset " + std::to_string(c.preset));
        // Presets 0, 1 and 2 lead to levels 0, 2 and 3. Level 1 belongs to none of them, so
        // starting there shows whether a call changed the level or left it alone.
        QualitySettings::SetQualityLevel(1);
        AudioDevice::Current().ClearJournal();
        // Created inside the loop so that each case sees its own messages; the comparison with
        // c.error also demands that the valid presets do not log this error.
        LogCapture log;
        panel.UpdateQuaility(c.preset);
        EXPECT_EQ(Saved().resolution, c.preset);
        EXPECT_EQ(FromFile().resolution, c.preset);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(Marks(panel), c.marks);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(
            log.Has(LogLevel::Error, "SettingPanel: there is no graphics preset " +
                                         std::to_string(c.preset) + "; the quality level stays 1"),
            c.error);
    }
}

TEST_F(SettingPanelTest, TheFirstOpeningReappliesTheSavedPresetWithOneClick) {
    // Written after SetUp() has built the services, so the level stays at 2 until the panel itself
    // applies preset 0.
    Saved().resolution = 0;
    Saved().soundVolume = 0.6f;
    Saved().musicVolume = 0.9f;
    SettingPanel& panel = Panel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "nothing happens while it is hidden";
    EXPECT_FALSE(panel.HasStarted());

    Open(panel);
    // The sliders show the saved volumes on activation, before a frame has run. The 0.9 is above
    // the 0.3 cap, so it would be cut if showing it went through MusicSlider().
    EXPECT_FLOAT_EQ(panel.soundSlider->value, 0.6f);
    EXPECT_FLOAT_EQ(panel.musicSlider->value, 0.9f);
    EXPECT_FLOAT_EQ(Saved().musicVolume, 0.9f) << "showing the saved volume caps nothing";
    Run(1);
    EXPECT_TRUE(panel.HasStarted());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Marks(panel), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Clicks(), 1);

    panel.GetGameObject().SetActive(false);
    Open(panel);
    Run(2);
    // The journal was not cleared in between, so this is the total of both openings.
    EXPECT_EQ(Clicks(), 1) << "a later opening starts nothing again";
}

TEST_F(SettingPanelTest, TheOtherButtonsApplyTheVolumesSwitchTheResolutionAndHoldTheVibration) {
    SettingPanel& panel = Opened();
    // Written straight into the save record, past the sliders, so the button can pass the test
    // only by taking the volume from the record.
    Saved().musicVolume = 0.4f;
    panel.MusicBtn();
    Saved().soundVolume = 0.1f;
    panel.SoundBtn();
    Run(1);
    EXPECT_FLOAT_EQ(DeviceVolume("MusicAudioSource"), 0.4f);
    // Read on the source itself, which works without a sounding voice, unlike DeviceVolume().
    EXPECT_FLOAT_EQ(SoundController::instance->shortAudioSource->volume, 0.1f);

    Saved().resolution = 0;
    panel.ResolutionBtn();
    EXPECT_EQ(Saved().resolution, 1);

    // Flipping the value found in the file, 0 to 1 or 1 to 0, guarantees that memory and file
    // differ until the save, whatever the default is.
    const int inFile = FromFile().viberation;
    panel.ViberationBtn(1 - inFile);
    EXPECT_EQ(Saved().viberation, 1 - inFile);
    EXPECT_EQ(FromFile().viberation, inFile) << "kept in memory until the next save";
    panel.SaveSetting();
    EXPECT_EQ(FromFile().viberation, 1 - inFile);
}

TEST_F(SettingPanelTest, VolumesPresetAndVibrationHoldAfterARestart) {
    SettingPanel& panel = Opened();
    panel.soundSlider->SetValue(0.35f);
    // Assigning the field does not call the listener as SetValue() does, so 0.15 reaches the file
    // only through SaveSetting().
    panel.musicSlider->value = 0.15f;
    panel.UpdateQuaility(0);
    panel.ViberationBtn(1);
    panel.SaveSetting();

    // A new run: the engine, the services and the save record start afresh from the file.
    engine_.reset();
    // The level outlives the engine, so it is moved away from 0 by hand; the 0 expected after
    // BuildServices() then has to come from the saved preset.
    QualitySettings::SetQualityLevel(2);
    engine_ = std::make_unique<Engine>();
    GameDataManager::ResetForTests();
    EXPECT_FLOAT_EQ(Saved().soundVolume, 0.35f);
    EXPECT_FLOAT_EQ(Saved().musicVolume, 0.15f);
    EXPECT_EQ(Saved().resolution, 0);
    EXPECT_EQ(Saved().viberation, 1);
    BuildServices();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0) << "the saved preset from the first screen";
    EXPECT_FLOAT_EQ(DeviceVolume("MusicAudioSource"), 0.15f);
    SettingPanel& again = Opened();
    EXPECT_FLOAT_EQ(again.soundSlider->value, 0.35f);
    EXPECT_FLOAT_EQ(again.musicSlider->value, 0.15f);
    EXPECT_EQ(Marks(again), (std::vector<bool>{true, false, false}));
}

TEST_F(SettingPanelTest, MissingControlsAreLoggedAndTheSavedValuesKept) {
    SettingPanel& panel = Opened();
    Saved().soundVolume = 0.7f;
    panel.soundSlider = {};
    // The gap is in the middle on purpose: button 2 must still get its mark, so the loop has to
    // report button 1 and carry on.
    panel.qualityButtons[1] = {};
    LogCapture log;
    panel.SoundSlider();
    EXPECT_FLOAT_EQ(Saved().soundVolume, 0.7f);
    EXPECT_TRUE(log.Has(LogLevel::Error, "SettingPanel: the sound slider is not set"));
    panel.UpdateQuaility(2);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "SettingPanel: quality button 1 is not set or has no selected mark"));
    // Looks at button 2 directly because Marks() would dereference the empty button 1.
    EXPECT_TRUE(panel.qualityButtons[2]->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game

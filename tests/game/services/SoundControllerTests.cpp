// Tests for the sound service: each sound operation's channel and clip, the volume rule from the
// save record, the vibration and graphics toggles (and that they save nothing), the quality
// step, the saved graphics preset applied at start, and the single controller that survives
// scene loads while later copies remove themselves. Sounds are observed through the silent device's
// journal; every test runs in a fresh data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/QualitySettings.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

// Drives a SoundController through whole frames and judges it by what reaches the silent audio
// device: the journal lists plays in order, and Voices() tells what is sounding now. Inputs come
// from the in-memory save record behind Saved(), so a test writes a field there, calls the
// controller and then checks channels, quality level or the save file's text. The record, the
// device, the quality level and the data folder outlive a single controller, which is why SetUp
// and TearDown put them in a known state around each test.
class SoundControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side from sharing a folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-sound-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run under the same name would otherwise supply an old save
        // file.
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        // Comes after the override, so that the record is next loaded from the new folder and not
        // kept from the previous test.
        GameDataManager::ResetForTests();
        AudioDevice::Select(AudioBackend::Silent);
    }
    void TearDown() override {
        // The base fixture goes first, while the record and the folder that engine objects may
        // still use are in place.
        testsupport::EngineTest::TearDown();
        QualitySettings::SetQualityLevel(2);
        GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }

    static GameData& Saved() { return GameDataManager::Instance().gameData; }
    static AudioDevice& Device() { return AudioDevice::Current(); }

    // A default controller that has started (and so started its music), with the journal
    // cleared afterwards.
    SoundController* Started() {
        // One frame lets Start apply the volumes and play the music. Clearing only after it makes
        // the first journal record the test's own first sound; the music voice keeps sounding,
        // since only the journal is emptied.
        SoundController* controller = SoundController::CreateDefault();
        Run();
        Device().ClearJournal();
        return controller;
    }

    // Reads the file on disk, not the record in memory, so comparing two results shows whether
    // something was saved. A file that does not exist gives an empty string, which compares just
    // as well.
    std::string SaveFileText() const {
        std::ifstream in(folder_ / "GameData.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Picks the voices sounding now by the name of their source. An empty result means the channel
    // is silent at this moment, whatever the journal says it played earlier.
    static std::vector<AudioVoiceInfo> VoicesOn(const std::string& channel) {
        std::vector<AudioVoiceInfo> on;
        for (const AudioVoiceInfo& v : Device().Voices())
            if (v.source == channel) on.push_back(v);
        return on;
    }

    std::filesystem::path folder_;
};

TEST_F(SoundControllerTest, TheFirstControllerSurvivesLoadsAndStartsTheMusic) {
    SceneManager::AddToBuildList("Menu", [] { SoundController::CreateDefault(); });
    SceneManager::AddToBuildList("Empty", [] {});
    SceneManager::LoadScene("Menu");
    Run(2);
    ASSERT_TRUE(SoundController::instance);
    SoundController* first = SoundController::instance.Get();

    // Start applied the saved volumes (defaults 1.0 and 0.5) and then started the music.
    EXPECT_FLOAT_EQ(first->shortAudioSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(first->playerAudioSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(first->loopAudioSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(first->musicAudioSource->volume, 0.5f);
    EXPECT_FLOAT_EQ(first->ambienceAudioSource->volume, 0.5f);
    std::vector<AudioVoiceInfo> music = VoicesOn("MusicAudioSource");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].clip, "music_menu");
    EXPECT_FLOAT_EQ(music[0].volume, 0.5f);
    EXPECT_TRUE(music[0].loop);

    SceneManager::LoadScene("Empty");
    Run(2);
    EXPECT_EQ(SoundController::instance.Get(), first);
    EXPECT_EQ(VoicesOn("MusicAudioSource").size(), 1u);
}

// Each operation: which channel plays which clip, and how.
TEST_F(SoundControllerTest, EachOperationPlaysItsClipOnItsChannel) {
    SoundController* c = Started();
    const struct {
        const char* operation;
        std::function<void()> call;
        const char* channel;
        const char* clip;
        bool oneShot;
    } cases[] = {
        {"PlayButtonClickSound", [c] { c->PlayButtonClickSound(); }, "ShortAudioSource",
         "button_click", true},
        {"PlayGameBtnSoundEffect", [c] { c->PlayGameBtnSoundEffect(); }, "ShortAudioSource",
         "play_button", true},
        {"PlayWinSound", [c] { c->PlayWinSound(); }, "ShortAudioSource", "win_jingle", true},
        {"PlayFailSound", [c] { c->PlayFailSound(); }, "ShortAudioSource", "fail_jingle", true},
        {"PlayNotificationSound", [c] { c->PlayNotificationSound(); }, "ShortAudioSource",
         "notification", true},
        {"PlayCoinCollectSound", [c] { c->PlayCoinCollectSound(); }, "ShortAudioSource",
         "coin_collect", true},
        {"VFXShortSound", [c] { c->VFXShortSound(c->exitClickSound); }, "ShortAudioSource",
         "exit_click", true},
        {"VFXGameSound", [c] { c->VFXGameSound(c->selectionClickSound); }, "PlayerAudioSource",
         "selection_click", true},
        {"VFXGameSound (game effect)", [c] { c->VFXGameSound(c->bookDropSound); },
         "PlayerAudioSource", "book_drop", true},
        {"PlayBGMusic", [c] { c->PlayBGMusic(); }, "MusicAudioSource", "music_menu", false},
        {"PlayAmbienceEffect", [c] { c->PlayAmbienceEffect(); }, "AmbienceAudioSource",
         "ambience_school", false},
    };
    // The journal is emptied before each call, so its single record must come from that operation.
    // The short channel has no clip of its own here, so no replay follows the one-shot as it does
    // in the next test.
    for (const auto& k : cases) {
        Device().ClearJournal();
        k.call();
        ASSERT_EQ(Device().Journal().size(), 1u) << k.operation;
        const AudioPlayRecord& played = Device().Journal()[0];
        EXPECT_EQ(played.source, k.channel) << k.operation;
        EXPECT_EQ(played.clip, k.clip) << k.operation;
        EXPECT_EQ(played.oneShot, k.oneShot) << k.operation;
        EXPECT_EQ(played.loop, !k.oneShot) << k.operation;
    }
    EXPECT_EQ(c->ambienceAudioSource->clip, c->ambience);
}

TEST_F(SoundControllerTest, AfterTheOneShotTheChannelReplaysItsOwnClip) {
    SoundController* c = Started();
    // A click plays as a one-shot and then plays the channel itself, which leaves a record only
    // when the channel holds a clip. Giving it one makes that second record appear: button_click
    // first, then coin_collect, not as a one-shot.
    c->shortAudioSource->clip = c->coinCollectSound;
    c->PlayButtonClickSound();
    ASSERT_EQ(Device().Journal().size(), 2u);
    EXPECT_EQ(Device().Journal()[0].clip, "button_click");
    EXPECT_TRUE(Device().Journal()[0].oneShot);
    EXPECT_EQ(Device().Journal()[1].clip, "coin_collect");
    EXPECT_FALSE(Device().Journal()[1].oneShot);
}

TEST_F(SoundControllerTest, PlayBGMusicRestartsTheMusicFromItsBeginning) {
    SoundController* c = Started();
    // Sixty frames bring the music to 1.0 s, so the 0 read after PlayBGMusic comes from a restart.
    // The count of one voice shows that the old playback was replaced, not overlaid.
    Run(60);
    EXPECT_NEAR(c->musicAudioSource->PlaybackTime(), 1.0, 1e-3);
    c->PlayBGMusic();
    EXPECT_FLOAT_EQ(c->musicAudioSource->PlaybackTime(), 0.0f);
    EXPECT_EQ(VoicesOn("MusicAudioSource").size(), 1u);
}

TEST_F(SoundControllerTest, AClickWithoutItsClipPlaysNothingAndReportsNothing) {
    SoundController* c = Started();
    // A missing clip is passed over in silence, unlike a missing channel, which is logged as an
    // error.
    c->buttonClickSound = nullptr;
    LogCapture log;
    c->PlayButtonClickSound();
    EXPECT_TRUE(Device().Journal().empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SoundControllerTest, MusicWithoutAmbiencePlaysOnlyTheMusic) {
    SoundController* c = Started();
    // Stopped first, so that IsPlaying below is true because of PlayBGMusic and not left over from
    // start-up.
    c->musicAudioSource->Stop();
    c->ambience = nullptr;
    c->PlayBGMusic();
    c->PlayAmbienceEffect();
    ASSERT_EQ(Device().Journal().size(), 1u);
    EXPECT_EQ(Device().Journal()[0].clip, "music_menu");
    EXPECT_TRUE(c->musicAudioSource->IsPlaying());
    EXPECT_FALSE(c->ambienceAudioSource->IsPlaying());
    EXPECT_EQ(c->ambienceAudioSource->clip, nullptr);
}

TEST_F(SoundControllerTest, SilentSoundsAndFullMusicFollowTheSavedVolumes) {
    SoundController* c = Started();
    // These writes change only the record; the channels keep their old volumes until UpdateVolume
    // applies it. The sound volume governs the short, player and loop channels, the music volume
    // the music and ambience channels.
    Saved().soundVolume = 0;
    Saved().musicVolume = 1;
    c->UpdateVolume();
    c->PlayButtonClickSound();
    c->VFXGameSound(c->bookGrabSound);
    c->PlayBGMusic();
    c->PlayAmbienceEffect();
    const struct {
        const char* clip;
        float volume;
    } heard[] = {{"button_click", 0}, {"book_grab", 0}, {"music_menu", 1}, {"ambience_school", 1}};
    // A volume of 0 does not suppress a play: the four calls leave four records in call order, the
    // two effects at 0 and the two loops at 1.
    ASSERT_EQ(Device().Journal().size(), std::size(heard));
    for (size_t i = 0; i < std::size(heard); ++i) {
        EXPECT_EQ(Device().Journal()[i].clip, heard[i].clip);
        EXPECT_FLOAT_EQ(Device().Journal()[i].volume, heard[i].volume) << heard[i].clip;
    }
    EXPECT_FLOAT_EQ(c->loopAudioSource->volume, 0.0f);
}

// The settings panel changes and saves the volumes itself; the toggles only apply them.
TEST_F(SoundControllerTest, SoundAndMusicTogglesApplyTheSavedVolumesWithoutSaving) {
    SoundController* c = Started();
    const std::string before = SaveFileText();
    Saved().soundVolume = 0.3f;
    c->SoundOnOff();
    EXPECT_FLOAT_EQ(c->shortAudioSource->volume, 0.3f);
    Saved().musicVolume = 0.2f;
    c->MusicOnOff();
    EXPECT_FLOAT_EQ(c->musicAudioSource->volume, 0.2f);
    // The music already playing changes volume by the end of the frame.
    Run();
    EXPECT_FLOAT_EQ(VoicesOn("MusicAudioSource").at(0).volume, 0.2f);
    EXPECT_EQ(SaveFileText(), before);
}

TEST_F(SoundControllerTest, ViberationOnOffTogglesZeroAndOneAndClicks) {
    SoundController* c = Started();
    // 0 and 1 swap; another value such as 2 stays as it is, yet the click still sounds.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 0}, {2, 2}};
    for (auto [from, to] : cases) {
        Saved().viberation = from;
        Device().ClearJournal();
        c->ViberationOnOff();
        EXPECT_EQ(Saved().viberation, to) << from;
        ASSERT_EQ(Device().Journal().size(), 1u) << from;
        EXPECT_EQ(Device().Journal()[0].clip, "button_click");
    }
}

TEST_F(SoundControllerTest, ViberationOnOffTwiceRestoresTheValueAndSavesNothing) {
    SoundController* c = Started();
    const int first = Saved().viberation;
    const std::string before = SaveFileText();
    c->ViberationOnOff();
    EXPECT_NE(Saved().viberation, first);
    EXPECT_EQ(SaveFileText(), before);
    c->ViberationOnOff();
    EXPECT_EQ(Saved().viberation, first);
    EXPECT_EQ(SaveFileText(), before);
}

TEST_F(SoundControllerTest, ResolutionHighLowTogglesThePresetClicksAndStepsTheQuality) {
    SoundController* c = Started();
    // The preset flips first, and the quality then steps towards the new one. From level 1, preset
    // 0 becomes 1 and the level rises to 2; preset 1 becomes 0 and the level falls to 0; preset 2
    // moves neither.
    const struct {
        int from;
        int to;
        int levelAfter;  // from level 1
    } cases[] = {{0, 1, 2}, {1, 0, 0}, {2, 2, 1}};
    const std::string before = SaveFileText();
    for (const auto& k : cases) {
        Saved().resolution = k.from;
        // Set anew for each case, since the step is relative: otherwise the second case would
        // start from the 2 that the first one left.
        QualitySettings::SetQualityLevel(1);
        Device().ClearJournal();
        c->ResolutionHighLow();
        EXPECT_EQ(Saved().resolution, k.to) << k.from;
        EXPECT_EQ(QualitySettings::GetQualityLevel(), k.levelAfter) << k.from;
        ASSERT_EQ(Device().Journal().size(), 1u) << k.from;
        EXPECT_EQ(Device().Journal()[0].clip, "button_click");
    }
    EXPECT_EQ(SaveFileText(), before);
}

TEST_F(SoundControllerTest, UpdateResolutionStepsOneLevelTowardsThePreset) {
    SoundController* c = Started();
    // The table relies on levels 0 to 3: preset 1 can't step past 3, nor preset 0 below 0.
    ASSERT_EQ(QualitySettings::LevelCount(), 4);
    const struct {
        int level;
        int resolution;
        int expected;
    } cases[] = {
        {3, 1, 3},  // already the highest
        {0, 0, 0},  // already the lowest
        {0, 1, 1}, {1, 1, 2}, {1, 0, 0}, {2, 0, 1},
        {3, 0, 2}, {2, 2, 2}, {0, 2, 0},  // preset 2 leaves the level alone
    };
    for (const auto& k : cases) {
        QualitySettings::SetQualityLevel(k.level);
        Saved().resolution = k.resolution;
        c->UpdateResolution();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), k.expected)
            << "level " << k.level << ", resolution " << k.resolution;
    }
}

TEST_F(SoundControllerTest, StartingAppliesTheSavedGraphicsPresetOnce) {
    // Applying the preset at start differs from a later step: preset 2, which UpdateResolution
    // leaves alone, here brings level 1 to 3. Values outside 0 to 2, such as 3 and -2, leave the
    // level at 1 and log an error.
    const struct {
        int preset;
        int level;  // from level 1
        bool error;
    } cases[] = {{0, 0, false}, {1, 2, false}, {2, 3, false}, {3, 1, true}, {-2, 1, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE("preset " + std::to_string(k.preset));
        engine_.reset();  // a new run: the old engine goes before the new one is made
        engine_ = std::make_unique<Engine>();
        QualitySettings::SetQualityLevel(1);
        Saved().resolution = k.preset;
        LogCapture log;
        SoundController::CreateDefault();
        Run();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), k.level);
        EXPECT_EQ(log.Has(LogLevel::Error, "SoundController: the saved graphics preset " +
                                               std::to_string(k.preset) +
                                               " is none of 0, 1 and 2; the quality level stays 1"),
                  k.error);
        // A later scene's copy removes itself and changes nothing.
        QualitySettings::SetQualityLevel(1);
        // Had the copy applied the preset as well, the level would move off 1 for presets 0, 1 and
        // 2.
        SoundController::CreateDefault();
        Run();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    }
}

TEST_F(SoundControllerTest, ASecondScenesCopyRemovesItselfAndTheMusicPlaysOn) {
    SceneManager::AddToBuildList("First", [] { SoundController::CreateDefault(); });
    SceneManager::AddToBuildList("Second", [] {
        SoundController::CreateDefault();
        // Shows that the second scene really loaded, since the controller's copy leaves no trace
        // of its own.
        GameObject::Create("SecondMarker");
    });
    SceneManager::LoadScene("First");
    Run(2);
    SoundController* first = SoundController::instance.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(VoicesOn("MusicAudioSource").size(), 1u);
    // The voice's id tells the same playback from one that was stopped and started again, which a
    // count of one could not.
    const uint64_t musicVoice = VoicesOn("MusicAudioSource")[0].voice;
    Run(30);

    SceneManager::LoadScene("Second");
    Run(3);
    ASSERT_NE(GameObject::Find("SecondMarker"), nullptr);
    EXPECT_EQ(SoundController::instance.Get(), first);
    EXPECT_EQ(FindObjectsOfType<SoundController>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 5u);
    std::vector<AudioVoiceInfo> music = VoicesOn("MusicAudioSource");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].voice, musicVoice);
    // Started on frame 2, now after frame 35.
    EXPECT_NEAR(music[0].position, 33.0 / 60.0, 1e-6);
}

TEST_F(SoundControllerTest, ACopyMadeInTheSameSceneIsRemovedAtTheEndOfTheFrame) {
    SoundController* first = SoundController::CreateDefault();
    SoundController* copy = SoundController::CreateDefault();
    // copy must not be used once its object is removed, so the object is watched through a Ref,
    // which then turns false.
    Ref<GameObject> copyObject = &copy->GetGameObject();
    Run();
    EXPECT_EQ(SoundController::instance.Get(), first);
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(VoicesOn("MusicAudioSource").size(), 1u);
}

TEST_F(SoundControllerTest, AMissingChannelIsLoggedAndNothingPlays) {
    auto* bare = GameObject::Create("Bare")->AddComponent<SoundController>();
    // The clip is set so that the missing channel is what keeps the click from playing;
    // AddComponent alone sets up no channels, unlike CreateDefault.
    bare->buttonClickSound = SynthClips::Get("button_click");
    LogCapture log;
    bare->PlayButtonClickSound();
    EXPECT_TRUE(log.Has(LogLevel::Error, "SoundController: the short-sound channel is not set"));
    EXPECT_TRUE(Device().Journal().empty());
}

}  // namespace
}  // namespace game

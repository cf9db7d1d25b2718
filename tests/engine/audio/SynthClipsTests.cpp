// Tests for clips and the game's sound library: clip formats and conversions, every synthesised
// sound present, audible and of a sensible length, loops without a seam, the cache, and WAV
// files in the sound folder replacing (or adding to) the synthesised sounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A refused clip must both come back null and log an error whose whole text matches, so rewording
// a message in AudioClip means changing this table too. Each case breaks a single rule: 9 samples
// divide evenly into 3 channels, leaving the channel count as the only fault, while 11 samples in
// stereo leave one over.
TEST(AudioClipTest, RejectsFormatsItCannotPlay) {
    const struct {
        const char* what;
        int channels;
        int frequency;
        size_t samples;
        const char* error;
    } cases[] = {
        {"no channels", 0, 22050, 10,
         "Audio clip 'x' has 0 channels; only mono and stereo are supported"},
        {"three channels", 3, 22050, 9,
         "Audio clip 'x' has 3 channels; only mono and stereo are supported"},
        {"no sample rate", 1, 0, 10, "Audio clip 'x' has an invalid sample rate 0"},
        {"half a stereo frame", 2, 22050, 11,
         "Audio clip 'x' has 11 samples, not a whole number of stereo frames"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps an earlier case's message from satisfying a later
        // check.
        LogCapture log;
        EXPECT_EQ(AudioClip::Create("x", c.channels, c.frequency, std::vector<float>(c.samples)),
                  nullptr)
            << c.what;
        EXPECT_TRUE(log.Has(LogLevel::Error, c.error)) << c.what;
    }
}

TEST(AudioClipTest, KnowsItsLengthAndConvertsTo16Bit) {
    // Six interleaved samples in two channels are three frames, which last 3/4000 s.
    auto clip = AudioClip::CreateFromInt16("stereo", 2, 4000, {32767, -32767, 16384, 0, 0, -8192});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "stereo");
    EXPECT_EQ(clip->SampleFrames(), 3);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 4000.0f);
    // Full scale has to map to 1 itself: dividing by 32768 would give about 0.99997, outside the
    // few-ULP tolerance.
    EXPECT_FLOAT_EQ(clip->Peak(), 1.0f);
    // 16384/32767 is about 0.500015, hence the tolerance; the round trip below must still give
    // back the exact integers.
    EXPECT_NEAR(clip->Samples()[2], 0.5f, 1e-4);
    EXPECT_EQ(clip->ToInt16(), (std::vector<int16_t>{32767, -32767, 16384, 0, 0, -8192}));

    // Samples beyond ±1 are accepted and clamped on conversion. The lower limit is -32767,
    // mirroring the upper one, rather than -32768.
    auto loud = AudioClip::Create("loud", 1, 8000, {1.5f, -2.0f});
    EXPECT_EQ(loud->ToInt16(), (std::vector<int16_t>{32767, -32767}));
}

// A lazy clip knows its length at once, makes its samples once, on first use, and keeps the
// length it announced even when the maker returns another.
TEST(AudioClipTest, LazyClipMakesItsSamplesOnceOnFirstUse) {
    int made = 0;
    // The length is given in frames, so 3 frames of stereo call for 6 samples from the maker. The
    // lambda counts its runs in `made`, which is declared first so that it outlives the clip.
    auto clip = AudioClip::CreateLazy("lazy", 2, 8000, 3, [&made] {
        ++made;
        return std::vector<float>{0.5f, -0.5f, 0.25f, 0, 0, 1};
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleFrames(), 3);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 8000.0f);
    // These two checks must come before Peak, the first call here that needs the samples.
    EXPECT_FALSE(clip->SamplesMade());
    EXPECT_EQ(made, 0);
    EXPECT_FLOAT_EQ(clip->Peak(), 1.0f);
    EXPECT_EQ(clip->Samples().size(), 6u);
    // 0.5 × 32767 is 16383.5, so this expects rounding away from zero; truncation would give
    // -16383.
    EXPECT_EQ(clip->ToInt16()[1], -16384);
    EXPECT_TRUE(clip->SamplesMade());
    // Peak, Samples and ToInt16 have all read the samples by now, yet the maker has run once.
    EXPECT_EQ(made, 1);

    LogCapture log;
    auto shortClip =
        AudioClip::CreateLazy("short", 1, 8000, 4, [] { return std::vector<float>{0.5f}; });
    // A maker that returns too little has the rest filled with silence, so the buffer still
    // matches the announced 4 frames.
    EXPECT_EQ(shortClip->Samples(), (std::vector<float>{0.5f, 0, 0, 0}));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Audio clip 'short' was made with 1 samples instead of 4"));
    // A missing maker or an unplayable format is refused at creation, not at first use.
    EXPECT_EQ(AudioClip::CreateLazy("none", 1, 8000, 4, nullptr), nullptr);
    EXPECT_EQ(AudioClip::CreateLazy("mono?", 3, 8000, 4, [] { return std::vector<float>{}; }),
              nullptr);
}

// The sounds the game's scenes ask for, with the length each kind should have.
const struct {
    const char* name;
    // Both bounds are inclusive.
    float minSeconds;
    float maxSeconds;
} kGameSounds[] = {
    {"button_click", 0.01f, 0.2f},     {"exit_click", 0.01f, 0.2f},
    {"mode_click", 0.01f, 0.2f},       {"selection_click", 0.01f, 0.2f},
    {"play_button", 0.1f, 0.6f},       {"win_jingle", 0.5f, 2.5f},
    {"fail_jingle", 0.5f, 2.5f},       {"coin_collect", 0.1f, 0.6f},
    {"notification", 0.2f, 1.0f},      {"adding_chemical", 0.2f, 1.5f},
    {"book_drop", 0.1f, 0.6f},         {"book_grab", 0.05f, 0.5f},
    {"quiz_right", 0.1f, 0.8f},        {"quiz_wrong", 0.1f, 0.8f},
    {"blue_circle_enter", 0.2f, 1.0f}, {"footstep_walk_1", 0.03f, 0.2f},
    {"footstep_walk_2", 0.03f, 0.2f},  {"footstep_walk_3", 0.03f, 0.2f},
    {"footstep_walk_4", 0.03f, 0.2f},  {"footstep_run_1", 0.03f, 0.2f},
    {"footstep_run_2", 0.03f, 0.2f},   {"footstep_run_3", 0.03f, 0.2f},
    {"footstep_run_4", 0.03f, 0.2f},   {"typing", 0.01f, 0.1f},
    {"ambience_school", 3.0f, 10.0f},  {"music_menu", 3.0f, 12.0f},
    {"music_level", 3.0f, 12.0f},
};

// Gives each test its own empty sound folder, so the only WAV files the library can find there are
// those the test writes itself.
class SynthClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-sounds-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so files left by an interrupted run could otherwise replace
        // sounds in this one.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        SynthClips::SetSoundFolder(folder_);
    }
    void TearDown() override {
        // An empty path returns the library to its default folder; this comes before the removal
        // so that it never points at a deleted one.
        SynthClips::SetSoundFolder({});
        std::filesystem::remove_all(folder_);
    }

    // Writes a 16-bit PCM WAV file into the sound folder.
    void WriteWav(const std::string& name, int channels, int frequency,
                  const std::vector<int16_t>& samples) const {
        std::ofstream out(folder_ / (name + ".wav"), std::ios::binary);
        // The bytes go out in memory order, which is the little-endian order WAV requires only on
        // a little-endian machine.
        auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own tag and size field: the header is 44 bytes, less 8 is
        // 36. For 2000 samples that is 36 + 4000 = 4036.
        u32(36 + dataBytes);
        // Two tags in one write: "WAVE" and "fmt ", whose trailing space is part of the
        // four-character tag.
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(static_cast<uint16_t>(channels));
        u32(static_cast<uint32_t>(frequency));
        // Bytes per second, then bytes per frame: 11025 Hz stereo gives 44100 and 4.
        u32(static_cast<uint32_t>(frequency * channels * 2));
        u16(static_cast<uint16_t>(channels * 2));
        u16(16);
        out.write("data", 4);
        u32(dataBytes);
        // With no samples this writes nothing, leaving a well-formed header with an empty data
        // chunk. The stream closes on return, so the file is complete before the library opens it.
        out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    }

    std::filesystem::path folder_;
};

TEST_F(SynthClipsTest, EveryGameSoundIsAudibleMonoAndOfASensibleLength) {
    for (const auto& sound : kGameSounds) {
        std::shared_ptr<AudioClip> clip = SynthClips::Get(sound.name);
        ASSERT_NE(clip, nullptr) << sound.name;
        EXPECT_EQ(clip->Name(), sound.name);
        EXPECT_EQ(clip->Channels(), 1) << sound.name;
        EXPECT_EQ(clip->Frequency(), SynthClips::SampleRate) << sound.name;
        EXPECT_GE(clip->Length(), sound.minSeconds) << sound.name;
        EXPECT_LE(clip->Length(), sound.maxSeconds) << sound.name;
        // Reading the peak makes the samples, so this loop synthesises every sound in the table.
        EXPECT_GT(clip->Peak(), 0.2f) << sound.name;
        EXPECT_LE(clip->Peak(), 1.0f) << sound.name;
    }
    // Every table name was found above, so equal counts mean the library has no sound missing from
    // the table. A new synthesised sound needs a row there.
    EXPECT_EQ(SynthClips::Names().size(), std::size(kGameSounds));
}

// A loop's last sample runs on into its first: the jump across the seam is no larger than
// the steps between neighbouring samples inside the clip.
TEST_F(SynthClipsTest, LoopingSoundsHaveNoSeam) {
    for (const char* name : {"ambience_school", "music_menu", "music_level"}) {
        std::shared_ptr<AudioClip> clip = SynthClips::Get(name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float>& s = clip->Samples();
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // For example, if the steps inside reach 0.1, a clip ending at -0.05 and starting at 0.02
        // passes with a jump of 0.07.
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << name;
    }
}

// The library hands out every synthesised sound unmade, with the length its samples have once
// made, and makes the same samples as a fresh synthesis.
TEST_F(SynthClipsTest, SynthesisedSoundsAreMadeWhenTheirSamplesAreFirstRead) {
    for (const std::string& name : SynthClips::Names()) {
        std::shared_ptr<AudioClip> clip = SynthClips::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        // This needs clips whose samples nobody has read yet, including earlier tests in the same
        // process.
        EXPECT_FALSE(clip->SamplesMade()) << name;
        const auto frames = static_cast<size_t>(clip->SampleFrames());
        // Capturing starts before the first read, because a lazy clip logs its error about a wrong
        // sample count only when the samples are made.
        LogCapture log;
        // The floats are compared exactly, so synthesis has to be deterministic, noise included.
        EXPECT_EQ(clip->Samples(), SynthClips::Synthesise(name)->Samples()) << name;
        // Frames and samples can be compared directly because the synthesised sounds are mono.
        EXPECT_EQ(clip->Samples().size(), frames) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << name;
        EXPECT_TRUE(clip->SamplesMade()) << name;
    }
}

TEST_F(SynthClipsTest, ClipsAreMadeOnceAndTheSameEveryTime) {
    // Holding on to the first clip keeps its address in use, so the pointer comparison after
    // ClearCache cannot match by chance.
    std::shared_ptr<AudioClip> first = SynthClips::Get("coin_collect");
    EXPECT_EQ(SynthClips::Get("coin_collect"), first);
    SynthClips::ClearCache();
    std::shared_ptr<AudioClip> again = SynthClips::Get("coin_collect");
    EXPECT_NE(again, first);
    EXPECT_EQ(again->Samples(), first->Samples());
    // Different footstep variants are different sounds.
    EXPECT_NE(SynthClips::Get("footstep_walk_1")->Samples(),
              SynthClips::Get("footstep_walk_2")->Samples());
}

TEST_F(SynthClipsTest, AnUnknownNameWarnsAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(SynthClips::Get("trumpet"), nullptr);
    EXPECT_EQ(SynthClips::Synthesise("trumpet"), nullptr);
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "No sound named 'trumpet'"));
}

TEST_F(SynthClipsTest, AWavFileInTheSoundFolderReplacesTheSynthesisedSound) {
    // 2000 frames at 8000 Hz last 0.25 s, and 16384 is half of full scale. The clip keeps the
    // file's own rate instead of being converted to SampleRate.
    WriteWav("button_click", 1, 8000, std::vector<int16_t>(2000, 16384));
    std::shared_ptr<AudioClip> clip = SynthClips::Get("button_click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "button_click");
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    EXPECT_NEAR(clip->Samples()[100], 0.5f, 1e-3);
}

TEST_F(SynthClipsTest, AWavFileMayAddANewSoundInStereo) {
    // Samples are interleaved left, right: four values make two frames, and index 1 is the first
    // right-hand sample, which is negative.
    WriteWav("door_creak", 2, 11025, {1000, -1000, 2000, -2000});
    std::shared_ptr<AudioClip> clip = SynthClips::Get("door_creak");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleFrames(), 2);
    EXPECT_LT(clip->Samples()[1], 0.0f);
}

TEST_F(SynthClipsTest, AnUnreadableWavFileFallsBackToTheSynthesisedSound) {
    // The temporary stream closes at the end of the statement, so the text is on disk before Get
    // looks for it.
    std::ofstream(folder_ / "quiz_right.wav") << "not a wave file";
    LogCapture log;
    std::shared_ptr<AudioClip> clip = SynthClips::Get("quiz_right");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frequency(), SynthClips::SampleRate);
    EXPECT_EQ(clip->Samples(), SynthClips::Synthesise("quiz_right")->Samples());
    // Two messages are expected: an error about the file and a warning about the fallback. Both
    // fragments stop before the path, which differs from run to run.
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Could not read the sound file '"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning,
                                "Sound 'quiz_right': using the synthesised sound, since '"));
}

// A file of the right form that holds no sound is as unusable as one that cannot be read.
TEST_F(SynthClipsTest, AWavFileWithoutSoundFallsBackToTheSynthesisedSound) {
    // Writes just the 44-byte header, with a data size of 0.
    WriteWav("quiz_wrong", 1, 8000, {});
    LogCapture log;
    std::shared_ptr<AudioClip> clip = SynthClips::Get("quiz_wrong");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), SynthClips::Synthesise("quiz_wrong")->Samples());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Could not read the sound file '" +
                                             (folder_ / "quiz_wrong.wav").string() +
                                             "': it holds no sound"));
}

TEST_F(SynthClipsTest, TheDefaultFolderIsTheProjectsContentSounds) {
    // Undoes the folder chosen by SetUp.
    SynthClips::SetSoundFolder({});
    const std::filesystem::path folder = SynthClips::SoundFolder();
    EXPECT_EQ(folder.filename(), "sounds");
    EXPECT_EQ(folder.parent_path().filename(), "content");
    // Only the parent has to exist, since a project may have no sound files of its own.
    EXPECT_TRUE(std::filesystem::is_directory(folder.parent_path())) << folder;
}

}  // namespace
}  // namespace engine

// Tests for device selection and the SDL2_mixer backend: the silent device until one is
// selected, the fall-back to silence (with a warning) when the sound card cannot open, and real
// mixing through SDL's "dummy" driver (channels beyond the first 32) and its "disk" driver,
// whose output file shows that a voice's volume reaches the mixed samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {

using testsupport::ScopedEnv;

std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 25) % 2 == 0 ? 0.8f : -0.8f;
    return AudioClip::Create(name, 1, 22050, std::move(samples));
}

class AudioDeviceTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        AudioDevice::Select(AudioBackend::Silent);
    }

    AudioSource* MakeSource(const std::string& name) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        Run();
        return source;
    }
};

TEST_F(AudioDeviceTest, TheSilentDeviceIsCurrentUntilOneIsSelected) {
    AudioDevice::Shutdown();
    EXPECT_EQ(AudioDevice::Current().Backend(), AudioBackend::Silent);
    EXPECT_EQ(AudioDevice::Select(AudioBackend::Silent), AudioBackend::Silent);
}

TEST_F(AudioDeviceTest, AMixerThatCannotOpenFallsBackToSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    EXPECT_EQ(AudioDevice::Select(AudioBackend::Mixer), AudioBackend::Silent);
    EXPECT_EQ(AudioDevice::Current().Backend(), AudioBackend::Silent);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "Sound: the mixer could not open ("));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "); playing silently"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The game plays on silently, with sounds starting and ending as usual.
    AudioSource* source = MakeSource("Speaker");
    source->clip = Tone("beep", 0.5);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(AudioDevice::Current().Journal().size(), 1u);
    EXPECT_EQ(AudioDevice::Current().Journal()[0].clip, "beep");
    Run(30);
    EXPECT_FALSE(source->IsPlaying());
}

// A synthesised sound is made when a device that sounds first plays it; the silent device
// plays it for its length without ever making it.
TEST_F(AudioDeviceTest, OnlyADeviceThatSoundsMakesASynthesisedSound) {
    for (const bool mixer : {false, true}) {
        SCOPED_TRACE(mixer ? "mixer" : "silent");
        std::optional<ScopedEnv> driver;
        if (mixer) {
            driver.emplace("SDL_AUDIODRIVER", "dummy");
            ASSERT_EQ(AudioDevice::Select(AudioBackend::Mixer), AudioBackend::Mixer);
        } else {
            AudioDevice::Select(AudioBackend::Silent);
        }
        SynthClips::ClearCache();
        std::shared_ptr<AudioClip> clip = SynthClips::Get("win_jingle");
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->SamplesMade());
        AudioSource* source = MakeSource("Speaker");
        source->clip = clip;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(clip->SamplesMade(), mixer);
        if (!mixer) {
            // The silent device still ends it after its length, on the engine's clock.
            Run(static_cast<int>(std::ceil(clip->Length() * 60)) + 1);
            EXPECT_FALSE(source->IsPlaying());
            EXPECT_FALSE(clip->SamplesMade());
        }
        AudioDevice::Select(AudioBackend::Silent);
    }
    SynthClips::ClearCache();
}

TEST_F(AudioDeviceTest, SelectingAgainStopsTheOldDevicesSounds) {
    AudioSource* source = MakeSource("Speaker");
    source->clip = Tone("beep", 0.5);
    source->loop = true;
    source->Play();
    AudioDevice::Select(AudioBackend::Silent);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(AudioDevice::Current().Journal().empty());
}

TEST_F(AudioDeviceTest, TheMixerPlaysStopsAndFindsMoreChannelsWhenAllAreBusy) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    ASSERT_EQ(AudioDevice::Select(AudioBackend::Mixer), AudioBackend::Mixer);
    EXPECT_TRUE(log.HasFragment(LogLevel::Info, "Sound: mixer open on the 'dummy' driver"));

    AudioSource* source = MakeSource("Speaker");
    source->clip = Tone("beep", 0.5);
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());

    // Long one-shots, so none ends while the test runs: every one gets a channel of its own.
    const auto longClip = Tone("long", 20);
    const int shots = AudioDevice::MixerChannels + 8;
    for (int i = 0; i < shots; ++i) source->PlayOneShot(longClip);
    EXPECT_EQ(AudioDevice::Current().Voices().size(), static_cast<size_t>(shots + 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(AudioDevice::Current().Voices().empty());
}

// The disk driver writes the mixed output to a file in real time; this waits for enough of it.
class DiskOutput {
public:
    explicit DiskOutput(std::filesystem::path path) : path_(std::move(path)) {}

    std::vector<int16_t> Samples() const {
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<int16_t> samples(bytes.size() / 2);
        // The driver may not have written anything yet: no copy from an empty buffer.
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // Waits until `count` more samples than `from` exist (at most 10 s of wall time, so a
    // broken driver fails the test instead of hanging it).
    std::vector<int16_t> WaitFor(size_t from, size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<int16_t> samples = Samples();
        while (samples.size() < from + count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            samples = Samples();
        }
        return samples;
    }

private:
    std::filesystem::path path_;
};

TEST_F(AudioDeviceTest, TheMixedOutputCarriesEachVoicesVolume) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("schoolday-disk-audio-" + std::to_string(::getpid()) + ".raw");
    const struct {
        float volume;
        bool audible;
    } cases[] = {{1.0f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
        if (AudioDevice::Select(AudioBackend::Mixer) != AudioBackend::Mixer)
            GTEST_SKIP() << "SDL's disk audio driver is not available";

        AudioSource* source = MakeSource("Speaker");
        source->clip = Tone("beep", 0.5);
        source->loop = true;
        source->volume = c.volume;
        DiskOutput disk(file);
        const size_t before = disk.Samples().size();
        source->Play();
        // Half a second of 44.1 kHz stereo after the sound started.
        const std::vector<int16_t> samples = disk.WaitFor(before, 44100);
        ASSERT_GE(samples.size(), before + 44100) << c.volume;
        int loudest = 0;
        for (size_t i = before; i < samples.size(); ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        if (c.audible)
            EXPECT_GT(loudest, 16000) << c.volume;
        else
            EXPECT_EQ(loudest, 0) << c.volume;
        Destroy(&source->GetGameObject());
        Run();
        AudioDevice::Select(AudioBackend::Silent);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine

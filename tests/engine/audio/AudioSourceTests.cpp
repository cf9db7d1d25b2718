// Tests for AudioSource on the silent device: a clip sounds for its length on the engine's real
// clock, Play restarts it, loops keep going, one-shots overlap without touching `clip`, volume
// changes reach playing sounds, pauses hold the position, and everything stops when the source
// or its object is disabled or destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// A clip of `seconds` of a constant level at 1,000 Hz (1,000 frames a second keeps lengths exact).
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    // One channel, so samples equal frames: 0.5 s gives 500. The cast drops any fraction of a
    // frame.
    return AudioClip::Create(name, 1, 1000,
                             std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f));
}

// Runs on the silent device, whose voices (sounding now) and journal (every start, kept after the
// sound ends) are what the tests inspect. Time moves only through Run(), at 60 frames a second.
class AudioSourceTest : public testsupport::EngineTest {
protected:
    AudioSourceTest() {
        AudioDevice::Select(AudioBackend::Silent);
        // The journal belongs to the device and not to a source, so it is emptied here to let
        // tests count and index plays from zero.
        Device().ClearJournal();
    }

    // Looked up on each call and not stored, so it follows whichever device is selected.
    static AudioDevice& Device() { return AudioDevice::Current(); }

    // Without a clip argument the source has a null clip, which the tests for lone one-shots and
    // for missing clips use.
    AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr) {
        GameObject* go = GameObject::Create(name);
        auto* source = go->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }

    // These last 30 and 15 frames, the numbers behind the Run counts below.
    std::shared_ptr<AudioClip> halfSecond_ = Clip("half", 0.5);
    std::shared_ptr<AudioClip> quarter_ = Clip("quarter", 0.25);
};

TEST_F(AudioSourceTest, AClipSoundsForItsLengthOnTheRealClock) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    Run();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // 0.5 s is 30 frames of 1/60 s.
    Run(29);
    EXPECT_TRUE(source->IsPlaying());
    // The position is 29/60, about 0.483 s, just short of the end; the next frame reaches 0.5 and
    // the voice is removed.
    EXPECT_NEAR(source->PlaybackTime(), 29.0 / 60.0, 1e-4);
    Run();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Device().Voices().empty());

    // The voice is gone but its journal entry stays, so how it was started can still be checked.
    ASSERT_EQ(Device().Journal().size(), 1u);
    const AudioPlayRecord& played = Device().Journal().front();
    EXPECT_EQ(played.source, "Speaker");
    EXPECT_EQ(played.clip, "half");
    EXPECT_FLOAT_EQ(played.volume, 1.0f);
    EXPECT_FALSE(played.loop);
    EXPECT_FALSE(played.oneShot);
}

// A time scale of 0 stops game time, yet the clip still ends on its thirtieth frame, because
// voices advance on the real clock.
TEST_F(AudioSourceTest, SoundsKeepPlayingWhenGameTimeIsFrozen) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    Run();
    Time::SetTimeScale(0);
    source->Play();
    Run(29);
    EXPECT_TRUE(source->IsPlaying());
    Run();
    EXPECT_FALSE(source->IsPlaying());
}

// The second Play comes at frame 20. Had the clip gone on from there it would end 10 frames later,
// so still sounding after 29 more proves the restart. The old voice is replaced, leaving one voice
// but two journal entries.
TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsBeginning) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    Run();
    source->Play();
    Run(20);
    source->Play();
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
    ASSERT_EQ(Device().Voices().size(), 1u);
    Run(29);
    EXPECT_TRUE(source->IsPlaying());
    Run();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Device().Journal().size(), 2u);
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingUntilStopped) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    source->loop = true;
    Run();
    source->Play();
    Run(135);  // four and a half passes
    EXPECT_TRUE(source->IsPlaying());
    // 135 frames are 2.25 s; four whole passes take 2 s, which leaves the position at 0.25 in the
    // fifth.
    EXPECT_NEAR(source->PlaybackTime(), 0.25, 1e-4);
    EXPECT_TRUE(Device().Journal().back().loop);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Device().Voices().empty());
}

// A one-shot's volume is the source's volume times its own scale: 0.8 * 0.5 = 0.4 for the first,
// and 0.8 for the second, whose scale defaults to 1. Voices are listed in the order they were
// started.
TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheClipAlone) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    source->volume = 0.8f;
    Run();
    source->Play();
    source->PlayOneShot(quarter_, 0.5f);
    source->PlayOneShot(quarter_);
    EXPECT_EQ(source->clip, halfSecond_);

    std::vector<AudioVoiceInfo> voices = Device().Voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, "half");
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_TRUE(voices[1].oneShot);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(voices[2].volume, 0.8f);

    // The one-shots end after a quarter second; the clip plays on.
    Run(15);
    ASSERT_EQ(Device().Voices().size(), 1u);
    EXPECT_EQ(Device().Voices()[0].clip, "half");
    EXPECT_TRUE(source->IsPlaying());
}

// IsPlaying covers one-shots as well as the clip, so it is true here although the source's clip is
// null.
TEST_F(AudioSourceTest, AOneShotAloneCountsAsPlaying) {
    AudioSource* source = MakeSource("Speaker");
    Run();
    source->PlayOneShot(quarter_);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip, nullptr);
    Run(15);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    Run();
    source->Play();
    source->PlayOneShot(quarter_);
    // Stop works at once: the checks follow without a frame in between.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Device().Voices().empty());
}

// A null clip on the source, a null one-shot and a clip with no samples are all ignored quietly:
// no voice, no journal entry and no log message.
TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    AudioSource* source = MakeSource("Speaker");
    Run();
    LogCapture log;
    source->Play();
    source->PlayOneShot(nullptr);
    source->PlayOneShot(AudioClip::Create("empty", 1, 1000, {}));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Device().Journal().empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioSourceTest, ADisabledSourceWarnsAndPlaysNothing) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    source->SetEnabled(false);
    Run();
    // The capture starts after the frame, so the two warnings counted below come from the two
    // calls, one each.
    LogCapture log;
    source->Play();
    source->PlayOneShot(quarter_);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Device().Journal().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "AudioSource on 'Speaker' cannot play: it is disabled or its object is "
                        "inactive"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// A sounding voice takes up a changed source volume on the next frame. The one-shot keeps its own
// scale, so it goes to 0.25 * 0.5 = 0.125 while the clip goes to 0.25.
TEST_F(AudioSourceTest, VolumeChangesReachPlayingSoundsAndAreClamped) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    Run();
    source->Play();
    source->PlayOneShot(quarter_, 0.5f);
    source->volume = 0.25f;
    Run();
    std::vector<AudioVoiceInfo> voices = Device().Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.125f);

    // Pairs of the volume set and the volume heard: the range is 0 to 1, so 2 becomes 1 and -1
    // becomes 0. The journal shows it as soon as Play is called, without a frame.
    const std::pair<float, float> clamped[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (auto [set, heard] : clamped) {
        source->volume = set;
        source->Play();
        EXPECT_FLOAT_EQ(Device().Journal().back().volume, heard) << set;
    }
}

// The pause of 60 frames is longer than the whole clip, so a position that kept moving would have
// ended it. With 10 of 30 frames used, 20 remain: still playing after 19, finished on the next.
TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnPause) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    Run();
    source->Play();
    Run(10);
    source->Pause();
    Run(60);
    // A paused source does not count as playing, so IsPaused is what tells it from one that has
    // ended.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_NEAR(source->PlaybackTime(), 10.0 / 60.0, 1e-4);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Run(19);
    EXPECT_TRUE(source->IsPlaying());
    Run();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
    GameObject* go = nullptr;
    {
        // The clip and flags are set after AddComponent, so the source must not wake before the
        // scope closes; woken earlier, it would find no clip and playOnAwake still off.
        ConstructionScope scope;
        go = GameObject::Create("Radio");
        auto* source = go->AddComponent<AudioSource>();
        source->clip = halfSecond_;
        source->loop = true;
        source->playOnAwake = true;
        auto* quiet = GameObject::Create("Quiet")->AddComponent<AudioSource>();
        quiet->clip = quarter_;  // playOnAwake is off by default
    }
    ASSERT_EQ(Device().Journal().size(), 1u);
    EXPECT_EQ(Device().Journal()[0].source, "Radio");

    // Deactivating stops the loop at once, and activating again starts it afresh, which adds a
    // second journal entry: playOnAwake applies each time the source becomes enabled, not just the
    // first.
    go->SetActive(false);
    EXPECT_TRUE(Device().Voices().empty());
    go->SetActive(true);
    EXPECT_EQ(Device().Journal().size(), 2u);
    EXPECT_TRUE(go->GetComponent<AudioSource>()->IsPlaying());
}

// Every way a playing source can go away stops what it plays.
TEST_F(AudioSourceTest, DisablingOrDestroyingStopsEverything) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> act;
    };
    const Case cases[] = {
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated", [](AudioSource& s) { s.GetGameObject().SetActive(false); }},
        {"parent deactivated",
         [](AudioSource& s) { s.GetTransform().Parent()->GetGameObject().SetActive(false); }},
        {"component destroyed", [](AudioSource& s) { Destroy(&s); }},
        {"object destroyed", [](AudioSource& s) { Destroy(&s.GetGameObject()); }},
        {"parent destroyed",
         [](AudioSource& s) { Destroy(&s.GetTransform().Parent()->GetGameObject()); }},
    };
    for (const Case& c : cases) {
        // Held through a Ref because some cases destroy the parent, after which a plain pointer
        // would dangle.
        Ref<GameObject> parent = GameObject::Create("Parent");
        GameObject* child = GameObject::Create("Speaker", &parent->GetTransform());
        auto* source = child->AddComponent<AudioSource>();
        source->clip = halfSecond_;
        // A loop never ends by itself, and the quarter-second one-shot outlasts the single frame
        // run below, so silence afterwards can only come from the case's action.
        source->loop = true;
        Run();
        source->Play();
        source->PlayOneShot(quarter_);
        // Both sounds must be present first, or the empty list checked later would prove nothing.
        ASSERT_EQ(Device().Voices().size(), 2u) << c.what;
        c.act(*source);
        // Gives destruction a frame to take effect before the voices are checked.
        Run();
        EXPECT_TRUE(Device().Voices().empty()) << c.what;
        Destroy(parent.Get());  // null once a case destroyed it
        Run();
    }
}

TEST_F(AudioSourceTest, TearingDownTheEngineStopsEverySound) {
    AudioSource* source = MakeSource("Speaker", halfSecond_);
    source->loop = true;
    Run();
    source->Play();
    // Destroys the engine and its objects with it, so `source` must not be used after this. The
    // device outlives the engine and can still be asked for its voices.
    engine_.reset();
    EXPECT_TRUE(Device().Voices().empty());
}

}  // namespace
}  // namespace engine

// The sound output of the run. One device is current at a time, chosen once at start-up with
// AudioDevice::Select:
//
//   Mixer    real sound through SDL2_mixer; every sounding voice takes one mixing channel
//            (32 to start with, more when they are all busy). When the sound card cannot be
//            opened (none on most servers and CI machines) a warning is logged and the silent
//            device is used instead; the game never fails for want of sound.
//   Silent   plays nothing; it keeps track of what would be sounding, and a voice ends once its
//            clip's length has passed on the engine's real clock (so it advances by the real
//            frame delta the engine reports, deterministically under the fixed-step clock).
//            Until Select is called the silent device is current, so headless runs and tests
//            need no set-up.
//
// Both devices keep a journal of every sound started (source, clip, volume, loop) that tests
// read to assert what was heard; it holds the latest JournalLimit entries. Game code does not
// talk to the device: it plays sounds through AudioSource components. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioBackend { Silent, Mixer };

// One sound that was started.
struct AudioPlayRecord {
    std::string source;  // name of the object whose source played it
    std::string clip;
    float volume = 0;  // at the start, 0..1
    bool loop = false;
    bool oneShot = false;
    double realTime = 0;  // engine real time when it started
};

// One sound that is sounding or paused now.
struct AudioVoiceInfo {
    uint64_t voice = 0;
    std::string source;
    std::string clip;
    float volume = 0;  // current, 0..1
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    double position = 0;  // seconds into the clip; for a loop, into the current pass
};

class AudioDevice {
public:
    using VoiceId = uint64_t;  // 0 is no voice; ids are never reused within a process

    struct VoiceRequest {
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        std::string source;
    };

    static constexpr int MixerChannels = 32;
    static constexpr size_t JournalLimit = 4096;

    // Makes the wanted backend current and returns the one in use (Silent when the mixer could
    // not open). Meant to be called once at start-up, before sounds play; selecting again stops
    // every voice of the previous device.
    static AudioBackend Select(AudioBackend wanted);
    static AudioDevice& Current();
    // Stops everything and closes the sound card; call before SDL_Quit. The next use of Current()
    // gets a fresh silent device.
    static void Shutdown();

    virtual ~AudioDevice();
    virtual AudioBackend Backend() const = 0;

    // Starts a clip; 0 when there is no clip, the clip is empty or the device could not start
    // it. The volume is clamped to 0..1.
    VoiceId Start(const VoiceRequest& request);
    void Stop(VoiceId id);
    void StopAll();
    void SetVolume(VoiceId id, float volume);
    void SetPaused(VoiceId id, bool paused);
    // Started, not yet ended or stopped, and not paused.
    bool IsPlaying(VoiceId id);
    bool IsPaused(VoiceId id);
    // Seconds into the clip (0 for an unknown voice).
    double Position(VoiceId id);

    std::vector<AudioVoiceInfo> Voices();
    const std::deque<AudioPlayRecord>& Journal() const { return journal_; }
    void ClearJournal() { journal_.clear(); }

protected:
    struct Voice {
        VoiceId id = 0;
        VoiceRequest request;
        double startTime = 0;
        double pausedAt = 0;
        double pausedTotal = 0;
        bool paused = false;
        int channel = -1;  // the mixing channel, for the mixer
    };

    // Backend hooks; the base has already updated the voice's fields.
    virtual bool OnStart(Voice& voice) = 0;
    virtual void OnStop(Voice& voice) = 0;
    virtual void OnVolume(Voice& voice) = 0;
    virtual void OnPaused(Voice& voice) = 0;
    virtual bool HasEnded(const Voice& voice) = 0;
    // Called after ended voices are dropped, for the backend's own clean-up.
    virtual void AfterSweep() {}

    // The engine's real time: the clock every voice runs on.
    static double Now();
    // Seconds the voice has sounded (pauses excluded), not wrapped for loops.
    static double Elapsed(const Voice& voice);

    const std::vector<Voice>& ActiveVoices() const { return voices_; }

private:
    void Sweep();
    Voice* Find(VoiceId id);

    std::vector<Voice> voices_;
    std::deque<AudioPlayRecord> journal_;
};

}  // namespace engine

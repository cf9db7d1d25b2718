// A component that plays sounds from its object through the current AudioDevice. It has one
// main clip (`clip`, started with Play, optionally looping) and any number of overlapping
// one-shots (PlayOneShot), which leave `clip` alone. Everything it plays stops when the
// component is disabled, its object is deactivated, or either is destroyed.
//
// The fields are scene-authored. A change of `volume` reaches the sounds already playing by the
// end of the frame (and at once on the next call to the source); `loop` takes effect at the
// next Play.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1; one-shots play at this times their own scale
    bool loop = false;
    // Plays `clip` whenever the source becomes enabled on an active object.
    bool playOnAwake = false;

    ~AudioSource() override;

    // Starts `clip` from its beginning, replacing the main clip's previous run; one-shots keep
    // playing. Nothing happens without a clip. On a disabled source or inactive object a warning
    // is logged and nothing plays.
    void Play();
    // Plays `oneShot` once at volume × volumeScale, overlapping whatever already plays.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    // Stops the main clip and every one-shot.
    void Stop();
    // Holds everything this source plays where it is; UnPause resumes it.
    void Pause();
    void UnPause();

    // The main clip or a one-shot is sounding (a paused source is not playing).
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the main clip's current pass; 0 when it does not play.
    float PlaybackTime() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct OneShot {
        AudioDevice::VoiceId voice;
        float scale;
    };
    bool CanPlay(const char* what);
    // Pushes a changed `volume` to the voices and forgets the ones that ended.
    void Refresh() const;

    mutable AudioDevice::VoiceId main_ = 0;
    mutable std::vector<OneShot> oneShots_;
    mutable float appliedVolume_ = 1;
    bool paused_ = false;
};

}  // namespace engine

// AudioSource: the main clip and one-shot voices of one component, kept in step with its
// enabled state and its volume field.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Keeps only voice ids and asks the device about them, so a sound's real state lives in the
// device. Starting, pausing and stopping go straight there, while Refresh, run each frame and
// before most calls, drops ended ids and then pushes a changed volume. A source holding no ids is
// destroyed without touching Current(), which would create a silent device after Shutdown.
AudioSource::~AudioSource() {
    if (main_ == 0 && oneShots_.empty()) return;
    AudioDevice& device = AudioDevice::Current();
    device.Stop(main_);
    for (const OneShot& shot : oneShots_) device.Stop(shot.voice);
}

bool AudioSource::CanPlay(const char* what) {
    if (IsActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource on '") + GetGameObject().name + "' cannot " + what +
                 ": it is disabled or its object is inactive");
    return false;
}

void AudioSource::Play() {
    if (!clip) return;
    if (!CanPlay("play")) return;
    // The pause flag covers the whole source, so starting a clip also resumes held one-shots.
    UnPause();
    Refresh();
    AudioDevice& device = AudioDevice::Current();
    device.Stop(main_);
    // A failed start returns 0, which leaves the source with no main voice.
    main_ = device.Start({clip, volume, loop, false, GetGameObject().name});
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!CanPlay("play a one-shot")) return;
    UnPause();
    Refresh();
    AudioDevice::VoiceId voice = AudioDevice::Current().Start(
        {std::move(oneShot), volume * volumeScale, false, true, GetGameObject().name});
    // The scale is kept so later volume changes can reapply it: at scale 0.5, moving volume from
    // 0.8 to 0.4 takes the voice from 0.4 to 0.2.
    if (voice != 0) oneShots_.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    AudioDevice& device = AudioDevice::Current();
    device.Stop(main_);
    main_ = 0;
    for (const OneShot& shot : oneShots_) device.Stop(shot.voice);
    oneShots_.clear();
    // Clearing the flag lets a source disabled while paused start afresh when enabled again.
    paused_ = false;
}

void AudioSource::Pause() {
    AudioDevice& device = AudioDevice::Current();
    device.SetPaused(main_, true);
    for (const OneShot& shot : oneShots_) device.SetPaused(shot.voice, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    AudioDevice& device = AudioDevice::Current();
    device.SetPaused(main_, false);
    for (const OneShot& shot : oneShots_) device.SetPaused(shot.voice, false);
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    Refresh();
    AudioDevice& device = AudioDevice::Current();
    if (device.IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&device](const OneShot& shot) { return device.IsPlaying(shot.voice); });
}

bool AudioSource::IsPaused() const {
    Refresh();
    AudioDevice& device = AudioDevice::Current();
    if (device.IsPaused(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&device](const OneShot& shot) { return device.IsPaused(shot.voice); });
}

float AudioSource::PlaybackTime() const {
    // An ended id may still be held here; ids are never reused, so it cannot report another
    // sound's position.
    return static_cast<float>(AudioDevice::Current().Position(main_));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    Refresh();
}

void AudioSource::Refresh() const {
    if (main_ == 0 && oneShots_.empty()) return;
    AudioDevice& device = AudioDevice::Current();
    auto ended = [&device](AudioDevice::VoiceId id) {
        // A paused voice is not playing either, so without the second test it would be forgotten
        // and could never be resumed or stopped.
        return !device.IsPlaying(id) && !device.IsPaused(id);
    };
    if (main_ != 0 && ended(main_)) main_ = 0;
    std::erase_if(oneShots_, [&](const OneShot& shot) { return ended(shot.voice); });
    if (volume == appliedVolume_) return;
    appliedVolume_ = volume;
    device.SetVolume(main_, volume);
    for (const OneShot& shot : oneShots_) device.SetVolume(shot.voice, volume * shot.scale);
}

}  // namespace engine

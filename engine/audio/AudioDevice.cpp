// The current device, backend selection with its fall-back, and the voice bookkeeping both
// backends share: timing on the engine's real clock, pauses, the journal.
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackends.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// One slot holds the current device, and each device keeps its own list of voices. Start offers a
// voice to the backend and, once accepted, journals it and stores it under a new id. Volume, pause
// and position calls look that id up through Find, which first sweeps out ended voices, so the id
// of an ended voice behaves like an unknown one. Positions are worked out from the clock and the
// recorded pauses, not asked of the backend.
std::unique_ptr<AudioDevice>& CurrentSlot() {
    static std::unique_ptr<AudioDevice> slot;
    return slot;
}

// Shared by all devices and not reset when one is replaced, so an id from the old device cannot
// match a voice on the new one. It starts at 1 because 0 means no voice.
AudioDevice::VoiceId nextVoiceId = 1;

float ClampVolume(float volume) {
    if (!(volume > 0)) return 0;  // NaN as well
    return volume > 1 ? 1.0f : volume;
}

}  // namespace

AudioBackend AudioDevice::Select(AudioBackend wanted) {
    std::unique_ptr<AudioDevice>& slot = CurrentSlot();
    // The old device goes first: the mixer cannot be opened twice.
    slot.reset();
    if (wanted == AudioBackend::Mixer) slot = audio_detail::OpenMixerDevice();
    // Also reached when the mixer failed to open, so the returned backend can differ from the
    // wanted one.
    if (!slot) slot = audio_detail::MakeSilentDevice();
    return slot->Backend();
}

AudioDevice& AudioDevice::Current() {
    std::unique_ptr<AudioDevice>& slot = CurrentSlot();
    if (!slot) slot = audio_detail::MakeSilentDevice();
    return *slot;
}

void AudioDevice::Shutdown() {
    CurrentSlot().reset();
}

AudioDevice::~AudioDevice() = default;

double AudioDevice::Now() {
    return Time::RealTimeAsDouble();
}

// During a pause the clock stands at pausedAt, and pausedTotal holds only finished pauses. A voice
// started at 10, paused at 12 and resumed at 15 has played 16 - 10 - 3 = 3 seconds at time 16.
double AudioDevice::Elapsed(const Voice& voice) {
    const double until = voice.paused ? voice.pausedAt : Now();
    return std::max(0.0, until - voice.startTime - voice.pausedTotal);
}

AudioDevice::VoiceId AudioDevice::Start(const VoiceRequest& request) {
    if (!request.clip || request.clip->SampleFrames() == 0) return 0;
    Sweep();
    Voice voice;
    voice.id = nextVoiceId++;
    voice.request = request;
    voice.request.volume = ClampVolume(request.volume);
    voice.startTime = Now();
    // The backend decides before anything is recorded, so a refused voice leaves no journal entry
    // and no list entry; only its id is used up.
    if (!OnStart(voice)) return 0;
    journal_.push_back({voice.request.source, request.clip->Name(), voice.request.volume,
                        request.loop, request.oneShot, voice.startTime});
    while (journal_.size() > JournalLimit) journal_.pop_front();
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

// Searches the list without sweeping, so a voice that has ended but is still listed gets its
// OnStop too.
void AudioDevice::Stop(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    OnStop(*it);
    voices_.erase(it);
}

void AudioDevice::StopAll() {
    for (Voice& voice : voices_) OnStop(voice);
    voices_.clear();
    AfterSweep();
}

void AudioDevice::SetVolume(VoiceId id, float volume) {
    Voice* voice = Find(id);
    if (voice == nullptr) return;
    const float clamped = ClampVolume(volume);
    // Compared after clamping, so asking for 1.5 on a voice already at 1 does not reach the
    // backend.
    if (clamped == voice->request.volume) return;
    voice->request.volume = clamped;
    OnVolume(*voice);
}

void AudioDevice::SetPaused(VoiceId id, bool paused) {
    Voice* voice = Find(id);
    // A second pause must not get through: it would move pausedAt forward and count the time
    // already spent paused as played.
    if (voice == nullptr || voice->paused == paused) return;
    if (paused) {
        voice->pausedAt = Now();
    } else {
        voice->pausedTotal += std::max(0.0, Now() - voice->pausedAt);
    }
    voice->paused = paused;
    OnPaused(*voice);
}

bool AudioDevice::IsPlaying(VoiceId id) {
    const Voice* voice = Find(id);
    return voice != nullptr && !voice->paused;
}

bool AudioDevice::IsPaused(VoiceId id) {
    const Voice* voice = Find(id);
    return voice != nullptr && voice->paused;
}

double AudioDevice::Position(VoiceId id) {
    const Voice* voice = Find(id);
    if (voice == nullptr) return 0;
    const double elapsed = Elapsed(*voice);
    const double length = voice->request.clip->Length();
    // A loop wraps: 7 seconds into a 3-second clip is position 1. The length check keeps fmod from
    // dividing by zero.
    return voice->request.loop && length > 0 ? std::fmod(elapsed, length) : elapsed;
}

std::vector<AudioVoiceInfo> AudioDevice::Voices() {
    Sweep();
    std::vector<AudioVoiceInfo> out;
    out.reserve(voices_.size());
    for (const Voice& v : voices_) {
        const double length = v.request.clip->Length();
        const double elapsed = Elapsed(v);
        out.push_back({v.id, v.request.source, v.request.clip->Name(), v.request.volume,
                       v.request.loop, v.request.oneShot, v.paused,
                       v.request.loop && length > 0 ? std::fmod(elapsed, length) : elapsed});
    }
    return out;
}

void AudioDevice::Sweep() {
    const size_t before = voices_.size();
    std::erase_if(voices_, [this](const Voice& v) { return HasEnded(v); });
    // The backend's hook runs only when a voice was removed, not on each lookup.
    if (voices_.size() != before) AfterSweep();
}

// The pointer leads into voices_, so use it before anything starts, stops or sweeps voices.
AudioDevice::Voice* AudioDevice::Find(VoiceId id) {
    if (id == 0) return nullptr;
    Sweep();
    for (Voice& voice : voices_)
        if (voice.id == id) return &voice;
    return nullptr;
}

}  // namespace engine

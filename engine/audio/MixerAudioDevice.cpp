// The device that plays through SDL2_mixer. Each clip is converted once to the sound card's
// format and kept as a mixer chunk while some voice holds the clip; each sounding voice takes
// one free mixing channel, whose volume is set before the clip starts so its first samples
// already play at the right level.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackends.h"
#include "engine/core/Log.h"

namespace engine::audio_detail {
namespace {

// More voices than this at once is a fault of the game, not a reason to grow further.
constexpr int MaxMixerChannels = 256;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

class MixerAudioDevice final : public AudioDevice {
public:
    MixerAudioDevice(int frequency, Uint16 format, int channels)
        : frequency_(frequency),
          format_(format),
          channels_(channels),
          owners_(static_cast<size_t>(MixerChannels), 0) {}

    ~MixerAudioDevice() override {
        StopAll();
        for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.chunk);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    AudioBackend Backend() const override { return AudioBackend::Mixer; }

protected:
    bool OnStart(Voice& voice) override {
        Mix_Chunk* chunk = ChunkFor(voice.request.clip);
        if (chunk == nullptr) return false;
        const int channel = FreeChannel();
        if (channel < 0) {
            Log::Warning("Sound: all " + std::to_string(owners_.size()) +
                         " mixing channels are busy; '" + voice.request.clip->Name() +
                         "' was not played");
            return false;
        }
        Mix_Volume(channel, MixVolume(voice.request.volume));
        if (Mix_PlayChannel(channel, chunk, voice.request.loop ? -1 : 0) < 0) {
            Log::Warning("Sound: '" + voice.request.clip->Name() +
                         "' could not be played: " + Mix_GetError());
            return false;
        }
        owners_[static_cast<size_t>(channel)] = voice.id;
        voice.channel = channel;
        return true;
    }

    void OnStop(Voice& voice) override {
        if (!Owns(voice)) return;
        Mix_HaltChannel(voice.channel);
        owners_[static_cast<size_t>(voice.channel)] = 0;
    }

    void OnVolume(Voice& voice) override {
        if (Owns(voice)) Mix_Volume(voice.channel, MixVolume(voice.request.volume));
    }

    void OnPaused(Voice& voice) override {
        if (!Owns(voice)) return;
        if (voice.paused)
            Mix_Pause(voice.channel);
        else
            Mix_Resume(voice.channel);
    }

    // A paused channel still counts as playing for the mixer, so a paused voice stays.
    bool HasEnded(const Voice& voice) override {
        return !Owns(voice) || Mix_Playing(voice.channel) == 0;
    }

    // Chunks of clips that nothing holds any more are freed; no channel can be playing them,
    // since every voice keeps its clip alive.
    void AfterSweep() override {
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            if (it->second.clip.expired()) {
                Mix_FreeChunk(it->second.chunk);
                it = chunks_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct ChunkEntry {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };

    bool Owns(const Voice& voice) const {
        return voice.channel >= 0 && static_cast<size_t>(voice.channel) < owners_.size() &&
               owners_[static_cast<size_t>(voice.channel)] == voice.id;
    }

    int FreeChannel() {
        for (size_t i = 0; i < owners_.size(); ++i)
            if (Mix_Playing(static_cast<int>(i)) == 0) return static_cast<int>(i);
        if (owners_.size() >= static_cast<size_t>(MaxMixerChannels)) return -1;
        const size_t first = owners_.size();
        const int grown = Mix_AllocateChannels(static_cast<int>(first) + MixerChannels);
        owners_.resize(static_cast<size_t>(grown), 0);
        return owners_.size() > first ? static_cast<int>(first) : -1;
    }

    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
        auto found = chunks_.find(clip.get());
        if (found != chunks_.end()) {
            if (found->second.clip.lock() == clip) return found->second.chunk;
            // A freed clip's address came back with a new clip.
            Mix_FreeChunk(found->second.chunk);
            chunks_.erase(found);
        }
        Mix_Chunk* chunk = Convert(*clip);
        if (chunk != nullptr) chunks_[clip.get()] = {clip, chunk};
        return chunk;
    }

    Mix_Chunk* Convert(const AudioClip& clip) const {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()),
                              clip.Frequency(), format_, static_cast<Uint8>(channels_),
                              frequency_) < 0) {
            Log::Warning("Sound: '" + clip.Name() + "' cannot be converted: " + SDL_GetError());
            return nullptr;
        }
        const size_t bytes = clip.Samples().size() * sizeof(float);
        auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<size_t>(cvt.len_mult)));
        if (buffer == nullptr) return nullptr;
        std::memcpy(buffer, clip.Samples().data(), bytes);
        cvt.buf = buffer;
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Sound: '" + clip.Name() + "' cannot be converted: " + SDL_GetError());
            SDL_free(buffer);
            return nullptr;
        }
        auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        if (chunk == nullptr) {
            SDL_free(buffer);
            return nullptr;
        }
        // allocated = 1: Mix_FreeChunk frees the buffer with SDL_free.
        chunk->allocated = 1;
        chunk->abuf = buffer;
        chunk->alen = static_cast<Uint32>(cvt.len_cvt);
        chunk->volume = MIX_MAX_VOLUME;
        return chunk;
    }

    int frequency_;
    Uint16 format_;
    int channels_;
    std::vector<VoiceId> owners_;  // the voice each mixing channel was last given to
    std::unordered_map<const AudioClip*, ChunkEntry> chunks_;
};

void WarnSilent(const std::string& reason) {
    Log::Warning("Sound: the mixer could not open (" + reason + "); playing silently");
}

}  // namespace

std::unique_ptr<AudioDevice> OpenMixerDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WarnSilent(SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        WarnSilent(reason);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(AudioDevice::MixerChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Sound: mixer open on the '" + std::string(driver != nullptr ? driver : "?") +
              "' driver, " + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
              " output channels, " + std::to_string(AudioDevice::MixerChannels) +
              " mixing channels");
    return std::make_unique<MixerAudioDevice>(frequency, format, channels);
}

}  // namespace engine::audio_detail

// Clip construction and checks, 16-bit conversion, and WAV reading through SDL's own reader and
// converter (neither needs the audio subsystem to be initialised).
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        Log::Error("Audio clip '" + name + "' has " + std::to_string(channels) +
                   " channels; only mono and stereo are supported");
        return nullptr;
    }
    if (frequency <= 0) {
        Log::Error("Audio clip '" + name + "' has an invalid sample rate " +
                   std::to_string(frequency));
        return nullptr;
    }
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("Audio clip '" + name + "' has " + std::to_string(samples.size()) +
                   " samples, not a whole number of stereo frames");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::CreateFromInt16(std::string name, int channels, int frequency,
                                                      const std::vector<int16_t>& samples) {
    std::vector<float> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32767.0f; });
    return Create(std::move(name), channels, frequency, std::move(converted));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string name) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &length) == nullptr) {
        Log::Error("Could not read the sound file '" + path.string() + "': " + SDL_GetError());
        return nullptr;
    }
    if (length == 0) {
        // Nothing to convert (and no buffer to copy from): a file without sound is a mistake.
        Log::Error("Could not read the sound file '" + path.string() + "': it holds no sound");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    const int channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), wavFormat.freq) < 0) {
        Log::Error("Could not convert the sound file '" + path.string() + "': " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Could not convert the sound file '" + path.string() + "': " + SDL_GetError());
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return Create(std::move(name), channels, wavFormat.freq, std::move(samples));
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace engine

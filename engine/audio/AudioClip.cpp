// Clip construction and checks, 16-bit conversion, and WAV reading through SDL's own reader and
// converter (neither needs the audio subsystem to be initialised).
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

// Clips come out of two factories behind one format check: the eager one stores its samples and
// uses up the once flag, the lazy one stores a maker that the first Samples() call runs. The
// 16-bit and WAV loaders convert to float and then go through the eager factory. Peak and the
// 16-bit export read through Samples(), so calling either on a lazy clip makes its samples.
bool AudioClip::Valid(const std::string& name, int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        Log::Error("Audio clip '" + name + "' has " + std::to_string(channels) +
                   " channels; only mono and stereo are supported");
        return false;
    }
    if (frequency <= 0) {
        Log::Error("Audio clip '" + name + "' has an invalid sample rate " +
                   std::to_string(frequency));
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    if (!Valid(name, channels, frequency)) return nullptr;
    // With one channel the remainder is always 0, so only stereo can fail here, which is why the
    // message speaks of stereo frames: 5 samples leave a remainder of 1.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("Audio clip '" + name + "' has " + std::to_string(samples.size()) +
                   " samples, not a whole number of stereo frames");
        return nullptr;
    }
    const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    auto clip =
        std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, frames));
    clip->samples_ = std::move(samples);
    // Uses up the flag with an empty call. Otherwise the first Samples() would run its own lambda,
    // call the maker this clip does not have and throw.
    std::call_once(clip->made_, [] {});
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateLazy(std::string name, int channels, int frequency,
                                                 int sampleFrames,
                                                 std::function<std::vector<float>()> make) {
    if (!Valid(name, channels, frequency)) return nullptr;
    // Zero frames pass, since only a negative length or a missing maker is refused.
    if (sampleFrames < 0 || !make) {
        Log::Error("Audio clip '" + name + "' has no samples to make");
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, sampleFrames));
    clip->make_ = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::Samples() const {
    // Callers arriving together wait until the first has finished making the samples. If the maker
    // throws, the flag stays unset and the maker is still in place, so the next call tries again.
    std::call_once(made_, [this] {
        samples_ = make_();
        // Releases whatever the maker captured, and is also the sign SamplesMade() goes by.
        make_ = nullptr;
        const size_t wanted = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
        // The length was announced at creation, before any samples existed, so they must be fitted
        // to it: 100 stereo frames want 200 values, and a maker that returns 150 gets 50 zeros
        // appended.
        if (samples_.size() != wanted) {
            Log::Error("Audio clip '" + name_ + "' was made with " +
                       std::to_string(samples_.size()) + " samples instead of " +
                       std::to_string(wanted));
            samples_.resize(wanted, 0.0f);
        }
    });
    return samples_;
}

bool AudioClip::SamplesMade() const {
    // An eager clip never holds a maker, so it answers true from the start.
    return !make_;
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
    // Mono stays mono and anything wider becomes stereo. The conversion below is given the file's
    // own rate on both sides, so it does not resample.
    const int channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt;
    // Only a negative result is a failure; 0 means the data already has the wanted format.
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), wavFormat.freq) < 0) {
        Log::Error("Could not convert the sound file '" + path.string() + "': " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, not just
    // the input. Going from 16-bit to float, for one, doubles the bytes.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    // The bytes are copied by now, so the returns below have no SDL buffer left to free.
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Could not convert the sound file '" + path.string() + "': " + SDL_GetError());
        return nullptr;
    }
    // len_cvt is the converted size in bytes, which can be smaller than the work buffer.
    std::vector<float> samples(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    // Drops a trailing partial frame, which Create would otherwise reject: 7 stereo values become
    // 6.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return Create(std::move(name), channels, wavFormat.freq, std::move(samples));
}

std::vector<int16_t> AudioClip::ToInt16() const {
    const std::vector<float>& samples = Samples();
    std::vector<int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        // Clamping comes first because a value beyond full scale would not fit 16 bits. 0.5 scales
        // to 16383.5 and rounds to 16384; an input of -32768 from CreateFromInt16 lies just below
        // -1 and comes back as -32767.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

float AudioClip::Peak() const {
    float peak = 0;
    // A NaN sample is passed over, because comparing it with the peak is false.
    for (float s : Samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace engine

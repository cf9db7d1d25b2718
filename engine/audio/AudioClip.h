// A sound held in memory: a name, interleaved PCM samples (mono or stereo), their sample rate
// and the length in seconds. Clips are immutable once made and shared (std::shared_ptr) by every
// source that plays them; the sound device converts a clip to its own format when first played.
// Samples are kept as floats in -1..1, whichever form they were made from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Makes a clip from interleaved samples. A channel count other than 1 or 2, a sample rate
    // that is not positive, or a sample count that is not a whole number of frames logs an
    // error and returns null.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);
    // The same from signed 16-bit samples (full scale 32767).
    static std::shared_ptr<AudioClip> CreateFromInt16(std::string name, int channels, int frequency,
                                                      const std::vector<int16_t>& samples);
    // Reads a WAV file of any format SDL reads (PCM 8/16/32-bit, float, IMA ADPCM ...); more
    // than two channels are mixed down to stereo. Null, with an error logged, when the file is
    // missing or unreadable. Works without an open sound device.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string name);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Samples per channel.
    int SampleFrames() const { return static_cast<int>(samples_.size()) / channels_; }
    float Length() const { return static_cast<float>(SampleFrames()) / frequency_; }
    // Interleaved, left first.
    const std::vector<float>& Samples() const { return samples_; }
    // The samples converted to 16-bit, clamped to full scale.
    std::vector<int16_t> ToInt16() const;
    // The largest absolute sample value: 0 for a silent clip.
    float Peak() const;

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
        : name_(std::move(name)),
          channels_(channels),
          frequency_(frequency),
          samples_(std::move(samples)) {}

    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> samples_;
};

}  // namespace engine

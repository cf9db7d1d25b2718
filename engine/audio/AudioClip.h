// A sound held in memory: a name, interleaved PCM samples (mono or stereo), their sample rate
// and the length in seconds. Clips are immutable once made and shared (std::shared_ptr) by every
// source that plays them; the sound device converts a clip to its own format when first played.
// Samples are kept as floats in -1..1, whichever form they were made from. A lazy clip knows its
// name, format and length at once but makes its samples only when they are first asked for: a
// synthesised sound costs nothing until a device that sounds plays it, and nothing at all on the
// silent device, which needs only the length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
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
    // A clip of `sampleFrames` frames whose samples `make` returns the first time they are asked
    // for (a result of another size is cut or padded with silence to that length, with an error
    // logged). Null, with an error logged, for the checks of Create or a negative length.
    static std::shared_ptr<AudioClip> CreateLazy(std::string name, int channels, int frequency,
                                                 int sampleFrames,
                                                 std::function<std::vector<float>()> make);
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
    int SampleFrames() const { return frames_; }
    float Length() const { return static_cast<float>(SampleFrames()) / frequency_; }
    // Interleaved, left first; a lazy clip makes them now if it has not yet.
    const std::vector<float>& Samples() const;
    // False for a lazy clip whose samples have not been asked for yet.
    bool SamplesMade() const;
    // The samples converted to 16-bit, clamped to full scale.
    std::vector<int16_t> ToInt16() const;
    // The largest absolute sample value: 0 for a silent clip.
    float Peak() const;

private:
    AudioClip(std::string name, int channels, int frequency, int frames)
        : name_(std::move(name)), channels_(channels), frequency_(frequency), frames_(frames) {}
    static bool Valid(const std::string& name, int channels, int frequency);

    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    // Made once, by the first caller of Samples() (or at creation for an eager clip).
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
    mutable std::vector<float> samples_;
};

}  // namespace engine

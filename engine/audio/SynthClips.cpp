// The synthesised sounds and the lookup that prefers a recording from the sound folder.
//
// Contents: a small synthesiser (tones with pitch glides and envelopes, filtered noise, a
// seamless-loop crossfade), the recipes (one function per sound), the cache and file lookup.
// Every recipe is deterministic: its noise comes from a generator seeded by the sound's name,
// never from the game's random source, so generating sounds does not change a seeded run.
#include "engine/audio/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// Synthesiser

constexpr double Rate = SynthClips::SampleRate;
constexpr double TwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square };

// Xorshift32 seeded from the sound's name (FNV-1a), so each sound has its own fixed noise.
class Noise {
public:
    explicit Noise(std::string_view seed) {
        uint32_t h = 2166136261u;
        for (char c : seed) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        state_ = h != 0 ? h : 1;
    }
    // Uniform in -1..1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float Between(float low, float high) { return low + (Next() * 0.5f + 0.5f) * (high - low); }

private:
    uint32_t state_;
};

size_t FrameCount(double seconds) {
    return static_cast<size_t>(seconds * Rate);
}

Samples Silence(double seconds) {
    return Samples(FrameCount(seconds), 0.0f);
}

// Attack ramp, optional exponential decay, and a release ramp at the end, so no sound starts or
// stops with a click.
struct Envelope {
    double attack = 0.003;
    double decay = 0;  // time constant in seconds; 0 holds the level
    double release = 0.01;

    double At(double t, double duration) const {
        double level = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        if (decay > 0) level *= std::exp(-t / decay);
        if (release > 0) level *= std::clamp((duration - t) / release, 0.0, 1.0);
        return level;
    }
};

struct Tone {
    double start = 0;
    double duration = 0.1;
    double frequency = 440;
    double frequencyEnd = 0;  // 0: no glide; otherwise an exponential glide to this
    double amplitude = 1;
    Wave wave = Wave::Sine;
    Envelope envelope;
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones
};

double Oscillate(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(TwoPi * p);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::fabs(p - 0.5);
        // A rounded square: bright but without the harshness of a hard edge.
        case Wave::Square:
            return std::tanh(4.0 * std::sin(TwoPi * p));
    }
    return 0;
}

void Add(Samples& out, const Tone& tone) {
    const size_t first = static_cast<size_t>(tone.start * Rate);
    const size_t count = static_cast<size_t>(tone.duration * Rate);
    const double end = tone.frequencyEnd > 0 ? tone.frequencyEnd : tone.frequency;
    double phase = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        double f = tone.frequency * std::pow(end / tone.frequency, t / tone.duration);
        if (tone.vibratoDepth > 0)
            f *= std::pow(2.0, tone.vibratoDepth / 12.0 * std::sin(TwoPi * tone.vibratoRate * t));
        out[first + i] += static_cast<float>(tone.amplitude * tone.envelope.At(t, tone.duration) *
                                             Oscillate(tone.wave, phase));
        phase += f / Rate;
    }
}

struct NoiseBurst {
    double start = 0;
    double duration = 0.1;
    double amplitude = 1;
    double lowpass = 8000;  // Hz; one-pole filters, gentle slopes are all these sounds need
    double highpass = 0;    // Hz; 0 for none
    Envelope envelope;
};

double OnePole(double cutoff) {
    return 1.0 - std::exp(-TwoPi * cutoff / Rate);
}

void Add(Samples& out, const NoiseBurst& burst, Noise& noise) {
    const size_t first = static_cast<size_t>(burst.start * Rate);
    const size_t count = static_cast<size_t>(burst.duration * Rate);
    const double lowA = OnePole(burst.lowpass);
    const double highA = burst.highpass > 0 ? OnePole(burst.highpass) : 0;
    double low = 0;
    double floorLevel = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        low += lowA * (noise.Next() - low);
        floorLevel += highA * (low - floorLevel);
        const double value = burst.highpass > 0 ? low - floorLevel : low;
        out[first + i] +=
            static_cast<float>(burst.amplitude * burst.envelope.At(t, burst.duration) * value);
    }
}

// Scales so the loudest sample is `peak`: every sound lands at a known level whatever its
// recipe adds up to.
Samples Normalised(Samples samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
        for (float& s : samples) s *= peak / loudest;
    return samples;
}

// Makes a loop seamless: the `fade` seconds past the end are blended into the start with an
// equal-power crossfade, so the last sample runs on into the first. `samples` must hold the loop
// plus the fade.
Samples Looped(Samples samples, double loopSeconds, double fade) {
    const size_t n = FrameCount(loopSeconds);
    const size_t f = std::min(static_cast<size_t>(fade * Rate), samples.size() - n);
    for (size_t i = 0; i < f; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(f);
        samples[i] =
            static_cast<float>(samples[i] * std::sqrt(x) + samples[n + i] * std::sqrt(1 - x));
    }
    samples.resize(n);
    return samples;
}

double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// ---------------------------------------------------------------------------------------------
// Recipes

Samples ButtonClick(Noise& noise, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.035, 1400, 900, 0.8, Wave::Sine, {0.001, 0.008, 0.005}});
    Add(s, NoiseBurst{0, 0.012, 0.3, 6000, 2000, {0.0005, 0.003, 0.003}}, noise);
    return Normalised(s, 0.6f);
}

Samples ExitClick(Noise&, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.075, 900, 450, 1, Wave::Triangle, {0.001, 0.02, 0.01}});
    return Normalised(s, 0.6f);
}

Samples ModeClick(Noise&, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.045, 700, 0, 1, Wave::Sine, {0.001, 0.015, 0.008}});
    Add(s, Tone{0.045, 0.06, 1050, 0, 1, Wave::Sine, {0.001, 0.02, 0.01}});
    return Normalised(s, 0.6f);
}

Samples SelectionClick(Noise&, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.04, 1600, 0, 0.5, Wave::Square, {0.001, 0.01, 0.008}});
    return Normalised(s, 0.5f);
}

Samples PlayButton(Noise&, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.28, 400, 1200, 1, Wave::Triangle, {0.005, 0.15, 0.03}});
    Add(s, Tone{0, 0.28, 800, 2400, 0.3, Wave::Sine, {0.005, 0.1, 0.03}});
    return Normalised(s, 0.7f);
}

// A rising major arpeggio ending on a held chord.
Samples WinJingle(Noise&, double seconds) {
    Samples s = Silence(seconds);
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        Add(s, Tone{i * 0.14, 0.16, Midi(run[i]), 0, 1, Wave::Triangle, {0.004, 0.12, 0.02}});
        Add(s, Tone{i * 0.14, 0.16, Midi(run[i] + 12), 0, 0.25, Wave::Sine, {0.004, 0.08, 0.02}});
    }
    for (int note : {84, 79, 76}) {
        const double level = note == 84 ? 1.0 : 0.5;
        Add(s, Tone{0.42, 0.66, Midi(note), 0, level, Wave::Triangle, {0.006, 0.3, 0.1}});
    }
    return Normalised(s, 0.7f);
}

// A slow falling line ending on a wavering low note.
Samples FailJingle(Noise&, double seconds) {
    Samples s = Silence(seconds);
    const int fall[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        Add(s, Tone{i * 0.24, 0.24, Midi(fall[i]), 0, 1, Wave::Triangle, {0.01, 0.2, 0.03}});
    Tone last{0.72, 0.46, Midi(64), 0, 1, Wave::Triangle, {0.01, 0.35, 0.12}};
    last.vibratoRate = 6;
    last.vibratoDepth = 0.3;
    Add(s, last);
    return Normalised(s, 0.65f);
}

Samples CoinCollect(Noise&, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.075, Midi(83), 0, 0.6, Wave::Square, {0.001, 0.05, 0.005}});
    Add(s, Tone{0.075, 0.3, Midi(88), 0, 0.6, Wave::Square, {0.001, 0.12, 0.04}});
    return Normalised(s, 0.6f);
}

// Two bell strikes: each a fundamental with inharmonic partials that die away faster.
Samples Notification(Noise&, double seconds) {
    Samples s = Silence(seconds);
    for (auto [start, f] : {std::pair{0.0, 880.0}, std::pair{0.13, 1320.0}}) {
        Add(s, Tone{start, 0.45, f, 0, 1, Wave::Sine, {0.002, 0.16, 0.05}});
        Add(s, Tone{start, 0.3, f * 2.76, 0, 0.3, Wave::Sine, {0.002, 0.05, 0.05}});
        Add(s, Tone{start, 0.2, f * 5.4, 0, 0.12, Wave::Sine, {0.002, 0.02, 0.05}});
    }
    return Normalised(s, 0.6f);
}

// Bubbles (short rising blips at random pitches) over a faint fizz.
Samples AddingChemical(Noise& noise, double seconds) {
    Samples s = Silence(seconds);
    for (int i = 0; i < 12; ++i) {
        const double start = noise.Between(0.0f, 0.65f);
        const double f = noise.Between(300.0f, 800.0f);
        Add(s, Tone{start, 0.06, f, f * 1.8, 0.8, Wave::Sine, {0.002, 0.025, 0.01}});
    }
    Add(s, NoiseBurst{0, 0.75, 0.08, 9000, 3000, {0.05, 0, 0.2}}, noise);
    return Normalised(s, 0.6f);
}

Samples BookDrop(Noise& noise, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.25, 110, 55, 1, Wave::Sine, {0.001, 0.06, 0.03}});
    Add(s, NoiseBurst{0, 0.12, 0.6, 900, 0, {0.001, 0.03, 0.02}}, noise);
    return Normalised(s, 0.8f);
}

Samples BookGrab(Noise& noise, double seconds) {
    Samples s = Silence(seconds);
    Add(s, NoiseBurst{0, 0.16, 1, 4000, 800, {0.05, 0.05, 0.03}}, noise);
    return Normalised(s, 0.5f);
}

Samples QuizRight(Noise&, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.12, Midi(76), 0, 1, Wave::Sine, {0.003, 0.08, 0.02}});
    Add(s, Tone{0, 0.12, Midi(76), 0, 0.3, Wave::Triangle, {0.003, 0.08, 0.02}});
    Add(s, Tone{0.1, 0.28, Midi(81), 0, 1, Wave::Sine, {0.003, 0.12, 0.05}});
    Add(s, Tone{0.1, 0.28, Midi(81), 0, 0.3, Wave::Triangle, {0.003, 0.12, 0.05}});
    return Normalised(s, 0.65f);
}

Samples QuizWrong(Noise&, double seconds) {
    Samples s = Silence(seconds);
    Add(s, Tone{0, 0.16, 160, 0, 0.6, Wave::Square, {0.003, 0, 0.03}});
    Add(s, Tone{0.2, 0.24, 150, 140, 0.6, Wave::Square, {0.003, 0, 0.08}});
    return Normalised(s, 0.55f);
}

// A shimmering upward sweep.
Samples BlueCircleEnter(Noise&, double seconds) {
    Samples s = Silence(seconds);
    Tone sweep{0, 0.55, 600, 1400, 1, Wave::Sine, {0.02, 0, 0.2}};
    sweep.vibratoRate = 12;
    sweep.vibratoDepth = 0.4;
    Add(s, sweep);
    Tone upper = sweep;
    upper.frequency *= 2;
    upper.frequencyEnd *= 2;
    upper.amplitude = 0.3;
    Add(s, upper);
    return Normalised(s, 0.55f);
}

// A soft scuff and a low thump; each variant sits a little differently so a walk does not
// sound like one sample repeated.
// Walking steps last 95 ms, running ones 75 ms: the scuff, then 5 ms of quiet.
double FootstepSeconds(bool running) {
    return running ? 0.075 : 0.095;
}

Samples Footstep(Noise& noise, int variant, bool running) {
    const double seconds = FootstepSeconds(running);
    const double length = seconds - 0.005;
    const double decay = running ? 0.015 : 0.025;
    Samples s = Silence(seconds);
    NoiseBurst scuff{0, length, 1, 700.0 + variant * 120, 60, {0.002, decay, 0.01}};
    Tone thump{0, length - 0.02, 95.0 + variant * 8, 60, 0.5, Wave::Sine, {0.002, decay, 0.01}};
    if (running) {
        scuff.lowpass = 1400.0 + variant * 150;
        scuff.highpass = 120;
        thump.frequency = 120.0 + variant * 10;
        thump.frequencyEnd = 70;
    }
    Add(s, scuff, noise);
    Add(s, thump);
    return Normalised(s, running ? 0.6f : 0.45f);
}

Samples Typing(Noise& noise, double seconds) {
    Samples s = Silence(seconds);
    Add(s, NoiseBurst{0, 0.025, 1, 8000, 2500, {0.0005, 0.004, 0.005}}, noise);
    Add(s, Tone{0, 0.02, 2200, 0, 0.2, Wave::Square, {0.0005, 0.004, 0.005}});
    return Normalised(s, 0.4f);
}

// Six seconds of low rumble and a murmur band, each swelling on a slow cycle that fits the loop
// a whole number of times, so the bed loops without a seam.
Samples AmbienceSchool(Noise& noise, double loop) {
    constexpr double fade = 0.5;
    Samples s = Silence(loop + fade);
    const double rumbleA = OnePole(400);
    const double murmurLowA = OnePole(1200);
    const double murmurHighA = OnePole(300);
    double rumble = 0, murmurLow = 0, murmurFloor = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        rumble += rumbleA * (noise.Next() - rumble);
        murmurLow += murmurLowA * (noise.Next() - murmurLow);
        murmurFloor += murmurHighA * (murmurLow - murmurFloor);
        const double swell = 0.8 + 0.2 * std::sin(TwoPi * t * 2 / loop);
        const double chatter = 0.6 + 0.4 * std::sin(TwoPi * t * 3 / loop + 1.0);
        s[i] = static_cast<float>(rumble * swell + 0.6 * (murmurLow - murmurFloor) * chatter);
    }
    return Normalised(Looped(std::move(s), loop, fade), 0.25f);
}

// A four-bar tune: an arpeggiated melody over a bass line, with a soft tick on the off-beats.
// Every note ends inside the loop, so the tune repeats without a seam.
struct TuneStyle {
    double beatsPerMinute;
    int chordRoots[4];  // MIDI roots of the bars' chords
    bool minor[4];      // minor third instead of major
    int pattern[8];     // eighth-note melody as chord-tone indices (root, third, fifth, octave)
    Wave melodyWave;
    bool bassOnEighths;  // a pulsing bass instead of half notes
};

// Four bars of four beats.
double TuneSeconds(double beatsPerMinute) {
    return 16 * (60.0 / beatsPerMinute);
}

Samples Tune(Noise& noise, const TuneStyle& style) {
    const double beat = 60.0 / style.beatsPerMinute;
    const double eighth = beat / 2;
    Samples s = Silence(TuneSeconds(style.beatsPerMinute));
    for (int bar = 0; bar < 4; ++bar) {
        const int root = style.chordRoots[bar];
        const int tones[4] = {root, root + (style.minor[bar] ? 3 : 4), root + 7, root + 12};
        const double barStart = bar * 4 * beat;
        for (int i = 0; i < 8; ++i)
            Add(s, Tone{barStart + i * eighth,
                        eighth * 0.95,
                        Midi(tones[style.pattern[i]] + 12),
                        0,
                        0.5,
                        style.melodyWave,
                        {0.004, eighth * 0.8, 0.02}});
        const int bassNotes = style.bassOnEighths ? 8 : 2;
        const double bassLength = 4 * beat / bassNotes;
        for (int i = 0; i < bassNotes; ++i)
            Add(s, Tone{barStart + i * bassLength,
                        bassLength * 0.9,
                        Midi(root - 12),
                        0,
                        0.6,
                        Wave::Sine,
                        {0.005, bassLength * 0.6, 0.03}});
        for (int i = 0; i < 4; ++i)
            Add(s,
                NoiseBurst{
                    barStart + i * beat + eighth, 0.04, 0.12, 9000, 5000, {0.001, 0.01, 0.01}},
                noise);
    }
    return Normalised(s, 0.5f);
}

constexpr double MenuTempo = 120, LevelTempo = 140;

Samples MusicMenu(Noise& noise, double) {
    // C, A minor, F, G at 120 beats a minute: 8 seconds.
    return Tune(noise, {MenuTempo,
                        {60, 57, 53, 55},
                        {false, true, false, false},
                        {0, 1, 2, 1, 3, 2, 1, 2},
                        Wave::Triangle,
                        false});
}

Samples MusicLevel(Noise& noise, double) {
    // G, E minor, C, D at 140 beats a minute: about 6.9 seconds.
    return Tune(noise, {LevelTempo,
                        {55, 52, 48, 50},
                        {false, true, false, false},
                        {0, 2, 1, 2, 0, 3, 2, 1},
                        Wave::Square,
                        true});
}

// A sound's length in seconds, known without making it, and the function that makes it to that
// length (the samples a Silence of that many seconds holds).
struct Recipe {
    double seconds;
    std::function<Samples(Noise&, double seconds)> make;

    int Frames() const { return static_cast<int>(FrameCount(seconds)); }
};

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = [] {
        std::map<std::string, Recipe, std::less<>> r{
            {"button_click", {0.04, ButtonClick}},
            {"exit_click", {0.08, ExitClick}},
            {"mode_click", {0.11, ModeClick}},
            {"selection_click", {0.045, SelectionClick}},
            {"play_button", {0.3, PlayButton}},
            {"win_jingle", {1.1, WinJingle}},
            {"fail_jingle", {1.2, FailJingle}},
            {"coin_collect", {0.38, CoinCollect}},
            {"notification", {0.6, Notification}},
            {"adding_chemical", {0.75, AddingChemical}},
            {"book_drop", {0.26, BookDrop}},
            {"book_grab", {0.17, BookGrab}},
            {"quiz_right", {0.4, QuizRight}},
            {"quiz_wrong", {0.45, QuizWrong}},
            {"blue_circle_enter", {0.56, BlueCircleEnter}},
            {"typing", {0.03, Typing}},
            {"ambience_school", {6.0, AmbienceSchool}},
            {"music_menu", {TuneSeconds(MenuTempo), MusicMenu}},
            {"music_level", {TuneSeconds(LevelTempo), MusicLevel}},
        };
        for (int v = 1; v <= 4; ++v)
            for (const bool running : {false, true})
                r[(running ? "footstep_run_" : "footstep_walk_") + std::to_string(v)] = {
                    FootstepSeconds(running),
                    [v, running](Noise& n, double) { return Footstep(n, v, running); }};
        return r;
    }();
    return recipes;
}

// ---------------------------------------------------------------------------------------------
// Cache and file lookup

struct Library {
    std::optional<std::filesystem::path> folder;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

std::filesystem::path DefaultFolder() {
    return ContentFolder::Path() / "sounds";
}

}  // namespace

std::shared_ptr<AudioClip> SynthClips::Synthesise(std::string_view name) {
    const auto& recipes = Recipes();
    auto found = recipes.find(name);
    if (found == recipes.end()) return nullptr;
    Noise noise(name);
    const Recipe& recipe = found->second;
    return AudioClip::Create(std::string(name), 1, SampleRate, recipe.make(noise, recipe.seconds));
}

std::shared_ptr<AudioClip> SynthClips::Get(std::string_view name) {
    Library& library = TheLibrary();
    const std::string key(name);
    if (auto cached = library.cache.find(key); cached != library.cache.end()) return cached->second;

    std::shared_ptr<AudioClip> clip;
    const std::filesystem::path file = SoundFolder() / (key + ".wav");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        clip = AudioClip::LoadWav(file, key);
        if (!clip && Recipes().contains(name))
            Log::Warning("Sound '" + key + "': using the synthesised sound, since '" +
                         file.string() + "' could not be loaded");
    }
    if (!clip) {
        // Made when first played on a device that sounds; the silent device never asks.
        if (auto found = Recipes().find(name); found != Recipes().end()) {
            const Recipe* recipe = &found->second;
            clip = AudioClip::CreateLazy(key, 1, SampleRate, recipe->Frames(), [key, recipe] {
                Noise noise(key);
                return recipe->make(noise, recipe->seconds);
            });
        }
    }
    if (!clip) {
        Log::Warning("No sound named '" + key + "': neither a synthesised one nor " +
                     file.string());
        return nullptr;
    }
    library.cache[key] = clip;
    return clip;
}

const std::vector<std::string>& SynthClips::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, recipe] : Recipes()) all.push_back(name);
        return all;
    }();
    return names;
}

void SynthClips::SetSoundFolder(const std::filesystem::path& folder) {
    Library& library = TheLibrary();
    if (folder.empty())
        library.folder.reset();
    else
        library.folder = folder;
    library.cache.clear();
}

std::filesystem::path SynthClips::SoundFolder() {
    const Library& library = TheLibrary();
    return library.folder ? *library.folder : DefaultFolder();
}

void SynthClips::ClearCache() {
    TheLibrary().cache.clear();
}

}  // namespace engine

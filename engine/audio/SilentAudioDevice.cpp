// The device that plays nothing: a voice sounds until its clip's length has passed on the
// engine's real clock (never, for a loop), so headless runs and tests see sounds start and end
// as a player would hear them.
#include "engine/audio/AudioBackends.h"

namespace engine::audio_detail {
namespace {

class SilentAudioDevice final : public AudioDevice {
public:
    ~SilentAudioDevice() override { StopAll(); }
    AudioBackend Backend() const override { return AudioBackend::Silent; }

protected:
    bool OnStart(Voice&) override { return true; }
    void OnStop(Voice&) override {}
    void OnVolume(Voice&) override {}
    void OnPaused(Voice&) override {}
    bool HasEnded(const Voice& voice) override {
        // A real clock that went backwards means a new Engine started: the old run is over.
        if (Now() + 1e-9 < voice.startTime) return true;
        const double length = voice.request.clip->Length();
        if (length <= 0) return true;
        // The tolerance absorbs the rounding of summed frame deltas, so a 0.5 s clip ends after
        // exactly 30 frames of 1/60 s.
        return !voice.request.loop && Elapsed(voice) >= length - 1e-6;
    }
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentDevice() {
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace engine::audio_detail

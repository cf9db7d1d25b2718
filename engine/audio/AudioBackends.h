// The two sound devices behind AudioDevice::Select. Only the audio module uses this header.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine::audio_detail {

std::unique_ptr<AudioDevice> MakeSilentDevice();
// Null, with a warning logged, when the audio subsystem or the mixer cannot open.
std::unique_ptr<AudioDevice> OpenMixerDevice();

}  // namespace engine::audio_detail

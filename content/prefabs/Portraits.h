// Portraits of the people who speak in dialogues, painted in code from the same look the
// humanoid figure is built from (skin, hair colour and style, eyes, glasses, blouse, dress and
// ribbon): a head and shoulders on a round backdrop, with a face for the line's mood.
#pragma once

#include <memory>
#include <string_view>

#include "engine/character/Humanoid.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace content {

enum class PortraitFace { Usual, Happy, Worried, Surprised };

// The face a dialogue line's "mood" tag asks for: "happy", "worried" or "surprised"; any other
// mood, or none, is the usual face.
PortraitFace FaceForMood(std::string_view mood);

// A square portrait of `size` pixels, transparent outside its round backdrop.
std::shared_ptr<engine::Texture> PaintPortrait(const engine::HumanoidLook& look,
                                               engine::Color backdrop,
                                               PortraitFace face = PortraitFace::Usual,
                                               int size = 160);

}  // namespace content

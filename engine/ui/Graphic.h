// The visible UI elements as values: a colour (with alpha), a text label's text, an image's
// fill amount. Game code and tweens change these fields; the UI toolkit draws them. Showing or
// hiding an element is showing or hiding its game object.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
};

class Text : public Graphic {
public:
    std::string text;
};

class Image : public Graphic {
public:
    // 0 to 1: how much of the image is drawn (loading bars, radial timers).
    float fillAmount = 1.0f;
};

}  // namespace engine

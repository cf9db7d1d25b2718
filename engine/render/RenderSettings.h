// Scene-wide lighting settings: the ambient colour every lit surface receives regardless of
// lights, and linear distance fog (off by default). Scenes set them when they are built.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class RenderSettings {
public:
    static inline Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    static inline bool fog = false;
    static inline Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    // Distances in front of the camera (along its view axis) where fog starts and where it
    // hides everything.
    static inline float fogStartDistance = 10.0f;
    static inline float fogEndDistance = 100.0f;

    // Back to the defaults above (tests, and a scene that wants a clean start).
    static void Reset() {
        ambientLight = {0.4f, 0.4f, 0.45f, 1.0f};
        fog = false;
        fogColor = {0.7f, 0.75f, 0.8f, 1.0f};
        fogStartDistance = 10.0f;
        fogEndDistance = 100.0f;
    }
};

}  // namespace engine

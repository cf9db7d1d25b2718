// A directional light: it shines along its object's forward axis (Transform::Forward) with
// a colour times an intensity, everywhere in the scene. The renderer uses up to
// Light::MaxLights enabled lights on active objects, in the order they were enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light final : public Component {
public:
    ~Light() override;

    Color color = Color::White();
    float intensity = 1.0f;

    static constexpr int MaxLights = 4;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

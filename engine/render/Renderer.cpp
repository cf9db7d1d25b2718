// The overlay every renderer builds, and the headless renderer: overlay layout without pixels.
#include "engine/render/Renderer.h"

#include <chrono>

#include "engine/core/Screen.h"

namespace engine {

void Renderer::BuildOverlay(int screenWidth, int screenHeight) {
    const auto start = std::chrono::steady_clock::now();
    Overlay2D::Build(screenWidth, screenHeight, overlay_);
    if (topLayer_) topLayer_(screenWidth, screenHeight, overlay_);
    overlayBuildSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void NullRenderer::Render() {
    BuildOverlay(Screen::Width(), Screen::Height());
}

}  // namespace engine

// The overlay every drawing renderer builds, and the headless renderer, which builds nothing.
#include "engine/render/Renderer.h"

#include <chrono>

namespace engine {

void Renderer::BuildOverlay(int screenWidth, int screenHeight) {
    const auto start = std::chrono::steady_clock::now();
    Overlay2D::BuildForScreen(screenWidth, screenHeight, overlay_);
    if (topLayer_) topLayer_(screenWidth, screenHeight, overlay_);
    overlayBuildSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void NullRenderer::Render() {}

}  // namespace engine

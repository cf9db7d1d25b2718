// The headless renderer: overlay layout without pixels.
#include "engine/render/Renderer.h"

#include "engine/core/Screen.h"

namespace engine {

void NullRenderer::Render() {
    Overlay2D::Build(Screen::Width(), Screen::Height(), overlay_);
}

}  // namespace engine

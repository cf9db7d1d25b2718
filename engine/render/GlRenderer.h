// The OpenGL renderer. A frame is drawn into an image of Screen size kept by the renderer:
// first the 3D view (at QualitySettings::RenderScale of that size, scaled up when below 1, its
// mipmapped textures filtered as QualitySettings::TextureAnisotropy says), solid items batched
// by mesh and texture and drawn instanced, then outlines, then see-through items farthest first;
// then the overlay quads in order with alpha blending. Present copies the image to the window;
// ReadPixels reads it back at any time until the next frame. Each frame first waits for the one
// before it to finish drawing (a fence), so no more than one is queued. Needs the window's GL
// context to be current while it is used.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Window;

class GlRenderer final : public Renderer {
public:
    // Builds the shaders and meshes in the current context. Check IsReady: false (with an
    // error logged) when the context lacks what the renderer needs; it then draws nothing.
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool IsReady() const;
    void Render() override;
    void Present() override;
    std::shared_ptr<Texture> ReadPixels() override;
    // Waits until the GPU has finished every command given so far (benchmarks).
    void Finish();
    // Frames given to the GPU and not yet finished drawing: at most 1 between two frames, since
    // each frame waits for the one before it to finish before it starts.
    int FramesInFlight() const;

    // Draw calls the last frame issued for its 3D view and its overlay.
    int LastSceneDrawCalls() const;
    int LastOverlayDrawCalls() const;
    int LastDrawCalls() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

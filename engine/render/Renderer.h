// The drawing backend the frame loop calls in its Render phase. Each frame draws the 3D view
// of the loaded scenes from the active camera, then the overlay quads Overlay2D builds for the
// screen size, in order, over it. GlRenderer draws with OpenGL; NullRenderer (headless runs)
// draws nothing and builds no overlay either: nobody would see it, and what the game reads of
// its UI (rects, hit tests) is laid out on request. Game code never draws; it sets up cameras,
// lights, mesh renderers and UI. A top layer (the frame-statistics panel) may add quads over
// the UI's.
#pragma once

#include <memory>

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws one frame for the current Screen size.
    virtual void Render() = 0;
    // Shows the frame drawn last in the window; nothing without a visible window.
    virtual void Present() {}
    // The frame drawn last at Screen size, RGBA, top row first; null when the renderer draws
    // no pixels or has not drawn yet.
    virtual std::shared_ptr<Texture> ReadPixels() = 0;

    // The overlay the last frame drew, in draw order (empty for NullRenderer).
    const DrawList2D& LastOverlay() const { return overlay_; }
    // Quads drawn over the UI's every frame; null for none.
    void SetTopLayer(Overlay2D::Provider provider) { topLayer_ = std::move(provider); }
    // How long the last frame's overlay took to build (UI layout: the game's work rather than
    // drawing).
    double LastOverlayBuildSeconds() const { return overlayBuildSeconds_; }
    // The draw calls the last frame issued.
    virtual int LastDrawCalls() const { return 0; }

protected:
    // Fills overlay_ for this frame: the UI's quads, then the top layer's.
    void BuildOverlay(int screenWidth, int screenHeight);

    DrawList2D overlay_;

private:
    Overlay2D::Provider topLayer_;
    double overlayBuildSeconds_ = 0;
};

class NullRenderer final : public Renderer {
public:
    void Render() override;
    std::shared_ptr<Texture> ReadPixels() override { return nullptr; }
};

}  // namespace engine

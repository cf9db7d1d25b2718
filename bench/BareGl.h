// The yardstick the renderer is measured against: a bare OpenGL program, written the plain way
// with SDL2 and epoxy directly, that draws the draw items of a collected scene. It opens its own
// offscreen window (SDL's offscreen driver, as the game's offscreen runs do) with an OpenGL 3.3
// core context, draws into a frame buffer of the screen's size, and issues one draw call per
// item: its model-view-projection and normal matrices and colour as uniforms, per-pixel Lambert
// lighting from the first light plus the ambient colour, every surface sampling a texture (a
// white one when untextured), back faces culled, the see-through items blended after the solid
// ones. No batching, no instancing and no sorting: what the renderer's own measures are worth
// is the ratio of the two.
#pragma once

#include <memory>

#include "engine/render/RenderScene.h"

namespace bench {

class BareGlProgram {
public:
    // Null when no offscreen OpenGL 3.3 context can be had.
    static std::unique_ptr<BareGlProgram> Open(int width, int height);
    ~BareGlProgram();
    BareGlProgram(const BareGlProgram&) = delete;
    BareGlProgram& operator=(const BareGlProgram&) = delete;

    // Takes the items to draw (meshes at the detail chosen for them, placements, colours,
    // textures), the camera and the lights; uploads meshes and textures.
    void Load(const engine::SceneDraw& scene);
    // Draws one frame and waits until the GPU has finished it.
    void DrawFrame();
    // This program's context becomes current (another one may have been made current since).
    void MakeCurrent();
    int DrawCalls() const { return drawCalls_; }

private:
    BareGlProgram() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
};

}  // namespace bench

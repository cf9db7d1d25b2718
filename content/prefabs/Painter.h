// A small painter for pictures drawn in code (menu icons, button faces, the menu backgrounds):
// shapes filled in straight colours with smooth (supersampled) edges, painted over what is
// already there, on a texture of a given size. Coordinates are pixels with (0, 0) at the top
// left of the picture, y pointing down, as the texture's rows run.
//
//   Painter p(64, 64);
//   p.Circle({32, 32}, 30, gold);
//   p.Polygon({{20, 10}, {44, 10}, {32, 40}}, white.WithAlpha(0.5f));
//   std::shared_ptr<Texture> icon = p.Finish();
//
// Later() paints only when the picture is first used (drawn, saved or read): menus build many
// pictures that a run never shows, and a headless run shows none.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace content {

class Painter {
public:
    // A transparent picture of that many pixels.
    Painter(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The whole picture, `top` colour at the top row blending to `bottom` at the last.
    void VerticalGradient(engine::Color top, engine::Color bottom);
    // The rectangle between two corners.
    void Rect(engine::Vector2 min, engine::Vector2 max, engine::Color colour);
    // The same with rounded corners of `radius`.
    void RoundedRect(engine::Vector2 min, engine::Vector2 max, float radius, engine::Color colour);
    void Circle(engine::Vector2 centre, float radius, engine::Color colour);
    void Ellipse(engine::Vector2 centre, engine::Vector2 radii, engine::Color colour);
    // A closed polygon (its points in order, either way round).
    void Polygon(const std::vector<engine::Vector2>& points, engine::Color colour);
    // Any shape: `inside` answers for a point in pixels; edges are sampled 4x4 per pixel.
    void Shape(engine::Vector2 min, engine::Vector2 max,
               const std::function<bool(engine::Vector2)>& inside, engine::Color colour);

    // The picture as a texture (linear filtering, no repeat).
    std::shared_ptr<engine::Texture> Finish();
    // A texture of that size (linear filtering, no repeat) whose pixels `paint` paints on a
    // fresh Painter when they are first used; `paint` must own what it reads.
    static std::shared_ptr<engine::Texture> Later(int width, int height,
                                                  std::function<void(Painter&)> paint);

private:
    // Shape with the test inlined: the shapes above call it for every pixel corner and sample.
    // With `rowSpans`, for shapes whose inside along any row is one stretch (rounded
    // rectangles, ellipses): only the pixels at the ends of each row's run of whole pixels are
    // tested.
    template <class Inside>
    void Fill(engine::Vector2 min, engine::Vector2 max, const Inside& inside, engine::Color colour,
              bool rowSpans = false);
    template <class Inside>
    bool FillPixel(int x, int y, const Inside& inside, engine::Color colour);
    // Writes the picture into a texture of the same size.
    void CopyInto(engine::Texture& texture) const;

    // Paints `colour` over pixel (x, y) with `coverage` 0..1 of it covered.
    void Blend(int x, int y, engine::Color colour, float coverage);

    int width_, height_;
    std::vector<engine::Color> pixels_;
};

}  // namespace content

// The level-file data of the drawing board ("activity": {"kind": "drawingBoard", ...}; see
// content/levels/README.md): the picture that appears on the board, painted from a few shapes,
// the path the brush sweeps over it, the brush's paint and the drawing's time.
//
// Points on the picture are [x, y], fractions of its width and height from its top-left corner
// (y down); a circle's radius is a fraction of the picture's height, so it stays round.
#pragma once

#include <vector>

#include "content/levels/ActivityStage.h"
#include "engine/core/Math.h"

namespace content {

class Fields;

struct PictureShape {
    enum class Kind { Rect, Circle, Ellipse, Polygon };
    Kind kind = Kind::Rect;
    // Rect: the two corners; Circle and Ellipse: the centre; Polygon: the corners in order.
    std::vector<engine::Vector2> points;
    // Circle: the radius in x; Ellipse: the two radii (fractions of the width and the height).
    engine::Vector2 radii;
    engine::Color color;
};

struct DrawingBoardData {
    ActivityStage stage;
    // The picture: its paper colour, then its shapes, each painted over the ones before.
    engine::Color background = engine::Color::White();
    std::vector<PictureShape> shapes;
    // The brush's path over the picture, and the colour on its bristles.
    std::vector<engine::Vector2> brushPath;
    engine::Color brushColor{0.25f, 0.5f, 0.95f, 1};
    float drawDuration = 5.0f;
};

// Reads the fields of a "drawingBoard" activity after its "kind".
DrawingBoardData ReadDrawingBoard(Fields& f);

}  // namespace content

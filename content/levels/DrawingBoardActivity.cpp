/*
 * Reads a drawing board activity in one pass over its Fields: first the shared stage, then the
 * picture with its shapes, then the brush. Each shape goes through ReadShape, where the kind
 * decides which geometry fields are asked for. Problems are reported as they are met and reading
 * goes on, so one pass can show several.
 */
#include "content/levels/DrawingBoardActivity.h"

#include <string>

#include "content/levels/LevelFields.h"

namespace content {
namespace {

// The order must match PictureShape::Kind, because the index found here is cast to it: "circle" is
// at 1, as is Kind::Circle.
const std::vector<std::string> kShapeKinds = {"rect", "circle", "ellipse", "polygon"};

PictureShape ReadShape(Fields& f) {
    PictureShape shape;
    shape.kind = static_cast<PictureShape::Kind>(f.OneOf("shape", kShapeKinds, "a shape"));
    switch (shape.kind) {
        case PictureShape::Kind::Rect:
            shape.points = {f.Point("from", 0, 1), f.Point("to", 0, 1)};
            break;
        case PictureShape::Kind::Circle: {
            shape.points = {f.Point("at", 0, 1)};
            // One number fills both radii: 0.1 gives {0.1, 0.1}. An ellipse reads its two
            // separately.
            const float r = f.Number("radius", 0.005f, 1);
            shape.radii = {r, r};
            break;
        }
        case PictureShape::Kind::Ellipse:
            shape.points = {f.Point("at", 0, 1)};
            shape.radii = f.Point("radii", 0.005f, 1);
            break;
        case PictureShape::Kind::Polygon:
            if (!f.Has("points")) {
                // Leaving the switch here keeps a missing list from also being reported as having
                // 0 corners; the colour is still read.
                f.Report("points", "is missing");
                break;
            }
            shape.points = f.Points("points", 0, 1);
            if (shape.points.size() < 3)
                f.Report("points", "has " + std::to_string(shape.points.size()) +
                                       " corners: a polygon needs at least 3");
            break;
    }
    shape.color = f.Colour("color");
    f.Finish();
    return shape;
}

}  // namespace

DrawingBoardData ReadDrawingBoard(Fields& f) {
    DrawingBoardData drawing;
    drawing.stage = ReadActivityStage(f);
    f.Object("picture", true, [&](Fields& picture) {
        drawing.background = picture.Colour("background", drawing.background);
        // Shapes are kept in file order, which is their painting order.
        picture.List("shapes", [&](Fields& s) { drawing.shapes.push_back(ReadShape(s)); });
        picture.Finish();
    });
    // A path of fewer than two points leaves the brush still (the board warns when it draws),
    // but the picture still appears: not an error of the file.
    drawing.brushPath = f.Points("brushPath", 0, 1);
    drawing.brushColor = f.Colour("brushColor", drawing.brushColor);
    drawing.drawDuration = f.Number("drawDuration", 0.5f, 60, drawing.drawDuration);
    return drawing;
}

}  // namespace content

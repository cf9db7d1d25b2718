#include "content/scenes/gameplay/DrawingBoardStage.h"

#include <vector>

#include "content/prefabs/Looks.h"
#include "content/prefabs/Painter.h"
#include "content/prefabs/Primitives.h"
#include "content/scenes/gameplay/ActivityView.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/activities/DrawingBoard3DBrush.h"

namespace content::gameplay {
namespace {

using namespace engine;

// The paper of the drawingBoard look: its face (towards +Z) and its size.
constexpr Vector3 kPaperCentre{0, 1.335f, 0.095f};
constexpr float kPaperWidth = 1.22f;
constexpr float kPaperHeight = 0.9f;
// The picture covers the paper but its edge, a hair in front of it; the brush's tip paints
// just in front of the picture.
constexpr float kPictureInset = 0.03f;
constexpr float kPictureLift = 0.003f;
constexpr float kBrushLift = 0.012f;
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;

// A point of the picture ([0, 1] from its top-left corner as the viewer sees it) on the board,
// `lift` in front of it. The viewer faces the board's front (+z), so its left is the board's +x.
Vector3 OnPicture(Vector2 p, float lift) {
    const float w = kPaperWidth - 2 * kPictureInset, h = kPaperHeight - 2 * kPictureInset;
    return kPaperCentre + Vector3{(0.5f - p.x) * w, (0.5f - p.y) * h, lift};
}

}  // namespace

std::shared_ptr<Texture> PaintPicture(const DrawingBoardData& drawing, int width, int height) {
    // Painted when the board is first drawn.
    std::shared_ptr<Texture> texture = Painter::Later(width, height, [drawing](Painter& painter) {
        const float w = static_cast<float>(painter.Width()),
                    h = static_cast<float>(painter.Height());
        auto at = [&](Vector2 p) { return Vector2{p.x * w, p.y * h}; };
        painter.Rect({0, 0}, {w, h}, drawing.background);
        for (const PictureShape& shape : drawing.shapes) {
            if (shape.points.empty()) continue;
            switch (shape.kind) {
                case PictureShape::Kind::Rect:
                    if (shape.points.size() == 2) {
                        const Vector2 a = at(shape.points[0]), b = at(shape.points[1]);
                        painter.Rect({std::min(a.x, b.x), std::min(a.y, b.y)},
                                     {std::max(a.x, b.x), std::max(a.y, b.y)}, shape.color);
                    }
                    break;
                case PictureShape::Kind::Circle:
                    painter.Circle(at(shape.points[0]), shape.radii.x * h, shape.color);
                    break;
                case PictureShape::Kind::Ellipse:
                    painter.Ellipse(at(shape.points[0]), {shape.radii.x * w, shape.radii.y * h},
                                    shape.color);
                    break;
                case PictureShape::Kind::Polygon: {
                    std::vector<Vector2> corners;
                    for (Vector2 p : shape.points) corners.push_back(at(p));
                    painter.Polygon(corners, shape.color);
                    break;
                }
            }
        }
    });
    texture->mipmaps = true;
    return texture;
}

void BuildDrawingBoard(Transform* levelRoot, const DrawingBoardData& data,
                       Ref<game::GameplayController> level) {
    const ActivityStageObjects stage = BuildActivityStage(levelRoot, "DrawingStage", data.stage);

    GameObject* board = GameObject::Create("DrawingBoard", stage.root);
    if (const Look* look = FindLook("drawingBoard")) look->build(&board->GetTransform());
    auto* volume = board->AddComponent<BoxCollider>(Vector3{kPaperWidth, kPaperHeight, 0.06f});
    volume->center = kPaperCentre - Vector3{0, 0, 0.02f};

    // The quad faces -Z; turned round it faces the viewer, its texture's left on the left.
    GameObject* picture =
        Shape("Picture", PrimitiveType::Quad, OnPicture({0.5f, 0.5f}, kPictureLift),
              {kPaperWidth - 2 * kPictureInset, kPaperHeight - 2 * kPictureInset, 1},
              Plain(Color::White()), &board->GetTransform());
    picture->GetTransform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    // Unlit: the picture shows its own colours wherever the board faces.
    auto* image = picture->GetComponent<MeshRenderer>();
    image->material.texture = PaintPicture(data, kPictureWidth, kPictureHeight);
    image->material.unlit = true;

    GameObject* path = GameObject::Create("BrushPath", &board->GetTransform());
    for (Vector2 p : data.brushPath)
        GameObject::Create("BrushPoint", &path->GetTransform())
            ->GetTransform()
            .SetLocalPosition(OnPicture(p, kBrushLift));

    // The brush waits, hidden, on the path's first point, turned along its first stretch.
    GameObject* brush = GameObject::Create("Brush", stage.root);
    if (const Look* look = FindLook("brush")) look->build(&brush->GetTransform());
    if (GameObject* bristles = FindDeep(brush->GetTransform(), "Bristles"))
        bristles->GetComponent<MeshRenderer>()->material.color = data.brushColor;
    const Vector3 normal = stage.root->TransformDirection(Vector3::Forward());
    Transform& b = brush->GetTransform();
    b.SetPosition(board->GetTransform().TransformPoint(
        OnPicture(data.brushPath.empty() ? Vector2{0.5f, 0.5f} : data.brushPath[0], kBrushLift)));
    if (data.brushPath.size() > 1) {
        const Vector3 along = board->GetTransform().TransformDirection(
            OnPicture(data.brushPath[1], 0) - OnPicture(data.brushPath[0], 0));
        if (along.SqrMagnitude() > 1e-6f) b.SetRotation(Quaternion::LookRotation(along, normal));
    } else {
        b.SetRotation(Quaternion::LookRotation(Vector3::Cross(normal, Vector3::Up()), normal));
    }
    brush->SetActive(false);

    auto* drawing = board->AddComponent<game::DrawingBoard3DBrush>();
    drawing->drawingImage = image;
    drawing->brush3D = &b;
    drawing->brushPathParent = &path->GetTransform();
    drawing->cam = stage.view;
    drawing->brushUp = normal;
    drawing->drawDuration = data.drawDuration;
    CompleteLevelOn(drawing->onDrawingComplete, level);
}

}  // namespace content::gameplay

// The drawing board's tap, fade, brush path and real-time completion.
#include "game/activities/DrawingBoard3DBrush.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/activities/ScreenTap.h"

namespace game {

void DrawingBoard3DBrush::Start() {
    if (MeshRenderer* picture = drawingImage.Get()) picture->material.color.a = 0;
    brushPoints.clear();
    // Only the references are collected here; the points' positions are read when a drawing
    // starts, so points moved in between count.
    if (const Transform* path = brushPathParent.Get())
        for (Transform* point : path->Children()) brushPoints.emplace_back(point);
}

void DrawingBoard3DBrush::Update() {
    const std::optional<Vector2> tap = WorldTapThisFrame();
    // The hit must be this very transform: a tap that meets another one first, even a child of the
    // board, asks for nothing.
    if (tap && cam && TappedTransform(*cam.Get(), *tap) == &GetTransform()) {
        isDrawing = true;
        Log::Info("Touched " + GetGameObject().name);
    }
    // Called every frame, not just after a tap, so a request made by setting `isDrawing` elsewhere
    // is picked up too.
    OnDrawButtonPressed();
}

void DrawingBoard3DBrush::OnDrawButtonPressed() {
    if (!isDrawing) return;
    // The request is used up before anything starts; left set, it would start another drawing on
    // the next frame.
    isDrawing = false;
    if (Transform* brush = brush3D.Get()) brush->GetGameObject().SetActive(true);
    if (MeshRenderer* picture = drawingImage.Get()) {
        const Ref<MeshRenderer> target = picture;
        TweenManager::To<float>(
            picture, [target] { return target ? target->material.color.a : 1.0f; },
            [target](float alpha) {
                if (MeshRenderer* r = target.Get()) r->material.color.a = alpha;
            },
            1.0f, drawDuration)
            .SetEase(drawEase);
    }
    // The brush is optional to the drawing: when this returns early for want of points or a brush,
    // the fade and the timed completion still run.
    StartBrushMotion();
    // Real time: the drawing ends on time even while the game-time scale is 0.
    TweenManager::DelayedCall(
        this, drawDuration,
        [this] {
            if (Transform* brush = brush3D.Get()) brush->GetGameObject().SetActive(false);
            onDrawingComplete.Invoke();
            Log::Info("Drawing completed!");
        },
        true);
}

void DrawingBoard3DBrush::StartBrushMotion() {
    if (brushPoints.size() < 2) {
        Log::Warning("Not enough brush points!");
        return;
    }
    Transform* brush = brush3D.Get();
    if (brush == nullptr) return;
    std::vector<Vector3> path;
    // World positions are copied into `path` once per drawing, in child order, and points that no
    // longer exist are left out.
    for (const Ref<Transform>& point : brushPoints)
        if (const Transform* t = point.Get()) path.push_back(t->Position());
    PathOptions options;
    options.type = PathType::CatmullRom;
    options.resolution = 10;
    options.lookAhead = 0.1f;
    options.up = brushUp;
    // Ten passes there and back, 20 s in all: the motion runs on, hidden, after a 5 s drawing.
    TweenManager::FollowPath(brush, path, PassSeconds, options)
        .SetEase(drawEase)
        .SetLoops(Passes, LoopType::Yoyo);
}

}  // namespace game

// The drawing board of the art class: a board whose picture is still invisible. A tap on the
// board shows a 3D brush that sweeps back and forth along an authored path over the board while
// the picture fades in; when the drawing time is over (real time, whatever the game-time scale)
// the brush disappears and `onDrawingComplete` is invoked. The component sits on the board,
// which has a collider so that taps can meet it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "game/Common.h"

namespace game {

class DrawingBoard3DBrush : public Component {
public:
    // The picture: its alpha is set to 0 when the component starts and faded to 1 while
    // drawing.
    Ref<MeshRenderer> drawingImage;
    // Optional: the brush model that follows the path; hidden except while drawing.
    Ref<Transform> brush3D;
    // Seconds of the fade and of the whole drawing, and the easing of the fade and the path.
    float drawDuration = 5.0f;
    Ease drawEase = Ease::Linear;
    // Invoked when a drawing ends (the scene wires it to the level's completion).
    EventList<> onDrawingComplete;
    // Run-time: a tap on the board asked for a drawing that has not started yet.
    bool isDrawing = false;
    // Its direct children, in their order, are the path's points.
    Ref<Transform> brushPathParent;
    // Run-time: the path points, collected when the component starts.
    std::vector<Ref<Transform>> brushPoints;
    // Turns taps into rays.
    Ref<Camera> cam;
    // The way the brush's up axis keeps while it looks along the path (a board's normal keeps a
    // brush's handle out of the board on the way back too); world up by default.
    Vector3 brushUp = Vector3::Up();

    // Makes the picture invisible and collects the path points.
    void Start() override;
    // A tap that meets the board first asks for a drawing; then runs OnDrawButtonPressed.
    void Update() override;

    // Starts a drawing when one has been asked for (a tap on the board, or a scene's button
    // that sets `isDrawing`).
    void OnDrawButtonPressed();

    // One pass of the brush along its path, in seconds; the passes go there and back.
    static constexpr float PassSeconds = 2.0f;
    static constexpr int Passes = 10;

private:
    void StartBrushMotion();
};

}  // namespace game

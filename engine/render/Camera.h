// A camera: where the 3D view is seen from (its object's position, looking along its forward
// axis with its up axis up) and how (perspective with a vertical field of view, or
// orthographic). The active camera is the enabled camera on an active object with the highest
// depth; among equal depths, the one enabled first. The view fills the whole screen, so
// screen points here are pixels with the origin at the top-left corner, as Input reports them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class Camera;

// The matrices and screen mapping of a camera for one screen size. Pure values, so the
// renderer and the ray casts agree and tests need no camera object.
struct CameraView {
    Matrix4x4 view;            // world to camera space (+X right, +Y up, +Z forward)
    Matrix4x4 projection;      // camera space to OpenGL clip space
    Matrix4x4 viewProjection;  // projection * view
    Vector3 position;
    Quaternion rotation;
    Vector3 forward = Vector3::Forward();
    int width = 1, height = 1;  // screen pixels
    bool orthographic = false;
    float fieldOfView = 60, orthographicSize = 5, nearClipPlane = 0.3f, farClipPlane = 1000;

    // The camera's placement comes from its position and rotation; its scale is ignored.
    static CameraView Of(const Camera& camera, int width, int height);
    static CameraView Make(Vector3 position, Quaternion rotation, const Camera& settings, int width,
                           int height);

    // The ray from the near plane through the pixel.
    Ray ScreenPointToRay(Vector2 pixel) const;
    // x, y in pixels; z is the distance in front of the camera along its forward axis
    // (negative behind it, where x and y mean nothing).
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

class Camera final : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Color clearColor{0.53f, 0.73f, 0.92f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units

    // The active camera, or null when there is none.
    static Camera* Main();

    // For the current Screen size.
    Ray ScreenPointToRay(Vector2 pixel) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    CameraView View() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

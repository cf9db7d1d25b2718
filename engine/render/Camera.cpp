// Camera selection and the camera's matrices and screen mapping. Camera space is the engine's
// left-handed frame (+X right, +Y up, +Z forward); the projection maps it to OpenGL clip space
// directly (depth -1 at the near plane, +1 at the far plane), which is the usual right-handed
// projection applied after flipping Z.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

// Turns a camera's settings and placement into a CameraView, a snapshot for one screen size, and
// maps points and pixels through it. Make first forces the settings into usable ranges, and
// everything after it reads those adjusted values rather than the camera's own. WorldToScreenPoint
// goes through the combined matrix, while ScreenPointToRay works from the position, rotation and
// lens values directly, so a change to the projection has to be made in both. Cameras enter and
// leave a shared list as they are enabled and disabled, and Main searches that list.
struct ClipPoint {
    float x, y, z, w;
};

// Matrices are stored column by column, so the translation sits in elements 12 to 14. The result
// is not yet divided by w; the caller does that.
ClipPoint Apply(const Matrix4x4& m, Vector3 p) {
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
            m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14],
            m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15]};
}

}  // namespace

CameraView CameraView::Of(const Camera& camera, int width, int height) {
    const Transform& t = camera.GetTransform();
    return Make(t.Position(), t.Rotation(), camera, width, height);
}

CameraView CameraView::Make(Vector3 position, Quaternion rotation, const Camera& settings,
                            int width, int height) {
    CameraView v;
    v.position = position;
    // The view matrix below uses the transposed rotation as its inverse, which holds only for
    // unit-length axes.
    v.rotation = rotation.Normalized();
    // A zero or negative size becomes 1, so the aspect ratio never divides by zero.
    v.width = width > 0 ? width : 1;
    v.height = height > 0 ? height : 1;
    v.orthographic = settings.orthographic;
    // The cotangent has no finite value at 0 degrees, and the tangent grows without bound towards
    // 180.
    v.fieldOfView = Mathf::Clamp(settings.fieldOfView, 0.01f, 179.0f);
    v.orthographicSize = std::max(settings.orthographicSize, 1e-4f);
    v.nearClipPlane = std::max(settings.nearClipPlane, 1e-4f);
    // Keeps far beyond near, since both projections divide by f - n: a near plane of 0.3 gives a
    // far plane of at least 0.3003.
    v.farClipPlane = std::max(settings.farClipPlane, v.nearClipPlane * 1.001f);

    const Vector3 right = v.rotation * Vector3::Right();
    const Vector3 up = v.rotation * Vector3::Up();
    v.forward = v.rotation * Vector3::Forward();
    // Rows of the view matrix are the camera's axes: the inverse of its rotation, then the
    // position moved to the origin.
    float* m = v.view.m;
    m[0] = right.x, m[4] = right.y, m[8] = right.z, m[12] = -Vector3::Dot(right, position);
    m[1] = up.x, m[5] = up.y, m[9] = up.z, m[13] = -Vector3::Dot(up, position);
    m[2] = v.forward.x, m[6] = v.forward.y, m[10] = v.forward.z,
    m[14] = -Vector3::Dot(v.forward, position);
    m[3] = 0, m[7] = 0, m[11] = 0, m[15] = 1;

    const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    const float n = v.nearClipPlane, f = v.farClipPlane;
    float* p = v.projection.m;
    std::fill(p, p + 16, 0.0f);
    if (v.orthographic) {
        p[0] = 1.0f / (v.orthographicSize * aspect);
        p[5] = 1.0f / v.orthographicSize;
        // With n = 1 and f = 3 these two are 1 and -2, so z = 1 maps to -1 and z = 3 to +1.
        p[10] = 2.0f / (f - n);
        p[14] = -(f + n) / (f - n);
        p[15] = 1;
    } else {
        const float cot = 1.0f / std::tan(v.fieldOfView * Mathf::Deg2Rad * 0.5f);
        p[0] = cot / aspect;
        p[5] = cot;
        // With n = 1 and f = 3 this is 2 and the offset -3: z = 3 gives (6 - 3) / 3 = +1 after the
        // division by w.
        p[10] = (f + n) / (f - n);
        p[11] = 1;  // clip w is the distance in front of the camera
        p[14] = -2.0f * f * n / (f - n);
    }
    v.viewProjection = v.projection * v.view;
    return v;
}

Ray CameraView::ScreenPointToRay(Vector2 pixel) const {
    // On an 800 pixel wide screen x = 0, 400 and 800 give -1, 0 and +1. Y is negated because
    // pixels count downwards.
    const float ndcX = 2.0f * pixel.x / static_cast<float>(width) - 1.0f;
    const float ndcY = 1.0f - 2.0f * pixel.y / static_cast<float>(height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    Ray ray;
    if (orthographic) {
        const Vector3 local{ndcX * orthographicSize * aspect, ndcY * orthographicSize,
                            nearClipPlane};
        ray.origin = position + rotation * local;
        ray.direction = forward;
    } else {
        const float h = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // The point lies at depth 1, so scaling it by the near distance puts the origin exactly on
        // the near plane. Distances along the ray therefore start there, not at the camera.
        const Vector3 local{ndcX * h * aspect, ndcY * h, 1.0f};
        ray.origin = position + rotation * (local * nearClipPlane);
        ray.direction = (rotation * local).Normalized();
    }
    return ray;
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
    const ClipPoint c = Apply(viewProjection, world);
    // Taken from the forward axis because clip w is 1 for every point in an orthographic view.
    const float depth = Vector3::Dot(world - position, forward);
    // Avoids dividing by zero for a point level with the camera; larger negative values keep their
    // sign.
    const float w = std::fabs(c.w) > 1e-12f ? c.w : 1e-12f;
    const float ndcX = c.x / w, ndcY = c.y / w;
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(width),
            (1.0f - ndcY) * 0.5f * static_cast<float>(height), depth};
}

// Removed here as well as in OnDisable, so that a camera destroyed while still listed leaves no
// dangling pointer for Main to read.
Camera::~Camera() {
    detail::EnabledCameras().Remove(this);
}
void Camera::OnEnable() {
    detail::EnabledCameras().Add(this);
}
void Camera::OnDisable() {
    detail::EnabledCameras().Remove(this);
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera on a tie: depths 0, 1, 1 pick the second.
    for (Camera* c : detail::EnabledCameras().Items())
        if (c->IsActiveAndEnabled() && (best == nullptr || c->depth > best->depth)) best = c;
    return best;
}

// Built anew on each call, so code that maps many points can take one view and reuse it.
CameraView Camera::View() const {
    return CameraView::Of(*this, Screen::Width(), Screen::Height());
}
Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    return View().ScreenPointToRay(pixel);
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return View().WorldToScreenPoint(world);
}

}  // namespace engine

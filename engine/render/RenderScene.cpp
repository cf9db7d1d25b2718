// Gathering a frame's draw items from the enabled cameras, lights and mesh renderers.
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace detail {
namespace {
std::vector<MeshRenderer*>& MeshRendererList() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

EnabledList<Camera>& EnabledCameras() {
    static EnabledList<Camera> list;
    return list;
}

EnabledList<Light>& EnabledLights() {
    static EnabledList<Light> list;
    return list;
}

void AddMeshRenderer(MeshRenderer* renderer) {
    if (renderer->listIndex_ >= 0) return;
    auto& list = MeshRendererList();
    renderer->listIndex_ = static_cast<int>(list.size());
    list.push_back(renderer);
}

void RemoveMeshRenderer(MeshRenderer* renderer) {
    if (renderer->listIndex_ < 0) return;
    auto& list = MeshRendererList();
    const auto index = static_cast<size_t>(renderer->listIndex_);
    MeshRenderer* last = list.back();
    list[index] = last;
    last->listIndex_ = static_cast<int>(index);
    list.pop_back();
    renderer->listIndex_ = -1;
}

const std::vector<MeshRenderer*>& EnabledMeshRenderers() {
    return MeshRendererList();
}

}  // namespace detail

MeshRenderer::~MeshRenderer() {
    detail::RemoveMeshRenderer(this);
}
void MeshRenderer::OnEnable() {
    detail::AddMeshRenderer(this);
}
void MeshRenderer::OnDisable() {
    detail::RemoveMeshRenderer(this);
}

Light::~Light() {
    detail::EnabledLights().Remove(this);
}
void Light::OnEnable() {
    detail::EnabledLights().Add(this);
}
void Light::OnDisable() {
    detail::EnabledLights().Remove(this);
}

namespace {

// The view's six bounding planes as (normal, offset), normals pointing inwards, taken from
// the rows of the view-projection matrix.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes;

    explicit Frustum(const Matrix4x4& vp) {
        auto row = [&vp](int r) {
            return std::array<float, 4>{vp.m[r], vp.m[4 + r], vp.m[8 + r], vp.m[12 + r]};
        };
        const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        for (int i = 0; i < 6; ++i) {
            const auto& axis = i < 2 ? r0 : (i < 4 ? r1 : r2);
            const float sign = i % 2 == 0 ? 1.0f : -1.0f;
            std::array<float, 4> p;
            for (int k = 0; k < 4; ++k) p[static_cast<size_t>(k)] = r3[k] + sign * axis[k];
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (float& v : p) v /= length > 0 ? length : 1.0f;
            planes[static_cast<size_t>(i)] = p;
        }
    }
    bool Outside(Vector3 centre, float radius) const {
        for (const auto& p : planes)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return true;
        return false;
    }
};

float LargestAxisScale(const Matrix4x4& m) {
    const float sx = Vector3{m.m[0], m.m[1], m.m[2]}.SqrMagnitude();
    const float sy = Vector3{m.m[4], m.m[5], m.m[6]}.SqrMagnitude();
    const float sz = Vector3{m.m[8], m.m[9], m.m[10]}.SqrMagnitude();
    return std::sqrt(std::max({sx, sy, sz}));
}

}  // namespace

void CollectScene(int screenWidth, int screenHeight, SceneDraw& out, float detailScale) {
    out.opaque.clear();
    out.transparent.clear();
    out.lights.clear();
    out.ambient = RenderSettings::ambientLight;
    out.fog = RenderSettings::fog;
    out.fogColor = RenderSettings::fogColor;
    out.fogStart = RenderSettings::fogStartDistance;
    out.fogEnd = RenderSettings::fogEndDistance;

    const Camera* camera = Camera::Main();
    out.hasCamera = camera != nullptr;
    if (camera == nullptr) {
        out.clearColor = Color::Black();
        return;
    }
    out.camera = CameraView::Of(*camera, screenWidth, screenHeight);
    out.clearColor = camera->clearColor;

    for (const Light* light : detail::EnabledLights().Items()) {
        if (static_cast<int>(out.lights.size()) >= Light::MaxLights) break;
        if (!light->IsActiveAndEnabled()) continue;
        const float k = std::max(light->intensity, 0.0f);
        out.lights.push_back({light->GetTransform().Forward().Normalized(),
                              {light->color.r * k, light->color.g * k, light->color.b * k, 1}});
    }

    const Vector3 eye = out.camera.position;
    const Vector3 forward = out.camera.forward;
    const Frustum frustum(out.camera.viewProjection);
    // Pixels per world unit at distance 1 (perspective) or at any distance (orthographic).
    const float halfHeight = 0.5f * static_cast<float>(out.camera.height) * detailScale;
    const float pixelsPerUnit =
        out.camera.orthographic
            ? halfHeight / out.camera.orthographicSize
            : halfHeight / std::tan(out.camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
    for (const MeshRenderer* r : detail::EnabledMeshRenderers()) {
        if (!r->IsActiveAndEnabled()) continue;
        // Fully see-through with no outline: nothing would show.
        if (r->material.color.a <= 0 && r->material.outlineWidth <= 0) continue;
        DrawItem item;
        item.renderer = r;
        item.mesh = r->mesh;
        item.material = &r->material;
        item.localToWorld = r->GetTransform().LocalToWorldMatrix();
        const Vector3 centre{item.localToWorld.m[12], item.localToWorld.m[13],
                             item.localToWorld.m[14]};
        item.viewDepth = Vector3::Dot(centre - eye, forward);
        const float radius = PrimitiveBoundingRadius(r->mesh) * LargestAxisScale(item.localToWorld);
        if (frustum.Outside(centre, radius)) continue;
        if (HasDetailLevels(r->mesh)) {
            const float pixels =
                out.camera.orthographic
                    ? radius * pixelsPerUnit
                    : (item.viewDepth > radius ? radius * pixelsPerUnit / item.viewDepth : 1e9f);
            item.detail = DetailForScreenRadius(pixels);
        }
        (r->material.IsTransparent() ? out.transparent : out.opaque).push_back(item);
    }
    std::stable_sort(
        out.transparent.begin(), out.transparent.end(),
        [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace engine

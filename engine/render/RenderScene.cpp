// Gathering a frame's draw items from the enabled cameras, lights and mesh renderers.
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace detail {
namespace {
// Keeps the lists of enabled cameras, lights and mesh renderers, and works out from them what a
// frame draws and what a ray meets. Mesh renderers and lights join in OnEnable and leave in
// OnDisable or their destructor; the lists hold bare pointers, so nothing may stay listed after it
// is destroyed. CollectScene culls the mesh renderers by bounding sphere, picks their detail and
// sorts the see-through ones. DrawnMeshes gathers nearby opaque meshes once, caching world bounds
// on each renderer, and its Raycast narrows them by sphere, then box, then shape.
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

// An index of 0 or more means already listed, so a second add does nothing and needs no search.
void AddMeshRenderer(MeshRenderer* renderer) {
    if (renderer->listIndex_ >= 0) return;
    auto& list = MeshRendererList();
    renderer->listIndex_ = static_cast<int>(list.size());
    list.push_back(renderer);
}

// Takes constant time by moving the last entry into the gap: removing B from A, B, C, D leaves A,
// D, C, with D's index now 1. A renderer that is not listed is left alone.
void RemoveMeshRenderer(MeshRenderer* renderer) {
    if (renderer->listIndex_ < 0) return;
    auto& list = MeshRendererList();
    const auto index = static_cast<size_t>(renderer->listIndex_);
    MeshRenderer* last = list.back();
    list[index] = last;
    last->listIndex_ = static_cast<int>(index);
    list.pop_back();
    // Has to come after the last entry's index is set: when the renderer is itself the last, that
    // step writes its old index back.
    renderer->listIndex_ = -1;
}

// The live list, not a copy: enabling or disabling a mesh renderer while looping over it can
// invalidate the iterators.
const std::vector<MeshRenderer*>& EnabledMeshRenderers() {
    return MeshRendererList();
}

}  // namespace detail

// Does nothing if OnDisable has already taken the renderer out.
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

    // A point is inside the view when -w <= x, y, z <= w in clip space, so each plane is the
    // fourth row plus or minus one of the others. The matrix is stored column by column, hence row
    // r at m[r], m[4 + r], m[8 + r] and m[12 + r].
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
            // Scaling each plane to a unit normal makes its value a distance in world units, which
            // Outside can compare with a radius.
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (float& v : p) v /= length > 0 ? length : 1.0f;
            planes[static_cast<size_t>(i)] = p;
        }
    }
    // True only when the sphere lies wholly behind one plane. A sphere near a corner of the view
    // can be outside and still pass, which costs a draw but never loses a visible mesh.
    bool Outside(Vector3 centre, float radius) const {
        for (const auto& p : planes)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return true;
        return false;
    }
};

// The first three columns are where the mesh's own axes land, so their lengths are its scales.
// Squares are compared and one root taken: scales 1, 3 and 2 give 9, then 3.
float LargestAxisScale(const Matrix4x4& m) {
    const float sx = Vector3{m.m[0], m.m[1], m.m[2]}.SqrMagnitude();
    const float sy = Vector3{m.m[4], m.m[5], m.m[6]}.SqrMagnitude();
    const float sz = Vector3{m.m[8], m.m[9], m.m[10]}.SqrMagnitude();
    return std::sqrt(std::max({sx, sy, sz}));
}

// ---- Rays against the unit primitives of Mesh.h ----
// Each takes the ray in the mesh's own space, where the parameter still measures world
// distance, and returns where it enters (0 when it starts inside), or kMiss.

constexpr float kMiss = std::numeric_limits<float>::max();

// Intersects the stretches of the ray lying between each pair of faces. From z = -3 along +Z at a
// box from -0.5 to 0.5, the Z pair gives 2.5 to 3.5, and the hit is 2.5.
float SlabHit(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi) {
    float near = -kMiss, far = kMiss;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float ls[3] = {lo.x, lo.y, lo.z}, hs[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero; it misses unless it
        // starts between them, and otherwise the pair sets no limit.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < ls[i] || os[i] > hs[i]) return kMiss;
            continue;
        }
        float a = (ls[i] - os[i]) / ds[i], b = (hs[i] - os[i]) / ds[i];
        if (a > b) std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
    }
    if (near > far || far < 0) return kMiss;
    return std::max(near, 0.0f);
}

// Solves a*t*t + 2*b*t + k = 0, keeping `a` because the direction in mesh space need not have unit
// length. From z = -3 along +Z at radius 0.5: a = 1, b = -3, k = 8.75, so the root is 0.5 and the
// hit 2.5.
float SphereHit(Vector3 o, Vector3 d, Vector3 c, float r) {
    const Vector3 oc = o - c;
    const float a = Vector3::Dot(d, d), b = Vector3::Dot(oc, d), k = Vector3::Dot(oc, oc) - r * r;
    const float disc = b * b - a * k;
    if (disc < 0 || a <= 0) return kMiss;
    const float root = std::sqrt(disc);
    // The far crossing lies behind the origin, so the whole sphere does. If only the near one
    // does, the ray starts inside and the result is 0.
    if ((-b + root) / a < 0) return kMiss;
    return std::max((-b - root) / a, 0.0f);
}

// Radius 0.5 about the Y axis from y0 to y1, flat ends.
float CylinderHit(Vector3 o, Vector3 d, float y0, float y1) {
    // Starting inside is settled first, since the crossings below would report the way out
    // instead. 0.25 is the radius squared.
    if (o.x * o.x + o.z * o.z <= 0.25f && o.y >= y0 && o.y <= y1) return 0;
    float best = kMiss;
    const float a = d.x * d.x + d.z * d.z;
    // A ray along the axis never crosses the side and can only meet the flat ends.
    if (a > 1e-12f) {
        const float b = o.x * d.x + o.z * d.z, k = o.x * o.x + o.z * o.z - 0.25f;
        const float disc = b * b - a * k;
        if (disc >= 0)
            for (float t : {(-b - std::sqrt(disc)) / a, (-b + std::sqrt(disc)) / a}) {
                // The side is solved as an endless tube, so a crossing counts only between the two
                // ends.
                const float y = o.y + t * d.y;
                if (t >= 0 && y >= y0 && y <= y1) best = std::min(best, t);
            }
    }
    if (std::fabs(d.y) > 1e-12f)
        for (float cap : {y0, y1}) {
            const float t = (cap - o.y) / d.y;
            const float x = o.x + t * d.x, z = o.z + t * d.z;
            if (t >= 0 && x * x + z * z <= 0.25f) best = std::min(best, t);
        }
    return best;
}

// Whether the ray passes through the box within `maxDistance` (a slab test).
bool RayMeetsBox(const Ray& ray, Vector3 lo, Vector3 hi, float maxDistance) {
    return SlabHit(ray.origin, ray.direction, lo, hi) <= maxDistance;
}

float PrimitiveHit(PrimitiveType type, Vector3 o, Vector3 d) {
    switch (type) {
        case PrimitiveType::Box:
            return SlabHit(o, d, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
        case PrimitiveType::Sphere:
            return SphereHit(o, d, {0, 0, 0}, 0.5f);
        case PrimitiveType::Capsule:
            // The capsule is the union of a cylinder and two spheres, so the earliest hit is its
            // surface; kMiss is the largest float and loses to every real hit.
            return std::min({CylinderHit(o, d, -0.5f, 0.5f), SphereHit(o, d, {0, 0.5f, 0}, 0.5f),
                             SphereHit(o, d, {0, -0.5f, 0}, 0.5f)});
        case PrimitiveType::Cylinder:
            return CylinderHit(o, d, -1, 1);
        case PrimitiveType::Cone:
            return CylinderHit(o, d, -0.5f, 0.5f);
        case PrimitiveType::Plane:
            // The flat shapes get a thin slab, so a ray straight down from y = 2 meets the plane
            // at 1.999.
            return SlabHit(o, d, {-5, -1e-3f, -5}, {5, 1e-3f, 5});
        case PrimitiveType::Quad:
            return SlabHit(o, d, {-0.5f, -0.5f, -1e-3f}, {0.5f, 0.5f, 1e-3f});
    }
    return kMiss;
}

}  // namespace

DrawnMeshes::DrawnMeshes(Vector3 centre, float radius, const Transform* skip) {
    for (const MeshRenderer* r : detail::EnabledMeshRenderers()) {
        if (!r->IsActiveAndEnabled() || r->material.IsTransparent()) continue;
        const Transform& t = r->GetTransform();
        auto skipped = [&] { return skip != nullptr && (&t == skip || t.IsChildOf(skip)); };
        // Most meshes stand still: their bounds are worked out again only after a change (the
        // skipped ones, her own moving limbs, not at all).
        const bool stale = r->boundsMesh_ != r->mesh || !t.UnchangedSince(r->boundsAt_);
        if (stale) {
            // Leaves the cached bounds stale, so a later gathering that does not skip this mesh
            // works them out.
            if (skipped()) continue;
            const Matrix4x4 m = t.LocalToWorldMatrix();
            const Vector3 at{m.m[12], m.m[13], m.m[14]};
            // The primitive's box in world space, grown by a margin far above the rounding
            // that separates this matrix from the exact test's own transform, so it never
            // leaves out a mesh the exact test would hit.
            const Vector3 h = PrimitiveHalfExtents(r->mesh);
            // Each world half extent sums what the three mesh axes add to it, signs dropped. A
            // unit box turned 45 degrees about Y reaches 0.707 * 0.5 twice, 0.707 along X, and
            // 0.709 with the margin.
            Vector3 e{std::fabs(m.m[0]) * h.x + std::fabs(m.m[4]) * h.y + std::fabs(m.m[8]) * h.z,
                      std::fabs(m.m[1]) * h.x + std::fabs(m.m[5]) * h.y + std::fabs(m.m[9]) * h.z,
                      std::fabs(m.m[2]) * h.x + std::fabs(m.m[6]) * h.y + std::fabs(m.m[10]) * h.z};
            e = e * 1.001f + Vector3{1e-3f, 1e-3f, 1e-3f};
            r->boundsCentre_ = at;
            r->boundsRadius_ = PrimitiveBoundingRadius(r->mesh) * LargestAxisScale(m);
            r->boundsLo_ = at - e;
            r->boundsHi_ = at + e;
            r->boundsMesh_ = r->mesh;
            r->boundsAt_ = Transform::ChangeCount();
        }
        const Vector3 at = r->boundsCentre_;
        const float bound = r->boundsRadius_;
        // The cheap distance test runs first, so a mesh with current bounds is checked against
        // `skip` only when near; stale ones were checked above.
        if (Vector3::Distance(at, centre) > radius + bound || (!stale && skipped())) continue;
        entries_.push_back({r, at, bound, r->boundsLo_, r->boundsHi_});
    }
}

// `best` starts at the limit and shrinks with every hit, so later meshes are rejected sooner.
// `hit` is left untouched when nothing is met. The stored renderers are read again here, so they
// must still exist.
bool DrawnMeshes::Raycast(const Ray& ray, float maxDistance, MeshHit& hit) const {
    float best = maxDistance;
    const MeshRenderer* nearest = nullptr;
    for (const Entry& e : entries_) {
        // The bounding sphere first: most meshes are nowhere near the ray.
        const Vector3 toCentre = e.centre - ray.origin;
        const float along = Vector3::Dot(toCentre, ray.direction);
        // `along` is a distance only for a unit-length direction. Rejects spheres wholly behind
        // the origin or starting beyond the best hit; one that surrounds the origin passes.
        if (along < -e.radius || along - e.radius > best) continue;
        if ((toCentre - ray.direction * along).SqrMagnitude() > e.radius * e.radius) continue;
        // Then its box, which leaves out the floor and walls beside the ray.
        if (!RayMeetsBox(ray, e.lo, e.hi, best)) continue;
        const Transform& t = e.renderer->GetTransform();
        const Vector3 o = t.InverseTransformPoint(ray.origin);
        // Left unnormalised so that hits stay in world distance. With an object scaled by 2 and a
        // ray starting 10 away, the origin is 5 away in mesh space and the direction 0.5 long: a
        // box face at 0.5 is met at 4.5 / 0.5 = 9.
        const Vector3 d = t.InverseTransformPoint(ray.origin + ray.direction) - o;
        const float at = PrimitiveHit(e.renderer->mesh, o, d);
        // The kMiss test is needed for a limit as large as kMiss or infinite, which a miss would
        // otherwise satisfy.
        if (at != kMiss && at <= best) best = at, nearest = e.renderer;
    }
    if (nearest == nullptr) return false;
    hit = {nearest, best};
    return true;
}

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
    // `out.camera` keeps its earlier contents here, so callers must look at hasCamera first.
    if (camera == nullptr) {
        out.clearColor = Color::Black();
        return;
    }
    out.camera = CameraView::Of(*camera, screenWidth, screenHeight);
    out.clearColor = camera->clearColor;

    for (const Light* light : detail::EnabledLights().Items()) {
        // Checked before the active test, but only lights actually added count, so inactive ones
        // use up no place. The earliest enabled lights win.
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
    // At a height of 600, a 90 degree field of view and detailScale 1 this is 300 / tan(45) = 300,
    // so a radius of 0.5 at depth 10 covers 15 pixels.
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
            // With the camera's depth inside or behind the sphere the division would blow up or
            // turn negative, so a huge size stands in.
            const float pixels =
                out.camera.orthographic
                    ? radius * pixelsPerUnit
                    : (item.viewDepth > radius ? radius * pixelsPerUnit / item.viewDepth : 1e9f);
            item.detail = DetailForScreenRadius(pixels);
        }
        (r->material.IsTransparent() ? out.transparent : out.opaque).push_back(item);
    }
    // Blending needs the farthest drawn first. Being stable, the sort keeps items of equal depth
    // in list order, so they do not swap between frames while the list is unchanged.
    std::stable_sort(
        out.transparent.begin(), out.transparent.end(),
        [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace engine

// Generation of the built-in primitive meshes. Round shapes are surfaces of revolution about
// the Y axis, built from a profile traced from the top down; creases (a cylinder's rim) are
// two profile points at one place with different normals.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Segments around the Y axis and rings from pole to pole, per detail level; smooth normals
// hide the facets inside the outline.
struct Detail {
    int segments, rings;
};
// Segment counts are multiples of four, so every level spans the full width.
constexpr std::array<Detail, MeshDetailLevels> Details{{{8, 4}, {12, 6}, {16, 10}, {28, 16}}};
// The outline of n segments strays from its circle by radius * (1 - cos(pi / n)): about a
// pixel and a half at these radii for 8, 12 and 16 segments.
constexpr std::array<float, MeshDetailLevels - 1> DetailRadii{20.0f, 44.0f, 80.0f};

// One point of a profile: distance from the axis, height, and the normal's radial and
// vertical parts.
struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};
// Consecutive points of one run are joined by a strip; runs meet at creases.
using ProfileRun = std::vector<ProfilePoint>;

void Revolve(MeshData& mesh, const std::vector<ProfileRun>& runs, int segments) {
    float totalSteps = 0;
    for (const ProfileRun& run : runs) totalSteps += static_cast<float>(run.size() - 1);
    float step = 0;
    for (const ProfileRun& run : runs) {
        // One ring of vertices per profile point, shared by the strips above and below it. A
        // point on the axis with a vertical normal (a pole, a cap's centre) is one vertex: the
        // fewer vertices, the cheaper thousands of props are to draw.
        std::vector<uint16_t> ringStart;
        std::vector<bool> single;
        for (size_t i = 0; i < run.size(); ++i) {
            const ProfilePoint& p = run[i];
            const float v = (step + static_cast<float>(i)) / totalSteps;
            ringStart.push_back(static_cast<uint16_t>(mesh.vertices.size()));
            single.push_back(p.radius <= 0 && p.normalRadial == 0);
            if (single.back()) {
                mesh.vertices.push_back(
                    {{0, p.y, 0}, Vector3{0, p.normalY, 0}.Normalized(), {0.5f, v}});
                continue;
            }
            for (int s = 0; s <= segments; ++s) {  // the seam is doubled for the texture
                const float u = static_cast<float>(s) / static_cast<float>(segments);
                const float theta = u * 2.0f * Mathf::PI;
                const float c = std::cos(theta), sn = std::sin(theta);
                MeshVertex vertex;
                vertex.position = {p.radius * c, p.y, p.radius * sn};
                vertex.normal =
                    Vector3{p.normalRadial * c, p.normalY, p.normalRadial * sn}.Normalized();
                vertex.uv = {u, v};
                mesh.vertices.push_back(vertex);
            }
        }
        // Going round (theta up) then down the profile keeps the outside on the front.
        for (size_t i = 0; i + 1 < run.size(); ++i) {
            const bool topIsPoint = run[i].radius <= 0, bottomIsPoint = run[i + 1].radius <= 0;
            auto at = [&](size_t ring, int s) {
                return static_cast<uint16_t>(single[ring] ? ringStart[ring] : ringStart[ring] + s);
            };
            for (int s = 0; s < segments; ++s) {
                const uint16_t a = at(i, s), b = at(i, s + 1);
                const uint16_t below = at(i + 1, s), belowNext = at(i + 1, s + 1);
                if (!topIsPoint) mesh.indices.insert(mesh.indices.end(), {a, b, below});
                if (!bottomIsPoint) mesh.indices.insert(mesh.indices.end(), {b, belowNext, below});
            }
        }
        step += static_cast<float>(run.size() - 1);
    }
}

// A square face with normal n, side length `size`, centred at n * offset; `up` is the
// direction of the texture's top.
void AddFace(MeshData& mesh, Vector3 n, Vector3 up, float size, float offset) {
    // Seen from outside, Cross(n, up) points to the viewer's right (the left-handed
    // convention), so that is the texture's u axis.
    const Vector3 right = Vector3::Cross(n, up);
    const Vector3 centre = n * offset;
    const float h = size * 0.5f;
    const auto base = static_cast<uint16_t>(mesh.vertices.size());
    const std::array<std::pair<Vector2, Vector2>, 4> corners{{
        {{-1, -1}, {0, 1}},
        {{1, -1}, {1, 1}},
        {{1, 1}, {1, 0}},
        {{-1, 1}, {0, 0}},
    }};
    for (const auto& [k, uv] : corners)
        mesh.vertices.push_back({centre + right * (k.x * h) + up * (k.y * h), n, uv});
    // Cross(right, up) is -n, so the corners go the other way round.
    mesh.indices.insert(mesh.indices.end(),
                        {base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                         base, static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 2)});
}

ProfileRun Arc(float centreY, float radius, float fromAngle, float toAngle, int steps) {
    // Angle 0 is straight up from the centre, PI straight down.
    ProfileRun run;
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / steps;
        const float nr = std::sin(a), ny = std::cos(a);
        run.push_back({radius * nr, centreY + radius * ny, nr, ny});
    }
    // Exactly on the axis at the poles, whatever the rounding of sin(PI).
    if (fromAngle == 0) run.front().radius = run.front().normalRadial = 0;
    if (toAngle >= Mathf::PI) run.back().radius = run.back().normalRadial = 0;
    return run;
}

MeshData Build(PrimitiveType type, Detail detail) {
    MeshData mesh;
    const float r = 0.5f;
    const int n = detail.segments;
    const int rings = detail.rings;
    switch (type) {
        case PrimitiveType::Box:
            for (const auto& [normal, up] : {std::pair{Vector3{0, 0, -1}, Vector3{0, 1, 0}},
                                             std::pair{Vector3{0, 0, 1}, Vector3{0, 1, 0}},
                                             std::pair{Vector3{1, 0, 0}, Vector3{0, 1, 0}},
                                             std::pair{Vector3{-1, 0, 0}, Vector3{0, 1, 0}},
                                             std::pair{Vector3{0, 1, 0}, Vector3{0, 0, 1}},
                                             std::pair{Vector3{0, -1, 0}, Vector3{0, 0, -1}}})
                AddFace(mesh, normal, up, 1.0f, 0.5f);
            break;
        case PrimitiveType::Sphere:
            Revolve(mesh, {Arc(0, r, 0, Mathf::PI, rings)}, n);
            break;
        case PrimitiveType::Capsule: {
            // One run: the side's normals continue the hemispheres', so no ring is doubled.
            ProfileRun run = Arc(0.5f, r, 0, Mathf::PI / 2, rings / 2);
            const ProfileRun lower = Arc(-0.5f, r, Mathf::PI / 2, Mathf::PI, rings / 2);
            run.insert(run.end(), lower.begin(), lower.end());
            Revolve(mesh, {run}, n);
        } break;
        case PrimitiveType::Cylinder:
            Revolve(mesh,
                    {{{0, 1, 0, 1}, {r, 1, 0, 1}},
                     {{r, 1, 1, 0}, {r, -1, 1, 0}},
                     {{r, -1, 0, -1}, {0, -1, 0, -1}}},
                    n);
            break;
        case PrimitiveType::Cone: {
            // The side's normal leans up by the slope: radius 0.5 over height 1.
            const float nr = 1.0f, ny = r / 1.0f;
            Revolve(
                mesh,
                {{{0, 0.5f, nr, ny}, {r, -0.5f, nr, ny}}, {{r, -0.5f, 0, -1}, {0, -0.5f, 0, -1}}},
                n);
            break;
        }
        case PrimitiveType::Plane:
            mesh.closed = false;
            AddFace(mesh, {0, 1, 0}, {0, 0, 1}, 10.0f, 0.0f);
            break;
        case PrimitiveType::Quad:
            mesh.closed = false;
            AddFace(mesh, {0, 0, -1}, {0, 1, 0}, 1.0f, 0.0f);
            break;
    }
    return mesh;
}

}  // namespace

const MeshData& PrimitiveMesh(PrimitiveType type, int detail) {
    using Levels = std::array<MeshData, MeshDetailLevels>;
    static const std::array<Levels, PrimitiveTypeCount> meshes = [] {
        std::array<Levels, PrimitiveTypeCount> all;
        for (int t = 0; t < PrimitiveTypeCount; ++t)
            for (int d = 0; d < MeshDetailLevels; ++d)
                all[static_cast<size_t>(t)][static_cast<size_t>(d)] =
                    Build(static_cast<PrimitiveType>(t), Details[static_cast<size_t>(d)]);
        return all;
    }();
    const int t = static_cast<int>(type);
    const auto& levels = meshes[static_cast<size_t>(t >= 0 && t < PrimitiveTypeCount ? t : 0)];
    return levels[static_cast<size_t>(std::clamp(detail, 0, MeshDetailLevels - 1))];
}

Vector3 PrimitiveHalfExtents(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case PrimitiveType::Plane:
            return {5.0f, 0.0f, 5.0f};
        case PrimitiveType::Quad:
            return {0.5f, 0.5f, 0.0f};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}

float PrimitiveBoundingRadius(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return 0.8660254f;  // half the cube's diagonal
        case PrimitiveType::Sphere:
            return 0.5f;
        case PrimitiveType::Capsule:
            return 1.0f;
        case PrimitiveType::Cylinder:
            return 1.118034f;  // rim: radius 0.5 at height 1
        case PrimitiveType::Plane:
            return 7.0710678f;  // corner of the 10 x 10 square
        case PrimitiveType::Cone:
            return 0.7071068f;  // base rim: 0.5 out, 0.5 down
        case PrimitiveType::Quad:
            return 0.7071068f;
    }
    return 1.0f;
}

int DetailForScreenRadius(float radiusPixels) {
    int level = 0;
    while (level < MeshDetailLevels - 1 && radiusPixels > DetailRadii[static_cast<size_t>(level)])
        ++level;
    return level;
}

}  // namespace engine

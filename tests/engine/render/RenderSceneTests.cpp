// Headless parts of the renderer: choosing the active camera, the camera's screen mapping,
// collecting what a frame draws from the scene, the built-in meshes, pattern textures, and
// the null renderer's overlay pass-through.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Builds small scenes from named objects and checks, without a GL context, what the engine would
// draw from them. The static helpers put cameras and boxes into the engine the base fixture
// provides, then CollectScene turns that scene into a SceneDraw whose lists the tests read.
// DrawnMeshes is checked on its own, gathering meshes around a point and answering rays. Screen
// size, RenderSettings and the overlay provider are static state, so the constructor sets the size
// the expected pixels rest on and the destructor puts the other two back. The mesh and texture
// tests at the end use no scene and so no fixture.
class RenderSceneTest : public testsupport::EngineTest {
protected:
    // The pixel numbers below follow from this size: the centre is (360, 640), and the
    // CollectScene calls are given the same width and height.
    RenderSceneTest() { Screen::SetSize(720, 1280); }
    // A provider may hold references to a test's locals, as the one in NullRendererBuildsNoOverlay
    // does, so it must not stay set for the next test. The light and ambient settings would carry
    // over in the same way.
    ~RenderSceneTest() override {
        RenderSettings::Reset();
        Overlay2D::SetProvider(nullptr);
    }

    // The default position is 10 units back along Z with no turn, so an object at the origin is
    // straight ahead at a depth of 10.
    static Camera* MakeCamera(const char* name, float depth, Vector3 position = {0, 0, -10}) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        auto* camera = go->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }
    // The position is in world space even under a parent, because it is set after the parent is
    // given. A test that wants a local offset sets it afterwards, replacing the one worked out
    // here.
    static MeshRenderer* MakeItem(const char* name, Vector3 position, Color color = Color::Red(),
                                  Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform().SetPosition(position);
        return go->AddComponent<MeshRenderer>(PrimitiveType::Box, color);
    }
    // Joins the solid and see-through lists into one set, so a comparison tells which items were
    // collected but not their order, their list or whether one came twice. Tests that care about
    // those read the SceneDraw themselves.
    static std::set<const MeshRenderer*> Collected() {
        SceneDraw draw;
        CollectScene(720, 1280, draw);
        std::set<const MeshRenderer*> out;
        for (const auto* list : {&draw.opaque, &draw.transparent})
            for (const DrawItem& item : *list) out.insert(item.renderer);
        return out;
    }
};

using CameraTest = RenderSceneTest;

TEST_F(CameraTest, MainIsTheActiveEnabledCameraWithTheHighestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* low = MakeCamera("low", -1);
    Camera* first = MakeCamera("first", 5);
    // Made with the same depth as the one before it, so only the order of enabling can decide
    // between the two.
    Camera* second = MakeCamera("second", 5);
    EXPECT_EQ(Camera::Main(), first) << "equal depths: the one enabled first";

    first->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), low);

    // Wins over "low" by depth alone: "second" is still disabled, so this is not the tie from
    // above again.
    first->GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), first);
    Destroy(&first->GetGameObject());
    // What follows a Destroy is checked only after Run(), so these tests say nothing about the
    // moment between the two.
    Run();
    EXPECT_EQ(Camera::Main(), low);
}

TEST_F(CameraTest, CameraUnderAnInactiveParentIsNotActive) {
    GameObject* rig = GameObject::Create("rig");
    GameObject* child = GameObject::Create("eye", &rig->GetTransform());
    auto* camera = child->AddComponent<Camera>();
    // Above the other camera's 0, so when the choice changes below, only the parent's state can be
    // the cause: the camera and its own object stay enabled throughout.
    camera->depth = 10;
    Camera* other = MakeCamera("other", 0);
    EXPECT_EQ(Camera::Main(), camera);
    rig->SetActive(false);
    EXPECT_EQ(Camera::Main(), other);
}

TEST_F(CameraTest, ScreenAxesFollowTheLeftHandedWorld) {
    // A camera at the origin looking along +Z: +X is to the right of the screen, +Y up (lower
    // pixel rows), and a point straight ahead is at the centre at its distance.
    Camera* camera = MakeCamera("cam", 0, {0, 0, 0});
    const Vector3 ahead = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 360, 1e-3);
    EXPECT_NEAR(ahead.y, 640, 1e-3);
    // The third value is the distance in world units in front of the camera, not a depth squeezed
    // into 0 to 1.
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 360);
    EXPECT_LT(camera->WorldToScreenPoint({0, 1, 10}).y, 640);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -10}).z, 0) << "behind the camera";

    // The top edge of the view is half the vertical field of view above the axis.
    camera->fieldOfView = 90;
    // Half of 90 degrees is 45, whose tangent is 1: at 10 units ahead the view reaches 10 units
    // up, so this point falls on pixel row 0.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 10, 10}).y, 0, 1e-2);
    const Ray centre = camera->ScreenPointToRay({360, 640});
    EXPECT_NEAR(centre.direction.z, 1, 1e-5);
    // The ray starts on the near plane and not at the eye. Distances along it are therefore
    // measured from that plane, which matters when they are compared with distances from the
    // camera.
    EXPECT_NEAR(centre.origin.z, camera->nearClipPlane, 1e-5);
}

TEST_F(CameraTest, ScreenPointToRayAndWorldToScreenPointRoundTrip) {
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 position;
        Vector3 euler;
    };
    // The turned cases use angles about more than one axis and a position away from the origin, so
    // a mistake in the order of turning or moving cannot cancel out as it could in the first case.
    const Case cases[] = {
        {"perspective at origin", false, {0, 0, 0}, {0, 0, 0}},
        {"perspective turned", false, {3, 1.6f, -7}, {20, 135, 10}},
        {"orthographic turned", true, {-2, 5, 4}, {60, -30, 0}},
    };
    // Two opposite corners, the centre and points off both axes, one of them between whole pixels:
    // the mapping has to keep fractions and not round to a pixel.
    const Vector2 pixels[] = {{0, 0}, {360, 640}, {719, 1279}, {100.5f, 900.25f}, {700, 20}};
    for (const Case& c : cases) {
        Camera* camera = MakeCamera(c.name, 0, c.position);
        camera->orthographic = c.orthographic;
        camera->GetTransform().SetEulerAngles(c.euler);
        for (Vector2 pixel : pixels) {
            const Ray ray = camera->ScreenPointToRay(pixel);
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5) << c.name;
            // Distance 0 is the start of the ray, on the near plane, and has to map back to the
            // same pixel as the points farther out.
            for (float distance : {0.0f, 2.5f, 40.0f}) {
                const Vector3 world = ray.GetPoint(distance);
                const Vector3 back = camera->WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, pixel.x, 0.02f) << c.name << " at " << distance;
                EXPECT_NEAR(back.y, pixel.y, 0.02f) << c.name << " at " << distance;
                // Depth is measured along the camera's forward axis, not along the ray. In
                // perspective a ray through a corner pixel leans away from that axis, so its point
                // at distance 40 has gained less than 40 in depth.
                const float depth =
                    Vector3::Dot(world - c.position, camera->GetTransform().Forward());
                EXPECT_NEAR(back.z, depth, 1e-3) << c.name;
            }
        }
        Destroy(&camera->GetGameObject());
        Run();
    }
}

TEST_F(RenderSceneTest, HiddenDisabledAndDestroyedItemsAreNotCollected) {
    MakeCamera("cam", 0);
    GameObject* group = GameObject::Create("group");
    MeshRenderer* shown = MakeItem("shown", {0, 0, 0});
    MeshRenderer* inGroup = MakeItem("in group", {1, 0, 0}, Color::Red(), &group->GetTransform());
    MeshRenderer* disabled = MakeItem("disabled", {2, 0, 0});
    MeshRenderer* doomed = MakeItem("doomed", {3, 0, 0});
    MeshRenderer* invisible = MakeItem("invisible", {4, 0, 0}, Color::Clear());
    disabled->SetEnabled(false);
    // The clear-coloured box is enabled and active, yet left out: with nothing to show it goes
    // into neither list. The doomed one still counts, as it is destroyed only below.
    EXPECT_EQ(Collected(), (std::set<const MeshRenderer*>{shown, inGroup, doomed}));
    EXPECT_NE(invisible, nullptr);

    group->SetActive(false);
    Destroy(&doomed->GetGameObject());
    Run();
    EXPECT_EQ(Collected(), (std::set<const MeshRenderer*>{shown}));

    group->SetActive(true);
    disabled->SetEnabled(true);
    // Both come back once switched on again, so being left out of one collection must not remove
    // an item for good.
    EXPECT_EQ(Collected(), (std::set<const MeshRenderer*>{shown, inGroup, disabled}));
}

TEST_F(RenderSceneTest, ItemsCarryWorldPlacementAndSeeThroughOnesComeFarthestFirst) {
    MakeCamera("cam", 0, {0, 0, -10});
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({1, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    MeshRenderer* child = MakeItem("child", {0, 0, 0}, Color::Red(), &parent->GetTransform());
    // Replaces the local offset that the world position (0, 0, 0) gave it, so the parent's scale
    // of 2 acts on a known offset of 1.
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // From the camera at z = -10 the three glass boxes are at depths 5, 30 and 13. They are made
    // in an order that is neither the expected one nor its reverse, so only sorting by depth can
    // pass.
    MeshRenderer* near = MakeItem("near glass", {0, 0, -5}, {0, 0, 1, 0.5f});
    MeshRenderer* far = MakeItem("far glass", {0, 0, 20}, {0, 0, 1, 0.5f});
    MeshRenderer* middle = MakeItem("middle glass", {0, 0, 3}, {0, 0, 1, 0.5f});

    SceneDraw draw;
    CollectScene(720, 1280, draw);
    ASSERT_TRUE(draw.hasCamera);
    ASSERT_EQ(draw.opaque.size(), 1u);
    // The matrix is stored column by column: element 12 is the x of the translation and element 0
    // the x scale, here the parent's 2 times the child's 1.
    const Matrix4x4& m = draw.opaque[0].localToWorld;
    EXPECT_FLOAT_EQ(m.m[12], 3);  // 1 + 2 * 1
    EXPECT_FLOAT_EQ(m.m[0], 2);
    EXPECT_FLOAT_EQ(draw.opaque[0].viewDepth, 10);
    ASSERT_EQ(draw.transparent.size(), 3u);
    EXPECT_EQ(draw.transparent[0].renderer, far);
    EXPECT_EQ(draw.transparent[1].renderer, middle);
    EXPECT_EQ(draw.transparent[2].renderer, near);
}

TEST_F(RenderSceneTest, ItemsOutsideTheViewAreLeftOutAndSmallOnesGetLessDetail) {
    Camera* camera = MakeCamera("cam", 0, {0, 0, 0});
    auto sphereAt = [](const char* name, Vector3 position, float scale) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetLocalScale({scale, scale, scale});
        return go->AddComponent<MeshRenderer>(PrimitiveType::Sphere);
    };
    MeshRenderer* near = sphereAt("near", {0, 0, 3}, 1);
    MeshRenderer* far = sphereAt("far", {0, 0, 200}, 1);
    sphereAt("behind", {0, 0, -5}, 1);
    sphereAt("beyond the far plane", {0, 0, 1200}, 1);
    sphereAt("off to the side", {40, 0, 10}, 1);
    // Its centre is outside the view, but its big radius reaches in.
    MeshRenderer* edge = sphereAt("reaching in", {6, 0, 10}, 8);
    EXPECT_EQ(Collected(), (std::set<const MeshRenderer*>{near, far, edge}));

    SceneDraw draw;
    CollectScene(720, 1280, draw);
    // No level is -1, so an item missing from the list fails the checks below instead of passing
    // by chance.
    int nearDetail = -1, farDetail = -1;
    for (const DrawItem& item : draw.opaque) {
        if (item.renderer == near) nearDetail = item.detail;
        if (item.renderer == far) farDetail = item.detail;
    }
    // Levels run from the coarsest, 0, to the finest, MeshDetailLevels - 1. Both spheres have the
    // same size in the world, so only their distance sets them apart.
    EXPECT_EQ(nearDetail, MeshDetailLevels - 1);
    EXPECT_EQ(farDetail, 0);

    camera->orthographic = true;  // 10 units tall: the near sphere is 64 pixels across
    // With 10 units over 1280 pixels a unit is 128 pixels, so the sphere's radius of 0.5 comes to
    // 64 pixels, the value given to DetailForScreenRadius. Without perspective its distance no
    // longer counts.
    CollectScene(720, 1280, draw);
    for (const DrawItem& item : draw.opaque)
        if (item.renderer == near) EXPECT_EQ(item.detail, DetailForScreenRadius(64));
}

// A ray along +Z from the origin meets each primitive, scaled and turned by its object, where
// its surface is; see-through, hidden and skipped meshes are not in the way.
TEST_F(RenderSceneTest, DrawnMeshesMeetRaysAtTheirSurfaces) {
    struct Case {
        PrimitiveType mesh;
        Vector3 scale;
        Vector3 euler;
        float surface;  // where the ray from the origin along +Z meets it, its centre at z = 5
    };
    // Each surface is 5 minus the half extent along Z: the box 5 - 0.5 * 2 = 4, the sphere 5 - 0.5
    // * 3 = 3.5, the capsule turned onto its side 5 - 1 = 4, the cylinder 5 - 0.5 * 2 = 4. The
    // quad has no thickness, so it stays at 5.
    const Case cases[] = {
        {PrimitiveType::Box, {1, 1, 2}, {}, 4.0f},
        {PrimitiveType::Sphere, {3, 3, 3}, {}, 3.5f},
        {PrimitiveType::Capsule, {1, 1, 1}, {90, 0, 0}, 4.0f},  // lying along Z: 2 long
        {PrimitiveType::Cylinder, {2, 1, 2}, {}, 4.0f},
        {PrimitiveType::Quad, {1, 1, 1}, {}, 5.0f},
    };
    const Ray ray{{0, 0, 0}, Vector3::Forward()};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh));
        MeshRenderer* r = MakeItem("Prop", {0, 0, 5});
        r->mesh = c.mesh;
        r->GetTransform().SetLocalScale(c.scale);
        r->GetTransform().SetLocalEulerAngles(c.euler);
        MeshHit hit;
        ASSERT_TRUE(DrawnMeshes({0, 0, 0}, 20).Raycast(ray, 20, hit));
        EXPECT_EQ(hit.renderer, r);
        EXPECT_NEAR(hit.distance, c.surface, 1e-3f);
        // The same ray cut off 0.01 short of the surface finds nothing, so its length is a real
        // limit and not just a hint for the gathering.
        EXPECT_FALSE(DrawnMeshes({0, 0, 0}, 20).Raycast(ray, c.surface - 0.01f, hit));
        // Later cases stand in the same place, so this mesh has to leave the ray's way before the
        // next one is tried.
        r->GetGameObject().SetActive(false);
    }

    MakeItem("Glass", {0, 0, 3}, Color(1, 1, 1, 0.5f));
    MeshRenderer* hidden = MakeItem("Hidden", {0, 0, 4});
    hidden->GetGameObject().SetActive(false);
    // The nearest box on the ray, left out by passing its transform. With the glass and the hidden
    // box passed over too, the first hit is the wall's near face at 6 - 0.5 = 5.5.
    MeshRenderer* own = MakeItem("Own", {0, 0, 2});
    MeshRenderer* wall = MakeItem("Wall", {0, 0, 6});
    MeshHit hit;
    ASSERT_TRUE(DrawnMeshes({0, 0, 0}, 20, &own->GetTransform()).Raycast(ray, 20, hit));
    EXPECT_EQ(hit.renderer, wall);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // Gathered near its centre only: a mesh farther than the radius is not there.
    EXPECT_FALSE(DrawnMeshes({0, 0, -10}, 5, &own->GetTransform()).Raycast(ray, 20, hit));
    // A ray that starts inside a mesh meets it at once.
    ASSERT_TRUE(DrawnMeshes({0, 0, 0}, 20).Raycast({{0, 0, 2}, Vector3::Forward()}, 20, hit));
    EXPECT_EQ(hit.renderer, own);
    // Here no transform is passed, so the box around z = 2 counts again. It reaches from 1.5 to
    // 2.5 and holds the ray's start, which gives exactly 0 and not the distance to its far side.
    EXPECT_EQ(hit.distance, 0.0f);
}

// Gathered again, meshes are where they are now: after a move of the mesh or of an object above
// it, a new scale or primitive, and a move while it was left out. Each change brings onto the
// ray a mesh that was gathered beside it, where bounds kept from before would leave it out.
TEST_F(RenderSceneTest, DrawnMeshesAreGatheredWhereTheyAreNow) {
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({5, 0, 5});
    // Placed where its holder is, so its local offset starts at zero. It spans x from 4.5 to 5.5:
    // beside the ray, but well within the gathering radius of 40.
    MeshRenderer* r = MakeItem("Prop", {5, 0, 5}, Color::Red(), &holder->GetTransform());
    Transform& t = r->GetTransform();
    GameObject* own = GameObject::Create("Own");
    const Ray ray{{0, 0, 0}, Vector3::Forward()};
    // Gathers anew at each call and gives -1 for a miss, a value no hit can have, so hits and
    // misses fit one comparison.
    auto nearest = [&](const Transform* skip = nullptr) {
        MeshHit hit;
        return DrawnMeshes({0, 0, 0}, 40, skip).Raycast(ray, 40, hit) ? hit.distance : -1.0f;
    };
    EXPECT_EQ(nearest(), -1.0f);
    // Asked a second time with nothing changed, so the changes below begin with a mesh that has
    // already been gathered more than once.
    EXPECT_EQ(nearest(), -1.0f);
    struct Change {
        const char* what;
        std::function<void()> apply;
        float distance;  // where the ray from the origin along +Z meets it afterwards, or -1
    };
    // Each change starts from what the ones before it left, so their order matters. For the
    // capsule, the centre is at y = 0.8 and its lower round end is centred 0.5 below, at 0.3. The
    // ray at y = 0 meets that end sqrt(0.25 - 0.09) = 0.4 before z = 10, at 9.6.
    const Change changes[] = {
        {"holder moved onto the ray",
         [&] {
             holder->GetTransform().SetPosition({0, 0, 9});
         },
         8.5f},
        {"mesh moved aside",
         [&] {
             t.SetLocalPosition({3, 0, 0});
         },
         -1},
        {"mesh moved onto the ray",
         [&] {
             // Local z = 1 under the holder at 9 puts the centre at 10 and the near face at 9.5.
             t.SetLocalPosition({0, 0, 1});
         },
         9.5f},
        {"mesh moved just beside it",
         [&] {
             // The box now begins at x = 0.8 - 0.5 = 0.3, so the ray at x = 0 passes close by.
             t.SetLocalPosition({0.8f, 0, 1});
         },
         -1},
        {"mesh stretched over it",
         [&] {
             // Only the scale changes: the half width grows to 1 and the box begins at x = 0.8 - 1
             // = -0.2, across the ray. Bounds renewed only on a move would miss this.
             t.SetLocalScale({2, 1, 1});
         },
         9.5f},
        {"mesh above it",
         [&] {
             t.SetLocalScale({1, 1, 1});
             t.SetLocalPosition({0, 0.8f, 1});
         },
         -1},
        {"box became a capsule reaching down to it", [&] { r->mesh = PrimitiveType::Capsule; },
         9.6f},
        {"box again, aside",
         [&] {
             r->mesh = PrimitiveType::Box;
             t.SetLocalPosition({3, 0, 1});
         },
         -1},
        {"moved onto the ray while left out",
         [&] {
             // The holder keeps its world place under the new parent, so the mesh is still at x =
             // 3. Moving "Own" by -3 then brings it onto the ray while it is being skipped. The
             // skip covers everything below the given transform, not only that object, and the
             // next full gathering must still notice the move.
             holder->GetTransform().SetParent(&own->GetTransform(), true);
             EXPECT_EQ(nearest(&own->GetTransform()), -1.0f);
             own->GetTransform().SetPosition({-3, 0, 0});
             EXPECT_EQ(nearest(&own->GetTransform()), -1.0f);
         },
         9.5f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_NEAR(nearest(), c.distance, 1e-3f);
    }
}

// A ray aimed, from any side, at a point just inside a mesh's outermost parts meets the mesh
// before that point, whatever turns and stretches it and the object above it: no quick test
// on the way leaves a mesh out that the ray touches at its very edge.
TEST_F(RenderSceneTest, DrawnMeshesMeetRaysAtTheEdgesOfTurnedAndStretchedMeshes) {
    struct Case {
        PrimitiveType mesh;
        Vector3 edge;  // in the unit primitive, just inside its outermost part
    };
    // The points are in the primitive's own space, a little inside its limits. For the cylinder,
    // 0.35 on both axes is about 0.495 from the axis, just under the radius of 0.5.
    const Case cases[] = {
        {PrimitiveType::Box, {0.499f, 0.499f, 0.499f}},
        {PrimitiveType::Sphere, {0, 0.499f, 0}},
        {PrimitiveType::Capsule, {0, 0.999f, 0}},
        {PrimitiveType::Cylinder, {0.35f, 0.999f, 0.35f}},
        {PrimitiveType::Cone, {0.35f, 0.499f, 0.35f}},
        {PrimitiveType::Plane, {4.99f, 0, -4.99f}},
        {PrimitiveType::Quad, {-0.499f, 0.499f, 0}},
    };
    const Vector3 sides[] = {
        {1, 0.2f, 0.1f}, {-0.3f, 1, 0.2f}, {0.1f, -0.4f, -1}, {0.6f, 0.6f, 0.5f}};
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({2, 1, 3});
    holder->GetTransform().SetEulerAngles({10, 35, -20});
    // Uneven scaling above a turned child shears it, so in the world the mesh is no longer just a
    // turned and stretched primitive. Bounds that assume otherwise could come out too small.
    holder->GetTransform().SetLocalScale({1.5f, 0.7f, 1.2f});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh));
        MeshRenderer* r = MakeItem("Prop", {}, Color::Red(), &holder->GetTransform());
        r->mesh = c.mesh;
        r->GetTransform().SetLocalPosition({0.5f, -0.2f, 0.3f});
        r->GetTransform().SetLocalEulerAngles({25, -40, 60});
        r->GetTransform().SetLocalScale({0.6f, 2.0f, 0.9f});
        // Taken only once the local position, turn and scale are all set, since the point goes
        // through the whole chain of transforms.
        const Vector3 target = r->GetTransform().TransformPoint(c.edge);
        for (const Vector3& side : sides) {
            // The ray starts 10 units from the target and aims back at it. The target is inside
            // the mesh, so the surface has to be met by 10, with 0.001 left for rounding.
            const Vector3 from = target + side.Normalized() * 10;
            MeshHit hit;
            // The gathering radius is 1, yet the plane's corner lies farther than that from the
            // plane's centre. A mesh has to be found by how far it reaches, not by where its
            // centre is.
            ASSERT_TRUE(
                DrawnMeshes(target, 1).Raycast({from, (target - from).Normalized()}, 20, hit))
                << side.x << " " << side.y << " " << side.z;
            EXPECT_EQ(hit.renderer, r);
            EXPECT_LE(hit.distance, 10.001f);
        }
        r->GetGameObject().SetActive(false);
    }
}

TEST_F(RenderSceneTest, WithoutACameraNothingIsCollected) {
    MakeItem("box", {0, 0, 0});
    SceneDraw draw;
    CollectScene(720, 1280, draw);
    // A frame without a camera is a valid result and not an error: the box is left out, and the
    // clear colour is still set, to black.
    EXPECT_FALSE(draw.hasCamera);
    EXPECT_TRUE(draw.opaque.empty());
    EXPECT_EQ(draw.clearColor, Color::Black());
}

TEST_F(RenderSceneTest, LightsShineAlongTheirForwardAxisWithColourTimesIntensity) {
    MakeCamera("cam", 0);
    RenderSettings::ambientLight = {0.1f, 0.2f, 0.3f, 1};
    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform().SetEulerAngles({90, 0, 0});  // pitched down: shines along -Y
    auto* light = sun->AddComponent<Light>();
    // Times the intensity of 2 this gives 2, 1 and 0.5. The red shows that the product is not cut
    // off at 1.
    light->color = {1, 0.5f, 0.25f, 1};
    light->intensity = 2;
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Light>();
    off->SetActive(false);

    SceneDraw draw;
    CollectScene(720, 1280, draw);
    // The light on the inactive object is left out, so the single entry is the sun.
    ASSERT_EQ(draw.lights.size(), 1u);
    EXPECT_NEAR(draw.lights[0].direction.y, -1, 1e-5);
    EXPECT_FLOAT_EQ(draw.lights[0].color.r, 2);
    EXPECT_FLOAT_EQ(draw.lights[0].color.g, 1);
    EXPECT_FLOAT_EQ(draw.lights[0].color.b, 0.5f);
    EXPECT_EQ(draw.ambient, (Color{0.1f, 0.2f, 0.3f, 1}));
}

// Headless, nobody sees the overlay: the null renderer never asks for it.
TEST_F(RenderSceneTest, NullRendererBuildsNoOverlay) {
    Screen::SetSize(480, 800);
    int builds = 0;
    Overlay2D::SetProvider([&](int, int, DrawList2D& out) {
        ++builds;
        out.quads.push_back(Quad2D{});
    });
    NullRenderer renderer;
    renderer.Render();
    // A second frame, so that an overlay asked for only after the first would be counted as well.
    renderer.Render();
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(renderer.LastOverlay().quads.empty());
    // With nothing drawn there is no picture to hand out, so callers of ReadPixels have to expect
    // null.
    EXPECT_EQ(renderer.ReadPixels(), nullptr);
}

// Bounds of each built-in mesh as documented, and every triangle facing out of the surface.
TEST(RenderMeshTest, PrimitivesHaveTheirUnitSizesAndOutwardTrianglesAtEveryDetail) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        bool closed;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {1, 1, 1}, true},      {PrimitiveType::Sphere, {1, 1, 1}, true},
        {PrimitiveType::Capsule, {1, 2, 1}, true},  {PrimitiveType::Cylinder, {1, 2, 1}, true},
        {PrimitiveType::Plane, {10, 0, 10}, false}, {PrimitiveType::Cone, {1, 1, 1}, true},
        {PrimitiveType::Quad, {1, 1, 0}, false},
    };
    for (const Case& c : cases)
        for (int detail = 0; detail < MeshDetailLevels; ++detail) {
            const MeshData& mesh = PrimitiveMesh(c.type, detail);
            // Names the failing mesh in one number: primitive 2 at detail 1 reports 21.
            const int id = static_cast<int>(c.type) * 10 + detail;
            EXPECT_EQ(mesh.closed, c.closed) << id;
            ASSERT_FALSE(mesh.indices.empty()) << id;
            ASSERT_EQ(mesh.indices.size() % 3, 0u) << id;
            // Starts inside out, far beyond any mesh, so the first vertex replaces both corners.
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (const MeshVertex& v : mesh.vertices) {
                // The radius is measured from the mesh's own origin and must hold every vertex at
                // every detail. Too small a radius could let a mesh be left out while part of it
                // still shows.
                EXPECT_LE(v.position.Magnitude(), PrimitiveBoundingRadius(c.type) + 1e-4f) << id;
                lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                      std::min(lo.z, v.position.z)};
                hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                      std::max(hi.z, v.position.z)};
                EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-4) << id;
            }
            const Vector3 extent = hi - lo;
            EXPECT_NEAR(extent.x, c.size.x, 1e-4) << id;
            EXPECT_NEAR(extent.y, c.size.y, 1e-4) << id;
            EXPECT_NEAR(extent.z, c.size.z, 1e-4) << id;
            EXPECT_NEAR((hi + lo).Magnitude(), 0, 1e-4) << id << " is centred";
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                // Uses at() and not [], so an index past the vertices throws and fails the test
                // instead of reading beyond the array.
                const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
                const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
                const MeshVertex& d = mesh.vertices.at(mesh.indices[i + 2]);
                // The cross product points to the side the winding faces, and its length is twice
                // the triangle's area, so a length near zero means the corners lie on one line or
                // coincide.
                const Vector3 face =
                    Vector3::Cross(b.position - a.position, d.position - a.position);
                ASSERT_GT(face.Magnitude(), 1e-7)
                    << id << " triangle " << i / 3 << " is degenerate";
                const Vector3 normals = a.normal + b.normal + d.normal;
                // A positive dot product means the winding agrees with the vertex normals. A
                // triangle wound the other way would vanish under back-face culling even with
                // correct normals.
                ASSERT_GT(Vector3::Dot(face, normals), 0) << id << " triangle " << i / 3;
            }
        }
    EXPECT_LT(PrimitiveMesh(PrimitiveType::Sphere, 0).indices.size(),
              PrimitiveMesh(PrimitiveType::Sphere, MeshDetailLevels - 1).indices.size());
    // The quad faces -Z, towards a viewer who looks along +Z, and the plane faces up. Both are
    // open and have this one side only.
    EXPECT_NEAR(PrimitiveMesh(PrimitiveType::Quad).vertices[0].normal.z, -1, 1e-6);
    EXPECT_NEAR(PrimitiveMesh(PrimitiveType::Plane).vertices[0].normal.y, 1, 1e-6);
}

TEST(RenderTextureTest, PatternsPutTheirColoursWhereDescribed) {
    auto pixel = [](const Texture& t, int x, int y) {
        // Pixels are stored row by row with four bytes each. The colours used here have channels
        // of 0 or 255, which divide to exactly 0 and 1 and so can be compared directly.
        const uint8_t* p = &t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4];
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    const Color red = Color::Red(), white = Color::White();
    // The colour follows from the cell's column plus row: (16, 0) is in cell 1, 0, an odd sum and
    // white, while (16, 16) is in cell 1, 1, even and red again.
    auto checker = MakeCheckerTexture(red, white, 4, 64);  // 16-pixel cells
    EXPECT_TRUE(checker->repeat);
    EXPECT_EQ(pixel(*checker, 0, 0), red);
    EXPECT_EQ(pixel(*checker, 15, 15), red);
    EXPECT_EQ(pixel(*checker, 16, 0), white);
    EXPECT_EQ(pixel(*checker, 16, 16), red);

    // Two pairs make four bands over 64 rows. Row 15 ends the first, row 16 begins the second and
    // row 48 begins the fourth, which is red like the second.
    auto stripes = MakeStripesTexture(white, red, 2, false, 64);  // 16 pixels each
    EXPECT_EQ(pixel(*stripes, 40, 15), white);
    EXPECT_EQ(pixel(*stripes, 40, 16), red);
    EXPECT_EQ(pixel(*stripes, 0, 48), red);
    // With the flag set the column picks the band in place of the row, so x = 16 is red whatever y
    // is.
    auto vertical = MakeStripesTexture(white, red, 2, true, 64);
    EXPECT_EQ(pixel(*vertical, 16, 3), red);

    // The radius is a share of the cell: 0.25 * 32 = 8. Dots are centred at 16 and 48, so (16,
    // 26), 10 pixels from its centre, is already background.
    auto dots = MakeDotsTexture(white, red, 2, 0.25f, 64);  // 32-pixel cells, radius 8
    EXPECT_EQ(pixel(*dots, 16, 16), red);
    EXPECT_EQ(pixel(*dots, 48, 16), red);
    EXPECT_EQ(pixel(*dots, 16, 26), white);
    EXPECT_EQ(pixel(*dots, 0, 0), white);
}

}  // namespace

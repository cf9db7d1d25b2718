// Sphere overlaps and ray casts: what they find, in which order, with which exact distances and
// normals, and when they see a volume that has moved.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "support/Expect.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

using testsupport::ExpectNear;

// Checks sphere overlaps and ray casts against scenes whose distances are worked out by hand,
// often with offsets at which a wrong scale, rotation or layer would change the result. The tests
// place volumes, call Run where a physics step must read them, query, and compare object names;
// Names keeps the order of the colliders, so order counts in those comparisons. When a volume is
// read matters too: a new one, or one on a Rigidbody, is up to date without a step, while a moved
// static one waits for a step or SyncTransforms.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* c : colliders) names.push_back(c->Name());
    return names;
}

class OverlapSphereTest : public physicstest::PhysicsTest {};

TEST_F(OverlapSphereTest, FindsExactlyTheVolumesWithinReachInCreationOrder) {
    // Query: radius 2 around the origin. Objects are made in this order, which is not the
    // order of their distances.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> build;
        bool found;
    };
    const std::vector<Case> cases{
        {"touching edge",
         [](GameObject* go) {  // box face at x = 2
             // 2.5 - 0.5 is exactly the query radius, so a volume that only touches the sphere
             // counts as found.
             go->GetTransform().SetPosition({2.5f, 0, 0});
             go->AddComponent<BoxCollider>();
         },
         true},
        {"inside",
         [](GameObject* go) {
             go->GetTransform().SetPosition({1, 0, 0});
             go->AddComponent<SphereCollider>(0.5f);
         },
         true},
        {"just outside",
         [](GameObject* go) {  // sphere surface 2.01 away
             go->GetTransform().SetPosition({0, 2.51f, 0});
             go->AddComponent<SphereCollider>(0.5f);
         },
         false},
        {"rotated capsule",
         [](GameObject* go) {  // lying along z, its tip at z = -1.5
             // Turning 90 degrees about x lays the capsule's y axis along z; half its height is 2,
             // so it spans z = -5.5 to -1.5. Standing up, it would come no nearer than 3.
             go->GetTransform().SetPosition({0, 0, -3.5f});
             go->GetTransform().SetEulerAngles({90, 0, 0});
             go->AddComponent<CapsuleCollider>(0.5f, 4.0f);
         },
         true},
        {"capsule standing beside",
         [](GameObject* go) {  // its side 2.05 away
             // 2.55 - 0.5 = 2.05; laid along z by mistake, it would reach to 0.55 and be found.
             go->GetTransform().SetPosition({0, 0, 2.55f});
             go->AddComponent<CapsuleCollider>(0.5f, 4.0f);
         },
         false},
        {"scaled box",
         [](GameObject* go) {  // 3 m wide: face at x = -1.9
             go->GetTransform().SetPosition({-3.4f, 0, 0});
             go->GetTransform().SetLocalScale({3, 1, 1});
             go->AddComponent<BoxCollider>();
         },
         true},
        {"offset centre",
         [](GameObject* go) {  // placed far, its volume 1 m away
             go->GetTransform().SetPosition({0, -10, 0});
             go->AddComponent<SphereCollider>(0.5f)->center = {0, 8.5f, 0};
         },
         true},
        {"child of a moved parent",
         [](GameObject* go) {
             GameObject* parent = GameObject::Create("parent");
             parent->GetTransform().SetPosition({0, 0, 1.2f});
             parent->GetTransform().SetLocalScale({2, 2, 2});
             go->GetTransform().SetParent(&parent->GetTransform(), false);
             // 1.2 + 2 * 0.5 = 2.2, and the radius 0.2 doubles to 0.4, so the nearest point is 1.8
             // away.
             go->GetTransform().SetLocalPosition({0, 0, 0.5f});  // world z = 2.2, radius 0.4
             go->AddComponent<SphereCollider>(0.2f);
         },
         true},
        {"disabled",
         [](GameObject* go) { go->AddComponent<SphereCollider>(0.5f)->SetEnabled(false); }, false},
        {"on a hidden object",
         [](GameObject* go) {
             go->AddComponent<BoxCollider>();
             go->SetActive(false);
         },
         false},
        {"trigger",
         [](GameObject* go) {
             go->GetTransform().SetPosition({0, 1, 0});
             go->AddComponent<SphereCollider>(0.5f)->isTrigger = true;
         },
         true},
        {"other layer",
         [](GameObject* go) {
             go->layer = 5;
             go->AddComponent<BoxCollider>();
         },
         false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // Names go into the expected list as the objects are made, which makes the comparison
        // check creation order too.
        c.build(GameObject::Create(c.name));
        if (c.found) expected.push_back(c.name);
    }
    Run();
    // The mask has one bit per layer; this one has them all set but bit 5.
    const int notLayer5 = ~(1 << 5);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f, notLayer5)), expected);

    // The other layer's volume only for its layer; triggers left out on request.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f, 1 << 5)),
              (std::vector<std::string>{"other layer"}));
    std::vector<std::string> solid = expected;
    std::erase(solid, "trigger");
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f, notLayer5, false)), solid);
}

// A collider under a parent keeps its volume while nothing above it changes, and follows every
// change from the next step: its parent's or grandparent's move, its own, its collider's size.
TEST_F(OverlapSphereTest, AChildVolumeFollowsEveryChangeAboveItAfterStandingStill) {
    GameObject* grand = Place("grand", {10, 0, 0});
    GameObject* parent = GameObject::Create("parent", &grand->GetTransform());
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    SphereCollider* sphere = AddSphere(child, 0.5f);
    Run();
    Run();  // stood still for a step
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vector3 now;  // where the volume is afterwards
    };
    const Change changes[] = {
        {"grandparent moved",
         [&] {
             grand->GetTransform().SetPosition({0, 0, 0});
         },
         {0, 0, 0}},
        {"parent moved",
         [&] {
             parent->GetTransform().SetLocalPosition({3, 0, 0});
         },
         {3, 0, 0}},
        {"child moved",
         [&] {
             child->GetTransform().SetLocalPosition({0, 2, 0});
         },
         {3, 2, 0}},
        {"grandparent scaled",
         [&] {
             // The scale at the top doubles the offsets below it: the parent's 3 becomes 6, the
             // child's 2 becomes 4.
             grand->GetTransform().SetLocalScale({2, 2, 2});
         },
         {6, 4, 0}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        Run();
        // Each change shifts the centre by 2 or more, so a volume of radius 0.5 left at its old
        // place would be missed by this small query.
        EXPECT_EQ(Names(Physics::OverlapSphere(c.now, 0.1f)), std::vector<std::string>{"child"});
        // A second step with nothing changed must not lose or move the volume.
        Run();
        EXPECT_EQ(Names(Physics::OverlapSphere(c.now, 0.1f)), std::vector<std::string>{"child"});
    }
    // The collider's own size: 0.5 scaled twice is 1; 2 makes it reach 3.5 away.
    EXPECT_TRUE(Physics::OverlapSphere({6, 7.5f, 0}, 0.1f).empty());
    // 2 doubled by the scale is 4, so from its centre at y = 4 the sphere now reaches y = 8, past
    // the query at 7.5.
    sphere->radius = 2;
    Run();
    EXPECT_EQ(Names(Physics::OverlapSphere({6, 7.5f, 0}, 0.1f)), std::vector<std::string>{"child"});
}

TEST_F(OverlapSphereTest, BodiesAreSeenWhereTheyAreNowStaticVolumesFromTheNextStep) {
    GameObject* crate = Place("crate", {10, 0, 0});
    // The Rigidbody is what sets crate apart from post; both have the same box and make the same
    // first move.
    crate->AddComponent<Rigidbody>();
    AddBox(crate, {1, 1, 1});
    GameObject* post = Place("post", {10, 0, 0});
    AddBox(post, {1, 1, 1});
    Run();
    crate->GetTransform().SetPosition({0, 0, 0});
    post->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.1f)), (std::vector<std::string>{"crate"}));
    // Reads the moved static volumes without running a step.
    Physics::SyncTransforms();
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.1f)),
              (std::vector<std::string>{"crate", "post"}));

    // A volume enabled since the last step is read again before queries, so placing it just
    // after adding it works.
    GameObject* late = Place("late", {10, 0, 0});
    AddBox(late, {1, 1, 1});
    late->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.1f)),
              (std::vector<std::string>{"crate", "post", "late"}));

    // Growing a static volume is seen from the next step.
    post->GetTransform().SetPosition({3, 0, 0});
    // This step settles post at x = 3, so the change that follows is of its size only.
    Run();
    post->GetComponent<BoxCollider>()->size = {7, 1, 1};  // now reaching x = -0.5
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.1f)),
              (std::vector<std::string>{"crate", "late"}));
    Run();
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.1f)),
              (std::vector<std::string>{"crate", "post", "late"}));
}

TEST_F(OverlapSphereTest, NegativeRadiusIsAnErrorAndFindsNothing) {
    GameObject* go = Place("box", {0, 0, 0});
    AddBox(go, {1, 1, 1});
    LogCapture log;
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Physics::OverlapSphere needs a radius of 0 or more"));
    // Zero is allowed and asks which volumes contain the point.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.0f).size(), 1u);
}

class RaycastTest : public physicstest::PhysicsTest {};

TEST_F(RaycastTest, HitsTheNearestOfTwoBoxesAndMissesHiddenOrDisabledOnes) {
    // The far box is made first, so a result in creation order would fail the test.
    GameObject* far = Place("far", {0, 0, 10});
    BoxCollider* farBox = AddBox(far, {2, 2, 2});
    GameObject* near = Place("near", {0.5f, 0.5f, 5});
    BoxCollider* nearBox = AddBox(near, {2, 2, 2});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.transform, &near->GetTransform());
    // The near box spans z = 4 to 6, and x and y from -0.5 to 1.5, so the ray enters its front
    // face off-centre.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    ExpectNear(hit.point, {0, 0, 4});
    ExpectNear(hit.normal, {0, 0, -1});

    EXPECT_FALSE(Physics::Raycast(ray, 3.9f, hit));  // out of reach

    // Hiding this object, and disabling the other collider below, take effect on the next query
    // without a Run.
    near->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, 100, hit));
    EXPECT_EQ(hit.collider, farBox);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);

    farBox->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, 100, hit));
}

TEST_F(RaycastTest, ReportsExactEntryPointsAndNormalsOnEveryShape) {
    // Rays along +z from (x, y, 0); each volume is alone in the scene.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> build;
        Vector2 from;
        float distance;
        Vector3 normal;
    };
    const float s = std::sqrt(0.5f);
    const std::vector<Case> cases{
        // Turned 45 degrees about y, its front edge at z = 5 - sqrt(0.5); the ray 0.2 m to
        // the right of that edge meets the face beside it 0.2 m further on.
        {"turned box",
         [](GameObject* go) {
             go->GetTransform().SetPosition({0, 0, 5});
             go->GetTransform().SetEulerAngles({0, 45, 0});
             go->AddComponent<BoxCollider>();
         },
         {0.2f, 0},
         5 - s + 0.2f,
         {s, 0, -s}},
        {"sphere off-centre",
         [](GameObject* go) {
             // The ray passes 0.3 from the centre, and the surface lies sqrt(0.25 - 0.09) = 0.4 in
             // front of it. Centre to hit is (-0.3, 0, -0.4); divided by the radius 0.5 that is
             // the normal.
             go->GetTransform().SetPosition({0.3f, 0, 5});
             go->AddComponent<SphereCollider>(0.5f);
         },
         {0, 0},
         5 - 0.4f,
         {-0.6f, 0, -0.8f}},
        {"scaled sphere",
         [](GameObject* go) {  // radius 0.5 * 3
             go->GetTransform().SetPosition({0, 0, 5});
             // The stretch is along y only, yet the ray along z must meet the surface at 5 - 1.5 =
             // 3.5: the sphere grows as a whole instead of becoming an ellipsoid.
             go->GetTransform().SetLocalScale({1, 3, 1});
             go->AddComponent<SphereCollider>(0.5f);
         },
         {0, 0},
         3.5f,
         {0, 0, -1}},
        {"capsule side",
         [](GameObject* go) {
             // Height 3 with radius 0.5 leaves a straight part from y = -1 to 1. The ray at y =
             // 0.7 meets that part, so the normal has no y.
             go->GetTransform().SetPosition({0.3f, 0, 5});
             go->AddComponent<CapsuleCollider>(0.5f, 3.0f);
         },
         {0, 0.7f},
         5 - 0.4f,
         {-0.6f, 0, -0.8f}},
        {"capsule cap",
         [](GameObject* go) {  // upper cap centre at y = 1
             // The ray at y = 1.3 passes 0.3 above the cap's centre, so the sums are those of the
             // off-centre sphere with the offset in y.
             go->GetTransform().SetPosition({0, 0, 5});
             go->AddComponent<CapsuleCollider>(0.5f, 3.0f);
         },
         {0, 1.3f},
         5 - 0.4f,
         {0, 0.6f, -0.8f}},
        {"lying capsule end",
         [](GameObject* go) {  // along z: its tip faces the ray
             go->GetTransform().SetPosition({0, 0, 5});
             go->GetTransform().SetEulerAngles({90, 0, 0});
             go->AddComponent<CapsuleCollider>(0.5f, 3.0f);
         },
         {0, 0},
         3.5f,
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        c.build(go);
        RaycastHit hit;
        // No step runs between building and casting; this relies on a new volume being read before
        // a query.
        ASSERT_TRUE(Physics::Raycast({{c.from.x, c.from.y, 0}, {0, 0, 1}}, 100, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.point, {c.from.x, c.from.y, c.distance});
        ExpectNear(hit.normal, c.normal);
        Destroy(go);
        // The frame after Destroy clears the volume away, so the next case has the scene to
        // itself.
        Run();
    }
}

TEST_F(RaycastTest, SkipsVolumesItStartsInTriggersAndOtherLayersOnRequest) {
    GameObject* room = Place("room", {0, 0, 0});
    // The ray starts inside this sphere, whose far side at z = 3 would otherwise come before
    // everything else.
    AddSphere(room, 3.0f);
    GameObject* mist = Place("mist", {0, 0, 4});
    AddBox(mist, {1, 1, 1}, true);
    GameObject* glass = Place("glass", {0, 0, 6});
    AddBox(glass, {1, 1, 1});
    glass->layer = 3;
    GameObject* wall = Place("wall", {0, 0, 8});
    AddBox(wall, {1, 1, 1});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, hit));
    EXPECT_EQ(hit.collider->Name(), "mist");
    ASSERT_TRUE(Physics::Raycast(ray, 100, hit, Physics::AllLayers, false));
    EXPECT_EQ(hit.collider->Name(), "glass");
    ASSERT_TRUE(Physics::Raycast(ray, 100, hit, ~(1 << 3), false));
    EXPECT_EQ(hit.collider->Name(), "wall");

    const std::vector<RaycastHit> all = Physics::RaycastAll(ray, 100);
    std::vector<std::string> names;
    for (const RaycastHit& h : all) names.push_back(h.collider->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"mist", "glass", "wall"}));
    // Stops here on a wrong count, since the next line indexes the third hit, the wall at 8 - 0.5
    // = 7.5.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[2].distance, 7.5f, 1e-5f);
}

TEST_F(RaycastTest, RayWithoutDirectionIsAnError) {
    GameObject* go = Place("box", {0, 0, 0});
    AddBox(go, {1, 1, 1});
    LogCapture log;
    RaycastHit hit;
    // The box lies straight ahead of z = -5, so a proper ray would hit; a zero direction is
    // refused and logged.
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 0}}, 100, hit));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Physics::Raycast needs a ray with a direction"));
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, -1, hit));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Physics::Raycast needs a maximum distance of 0 or more"));
}

TEST_F(RaycastTest, RayAlongTheViewAxisHitsTheObjectInFrontOfTheViewer) {
    // The ray through the centre of the screen: from the viewer along its forward axis.
    GameObject* viewer = Place("viewer", {1, 1.6f, -2});
    viewer->GetTransform().SetEulerAngles({10, 30, 0});
    const Transform& eye = viewer->GetTransform();
    const Vector3 ahead = eye.Position() + eye.Forward() * 4.0f;
    GameObject* target = Place("target", ahead);
    // Turned with the viewer, the box shows its front face squarely: the hit is at 4 - 0.1 = 3.9
    // and the normal points straight back along the ray.
    target->GetTransform().SetRotation(eye.Rotation());
    AddBox(target, {0.2f, 0.2f, 0.2f});
    // Half a metre aside, this box starts 0.4 from the centre line, so the first ray passes clear
    // of it.
    GameObject* beside = Place("beside", ahead + eye.Right() * 0.5f);
    beside->GetTransform().SetRotation(eye.Rotation());
    AddBox(beside, {0.2f, 0.2f, 0.2f});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({eye.Position(), eye.Forward()}, 100, hit));
    EXPECT_EQ(hit.collider->Name(), "target");
    EXPECT_NEAR(hit.distance, 3.9f, 1e-4f);
    ExpectNear(hit.normal, -eye.Forward());
    // Looking a little to the side finds the other box; further aside, nothing.
    const Vector3 toBeside = (beside->GetTransform().Position() - eye.Position()).Normalized();
    // At the target's depth this ray is already about 0.49 aside, well past the target's half
    // width of 0.1.
    ASSERT_TRUE(Physics::Raycast({eye.Position(), toBeside}, 100, hit));
    EXPECT_EQ(hit.collider->Name(), "beside");
    EXPECT_FALSE(Physics::Raycast({eye.Position(), eye.Right()}, 100, hit));
}

}  // namespace

// Game objects, transforms, look-ups and weak references.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/Expect.h"

using namespace engine;

namespace {

class ObjectModelTest : public testsupport::EngineTest {};

using testsupport::ExpectNear;

struct Marker : Component {
    // Tells markers apart in the look-up tests, where several objects carry one.
    int id = 0;
};
struct Other : Component {};

}  // namespace

TEST_F(ObjectModelTest, WorldPlacementComposesParentPositionRotationAndScale) {
    GameObject* parent = GameObject::Create("p");
    parent->GetTransform().SetPosition({1, 0, 0});
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("c", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y is +X, doubled by the scale.
    ExpectNear(child->GetTransform().Position(), {3, 0, 0});
    // A direction takes the parent's rotation but not its scale, so its length stays 1.
    ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});

    // Setting a world position works back through the parent: {1, 4, 0} less the parent's {1, 0,
    // 0} is {0, 4, 0}, the turn about Y leaves that as it is, and dividing by the scale of 2 gives
    // the local {0, 2, 0}.
    child->GetTransform().SetPosition({1, 4, 0});
    ExpectNear(child->GetTransform().LocalPosition(), {0, 2, 0});
    // The same way back for a point: {3, 0, 0} less {1, 0, 0} is {2, 0, 0}, turned back by 90
    // degrees it is {0, 0, 2}, and halved it is {0, 0, 1}.
    ExpectNear(parent->GetTransform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});
}

// The world matrix follows every change on the way up: the object's own values, a parent's or
// grandparent's, and a move under another parent or to the root.
TEST_F(ObjectModelTest, WorldMatrixFollowsEveryChangeUpTheChain) {
    Transform& top = GameObject::Create("top")->GetTransform();
    Transform& middle = GameObject::Create("middle", &top)->GetTransform();
    Transform& leaf = GameObject::Create("leaf", &middle)->GetTransform();
    Transform& elsewhere = GameObject::Create("elsewhere")->GetTransform();
    elsewhere.SetPosition({0, 5, 0});
    // Builds the matrix anew from the local values, putting each ancestor's matrix on the left on
    // the way up. It never asks for a world matrix, so an outdated one can't hide in the expected
    // value.
    const auto expected = [](const Transform& t) {
        Matrix4x4 m = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent())
            m = Matrix4x4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
        return m;
    };
    const auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        // Each check reads the leaf's world matrix, so the next change always comes after a read.
        // A result kept from that read and not renewed would differ from the expected one.
        const Matrix4x4 got = leaf.LocalToWorldMatrix(), want = expected(leaf);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], 1e-5f) << i;
        // Elements 12 to 14 hold the translation, which is where the leaf's own origin lands. This
        // checks that points are transformed by the same up-to-date matrix.
        ExpectNear(leaf.TransformPoint({0, 0, 0}), {got.m[12], got.m[13], got.m[14]});
    };
    leaf.SetLocalPosition({1, 0, 0});
    check("first read");
    top.SetPosition({0, 0, 3});
    check("the top moved");
    middle.SetLocalEulerAngles({0, 90, 0});
    check("the middle turned");
    top.SetLocalScale({2, 1, 1});
    check("the top stretched");
    leaf.Rotate({30, 0, 0});
    check("the leaf turned");
    // With false the local values stay as they are, so the leaf's world placement changes to
    // follow the new parent.
    leaf.SetParent(&elsewhere, false);
    check("moved under another parent");
    elsewhere.Translate({1, 1, 1});
    check("the new parent moved");
    // The leaf must have let go of its old chain: a change there may no longer affect its matrix.
    top.SetPosition({9, 9, 9});
    check("the old parent moved, which no longer counts");
    leaf.SetParent(nullptr);
    check("moved to the root");
}

TEST_F(ObjectModelTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    struct Case {
        bool worldStays;
        Vector3 expectedWorld;
        Vector3 expectedLocal;
    };
    // The item starts at {5, 0, 0} and the holder is at {5, 0, 5}. Keeping the world place gives
    // the local value {5, 0, 0} less {5, 0, 5}, which is {0, 0, -5}. Keeping the local {5, 0, 0}
    // instead puts the item at {10, 0, 5} in the world.
    for (const Case& c : {Case{true, {5, 0, 0}, {0, 0, -5}}, Case{false, {0, 0, 0}, {5, 0, 0}}}) {
        GameObject* holder = GameObject::Create("holder");
        holder->GetTransform().SetPosition({5, 0, 5});
        holder->GetTransform().SetRotation(Quaternion::Euler(0, 0, 0));
        GameObject* item = GameObject::Create("item");
        item->GetTransform().SetPosition({5, 0, 0});
        item->GetTransform().SetParent(&holder->GetTransform(), c.worldStays);
        ExpectNear(item->GetTransform().LocalPosition(), c.expectedLocal);
        if (c.worldStays)
            ExpectNear(item->GetTransform().Position(), c.expectedWorld);
        else
            ExpectNear(item->GetTransform().Position(), {10, 0, 5});
        EXPECT_EQ(item->GetTransform().Parent(), &holder->GetTransform());
        EXPECT_EQ(holder->GetTransform().GetChild(0), &item->GetTransform());
    }
}

TEST_F(ObjectModelTest, ReparentingUpdatesActivationAndRefusesCycles) {
    LogCapture log;
    GameObject* hiddenParent = GameObject::Create("hidden");
    hiddenParent->SetActive(false);
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    // Only the parent of the upper object changes, yet its child has to become inactive too, and
    // active again once the upper object is back at the root. No SetActive call is made on either.
    a->GetTransform().SetParent(&hiddenParent->GetTransform());
    EXPECT_FALSE(b->ActiveInHierarchy());
    a->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(b->ActiveInHierarchy());

    // The new parent is a child of the object being moved, which would close a loop. The call is
    // refused: the object stays at the root and one error is logged.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ObjectModelTest, ChildrenKeepTheirOrderAndCanBeReordered) {
    GameObject* p = GameObject::Create("p");
    for (const char* n : {"one", "two", "three"}) GameObject::Create(n, &p->GetTransform());
    Transform& t = p->GetTransform();
    // Moves the third child to the front; the other two keep their order behind it.
    t.GetChild(2)->SetAsFirstSibling();
    std::vector<std::string> names;
    for (Transform* c : t.Children()) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"three", "one", "two"}));
    EXPECT_EQ(t.GetChild(1)->GetSiblingIndex(), 1);
    EXPECT_EQ(t.Find("two"), t.GetChild(2));
    // Gives the first child a child of its own, which serves the path look-up here and the move to
    // last place further down.
    GameObject::Create("leaf", t.GetChild(0));
    // A slash in the name steps down a level: first the child, then its child.
    EXPECT_EQ(t.Find("three/leaf")->Name(), "leaf");
    EXPECT_EQ(t.Find("missing"), nullptr);

    // The last of its siblings, whatever number of children of its own it has.
    t.GetChild(0)->SetAsLastSibling();
    names.clear();
    for (Transform* c : t.Children()) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(ObjectModelTest, ComponentLookupsInChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden", &root->GetTransform());
    hidden->SetActive(false);
    GameObject* leaf = GameObject::Create("leaf", &hidden->GetTransform());
    leaf->AddComponent<Marker>()->id = 1;
    GameObject* visible = GameObject::Create("visible", &root->GetTransform());
    visible->AddComponent<Marker>()->id = 2;
    root->AddComponent<Other>();

    // Without the argument, objects not active in the hierarchy are left out. The leaf's own flag
    // is on, but its parent is hidden, so its marker isn't found.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
    // The search goes down one branch before it turns to the next: the leaf lies a level deeper
    // than the visible object, but under the first child, so its marker comes first.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_NE(leaf->GetComponentInParent<Other>(true), nullptr);
    // Hidden objects on the way up are skipped, unless asked for.
    EXPECT_EQ(leaf->GetComponentInParent<Other>(), root->GetComponent<Other>());
    // The search starts at the object itself, and the same rule applies there: the leaf is
    // inactive in the hierarchy, so its own marker counts only when hidden objects are asked for.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(true)->id, 1);
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
}

TEST_F(ObjectModelTest, FindingInLoadedScenesSkipsHiddenAndDestroyedObjects) {
    GameObject* hidden = GameObject::Create("target");
    hidden->AddComponent<Marker>()->id = 1;
    hidden->SetActive(false);
    GameObject* shown = GameObject::Create("target");
    shown->AddComponent<Marker>()->id = 2;
    shown->tag = "Player";

    EXPECT_EQ(FindObjectOfType<Marker>()->id, 2);
    // The hidden object was created first and comes first once hidden ones are included.
    EXPECT_EQ(FindObjectOfType<Marker>(true)->id, 1);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    // Both objects have this name, and the hidden one is older, but it is passed over.
    EXPECT_EQ(GameObject::Find("target"), shown);
    EXPECT_EQ(GameObject::FindWithTag("Player"), shown);
    // No frame is run after this call. An object waiting for its destruction is already left out
    // of the searches.
    Destroy(shown);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(GameObject::Find("nothing"), nullptr);
}

TEST_F(ObjectModelTest, WeakReferencesReadEmptyAfterDestructionEvenWhenTheSlotIsReused) {
    GameObject* first = GameObject::Create("first");
    Marker* marker = first->AddComponent<Marker>();
    Ref<GameObject> objectRef = first;
    Ref<Marker> markerRef = marker;
    // A reference to a component converts to one of its base type and still follows the same
    // component.
    Ref<Component> baseRef = markerRef;
    EXPECT_EQ(baseRef.Get(), marker);
    Destroy(first);
    Run();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(markerRef.IsGone());
    // New objects take the freed slots; the old references must not see them.
    for (int i = 0; i < 4; ++i) GameObject::Create("new")->AddComponent<Marker>();
    // The reference must tell the object it was made for from a later one in the same slot, so
    // holding an old reference is no risk of reaching a new object.
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(markerRef.Get(), nullptr);
    // A reference that was never set reads as gone too, so IsGone alone covers both cases.
    EXPECT_TRUE(Ref<Marker>().IsGone());
}

TEST_F(ObjectModelTest, LookAtAndEulerAnglesAgree) {
    GameObject* go = GameObject::Create("eye");
    // The object is at the origin and the target lies behind it on -Z, which takes a half turn
    // about Y.
    go->GetTransform().LookAt({0, 0, -5});
    ExpectNear(go->GetTransform().Forward(), {0, 0, -1});
    EXPECT_NEAR(go->GetTransform().EulerAngles().y, 180.0f, 1e-3f);
    // Different sets of angles can describe one rotation, so the test goes to a quaternion, to
    // angles and back, and compares the two rotations by the angle between them instead of the
    // numbers.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{45, 0, 350}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

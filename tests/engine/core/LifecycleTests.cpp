// The order and timing of the entry points the engine calls on components.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::Recorder;
using Journal = std::vector<std::string>;

class LifecycleTest : public testsupport::EngineTest {
protected:
    // Recorders get a pointer to this vector, so the calls of all recorders in a test land in one
    // list, in the order they were made. The test framework builds a new fixture for each test, so
    // it starts empty.
    Journal journal;
};

TEST_F(LifecycleTest, AddedToActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&journal, "a");
    // The object is already active, so both calls come from inside AddComponent, before any frame
    // has run. Start is held back for the frame.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    journal.clear();
    Run();
    EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    Run();
    // The second frame has no Start: it belongs to a component's first frame only.
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));
}

// Adds a recorder to its own object during its first Update.
class Spawner : public Component {
public:
    explicit Spawner(Journal* j) : journal(j) {}
    void Update() override {
        // This adds to the components while the engine is going through their updates. The flag
        // keeps it to one recorder; without it the second frame would add another and its Awake
        // and OnEnable would show up in the journal.
        if (!spawned) GetGameObject().AddComponent<Recorder>(journal, "late");
        spawned = true;
    }
    Journal* journal;
    bool spawned = false;
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    GameObject::Create("s")->AddComponent<Spawner>(&journal);
    Run();
    // The start phase of this frame had passed when the recorder was added, so only the two calls
    // made by AddComponent itself are here. An Update without a Start before it would be an error.
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    journal.clear();
    Run();
    EXPECT_EQ(journal, (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, HiddenObjectWaitsUntilShownAndHidingDisablesDescendants) {
    GameObject* parent = GameObject::Create("parent");
    // Hidden before the children get their recorders, so AddComponent finds them inactive in the
    // hierarchy and doesn't wake them.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    GameObject* hiddenChild = GameObject::Create("hidden", &parent->GetTransform());
    hiddenChild->SetActive(false);
    child->AddComponent<Recorder>(&journal, "child");
    hiddenChild->AddComponent<Recorder>(&journal, "hidden");
    Run();
    EXPECT_TRUE(journal.empty());
    // The two questions differ: ActiveSelf is the object's own flag, still true here, while
    // ActiveInHierarchy also needs the ancestors to be active, and the parent isn't.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());

    // Showing the parent wakes what becomes active by it, at once and without a frame. The second
    // child's own flag is still false, so it stays asleep and leaves nothing in the journal.
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
    EXPECT_FALSE(hiddenChild->ActiveInHierarchy());
    journal.clear();
    Run();
    EXPECT_EQ(journal, (Journal{"child.Start", "child.Update", "child.LateUpdate"}));

    journal.clear();
    parent->SetActive(false);
    // Hiding the parent disables the child within the SetActive call. The child's own flag isn't
    // touched, which is why showing the parent again is enough to bring it back.
    EXPECT_EQ(journal, (Journal{"child.OnDisable"}));
    journal.clear();
    Run();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    Run();
    // Shown again: enabled again, but never started twice.
    EXPECT_EQ(journal, (Journal{"child.OnEnable", "child.Update", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButOnlyStartsOnceEnabled) {
    GameObject* go = GameObject::Create("a");
    // The object is hidden first so that the component can be disabled before it wakes. On an
    // active object AddComponent would have called OnEnable already.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(&journal, "a");
    r->SetEnabled(false);
    go->SetActive(true);
    Run();
    // Awake depends on the object being active, not on the component being enabled. OnEnable,
    // Start and the updates need both.
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    EXPECT_FALSE(r->IsActiveAndEnabled());
    journal.clear();
    r->SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"a.OnEnable"}));
    Run();
    // The journal wasn't cleared after SetEnabled, so OnEnable still leads the list. Start was
    // only put off by the disabled state, not lost.
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("child", &go->GetTransform());
    go->AddComponent<Recorder>(&journal, "a");
    child->AddComponent<Recorder>(&journal, "child");
    // The weak references are what the test may ask after the frame that destroys the objects; the
    // plain pointers are no longer valid then.
    Ref<GameObject> ref = go;
    Ref<GameObject> childRef = child;
    Run();
    journal.clear();

    Destroy(go);
    // Between the call and the end of the frame a reference gives two answers: it still converts
    // to true, because the object exists, but IsGone is true as well. Code that must not use a
    // dying object has to ask IsGone.
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(ref.IsGone()) << "but already reads as gone";
    // Destroying an object marks its descendants too, so the child reads as pending without a call
    // of its own.
    EXPECT_TRUE(child->IsDestroyPending());
    Run();
    // Updated once more in the frame of the call, then every component is disabled before any
    // is destroyed.
    EXPECT_EQ(journal,
              (Journal{"a.Update", "child.Update", "a.LateUpdate", "child.LateUpdate",
                       "a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(SceneManager::GetActiveScene().RootObjects().empty());
}

TEST_F(LifecycleTest, ObjectNeverShownIsDestroyedWithoutCallbacks) {
    GameObject* go = GameObject::Create("hidden");
    go->SetActive(false);
    go->AddComponent<Recorder>(&journal, "h");
    Destroy(go);
    // The component never woke, so it gets neither OnDisable nor OnDestroy: a component that
    // missed Awake isn't told of its end.
    Run();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* first = go->AddComponent<Recorder>(&journal, "first");
    go->AddComponent<Recorder>(&journal, "second");
    Ref<Recorder> firstRef = first;
    Run();
    journal.clear();
    // The wait until the end of the frame holds for single components too: the first recorder
    // still gets Update and LateUpdate in this frame, ahead of its OnDisable and OnDestroy.
    Destroy(first);
    Run();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(journal, (Journal{"first.Update", "second.Update", "first.LateUpdate",
                                "second.LateUpdate", "first.OnDisable", "first.OnDestroy"}));
}

TEST_F(LifecycleTest, TransformCannotBeDestroyedAlone) {
    LogCapture log;
    GameObject* go = GameObject::Create("a");
    Destroy(&go->GetTransform());
    Run();
    // The request is refused with one logged error, and the object and its transform are still
    // joined after the frame in which a destruction would have happened.
    EXPECT_EQ(&go->GetTransform().GetGameObject(), go);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

class Configured : public Component {
public:
    int speed = 1;
    // Tells when Awake ran: 0 means not yet, 1 means it ran before the test set the speed, and the
    // value set by the test means it ran afterwards.
    int speedSeenInAwake = 0;
    void Awake() override { speedSeenInAwake = speed; }
};

TEST_F(LifecycleTest, ConstructionScopeWakesAfterFieldsAreSet) {
    Configured* c = nullptr;
    {
        // While this scope lives, AddComponent doesn't wake the component, even on an active
        // object. Awake runs when the scope ends at the closing brace, and by then speed is 7;
        // without the scope it would have copied the default 1.
        ConstructionScope scope;
        c = GameObject::Create("a")->AddComponent<Configured>();
        c->speed = 7;
        EXPECT_EQ(c->speedSeenInAwake, 0) << "not awake while under construction";
    }
    EXPECT_EQ(c->speedSeenInAwake, 7);
}

TEST_F(LifecycleTest, TemplateInstancesWakeWithAuthoredFields) {
    // The builder sets each speed after AddComponent has returned, so it relies on waking being
    // held back until the whole object tree is built. Otherwise both Awake calls would see 1
    // instead of 3 and 4.
    Prefab prefab([] {
        GameObject* root = GameObject::Create("Book");
        root->AddComponent<Configured>()->speed = 3;
        GameObject::Create("Cover", &root->GetTransform())->AddComponent<Configured>()->speed = 4;
        return root;
    });
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->GetTransform().SetPosition({10, 0, 0});
    GameObject* a = Instantiate(prefab, &shelf->GetTransform());
    GameObject* b = Instantiate(prefab, Vector3{0, 2, 0}, Quaternion::Identity());
    ASSERT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Configured>()->speedSeenInAwake, 3);
    // The search includes the object it starts from, so index 0 is the root's own component and
    // index 1 is the one on the cover.
    EXPECT_EQ(a->GetComponentsInChildren<Configured>()[1]->speedSeenInAwake, 4);
    EXPECT_EQ(a->GetTransform().Parent(), &shelf->GetTransform());
    // The template sets no position of its own, so under the shelf the instance sits at the
    // shelf's place. The other overload takes a world position and rotation and gives the instance
    // no parent.
    EXPECT_EQ(a->GetTransform().Position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(b->GetTransform().Position(), (Vector3{0, 2, 0}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesEnabledComponentsOnly) {
    GameObject::Create("on")->AddComponent<Recorder>(&journal, "on");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>(&journal, "off");
    off->SetActive(false);
    // Drops the wake-up calls and the OnDisable that hiding the object has just caused, so that
    // only the pause calls are compared.
    journal.clear();
    // Both calls reach the components directly; no frame is run in between or after.
    Frames().SetApplicationPaused(true);
    Frames().SetApplicationPaused(false);
    EXPECT_EQ(journal, (Journal{"on.Pause", "on.Resume"}));
}

TEST_F(LifecycleTest, UpdateOrderFollowsEnableOrderAndSurvivesRemovalMidFrame) {
    // A component that disables the next one during its Update.
    struct Disabler : Component {
        // Null during the first frame, so that all three components start and update normally
        // before one is taken out.
        Component* victim = nullptr;
        void Update() override {
            if (victim) victim->SetEnabled(false);
        }
    };
    auto* d = GameObject::Create("d")->AddComponent<Disabler>();
    auto* victim = GameObject::Create("v")->AddComponent<Recorder>(&journal, "v");
    GameObject::Create("w")->AddComponent<Recorder>(&journal, "w");
    Run();
    d->victim = victim;
    journal.clear();
    Run();
    // The disabler was enabled first, so its Update comes before the victim's turn. The victim
    // then loses both its Update and its LateUpdate of the same frame, and the component after it
    // must not be skipped because of the gap.
    EXPECT_EQ(journal, (Journal{"v.OnDisable", "w.Update", "w.LateUpdate"}));
}

// Destroyed in one frame, in either order, a parent and its child go once each: every
// callback once, nothing left behind, and their siblings stay in their order.
TEST_F(LifecycleTest, ParentAndChildDestroyedInOneFrameGoOnceEachInEitherOrder) {
    for (const bool childFirst : {true, false}) {
        SCOPED_TRACE(childFirst ? "child first" : "parent first");
        // Taken at the start of each pass and compared at its end, so an object or component left
        // over by either order of destruction shows as a higher count.
        const size_t liveBefore = ObjectRegistry::LiveCount();
        GameObject* before = GameObject::Create("before");
        GameObject* parent = GameObject::Create("parent");
        GameObject* after = GameObject::Create("after");
        GameObject* child = GameObject::Create("child", &parent->GetTransform());
        GameObject* grandchild = GameObject::Create("grandchild", &child->GetTransform());
        parent->AddComponent<Recorder>(&journal, "parent");
        child->AddComponent<Recorder>(&journal, "child");
        grandchild->AddComponent<Recorder>(&journal, "grandchild");
        Run();
        journal.clear();
        // Just one of the two conditions holds in a pass. Destroying the parent covers the child
        // as well, so the child is asked to go twice, and the second request must not lead to a
        // second set of callbacks.
        if (childFirst) Destroy(child);
        Destroy(parent);
        if (!childFirst) Destroy(child);
        Run();
        const auto count = [this](const std::string& line) {
            return std::count(journal.begin(), journal.end(), line);
        };
        for (const char* id : {"parent", "child", "grandchild"}) {
            EXPECT_EQ(count(std::string(id) + ".OnDisable"), 1) << id;
            EXPECT_EQ(count(std::string(id) + ".OnDestroy"), 1) << id;
        }
        // The parent stood between these two roots. Taking it out closes the gap without moving
        // them past each other.
        EXPECT_EQ(SceneManager::GetActiveScene().RootObjects(),
                  (std::vector<GameObject*>{before, after}));
        Destroy(before);
        Destroy(after);
        Run();
        EXPECT_EQ(ObjectRegistry::LiveCount(), liveBefore);
        journal.clear();
    }
}

// Many objects destroyed at once, roots and children among them, leave the others in their
// order; the ones destroyed never start, and their routines and delayed calls end with them
// while the survivors' run on.
TEST_F(LifecycleTest, DestroyingManyAtOnceKeepsTheRestInOrderAndEndsTheirWork) {
    struct Worker : Component {
        int ticks = 0, calls = 0;
        // Owned by the component and, through the by-value parameter of Tick, by the coroutine's
        // frame. A weak pointer to it expires only when both are gone, so a routine frame that
        // outlives its component can be noticed.
        std::shared_ptr<int> held = std::make_shared<int>(0);
        void Awake() override {
            StartCoroutine(Tick(held));
            // The survivor is later expected to gain one call per frame, so this period has to
            // match the time step of the test's frames.
            InvokeRepeating([this] { ++calls; }, 0, 1.0f / 60);
        }
        Routine Tick(std::shared_ptr<int> keep) {
            // The loop has no end of its own. The routine stops only because its component is
            // destroyed.
            for (;;) {
                co_await NextFrame();
                ++ticks;
            }
        }
    };
    GameObject* shelf = GameObject::Create("shelf");
    std::vector<GameObject*> roots, children;
    std::vector<std::weak_ptr<int>> frames;
    for (int i = 0; i < 10; ++i) {
        roots.push_back(GameObject::Create("root" + std::to_string(i)));
        children.push_back(GameObject::Create("child" + std::to_string(i), &shelf->GetTransform()));
    }
    for (GameObject* go : roots) frames.push_back(go->AddComponent<Worker>()->held);
    for (GameObject* go : children) frames.push_back(go->AddComponent<Worker>()->held);
    // Lets the routines and repeated calls get going before half of their owners are destroyed.
    Run(2);
    // Made and destroyed during a frame, after the start phase: it never starts.
    struct Maker : Component {
        Journal* journal = nullptr;
        void Update() override {
            // Does its work in one frame only: the pointer is null until the test sets it and is
            // cleared again after the object has been made.
            if (journal == nullptr) return;
            GameObject* fresh = GameObject::Create("fresh");
            fresh->AddComponent<Recorder>(journal, "fresh");
            Destroy(fresh);
            journal = nullptr;
        }
    };
    shelf->AddComponent<Maker>()->journal = &journal;
    // Takes indexes 0, 2, 4, 6 and 8 from both lists, so the ones removed lie between ones that
    // stay, among the roots and among the shelf's children.
    for (size_t i = 0; i < roots.size(); i += 2) {
        Destroy(roots[i]);
        Destroy(children[i]);
    }
    Run();
    std::vector<std::string> rootNames, childNames;
    for (GameObject* go : SceneManager::GetActiveScene().RootObjects())
        rootNames.push_back(go->name);
    for (Transform* t : shelf->GetTransform().Children()) childNames.push_back(t->Name());
    EXPECT_EQ(rootNames,
              (std::vector<std::string>{"shelf", "root1", "root3", "root5", "root7", "root9"}));
    EXPECT_EQ(childNames,
              (std::vector<std::string>{"child1", "child3", "child5", "child7", "child9"}));
    // Adding the recorder wakes it at once, and the end of the same frame takes it away, so there
    // is no Start and no update in between.
    EXPECT_EQ(journal,
              (Journal{"fresh.Awake", "fresh.OnEnable", "fresh.OnDisable", "fresh.OnDestroy"}));
    // The list holds ten roots and then ten children. Ten is even, so an even index means a
    // destroyed object in both halves: index 12 is child 2, which is gone, and 13 is child 3,
    // which stays.
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].expired(), i % 2 == 0) << "routine frame " << i;
    // Five roots and five children are left, with one routine each.
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 10u);
    auto* survivor = roots[1]->GetComponent<Worker>();
    // The totals so far are read first, so the check doesn't depend on how many ticks the earlier
    // frames gave, only on one per frame from here on.
    const int ticks = survivor->ticks, calls = survivor->calls;
    Run(3);
    EXPECT_EQ(survivor->ticks, ticks + 3);
    EXPECT_EQ(survivor->calls, calls + 3);
}

// Trigger and contact callbacks: when they are raised, on whom, in which order, and what
// happens when a volume in a pair is disabled, hidden or destroyed, including from a callback.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::Lines;
using physicstest::Probe;

namespace {

// A trigger zone (a 2 m box at the origin) and a kinematic player sphere of radius 0.5 left of
// it; the zone is made first, so it is told first.
class PhysicsTriggerTest : public physicstest::PhysicsTest {
protected:
    PhysicsTriggerTest() {
        zone = Listening("zone", {0, 0, 0});
        zoneBox = AddBox(zone, {2, 2, 2}, true);
        player = Listening("player", {-3, 0, 0});
        player->AddComponent<Rigidbody>();
        playerSphere = AddSphere(player, 0.5f);
    }
    // Puts the player in the middle of the zone and runs the frame that sees it enter.
    void Enter() {
        player->GetTransform().SetPosition({0, 0, 0});
        ASSERT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)"}));
    }

    GameObject* zone;
    BoxCollider* zoneBox;
    GameObject* player;
    SphereCollider* playerSphere;
};

TEST_F(PhysicsTriggerTest, BodyPassingThroughRaisesEnterAndExitOnceOnBothObjects) {
    // 0.25 m a frame from x = -3.1: the sphere first overlaps the zone (|x| < 1.5) at frame 7
    // (x = -1.35) and has left it at frame 19 (x = 1.65).
    std::vector<std::pair<int, Lines>> raised;
    for (int frame = 1; frame <= 24; ++frame) {
        player->GetTransform().SetPosition({-3.1f + 0.25f * frame, 0, 0});
        Lines lines = Frame();
        if (!lines.empty()) raised.emplace_back(frame, lines);
    }
    const std::vector<std::pair<int, Lines>> expected{
        {7, {"zone.TriggerEnter(player)", "player.TriggerEnter(zone)"}},
        {19, {"zone.TriggerExit(player)", "player.TriggerExit(zone)"}},
    };
    EXPECT_EQ(raised, expected);
}

TEST_F(PhysicsTriggerTest, DisabledOrHiddenVolumesTakePartInNothing) {
    zoneBox->SetEnabled(false);
    Run();
    player->GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f), (std::vector<Collider*>{playerSphere}));

    // A volume on an inactive object is out too, and comes back when the object does.
    zoneBox->SetEnabled(true);
    zone->SetActive(false);
    EXPECT_TRUE(Frame().empty());
    zone->SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)"}));
}

// Taking one side of an entered pair out raises the exits at once; the own object is told only
// when it stays active and is not being destroyed. The zones here are made after the player,
// so the player is told first, and their collider comes before their listener, so the listener
// is still enabled when the collider goes.
struct TakeOut {
    const char* name;
    std::function<void(GameObject* zone, BoxCollider* zoneBox)> act;
    Lines atOnce;      // raised during the call itself
    Lines atFrameEnd;  // raised by the next frame (deferred destruction)
};

TEST_F(PhysicsTriggerTest, TakingAnOverlappingVolumeOutRaisesItsExitsOnce) {
    const std::vector<TakeOut> cases{
        {"collider disabled",
         [](GameObject*, BoxCollider* box) { box->SetEnabled(false); },
         {"player.TriggerExit(zone)", "zone.TriggerExit(player)"},
         {}},
        {"object hidden",
         [](GameObject* go, BoxCollider*) { go->SetActive(false); },
         {"player.TriggerExit(zone)"},
         {}},
        {"object destroyed",
         [](GameObject* go, BoxCollider*) { Destroy(go); },
         {},
         {"player.TriggerExit(zone)"}},
        {"collider destroyed",
         [](GameObject*, BoxCollider* box) { Destroy(box); },
         {},
         {"player.TriggerExit(zone)", "zone.TriggerExit(player)"}},
    };
    for (const TakeOut& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* z = Place("zone", {0, 0, 0});
        BoxCollider* box = AddBox(z, {2, 2, 2}, true);
        z->AddComponent<Probe>(&journal);
        const Ref<GameObject> zoneRef = z;  // some cases destroy it
        player->GetTransform().SetPosition({10, 0, 0});
        Run();
        player->GetTransform().SetPosition({0, 0, 0});
        zone->SetActive(false);  // the fixture's own zone stays out of these cases
        journal.clear();
        ASSERT_EQ(Frame(), (Lines{"player.TriggerEnter(zone)", "zone.TriggerEnter(player)"}));

        c.act(z, box);
        EXPECT_EQ(journal, c.atOnce);
        EXPECT_EQ(Frame(), c.atFrameEnd);
        EXPECT_TRUE(Frame().empty());  // and never again
        Destroy(zoneRef.Get());
        Run();
        journal.clear();
    }
}

// A volume taken out ends its own pairs only: the player inside two zones keeps the other one,
// which still raises its own exits when it goes in turn.
TEST_F(PhysicsTriggerTest, TakingOneOfTwoOverlappedVolumesOutKeepsTheOtherPair) {
    GameObject* second = Listening("second", {0.5f, 0, 0});
    AddBox(second, {2, 2, 2}, true);
    player->GetTransform().SetPosition({0.2f, 0, 0});
    ASSERT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)",
                              "player.TriggerEnter(second)", "second.TriggerEnter(player)"}));
    Destroy(zone);
    EXPECT_EQ(Frame(), (Lines{"player.TriggerExit(zone)"}));
    EXPECT_TRUE(Frame().empty()) << "the pair with the second zone goes on";
    second->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(journal, (Lines{"player.TriggerExit(second)", "second.TriggerExit(player)"}));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(PhysicsTriggerTest, ReenabledVolumeEntersAgain) {
    Enter();
    zoneBox->SetEnabled(false);
    journal.clear();
    zoneBox->SetEnabled(true);
    EXPECT_TRUE(journal.empty());  // enters are only found by a step
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)"}));
}

TEST_F(PhysicsTriggerTest, PairsWithoutABodyRaiseNothing) {
    // A static solid and a static trigger overlapping each other and the zone, and two
    // overlapping volumes of one body.
    GameObject* wall = Listening("wall", {0.5f, 0, 0});
    AddBox(wall, {1, 1, 1});
    GameObject* pad = Listening("pad", {-0.5f, 0, 0});
    AddSphere(pad, 1.0f, true);
    player->GetTransform().SetPosition({20, 0, 0});
    BoxCollider* extra = player->AddComponent<BoxCollider>();
    Run(3);
    EXPECT_TRUE(journal.empty());

    Destroy(extra);
    Run();
    player->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)",
                              "player.CollisionEnter(wall)", "wall.CollisionEnter(player)",
                              "player.TriggerEnter(pad)", "pad.TriggerEnter(player)"}));
    // Losing its Rigidbody (at the end of this frame) turns the player static: the next step
    // ends its pairs.
    Destroy(player->GetComponent<Rigidbody>());
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerExit(player)", "player.TriggerExit(zone)",
                              "player.CollisionExit(wall)", "wall.CollisionExit(player)",
                              "player.TriggerExit(pad)", "pad.TriggerExit(player)"}));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(PhysicsTriggerTest, StaticVolumeParentedUnderABodyJoinsIt) {
    GameObject* shelf = Listening("shelf", {10, 0, 0});
    AddBox(shelf, {1, 1, 1});
    GameObject* book = Place("book", {10.5f, 0, 0});
    AddBox(book, {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(Frame().empty());
    // Carried: the book now moves with the player's body, so its pair with the shelf counts.
    book->GetTransform().SetParent(&player->GetTransform());
    EXPECT_EQ(Frame(), (Lines{"shelf.CollisionEnter(book)"}));
    EXPECT_EQ(shelf->GetComponent<Probe>()->collisions.at(0).rigidbody,
              player->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTriggerTest, OneStepDeliversExitsFirstThenEntersInCreationOrder) {
    GameObject* left = Listening("left", {10, 0, 0});
    AddBox(left, {2, 2, 2}, true);
    GameObject* right = Listening("right", {11, 0, 0});
    AddBox(right, {2, 2, 2}, true);
    Enter();
    // From the zone into the overlap of "left" and "right".
    player->GetTransform().SetPosition({10.5f, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerExit(player)", "player.TriggerExit(zone)",
                              "player.TriggerEnter(left)", "left.TriggerEnter(player)",
                              "player.TriggerEnter(right)", "right.TriggerEnter(player)"}));
}

TEST_F(PhysicsTriggerTest, BecomingSolidEndsTheTriggerPairAndStartsAContact) {
    Enter();
    zoneBox->isTrigger = false;
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerExit(player)", "player.TriggerExit(zone)",
                              "zone.CollisionEnter(player)", "player.CollisionEnter(zone)"}));
}

TEST_F(PhysicsTriggerTest, CallbackMayDestroyTheOtherObject) {
    zone->GetComponent<Probe>()->onTriggerEnter = [](Collider& other) {
        Destroy(&other.GetGameObject());
    };
    Ref<GameObject> gone = player;
    player->GetTransform().SetPosition({0, 0, 0});
    // The player is told of the enter too, then destroyed at the end of the frame, which
    // ends the pair.
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)",
                              "zone.TriggerExit(player)"}));
    EXPECT_FALSE(gone);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Physics::ColliderCount(), 1u);
}

TEST_F(PhysicsTriggerTest, CallbackMayDestroyItsOwnObject) {
    zone->GetComponent<Probe>()->onTriggerEnter = [this](Collider&) { Destroy(zone); };
    player->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)",
                              "player.TriggerExit(zone)"}));
}

TEST_F(PhysicsTriggerTest, VolumeDisabledDuringDeliveryLosesItsPendingEnters) {
    GameObject* second = Listening("second", {0.5f, 0, 0});
    BoxCollider* secondBox = AddBox(second, {2, 2, 2}, true);
    zone->GetComponent<Probe>()->onTriggerEnter = [secondBox](Collider&) {
        secondBox->SetEnabled(false);
    };
    player->GetTransform().SetPosition({0, 0, 0});
    // The second zone's pair was found in the same step but goes before its turn: nobody was
    // told of its enter, so nobody is told of an exit either.
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)"}));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(PhysicsTriggerTest, CallbackThatDisablesItsOwnVolumeEndsThePairAtOnce) {
    zone->AddComponent<Probe>(&journal);  // a second listener on the zone
    zone->GetComponent<Probe>()->onTriggerEnter = [this](Collider&) { zoneBox->SetEnabled(false); };
    player->GetTransform().SetPosition({0, 0, 0});
    // The exit reaches both zone listeners at once; the rest of the enter is dropped, and the
    // player, never told of the enter, is not told of the exit.
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "zone.TriggerExit(player)",
                              "zone.TriggerExit(player)"}));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(PhysicsTriggerTest, DisablingTheReceiverMidDeliverySkipsItsLaterCallbacks) {
    // A second probe on the player, added after the first; the first one switches it off.
    Probe* second = player->AddComponent<Probe>(&journal);
    player->GetComponent<Probe>()->onTriggerEnter = [second](Collider&) {
        second->SetEnabled(false);
    };
    player->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)"}));
}

TEST_F(PhysicsTriggerTest, StepFromACallbackIsRefused) {
    LogCapture log;
    zone->GetComponent<Probe>()->onTriggerEnter = [](Collider&) { Physics::Step(); };
    player->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"zone.TriggerEnter(player)", "player.TriggerEnter(zone)"}));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Physics::Step was called from a physics callback; the call is ignored"));
}

class PhysicsContactTest : public physicstest::PhysicsTest {};

TEST_F(PhysicsContactTest, SolidVolumesWithOneBodyRaiseContactEnterAndExit) {
    GameObject* wall = Listening("wall", {0, 0, 0});
    BoxCollider* wallBox = AddBox(wall, {1, 1, 1});
    GameObject* mover = Listening("mover", {-2, 0, 0});
    Rigidbody* body = mover->AddComponent<Rigidbody>();
    BoxCollider* moverBox = AddBox(mover, {1, 1, 1});
    EXPECT_TRUE(Frame().empty());

    mover->GetTransform().SetPosition({-0.9f, 0, 0});  // 0.1 m into the wall
    EXPECT_EQ(Frame(), (Lines{"wall.CollisionEnter(mover)", "mover.CollisionEnter(wall)"}));
    const Collision& atWall = wall->GetComponent<Probe>()->collisions.at(0);
    EXPECT_EQ(atWall.collider, moverBox);
    EXPECT_EQ(atWall.gameObject, mover);
    EXPECT_EQ(atWall.transform, &mover->GetTransform());
    EXPECT_EQ(atWall.rigidbody, body);
    EXPECT_NEAR(atWall.normal.x, 1.0f, 1e-3f);  // from the mover towards the wall
    EXPECT_NEAR(atWall.separation, -0.1f, 1e-3f);
    EXPECT_NEAR(atWall.point.x, -0.45f, 1e-3f);  // midway between the two faces
    const Collision& atMover = mover->GetComponent<Probe>()->collisions.at(0);
    EXPECT_EQ(atMover.collider, wallBox);
    EXPECT_EQ(atMover.rigidbody, nullptr);
    EXPECT_NEAR(atMover.normal.x, -1.0f, 1e-3f);

    // Resting a hair's breadth away (within ContactOffset) is still touching.
    mover->GetTransform().SetPosition({-1.0005f, 0, 0});
    EXPECT_TRUE(Frame().empty());
    mover->GetTransform().SetPosition({-1.01f, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"wall.CollisionExit(mover)", "mover.CollisionExit(wall)"}));
}

TEST_F(PhysicsContactTest, ContactsBetweenEveryPairOfShapes) {
    // Each shape against each other shape, overlapping by 0.05 m along x.
    struct Shape {
        const char* name;
        std::function<void(GameObject*)> add;
        float halfWidth;  // extent along x
    };
    const std::vector<Shape> shapes{
        {"box",
         [](GameObject* go) {
             go->AddComponent<BoxCollider>(Vector3{1, 1, 1});
         },
         0.5f},
        {"sphere", [](GameObject* go) { go->AddComponent<SphereCollider>(0.5f); }, 0.5f},
        {"capsule", [](GameObject* go) { go->AddComponent<CapsuleCollider>(0.5f, 2.0f); }, 0.5f},
    };
    for (const Shape& a : shapes)
        for (const Shape& b : shapes) {
            SCOPED_TRACE(std::string(a.name) + " against " + b.name);
            GameObject* still = Listening("still", {0, 0, 0});
            a.add(still);
            GameObject* mover = Listening("mover", {a.halfWidth + b.halfWidth - 0.05f, 0, 0});
            mover->AddComponent<Rigidbody>();
            b.add(mover);
            EXPECT_EQ(Frame(),
                      (Lines{"still.CollisionEnter(mover)", "mover.CollisionEnter(still)"}));
            EXPECT_NEAR(still->GetComponent<Probe>()->collisions.at(0).normal.x, -1.0f, 1e-3f);
            mover->GetTransform().SetPosition({a.halfWidth + b.halfWidth + 0.05f, 0, 0});
            EXPECT_EQ(Frame(), (Lines{"still.CollisionExit(mover)", "mover.CollisionExit(still)"}));
            Destroy(still);
            Destroy(mover);
            Run();
        }
}

class PhysicsLifetimeTest : public ::testing::Test {};

TEST_F(PhysicsLifetimeTest, DestroyingTheEngineTearsTheWorldDown) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        Physics::Install(*engine);  // a second install changes nothing
        std::vector<std::string> journal;
        GameObject* zone = GameObject::Create("zone");
        zone->AddComponent<Probe>(&journal);
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        GameObject* body = GameObject::Create("body");
        body->AddComponent<Rigidbody>();
        body->AddComponent<SphereCollider>();
        engine->RunFrames(2);
        EXPECT_EQ(journal, (Lines{"zone.TriggerEnter(body)"}));
        EXPECT_TRUE(Physics::HasWorld());
        EXPECT_EQ(Physics::ColliderCount(), 2u);
        engine.reset();
        EXPECT_FALSE(Physics::HasWorld());
        EXPECT_EQ(Physics::ColliderCount(), 0u);
    }
}

TEST_F(PhysicsLifetimeTest, ResetKeepsEnabledVolumesAndTheirPairs) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown may still write
    Engine engine;
    Physics::Install(engine);
    GameObject* zone = GameObject::Create("zone");
    zone->AddComponent<Probe>(&journal);
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody>();
    body->AddComponent<SphereCollider>();
    engine.RunFrame();
    Physics::Reset();
    EXPECT_FALSE(Physics::HasWorld());
    engine.RunFrame();  // the pair is found again: no second enter
    EXPECT_TRUE(Physics::HasWorld());
    body->GetTransform().SetPosition({5, 0, 0});
    engine.RunFrame();
    EXPECT_EQ(journal, (Lines{"zone.TriggerEnter(body)", "zone.TriggerExit(body)"}));
}

TEST_F(PhysicsLifetimeTest, NonKinematicBodyWarnsOnceAndIsStillABody) {
    Engine engine;
    LogCapture log;
    GameObject* go = GameObject::Create("crate");
    auto* rb = go->AddComponent<Rigidbody>();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    rb->SetEnabled(false);
    rb->isKinematic = false;
    rb->SetEnabled(true);
    rb->SetEnabled(false);
    rb->SetEnabled(true);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Rigidbody on 'crate' is not kinematic, but no dynamics are simulated: it "
                        "moves only when code moves it"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(go->AddComponent<SphereCollider>()->IsBody());
}

}  // namespace

// The scene-wiring relays: the zone relay's cool-down, tag filter, exit and self-destruction and
// its enter-zone sound; the contact relay's one-shot removal; the enable relay; and the test
// utility that flips objects. Bodies are moved by code (isBody colliders) through real physics
// steps, so the relays see the same overlap events a walking character produces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "game/level/GameplayController.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"
#include "game/world/CollissionAndTriggerEnter.h"
#include "game/world/EnableDisableEventHandler.h"
#include "game/world/EnviroTesting.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

// Walks tagged boxes into and out of relay objects and counts which callbacks, sounds and removals
// follow. Relay() and Body() build the two parties, Enter() and Leave() move the body and advance
// the engine, and the relay's listeners write to counters in the fixture that the tests read back.
// A first Run() with the body still parked comes before the first move, so that each entry starts
// from a separated state. The last two tests need no bodies: they switch objects and components
// directly and read the result at once.
constexpr Vector3 kFarAway{20, 0, 0};

// Owns the counters and journal that listeners capture through `this`, so the engine's objects
// have to be torn down while the fixture is still alive.
class TriggerRelayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests running in parallel processes from sharing a
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("schoolday-relay-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A reused process id could leave an older folder under the same name, so it is cleared
        // before use.
        std::filesystem::remove_all(folder_);
        DataFolder::SetOverride(folder_);
        GameDataManager::ResetForTests();
        AudioDevice::Select(AudioBackend::Silent);
        Physics::Install(*engine_);
        // A level controller on a hidden object: registered, but its own level start never runs.
        GameObject* level = GameObject::Create("Level");
        // Has to come before AddComponent: on an active object the controller could begin its own
        // startup.
        level->SetActive(false);
        controller_ = level->AddComponent<GameplayController>();
        GameplayController::Instance = controller_;
        sounds_ = SoundController::CreateDefault();
    }
    void TearDown() override {
        // Runs first, while the controller instance, the data folder and the counters still exist
        // for components that react to being disabled. The override is dropped before the folder
        // it points to is deleted.
        testsupport::EngineTest::TearDown();
        GameplayController::Instance.Reset();
        GameDataManager::ResetForTests();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder_);
    }

    // A relay on a unit box at the origin, a trigger zone or a solid object, whose event lists
    // count into the fixture.
    CollissionAndTriggerEnter* Relay(bool trigger) {
        // Both pairs of callbacks feed the same two counters, but just one entry flag is armed,
        // matching the collider kind. A relay answering to the wrong kind of event would therefore
        // show up as an extra count.
        GameObject* go = GameObject::Create(trigger ? "Zone" : "Obstacle");
        go->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f})->isTrigger = trigger;
        auto* relay = go->AddComponent<CollissionAndTriggerEnter>();
        relay->isTriggerToBeCalled = trigger;
        relay->isCollisionToBeCalled = !trigger;
        relay->TriggerCallBack.AddPersistentListener([this] { ++entries; });
        relay->TriggerExitBack.AddPersistentListener([this] { ++exits; });
        relay->CollisionCallBack.AddPersistentListener([this] { ++entries; });
        relay->CollisionExitBack.AddPersistentListener([this] { ++exits; });
        return relay;
    }
    // A body moved by code, tagged `tag`, parked away from the relay.
    static GameObject* Body(const std::string& tag) {
        GameObject* go = GameObject::Create(tag + "Body");
        go->tag = tag;
        go->GetTransform().SetPosition(kFarAway);
        go->AddComponent<BoxCollider>(Vector3{0.25f, 0.25f, 0.25f})->isBody = true;
        return go;
    }
    // Setting the position raises nothing by itself; the Run() lets physics notice the overlap.
    // With half extents of 0.5 and 0.25 the boxes touch within 0.75 of each other on every axis,
    // so the origin overlaps and x = 20 is well clear.
    void Enter(GameObject* body) {
        body->GetTransform().SetPosition({0, 0, 0});
        Run();
    }
    void Leave(GameObject* body) {
        body->GetTransform().SetPosition(kFarAway);
        Run();
    }
    // Totals the whole journal, so the result grows over a test and is not a count since the last
    // call. Plays are matched by clip name, and a missing clip gives 0.
    int ZoneSounds() const {
        int plays = 0;
        for (const AudioPlayRecord& r : AudioDevice::Current().Journal())
            if (sounds_->blueCircleEnterSound && r.clip == sounds_->blueCircleEnterSound->Name())
                ++plays;
        return plays;
    }

    int entries = 0;
    int exits = 0;
    // Outlives the test body: teardown disables the components that write to it.
    std::vector<std::string> journal;
    GameplayController* controller_ = nullptr;
    SoundController* sounds_ = nullptr;

private:
    std::filesystem::path folder_;
};

TEST_F(TriggerRelayTest, ZoneFiresOncePerCooldownAndPlaysTheEnterSound) {
    CollissionAndTriggerEnter* relay = Relay(true);
    GameObject* player = Body("Player");
    Run();
    // Without the clip ZoneSounds() would return 0 whatever the relay did.
    ASSERT_NE(sounds_->blueCircleEnterSound, nullptr);

    Enter(player);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(ZoneSounds(), 1);
    EXPECT_FALSE(relay->isTriggerToBeCalled);
    Leave(player);
    EXPECT_EQ(exits, 1);

    // One second after the first entry the zone is still disarmed.
    Frames().RunSeconds(1.0 - 2.0 / 60);
    Enter(player);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(ZoneSounds(), 1);
    Leave(player);
    // The exit is relayed although the entry before it was suppressed: the cool-down holds back
    // entries, not exits.
    EXPECT_EQ(exits, 2);

    // Three seconds after the first entry it is armed again.
    Frames().RunSeconds(2.1);
    EXPECT_TRUE(relay->isTriggerToBeCalled);
    Enter(player);
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(ZoneSounds(), 2);
    EXPECT_TRUE(relay->GetGameObject().ActiveSelf());
}

TEST_F(TriggerRelayTest, OtherTagFiresNothingButItsExitIsRelayed) {
    // comparingTag keeps its default here, which lets "Player" through and not "Teacher".
    Relay(true);
    GameObject* visitor = Body("Teacher");
    Run();
    Enter(visitor);
    EXPECT_EQ(entries, 0);
    EXPECT_EQ(ZoneSounds(), 0);
    Leave(visitor);
    EXPECT_EQ(exits, 1);
}

TEST_F(TriggerRelayTest, UnarmedZoneOrCustomTagDecidesWhoFires) {
    struct Case {
        bool armed;
        std::string comparingTag;
        std::string bodyTag;
        int expectedEntries;
    };
    // The first row has matching tags, so only the flag can stop it; the second is armed, so only
    // the tag can. The third shows that the tag is compared with the field, not with a fixed
    // "Player".
    const Case cases[] = {
        {false, "Player", "Player", 0},
        {true, "Teacher", "Player", 0},
        {true, "Teacher", "Teacher", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comparingTag + " / " + c.bodyTag);
        entries = exits = 0;
        CollissionAndTriggerEnter* relay = Relay(true);
        relay->isTriggerToBeCalled = c.armed;
        relay->comparingTag = c.comparingTag;
        GameObject* body = Body(c.bodyTag);
        Run();
        Enter(body);
        EXPECT_EQ(entries, c.expectedEntries);
        Leave(body);
        EXPECT_EQ(exits, 1);
        // Both must go before the next row. A zone left from row one would also relay row two's
        // exit, making exits 2 instead of 1.
        Destroy(&relay->GetGameObject());
        Destroy(body);
        Run();
    }
}

TEST_F(TriggerRelayTest, DestroyAfterTriggerRemovesTheWholeZone) {
    CollissionAndTriggerEnter* relay = Relay(true);
    relay->isDestroyAfterTrigger = true;
    // Taken before the entry because the raw relay pointer must not be used once the zone is
    // destroyed; the Ref can still be asked whether its target is gone.
    Ref<GameObject> zone = &relay->GetGameObject();
    GameObject* player = Body("Player");
    Run();
    Enter(player);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(ZoneSounds(), 1);
    EXPECT_TRUE(zone.IsGone());
    // Longer than the three-second cool-down, so a zone that was merely disarmed would fire again
    // and bring entries to 2.
    Frames().RunSeconds(4);
    Leave(player);
    Enter(player);
    EXPECT_EQ(entries, 1);
}

TEST_F(TriggerRelayTest, ContactRelayWithDestroyFiresOnceAndKeepsItsObject) {
    CollissionAndTriggerEnter* relay = Relay(false);
    relay->isDestroyAfterCollision = true;
    Ref<CollissionAndTriggerEnter> component = relay;
    Ref<GameObject> obstacle = &relay->GetGameObject();
    GameObject* player = Body("Player");
    Run();

    Enter(player);
    EXPECT_EQ(entries, 1);
    // Contacts play no sound.
    EXPECT_EQ(ZoneSounds(), 0);
    // The component's removal is checked after one further Run(), not straight after the contact.
    Run();
    EXPECT_TRUE(component.IsGone());
    // Fatal on failure, since the next line dereferences the obstacle.
    ASSERT_FALSE(obstacle.IsGone());
    EXPECT_NE(obstacle->GetComponent<BoxCollider>(), nullptr);

    Leave(player);
    Frames().RunSeconds(4);
    Enter(player);
    EXPECT_EQ(entries, 1);
}

TEST_F(TriggerRelayTest, ContactRelayRearmsAfterThreeSecondsAndRelaysEveryExit) {
    CollissionAndTriggerEnter* relay = Relay(false);
    GameObject* player = Body("Player");
    GameObject* visitor = Body("Teacher");
    Run();

    // A wrong tag must not use up the armed state: the player's entry right after this still
    // fires.
    Enter(visitor);
    EXPECT_EQ(entries, 0);
    Leave(visitor);
    EXPECT_EQ(exits, 1);

    Enter(player);
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(relay->isCollisionToBeCalled);
    Leave(player);
    EXPECT_EQ(exits, 2);
    Enter(player);
    EXPECT_EQ(entries, 1);
    Leave(player);

    // The cool-down counts from the player's first entry, and the moves since then have already
    // used some of it, so 3 s more passes its end.
    Frames().RunSeconds(3);
    EXPECT_TRUE(relay->isCollisionToBeCalled);
    Enter(player);
    EXPECT_EQ(entries, 2);
}

TEST_F(TriggerRelayTest, EnableRelayRaisesOnEveryShowAndHide) {
    GameObject* panel = GameObject::Create("Panel");
    auto* relay = panel->AddComponent<EnableDisableEventHandler>();
    // Attached after the component was added to an active panel, so its first enabling is not
    // recorded and the expected list starts with "disable".
    relay->onEnable.AddPersistentListener([&] { journal.push_back("enable"); });
    relay->onDisable.AddPersistentListener([&] { journal.push_back("disable"); });
    Run();

    panel->SetActive(false);
    panel->SetActive(true);
    // Switching the component alone must raise the same events as switching its object.
    relay->SetEnabled(false);
    relay->SetEnabled(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"disable", "enable", "disable", "enable"}));
}

TEST_F(TriggerRelayTest, EnviroTestingFlipsEachSetObject) {
    GameObject* shown = GameObject::Create("Shown");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    // A child under a hidden parent flips its own flag, not the parent's.
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    parent->SetActive(false);
    auto* tester = GameObject::Create("Tester")->AddComponent<EnviroTesting>();
    // The null entry in the middle checks that an empty slot is skipped and the objects after it
    // are still flipped.
    tester->objectToActivteOrDeactivate = {shown, nullptr, hidden, child};
    Run();

    tester->ONOF();
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_TRUE(hidden->ActiveSelf());
    // The child's own flag was true although its parent hid it. A flip based on visibility in the
    // hierarchy would have set it to true and failed here.
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_FALSE(parent->ActiveSelf());
    // Each object flips from its own current state, so a second call restores the starting mix.
    tester->ONOF();
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(child->ActiveSelf());
}

}  // namespace
}  // namespace game
